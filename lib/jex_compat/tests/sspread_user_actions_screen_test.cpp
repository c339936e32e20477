// The spreadsheet control as its user works it, on an X server of the test's own, with a real
// pointer and keyboard (xdotool's): a click on a column header sorts the rows and shows the
// sort's arrow, a header's edge dragged resizes its line, Enter moves on as the sheet says,
// typing reports each change, a sheet that only reads takes no edit, equal neighbours of merged
// lines show as one cell, and a password shows masked, also while it is typed.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "event_counter.h"
#include "sspread_screen_support.h"
#include "xdotool.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace jex::test {
namespace {

// The fixture's sheet, and what it reports besides: the sort, the sizes and the typing.
const std::string kWatchedForm =
    "namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "import \"plugin://jex_compat/Extension5/Prepare\";\n"
    "namespace T {\n"
    "  class Sheet extends JEX::Compatible::V51::Extension5::SSpreadBase {\n" +
    spreadHandler("BeforeUserSort", {"Col", "State"}) + spreadHandler("AfterUserSort", {"Col"}) +
    spreadHandler("ColWidthChange", {"Col1", "Col2"}) + spreadHandler("RowHeightChange", {"Row1", "Row2"}) +
    spreadHandler("EditChange", {"Col", "Row"}) + spreadHandler("EditModeOn", {"Col", "Row"}) +
    spreadHandler("Change", {"Col", "Row"}) +
    "  }\n"
    "}\n"
    "JEX::Common::UI::Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  T::Sheet s { x = 0; y = 0; width = 400; height = 300; }\n"
    "}\n";

class SpreadUserActions : public SpreadOnScreenScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run(kWatchedForm + spreadMessages(context().localeManager().locale().name().toStdString())),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(shownActive(base()));
        frame().setFocus();
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == &frame() || frame().isAncestorOf(QApplication::focusWidget()); }));
        qApp->installEventFilter(&mReleases);
        // A click on the headers' corner, which does nothing, so that no click of the test
        // makes a double click with one the test before made.
        click(QPoint(2, 2));
        events();
    }
    void TearDown() override { qApp->removeEventFilter(&mReleases); }

    QPoint onScreen(const QPoint& p) { return grid().mapToGlobal(p); }
    static QPoint middle(const SS_RECT& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // Runs xdotool with the arguments and waits until `releases` more buttons or keys were
    // released in the application; the events the script reported then.
    std::vector<std::string> input(const QStringList& arguments, int releases) {
        events();
        const int before = mReleases.count;
        EXPECT_TRUE(xdotool(arguments)) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(pumpUntil([&] { return mReleases.count >= before + releases; }))
            << arguments.join(QLatin1Char(' ')).toStdString();
        return events();
    }
    std::vector<std::string> click(const QPoint& p) {
        const QPoint at = onScreen(p);
        return input({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                      QStringLiteral("click"), QStringLiteral("1")},
                     1);
    }
    // A press, a move in steps and a release, as a hand drags.
    std::vector<std::string> drag(const QPoint& from, const QPoint& to) {
        const QPoint a = onScreen(from), b = onScreen(to);
        QStringList arguments{QStringLiteral("mousemove"), QString::number(a.x()), QString::number(a.y()),
                              QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int k = 1; k <= 4; ++k)
            arguments << QStringLiteral("mousemove") << QString::number(a.x() + (b.x() - a.x()) * k / 4)
                      << QString::number(a.y() + (b.y() - a.y()) * k / 4);
        arguments << QStringLiteral("mouseup") << QStringLiteral("1");
        return input(arguments, 1);
    }
    std::vector<std::string> keys(const QStringList& names) {
        return input(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + names,
                     int(names.size()));
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::vector<std::string> starting(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
    // The dark pixels of the screen's image inside a rectangle.
    static int darkIn(const QImage& shown, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += QColor(shown.pixel(x, y)).lightness() < 100 ? 1 : 0;
        return n;
    }

    // Releases of buttons and keys (not repeats) anywhere in the application.
    EventCounter mReleases{[](const QEvent& e) {
        return e.type() == QEvent::MouseButtonRelease ||
               (e.type() == QEvent::KeyRelease && !static_cast<const QKeyEvent&>(e).isAutoRepeat());
    }};
};

// Clicks on a column's header sort the rows by it, ascending, then descending, with the events
// and the indicator the script reads; the header shows the arrow then, and a column whose
// indicator is disabled does not sort.
TEST_F(SpreadUserActions, AClickOnAColumnHeaderSortsTheRowsAndShowsTheArrow) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"one\"); f.s.SetText(2, 1, \"pear\"); f.s.SetText(1, 2, \"two\");"
                  " f.s.SetText(2, 2, \"apple\"); f.s.SetText(1, 3, \"three\"); f.s.SetText(2, 3, \"fig\");\n"),
              std::vector<std::string>{});
    const SS_RECT header = rectOf(2, 0);
    const QRect arrowArea(header.right - 16, header.top + 2, 12, header.bottom - header.top - 4);
    const QImage plain = shownAsPainted(grid());
    ASSERT_FALSE(plain.isNull());
    // Clicks that sort nothing while the user column action is the default.
    EXPECT_TRUE(starting(click(middle(header)), "\"AfterUserSort\"").empty());
    EXPECT_EQ(run("out.report(f.s.GetText(2, 1));\n"), std::vector<std::string>{"\"pear\""});

    ASSERT_EQ(run("f.s.UserColAction = 1;\n"), std::vector<std::string>{});
    const std::vector<std::string> first = click(middle(header));
    EXPECT_TRUE(has(first, "\"BeforeUserSort\" 2025 2 0")) << ::testing::PrintToString(first);
    EXPECT_TRUE(has(first, "\"AfterUserSort\" 2049 2")) << ::testing::PrintToString(first);
    EXPECT_EQ(run("out.report(f.s.ColUserSortIndicator(2).value, f.s.GetText(2, 1), f.s.GetText(1, 1), f.s.GetText(2, 3));\n"),
              std::vector<std::string>{"1 \"apple\" \"two\" \"pear\""});
    const QImage ascending = shownAsPainted(grid());
    EXPECT_GT(darkIn(ascending, arrowArea), darkIn(plain, arrowArea) + 10) << "the arrow shows";

    const std::vector<std::string> second = click(middle(header));
    EXPECT_TRUE(has(second, "\"BeforeUserSort\" 2025 2 1")) << ::testing::PrintToString(second);
    EXPECT_EQ(run("out.report(f.s.ColUserSortIndicator(2).value, f.s.GetText(2, 1), f.s.GetText(2, 3));\n"),
              std::vector<std::string>{"2 \"pear\" \"apple\""});
    const QImage descending = shownAsPainted(grid());
    EXPECT_NE(descending.copy(arrowArea), ascending.copy(arrowArea)) << "the arrow turns";

    ASSERT_EQ(run("f.s.ColUserSortIndicator(2).value = 3;\n"), std::vector<std::string>{});
    EXPECT_TRUE(starting(click(middle(header)), "\"BeforeUserSort\"").empty());
    EXPECT_EQ(run("out.report(f.s.GetText(2, 1));\n"), std::vector<std::string>{"\"pear\""});
}

