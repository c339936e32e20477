// The spreadsheet control's cell kinds as a person sees and uses them, on an X server of the
// test's own: number, currency, percent and scientific cells draw their values formatted, and as
// many "#" as fit where the value does not fit; the gray area lies past the sheet's last line; check
// boxes, buttons and combo boxes are drawn as such and answer a click and the Space key; a picture
// mask shapes what is typed; a time or number cell refuses what is no time or number, and a
// locked cell of a protected sheet refuses to be edited.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "sspread_screen_support.h"

#include <QListWidget>

#include <algorithm>

namespace jex::test {
namespace {

class SpreadKindsOnScreen : public SpreadOnScreenScript {
protected:
    void SetUp() override {
        SpreadOnScreenScript::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(run("f.s.ColWidth(1).value = 120; f.s.ColWidth(2).value = 120;\n"), std::vector<std::string>{});
    }
    static QPoint middle(const SS_RECT& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // The cell's pixels inside its grid lines.
    static QImage cellImage(const QImage& shown, const SS_RECT& r) {
        return shown.copy(QRect(r.left + 1, r.top + 1, r.right - r.left - 3, r.bottom - r.top - 3));
    }
    static int dark(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += QColor(image.pixel(x, y)).lightness() < 128 ? 1 : 0;
        return n;
    }
    // The pixels that are neither white nor the grid's gray: a control's face and edges.
    static int shaded(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                n += c != qRgb(0xFF, 0xFF, 0xFF) && c != qRgb(0xC0, 0xC0, 0xC0) ? 1 : 0;
            }
        return n;
    }
    std::vector<std::string> typed(const char* keys, std::int32_t col, std::int32_t row) {
        return reportsOf([&] {
            SSSetActiveCell(hwnd(), col, row);
            QTest::keyClicks(&frame(), keys);
            QTest::keyClick(&frame(), Qt::Key_Return);
        });
    }
};

// Each kind draws exactly what a plain cell holding its formatted text, aligned alike, draws.
TEST_F(SpreadKindsOnScreen, NumberKindsDrawTheirValuesFormatted) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true;"
                  " f.s.Value = \"-1234.5\";\n"
                  "f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyShowSep = true; f.s.Value = \"1234.5\";\n"
                  "f.s.Row = 3; f.s.CellType = $CellTypePercent; f.s.Value = \"0.125\";\n"
                  "f.s.Row = 4; f.s.CellType = $CellTypeScientific; f.s.TypeScientificDecPlaces = 2; f.s.Value = \"12345\";\n"
                  "for (var r = 1; r <= 4; r++) { f.s.Col = 2; f.s.Row = r; f.s.TypeHAlign = $TypeHAlignRight; }\n"
                  "f.s.SetText(2, 1, \"-1,234.50\"); f.s.SetText(2, 2, \"\u00A51,234.50\"); f.s.SetText(2, 3, \"12.50%\");"
                  " f.s.SetText(2, 4, \"1.23E+04\");\n"
                  "out.report(f.s.GetText(1, 1), f.s.GetText(1, 2), f.s.GetText(1, 3), f.s.GetText(1, 4));\n"
                  "f.s.Col = 1; f.s.Row = 1; out.report(f.s.Value);\n"),
              (std::vector<std::string>{"\"-1,234.50\" \"\u00A51,234.50\" \"12.50%\" \"1.23E+04\"", "\"-1234.5\""}));
    // The active cell's frame elsewhere.
    ASSERT_EQ(SSSetActiveCell(hwnd(), 3, 8), 1);
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    for (std::int32_t row = 1; row <= 4; ++row) {
        const QImage kind = cellImage(shown, rectOf(1, row)), plain = cellImage(shown, rectOf(2, row));
        EXPECT_GT(dark(kind), 20) << row;
        EXPECT_EQ(kind, plain) << row;
    }
}

// A number too wide for its cell shows no part of its digits: as many "#" as fit, centred, the
// same pixels as a plain cell centring that run draws; a wide enough cell shows the number.
TEST_F(SpreadKindsOnScreen, ANumberTooWideForItsCellShowsHashesAsTheSheetsDo) {
    for (const auto& [col, pixels] : {std::pair{1, 40}, std::pair{2, 40}, std::pair{3, 120}, std::pair{4, 120}})
        ASSERT_EQ(SSSetColWidthInPixels(hwnd(), col, pixels), 1);
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true;"
                  " f.s.Value = \"1234567.13\";\n"
                  "f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.Value = \"1234567.13\";\n"
                  "f.s.Col = 2; f.s.Row = -1; f.s.CellType = $CellTypeStaticText; f.s.TypeHAlign = $TypeHAlignCenter;\n"
                  "f.s.Col = 3; f.s.Row = 1; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true;"
                  " f.s.Value = \"1234567.13\"; f.s.Col = 4; f.s.TypeHAlign = $TypeHAlignRight;"
                  " f.s.Text = \"1,234,567.13\";\n"
                  "out.report(f.s.GetText(1, 1));\n"),
              std::vector<std::string>{"\"1,234,567.13\""});
    // The active cell's frame away from the cells compared, the first columns in view.
    ASSERT_EQ(SSSetActiveCell(hwnd(), 2, 8), 1);
    for (const std::int32_t row : {1, 2}) {
        SCOPED_TRACE(row);
        const QImage shown = shownAsPainted(grid());
        ASSERT_FALSE(shown.isNull());
        const QImage number = cellImage(shown, rectOf(1, row));
        EXPECT_GT(dark(number), 10);
        int found = 0;
        for (int n = 1; n <= 20 && !found; ++n) {
            ASSERT_EQ(run("f.s.SetText(2, " + std::to_string(row) + ", \"" + std::string(std::size_t(n), '#') + "\");\n"),
                      std::vector<std::string>{});
            if (cellImage(shownAsPainted(grid()), rectOf(2, row)) == number)
                found = n;
        }
        EXPECT_GE(found, 2) << "a run of hashes, centred";
    }
    // Wide enough, the cell shows the number as a right-aligned text of it does.
    const QImage wide = shownAsPainted(grid());
    EXPECT_EQ(cellImage(wide, rectOf(3, 1)), cellImage(wide, rectOf(4, 1)));
}

// Past the sheet's last column and row the window shows the gray area, in GrayAreaBackColor,
// headers and all; within the sheet the cells stay white.
TEST_F(SpreadKindsOnScreen, TheGrayAreaFillsTheWindowPastTheSheet) {
    ASSERT_EQ(run("f.s.MaxCols = 2; f.s.MaxRows = 3; f.s.GrayAreaBackColor = \"#336699\";\n"),
              std::vector<std::string>{});
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    const SS_RECT last = rectOf(2, 3), header = rectOf(2, 0), view = cells();
    const QColor gray(0x33, 0x66, 0x99);
    ASSERT_LT(last.right + 10, view.right);
    ASSERT_LT(last.bottom + 10, view.bottom);
    for (const QPoint& p : {QPoint(last.right + 5, (last.top + last.bottom) / 2), QPoint(last.right + 5, (header.top + header.bottom) / 2),
                            QPoint((last.left + last.right) / 2, last.bottom + 5), QPoint(last.right + 5, last.bottom + 5),
                            QPoint(view.right - 2, view.bottom - 2)})
        EXPECT_EQ(QColor(shown.pixel(p)), gray) << p.x() << "," << p.y();
    EXPECT_EQ(QColor(shown.pixel(last.left + 3, last.top + 3)), QColor(Qt::white));
}