// A column header's right edge and a row header's bottom edge, dragged, resize their lines and
// report it; the screen's grid lines follow; a double click on a header sizes its column to its
// text when clicks size. Without the user's resizing nothing changes.
TEST_F(SpreadUserActions, DraggingAHeadersEdgeResizesItsLine) {
    const SS_RECT col = rectOf(2, 0), row = rectOf(0, 3);
    const std::vector<std::string> widened = drag(QPoint(col.right - 1, (col.top + col.bottom) / 2),
                                                  QPoint(col.right + 29, (col.top + col.bottom) / 2));
    EXPECT_EQ(starting(widened, "\"ColWidthChange\""), std::vector<std::string>{"\"ColWidthChange\" 2030 2 2"});
    EXPECT_EQ(rectOf(2, 0).right - rectOf(2, 0).left, col.right - col.left + 30);
    const std::vector<std::string> heightened = drag(QPoint((row.left + row.right) / 2, row.bottom - 1),
                                                     QPoint((row.left + row.right) / 2, row.bottom + 9));
    EXPECT_EQ(starting(heightened, "\"RowHeightChange\""), std::vector<std::string>{"\"RowHeightChange\" 2043 3 3"});
    EXPECT_EQ(rectOf(0, 3).bottom - rectOf(0, 3).top, row.bottom - row.top + 10);
    // The grid's vertical line after column 2 is drawn where the column now ends.
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    const SS_RECT wide = rectOf(2, 2);
    EXPECT_EQ(QColor(shown.pixel(wide.right - 1, (wide.top + wide.bottom) / 2)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(QColor(shown.pixel(col.right - 1, (wide.top + wide.bottom) / 2)), QColor(Qt::white));

    // A double click on a header sizes its column to its longest text when clicks size.
    ASSERT_EQ(run("f.s.SetText(3, 4, \"a text longer than a column\"); f.s.UserColAction = 3;\n"), std::vector<std::string>{});
    const SS_RECT third = rectOf(3, 0);
    const QPoint at = onScreen(middle(third));
    const std::vector<std::string> sized =
        input({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
               QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")},
              2);
    EXPECT_EQ(starting(sized, "\"ColWidthChange\""), std::vector<std::string>{"\"ColWidthChange\" 2030 3 3"});
    EXPECT_EQ(run("out.report(f.s.ColWidth(3).value == f.s.MaxTextColWidth(3).value + 8);\n"),
              std::vector<std::string>{"true"});

    ASSERT_EQ(run("f.s.UserResize = 0;\n"), std::vector<std::string>{});
    const SS_RECT now = rectOf(2, 0);
    EXPECT_TRUE(starting(drag(QPoint(now.right - 1, (now.top + now.bottom) / 2),
                              QPoint(now.right + 20, (now.top + now.bottom) / 2)),
                         "\"ColWidthChange\"")
                    .empty());
    EXPECT_EQ(rectOf(2, 0).right, now.right);
}

// Typed into a cell, each character reports the edit's change; Enter moves as EditEnterAction
// says (right, then down).
TEST_F(SpreadUserActions, TypingReportsEachChangeAndEnterMovesAsTheSheetSays) {
    ASSERT_EQ(run("f.s.EditEnterAction = 4;\n"), std::vector<std::string>{});
    click(middle(rectOf(1, 1)));
    const std::vector<std::string> typed = keys({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Return")});
    EXPECT_EQ(starting(typed, "\"EditChange\""),
              (std::vector<std::string>{"\"EditChange\" 2035 1 1", "\"EditChange\" 2035 1 1"}));
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1), f.s.ActiveCol, f.s.ActiveRow);\n"),
              std::vector<std::string>{"\"ab\" 2 1"});
    ASSERT_EQ(run("f.s.EditEnterAction = 2;\n"), std::vector<std::string>{});
    keys({QStringLiteral("c"), QStringLiteral("Return")});
    EXPECT_EQ(run("out.report(f.s.GetText(2, 1), f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"\"c\" 2 2"});
    // The screen shows the typed texts where they went, and the active cell's frame below them.
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(ink(shown, rectOf(1, 1)), 10);
    EXPECT_TRUE(framed(shown, rectOf(2, 2)));
}

// A sheet that only reads takes no typing, no F2 and no tick: nothing is edited or changed.
TEST_F(SpreadUserActions, ASheetThatOnlyReadsTakesNoEdit) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"kept\"); f.s.Col = 2; f.s.Row = 1; f.s.CellType = $CellTypeCheckBox;"
                  " f.s.OperationMode = 1;\n"),
              std::vector<std::string>{});
    click(middle(rectOf(1, 1)));
    std::vector<std::string> seen = keys({QStringLiteral("z"), QStringLiteral("F2"), QStringLiteral("y"),
                                          QStringLiteral("Return")});
    const std::vector<std::string> ticked = click(middle(rectOf(2, 1)));
    seen.insert(seen.end(), ticked.begin(), ticked.end());
    EXPECT_TRUE(starting(seen, "\"EditModeOn\"").empty()) << ::testing::PrintToString(seen);
    EXPECT_TRUE(starting(seen, "\"Change\"").empty()) << ::testing::PrintToString(seen);
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 1; out.report(f.s.GetText(1, 1), f.s.Value);\n"),
              std::vector<std::string>{"\"kept\" \"\""});
    // Back in the normal mode the same keys edit.
    ASSERT_EQ(run("f.s.OperationMode = 0;\n"), std::vector<std::string>{});
    click(middle(rectOf(1, 1)));
    keys({QStringLiteral("z"), QStringLiteral("Return")});
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1));\n"), std::vector<std::string>{"\"z\""});
}