TEST_F(SpreadKindsOnScreen, ACheckBoxTicksOnAClickAndOnSpace) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckText = \"On\";\n"),
              std::vector<std::string>{});
    const SS_RECT box = rectOf(1, 2);
    ASSERT_EQ(SSSetActiveCell(hwnd(), 3, 8), 1);
    const QImage before = cellImage(shownAsPainted(grid()), box);
    ASSERT_FALSE(before.isNull());
    EXPECT_GT(shaded(before), 30) << "a box is drawn, not a text alone";
    const std::vector<std::string> clicked = reportsOf([&] {
        QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier, QPoint(box.left + 8, (box.top + box.bottom) / 2));
    });
    EXPECT_NE(std::find(clicked.begin(), clicked.end(), "\"Change\" 11 1 2"), clicked.end());
    EXPECT_NE(std::find(clicked.begin(), clicked.end(), "\"ButtonClicked\" 2027 1 2 1"), clicked.end());
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 2; out.report(f.s.Value);\n"), std::vector<std::string>{"\"1\""});
    const QImage ticked = cellImage(shownAsPainted(grid()), box);
    EXPECT_GT(dark(ticked), dark(before)) << "the tick shows";
    QTest::keyClick(&frame(), Qt::Key_Space);
    events();
    EXPECT_EQ(run("out.report(f.s.Value);\n"), std::vector<std::string>{"\"0\""});
    ASSERT_EQ(SSSetActiveCell(hwnd(), 3, 8), 1);
    EXPECT_EQ(cellImage(shownAsPainted(grid()), box), before);
}

TEST_F(SpreadKindsOnScreen, AButtonGoesDownAndUp) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 3; f.s.CellType = $CellTypeButton; f.s.TypeButtonText = \"Go\";\n"),
              std::vector<std::string>{});
    const SS_RECT button = rectOf(1, 3);
    ASSERT_EQ(SSSetActiveCell(hwnd(), 3, 8), 1);
    const QImage up = cellImage(shownAsPainted(grid()), button);
    ASSERT_FALSE(up.isNull());
    EXPECT_GT(shaded(up), (button.right - button.left) * (button.bottom - button.top) / 2) << "a face is drawn";
    EXPECT_GT(dark(up), 10) << "with its text";
    QTest::mousePress(&grid(), Qt::LeftButton, Qt::NoModifier, middle(button));
    EXPECT_NE(cellImage(shownAsPainted(grid()), button), up) << "pressed, it is drawn down";
    QTest::mouseRelease(&grid(), Qt::LeftButton, Qt::NoModifier, middle(button));
    const std::vector<std::string> raised = events();
    const auto down = std::find(raised.begin(), raised.end(), "\"ButtonClicked\" 2027 1 3 1");
    ASSERT_NE(down, raised.end());
    EXPECT_NE(std::find(down, raised.end(), "\"ButtonClicked\" 2027 1 3 0"), raised.end());
    ASSERT_EQ(SSSetActiveCell(hwnd(), 3, 8), 1);
    EXPECT_EQ(cellImage(shownAsPainted(grid()), button), up);
    ASSERT_EQ(SSSetActiveCell(hwnd(), 1, 3), 1);
    // The Space key pushes it too.
    const std::vector<std::string> spaced = reportsOf([&] { QTest::keyClick(&frame(), Qt::Key_Space); });
    EXPECT_EQ(std::count_if(spaced.begin(), spaced.end(),
                            [](const std::string& e) { return e.find("\"ButtonClicked\" 2027 1 3") == 0; }),
              2);
}

TEST_F(SpreadKindsOnScreen, AComboBoxShowsItsItemAndChoosesFromItsList) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 4; f.s.CellType = $CellTypeComboBox;"
                  " f.s.TypeComboBoxList = \"one\\ttwo\\tthree\"; f.s.TypeComboBoxCurSel = 1;\n"
                  "f.s.SetText(2, 4, \"two\");\n"
                  "out.report(f.s.GetText(1, 4), f.s.TypeComboBoxCurSel);\n"),
              std::vector<std::string>{"\"two\" 1"});
    const SS_RECT combo = rectOf(1, 4);
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(dark(cellImage(shown, combo)), dark(cellImage(shown, rectOf(2, 4)))) << "its item and its button";
    // A click on its button opens the list; a click on an item chooses it.
    QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier, QPoint(combo.right - 6, (combo.top + combo.bottom) / 2));
    QListWidget* list = nullptr;
    const auto listShown = [&] { return (list = grid().findChild<QListWidget*>()) != nullptr && list->isVisible(); };
    ASSERT_TRUE(QTest::qWaitFor(listShown, 5000));
    ASSERT_EQ(list->count(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
    const std::vector<std::string> chosen = events();
    EXPECT_EQ(run("out.report(f.s.GetText(1, 4), f.s.TypeComboBoxCurSel);\n"), std::vector<std::string>{"\"three\" 2"});
    for (const char* e : {"\"ComboDropDown\" 2032 1 4", "\"ComboSelChange\" 2033 1 4", "\"Change\" 11 1 4",
                          "\"ComboCloseUp\" 2031 1 4 1"})
        EXPECT_NE(std::find(chosen.begin(), chosen.end(), e), chosen.end()) << e;
    // Space opens it from the keyboard; Escape closes it unchanged.
    QTest::keyClick(&frame(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(listShown, 5000));
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid().findChild<QListWidget*>() == nullptr; }, 5000));
    const std::vector<std::string> closed = events();
    EXPECT_NE(std::find(closed.begin(), closed.end(), "\"ComboCloseUp\" 2031 1 4 0"), closed.end());
    EXPECT_EQ(run("out.report(f.s.GetText(1, 4));\n"), std::vector<std::string>{"\"three\""});
}

TEST_F(SpreadKindsOnScreen, TypingFollowsTheKindsMasksAndRanges) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 5; f.s.CellType = $CellTypePic; f.s.TypePicMask = \"999-9999\";\n"
                  "f.s.Col = 1; f.s.Row = 6; f.s.CellType = $CellTypeTime; f.s.Value = \"120000\";\n"
                  "f.s.Col = 1; f.s.Row = 7; f.s.CellType = $CellTypeNumber; f.s.Value = \"5\";\n"),
              std::vector<std::string>{});
    // The mask puts its own characters in.
    typed("1234567", 1, 5);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 5));\n"), std::vector<std::string>{"\"123-4567\""});
    // What the mask does not take is refused: the cell keeps its text and the script hears of it.
    const std::vector<std::string> partial = typed("12", 1, 5);
    EXPECT_NE(std::find(partial.begin(), partial.end(), "\"EditError\" 2036 1 5 5"), partial.end());
    EXPECT_EQ(run("out.report(f.s.GetText(1, 5));\n"), std::vector<std::string>{"\"123-4567\""});
    // A time past the day's hours is refused; one within them is taken.
    const std::vector<std::string> late = typed("25:99:00", 1, 6);
    EXPECT_NE(std::find(late.begin(), late.end(), "\"EditError\" 2036 1 6 5"), late.end());
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 6; out.report(f.s.GetText(1, 6), f.s.Value);\n"),
              std::vector<std::string>{"\"12:00:00\" \"120000\""});
    typed("09:30:15", 1, 6);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 6), f.s.Value);\n"), std::vector<std::string>{"\"09:30:15\" \"093015\""});
    // A date of a year past four digits is refused, the cell keeping its date.
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 8; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatYYMMDD;"
                  " f.s.TypeDateCentury = true; f.s.TypeDateMax = \"99991231\"; f.s.Value = \"20240105\";\n"),
              std::vector<std::string>{});
    const std::vector<std::string> far = typed("10000/01/01", 1, 8);
    EXPECT_NE(std::find(far.begin(), far.end(), "\"EditError\" 2036 1 8 5"), far.end());
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 8; out.report(f.s.GetText(1, 8), f.s.Value);\n"),
              std::vector<std::string>{"\"2024/01/05\" \"20240105\""});
    typed("9999/12/31", 1, 8);
    EXPECT_EQ(run("out.report(f.s.Value);\n"), std::vector<std::string>{"\"99991231\""});
    // Written by a script, such a text is no date of the cell's and stays the text it is.
    EXPECT_EQ(run("f.s.Text = \"10000/01/01\"; out.report(f.s.GetText(1, 8), f.s.Value);\n"),
              std::vector<std::string>{"\"10000/01/01\" \"10000/01/01\""});
    // A number cell takes no letters at all.
    const std::vector<std::string> letters = typed("abc", 1, 7);
    EXPECT_EQ(std::count_if(letters.begin(), letters.end(),
                            [](const std::string& e) { return e.find("EditModeOn") != std::string::npos; }),
              0);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 7));\n"), std::vector<std::string>{"\"5.00\""});
    typed("12.5", 1, 7);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 7));\n"), std::vector<std::string>{"\"12.50\""});
    // A character outside the BMP is typed whole, Backspace takes it away whole, and an edit
    // cell keeps as many whole characters as its length takes: one the length would cut in two
    // is left out.
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 9; f.s.CellType = $CellTypeEdit; f.s.TypeMaxEditLen = 3;\n"),
              std::vector<std::string>{});
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto typeText = [&](const QStringList& texts, int backspaces) {
        reportsOf([&] {
            SSSetActiveCell(hwnd(), 1, 9);
            // As an input method sends it: one key of the whole text.
            for (const QString& text : texts) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
                QApplication::sendEvent(&frame(), &press);
            }
            for (int i = 0; i < backspaces; ++i)
                QTest::keyClick(&frame(), Qt::Key_Backspace);
            QTest::keyClick(&frame(), Qt::Key_Return);
        });
        return run("out.report(f.s.GetText(1, 9), f.s.GetText(1, 9).length);\n");
    };
    EXPECT_EQ(typeText({grin}, 0), std::vector<std::string>{"\"\xF0\x9F\x98\x80\" 2"});
    EXPECT_EQ(typeText({QStringLiteral("a"), grin, grin}, 1), std::vector<std::string>{"\"a\xF0\x9F\x98\x80\" 3"});
    EXPECT_EQ(typeText({QStringLiteral("ab"), grin, QStringLiteral("c")}, 0), std::vector<std::string>{"\"ab\" 2"});
    typed("abcd", 1, 9);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 9));\n"), std::vector<std::string>{"\"abc\""});
    const QImage shown = shownAsPainted(grid());
    EXPECT_GT(dark(cellImage(shown, rectOf(1, 5))), 20);
}