// Equal neighbours of a merged column show as one cell: no grid line between them, their text
// once; a row merges alike, and unequal cells stay apart.
TEST_F(SpreadUserActions, MergedLinesShowEqualNeighboursAsOneCell) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"same\"); f.s.SetText(1, 2, \"same\"); f.s.SetText(1, 3, \"other\");\n"
                  "f.s.SetText(2, 5, \"wide\"); f.s.SetText(3, 5, \"wide\"); f.s.SetText(4, 5, \"apart\");\n"
                  "f.s.SetActiveCell(5, 8);\n"),
              std::vector<std::string>{});
    const auto lines = [&](const QImage& shown) {
        const SS_RECT a = rectOf(1, 1), b = rectOf(1, 2), c = rectOf(2, 5), d = rectOf(3, 5);
        const QColor grid(0xC0, 0xC0, 0xC0);
        return std::vector<bool>{QColor(shown.pixel(a.left + 3, a.bottom - 1)) == grid,
                                 QColor(shown.pixel(b.left + 3, b.bottom - 1)) == grid,
                                 QColor(shown.pixel(c.right - 1, c.top + 3)) == grid,
                                 QColor(shown.pixel(d.right - 1, d.top + 3)) == grid};
    };
    const QImage apart = shownAsPainted(grid());
    ASSERT_FALSE(apart.isNull());
    EXPECT_EQ(lines(apart), (std::vector<bool>{true, true, true, true}));
    ASSERT_EQ(run("f.s.Col = 1; f.s.ColMerge = $MergeAlways; f.s.Row = 5; f.s.RowMerge = $MergeAlways;\n"),
              std::vector<std::string>{});
    const QImage merged = shownAsPainted(grid());
    ASSERT_FALSE(merged.isNull());
    EXPECT_EQ(lines(merged), (std::vector<bool>{false, true, false, true}));
    // The text once: the merged cell shows less ink than the two cells did.
    const SS_RECT a = rectOf(1, 1), b = rectOf(1, 2);
    const SS_RECT both{a.left, a.top, b.right, b.bottom};
    EXPECT_LT(ink(merged, both), ink(apart, both));
    EXPECT_GT(ink(merged, both), 10);
}