TEST_F(SpreadKindsOnScreen, ALockedCellOfAProtectedSheetRefusesItsUser) {
    ASSERT_EQ(run("f.s.SetText(1, 8, \"kept\"); f.s.Col = 1; f.s.Row = 8; f.s.Lock = true;\n"
                  "f.s.Col = 2; f.s.CellType = $CellTypeCheckBox; f.s.Lock = true; f.s.Protect = true;\n"),
              std::vector<std::string>{});
    const std::vector<std::string> typing = typed("new", 1, 8);
    EXPECT_NE(std::find(typing.begin(), typing.end(), "\"EditError\" 2036 1 8 1"), typing.end());
    EXPECT_EQ(std::count_if(typing.begin(), typing.end(),
                            [](const std::string& e) { return e.find("EditModeOn") != std::string::npos; }),
              0);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 8));\n"), std::vector<std::string>{"\"kept\""});
    const std::vector<std::string> clicked = reportsOf([&] {
        const SS_RECT box = rectOf(2, 8);
        QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier, QPoint(box.left + 8, (box.top + box.bottom) / 2));
    });
    EXPECT_NE(std::find(clicked.begin(), clicked.end(), "\"EditError\" 2036 2 8 1"), clicked.end());
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 8; out.report(f.s.Value);\n"), std::vector<std::string>{"\"\""});
    // Without protection the user edits it.
    ASSERT_EQ(run("f.s.Protect = false;\n"), std::vector<std::string>{});
    typed("new", 1, 8);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 8));\n"), std::vector<std::string>{"\"new\""});
}

} // namespace
} // namespace jex::test