// A password cell shows one mask character a character, as a plain cell holding the mask
// shows, and so does what is typed into it.
TEST_F(SpreadUserActions, APasswordShowsMaskedAlsoWhileItIsTyped) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.TypeEditPassword = true; f.s.Value = \"secret\";\n"
                  "f.s.SetText(2, 1, \"******\"); f.s.SetText(2, 2, \"**\"); f.s.SetActiveCell(5, 8);\n"),
              std::vector<std::string>{});
    const auto cellPixels = [&](const QImage& shown, std::int32_t col, std::int32_t row) {
        const SS_RECT r = rectOf(col, row);
        return shown.copy(QRect(r.left + 3, r.top + 3, r.right - r.left - 6, r.bottom - r.top - 6));
    };
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(cellPixels(shown, 1, 1), cellPixels(shown, 2, 1));
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; out.report(f.s.Value);\n"), std::vector<std::string>{"\"secret\""});
    click(middle(rectOf(1, 1)));
    keys({QStringLiteral("a"), QStringLiteral("b")});
    const QImage typing = shownAsPainted(grid());
    ASSERT_FALSE(typing.isNull());
    EXPECT_EQ(cellPixels(typing, 1, 1), cellPixels(typing, 2, 2));
    keys({QStringLiteral("Return")});
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; out.report(f.s.Value);\n"), std::vector<std::string>{"\"ab\""});
}

} // namespace
} // namespace jex::test
