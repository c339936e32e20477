// The spreadsheet control as its user works it, on an X server of the test's own, with a real
// pointer and keyboard (xdotool's): a click on a column header sorts the rows, with their spans
// of one row, and shows the sort's arrow, a header's edge dragged from either side of its line
// resizes the line, one dragged to nothing is got back (the first from the corner), Enter moves
// on as the sheet says, typing reports each change, the clipboard's keys and Delete report
// every cell they change and leave a protected sheet's locked cells as they are, a click
// selects its row in the row-selection modes, a sheet that only reads takes no edit, equal
// neighbours of merged lines show as one cell, and a password shows masked, also while it is
// typed.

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
#include <QClipboard>
#include <QGuiApplication>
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
    spreadHandler("Change", {"Col", "Row"}) + spreadHandler("EditError", {"Col", "Row", "EditError"}) +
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
    // Near the cell's top left corner: a press there after a click on the cell's middle makes no
    // double click.
    static QPoint corner(const SS_RECT& r) { return QPoint(r.left + 4, r.top + 4); }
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

// The edge is taken a few pixels either side of the header's line: a drag begun just past the
// line, over the next column's header, resizes the column before it and sorts nothing, though
// clicks sort; a click there sorts nothing either.
TEST_F(SpreadUserActions, AHeadersEdgeIsTakenFromEitherSideOfItsLine) {
    ASSERT_EQ(run("f.s.UserColAction = 1; f.s.SetText(3, 1, \"b\"); f.s.SetText(3, 2, \"a\");\n"),
              std::vector<std::string>{});
    const SS_RECT col = rectOf(2, 0), row = rectOf(0, 3);
    const int y = (col.top + col.bottom) / 2, x = (row.left + row.right) / 2;
    const std::vector<std::string> widened = drag(QPoint(col.right + 1, y), QPoint(col.right + 21, y));
    EXPECT_EQ(starting(widened, "\"ColWidthChange\""), std::vector<std::string>{"\"ColWidthChange\" 2030 2 2"});
    EXPECT_TRUE(starting(widened, "\"BeforeUserSort\"").empty()) << ::testing::PrintToString(widened);
    EXPECT_EQ(rectOf(2, 0).right - rectOf(2, 0).left, col.right - col.left + 20);
    const std::vector<std::string> heightened = drag(QPoint(x, row.bottom + 1), QPoint(x, row.bottom + 11));
    EXPECT_EQ(starting(heightened, "\"RowHeightChange\""), std::vector<std::string>{"\"RowHeightChange\" 2043 3 3"});
    EXPECT_EQ(rectOf(0, 3).bottom - rectOf(0, 3).top, row.bottom - row.top + 10);
    const SS_RECT now = rectOf(2, 0);
    EXPECT_TRUE(starting(click(QPoint(now.right + 1, y)), "\"BeforeUserSort\"").empty());
    EXPECT_EQ(run("out.report(f.s.GetText(3, 1));\n"), std::vector<std::string>{"\"b\""});
    // Past the edge's reach a click sorts as before.
    EXPECT_FALSE(starting(click(QPoint(now.right + 8, y)), "\"BeforeUserSort\"").empty());
    EXPECT_EQ(run("out.report(f.s.GetText(3, 1));\n"), std::vector<std::string>{"\"a\""});
}

// A click on a header sorts the rows with a span of one row along with it: the row that lands
// where the span was shows its texts, and the span shows its text whole where its row went. A
// span joining rows is not cut: the sort is refused, the rows, the span and the arrows as they
// were, and no sort is reported after it.
TEST_F(SpreadUserActions, AHeaderSortMovesASpanWithItsRowOrIsRefused) {
    ASSERT_EQ(run("f.s.UserColAction = 1; f.s.SetActiveCell(5, 9);\n"
                  "f.s.SetText(1, 1, \"c\"); f.s.SetText(2, 1, \"xxxx\"); f.s.SetText(3, 1, \"y1\");\n"
                  "f.s.SetText(1, 2, \"a\"); f.s.SetText(2, 2, \"x2\"); f.s.SetText(3, 2, \"y2\");\n"
                  "f.s.SetText(1, 3, \"b spanning its two columns\"); f.s.SetText(3, 3, \"y3\");\n"
                  "f.s.AddCellSpan(1, 3, 2, 1);\n"),
              std::vector<std::string>{});
    const std::vector<std::string> sorted = click(middle(rectOf(1, 0)));
    EXPECT_TRUE(has(sorted, "\"AfterUserSort\" 2049 1")) << ::testing::PrintToString(sorted);
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1), f.s.GetText(1, 2), f.s.GetText(1, 3), f.s.GetText(2, 3));\n"),
              std::vector<std::string>{"\"a\" \"b spanning its two columns\" \"c\" \"xxxx\""});
    std::int32_t anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    EXPECT_EQ(SSGetCellSpan(hwnd(), 1, 2, &anchorCol, &anchorRow, &cols, &rows), 2);
    EXPECT_EQ(std::vector<std::int32_t>({cols, rows}), std::vector<std::int32_t>({2, 1}));
    EXPECT_EQ(SSGetCellSpan(hwnd(), 2, 3, &anchorCol, &anchorRow, &cols, &rows), 0);
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    // Row 3's B shows its text; the span's text reaches over B of row 2.
    EXPECT_GT(ink(shown, rectOf(2, 3)), 10);
    EXPECT_GT(ink(shown, rectOf(2, 2)), 10);

    ASSERT_EQ(run("f.s.SetText(4, 1, \"3\"); f.s.SetText(4, 2, \"1\"); f.s.SetText(4, 3, \"2\");"
                  " f.s.AddCellSpan(3, 1, 1, 2);\n"),
              std::vector<std::string>{});
    const SS_RECT header = rectOf(4, 0);
    const QRect arrowArea(header.right - 16, header.top + 2, 12, header.bottom - header.top - 4);
    const QImage before = shownAsPainted(grid());
    const std::vector<std::string> refused = click(middle(header));
    EXPECT_TRUE(starting(refused, "\"AfterUserSort\"").empty()) << ::testing::PrintToString(refused);
    EXPECT_EQ(run("out.report(f.s.GetText(4, 1), f.s.GetText(1, 1), f.s.ColUserSortIndicator(4).value,"
                  " f.s.ColUserSortIndicator(1).value);\n"),
              std::vector<std::string>{"\"3\" \"a\" 0 1"});
    EXPECT_EQ(SSGetCellSpan(hwnd(), 3, 2, &anchorCol, &anchorRow, &cols, &rows), 1);
    EXPECT_EQ(std::vector<std::int32_t>({anchorCol, anchorRow}), std::vector<std::int32_t>({3, 1}));
    const QImage after = shownAsPainted(grid());
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(after.copy(arrowArea), before.copy(arrowArea)) << "no arrow shows";
    // A script's sort of those rows is refused too.
    EXPECT_EQ(run("out.report(f.s.Sort(1, 1, 4, 3, $SortByRow, [4], [$SortKeyOrderAscending]));\n"),
              std::vector<std::string>{"false"});
}

// A column or row the user dragged to nothing is taken again on its line and just past it, and
// dragged back to a size: the screen shows its header again. Just before the line the edge is
// the line's before it, as ever.
TEST_F(SpreadUserActions, ALineDraggedToNothingIsGotBack) {
    ASSERT_EQ(run("f.s.UserResize = 3; f.s.UserColAction = 1; f.s.SetText(4, 1, \"b\"); f.s.SetText(4, 2, \"a\");\n"),
              std::vector<std::string>{});
    const SS_RECT second = rectOf(2, 0), third = rectOf(3, 0), row = rectOf(0, 4);
    const int y = (third.top + third.bottom) / 2, x = (row.left + row.right) / 2;
    const int secondWidth = second.right - second.left;
    for (const int from : {-1, 0, 1}) {
        const std::vector<std::string> gone = drag(QPoint(rectOf(3, 0).right - 1, y), QPoint(third.left - 12, y));
        EXPECT_EQ(starting(gone, "\"ColWidthChange\""), std::vector<std::string>{"\"ColWidthChange\" 2030 3 3"});
        ASSERT_EQ(rectOf(3, 0).right - rectOf(3, 0).left, 0) << from;
        const int edge = rectOf(3, 0).left;
        const std::vector<std::string> back = drag(QPoint(edge + from, y), QPoint(edge + from + 30, y));
        EXPECT_EQ(starting(back, "\"ColWidthChange\""), std::vector<std::string>{"\"ColWidthChange\" 2030 3 3"}) << from;
        EXPECT_TRUE(starting(back, "\"BeforeUserSort\"").empty()) << from;
        EXPECT_EQ(rectOf(3, 0).right - rectOf(3, 0).left, 30) << from;
        EXPECT_EQ(rectOf(2, 0).right - rectOf(2, 0).left, secondWidth) << from;
    }
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(ink(shown, rectOf(3, 0)), 3) << "the header's letter shows";
    EXPECT_EQ(run("out.report(f.s.GetText(4, 1));\n"), std::vector<std::string>{"\"b\""});
    // Just before the line, the column before it.
    const int edge = rectOf(3, 0).left;
    ASSERT_EQ(run("f.s.ColWidth(3).value = 0;\n"), std::vector<std::string>{});
    const std::vector<std::string> before = drag(QPoint(edge - 3, y), QPoint(edge + 7, y));
    EXPECT_EQ(starting(before, "\"ColWidthChange\""), std::vector<std::string>{"\"ColWidthChange\" 2030 2 2"});
    EXPECT_EQ(rectOf(2, 0).right - rectOf(2, 0).left, secondWidth + 10);
    EXPECT_EQ(rectOf(3, 0).right - rectOf(3, 0).left, 0);

    // A row the same way, from its line.
    const std::vector<std::string> flat = drag(QPoint(x, row.bottom - 1), QPoint(x, row.top - 8));
    EXPECT_EQ(starting(flat, "\"RowHeightChange\""), std::vector<std::string>{"\"RowHeightChange\" 2043 4 4"});
    ASSERT_EQ(rectOf(0, 4).bottom - rectOf(0, 4).top, 0);
    const int top = rectOf(0, 4).top;
    const std::vector<std::string> tall = drag(QPoint(x, top - 1), QPoint(x, top + 19));
    EXPECT_EQ(starting(tall, "\"RowHeightChange\""), std::vector<std::string>{"\"RowHeightChange\" 2043 4 4"});
    EXPECT_EQ(rectOf(0, 4).bottom - rectOf(0, 4).top, 20);
    const QImage rows = shownAsPainted(grid());
    ASSERT_FALSE(rows.isNull());
    EXPECT_GT(ink(rows, rectOf(0, 4)), 3) << "the row's number shows";
}

// The sheet's first column and first row dragged to nothing leave the corner's lines, which take
// them again, as do the pixels past those lines; the corner otherwise takes no edge.
TEST_F(SpreadUserActions, TheFirstLineDraggedToNothingIsGotBackFromTheCorner) {
    ASSERT_EQ(run("f.s.UserResize = 3; f.s.UserColAction = 1; f.s.SetText(1, 1, \"b\"); f.s.SetText(1, 2, \"a\");\n"),
              std::vector<std::string>{});
    const SS_RECT corner = rectOf(0, 0);
    ASSERT_TRUE(drag(QPoint(corner.right - 1, corner.top + 3), QPoint(corner.right + 20, corner.top + 3)).empty())
        << "no edge while the first column has its size";
    const int y = (corner.top + corner.bottom) / 2, x = (corner.left + corner.right) / 2;
    for (const int from : {-1, 0, 1}) {
        const SS_RECT first = rectOf(1, 0);
        drag(QPoint(first.right - 1, y), QPoint(first.left - 12, y));
        ASSERT_EQ(rectOf(1, 0).right - rectOf(1, 0).left, 0) << from;
        const int edge = rectOf(1, 0).left;
        const std::vector<std::string> back = drag(QPoint(edge + from, y), QPoint(edge + from + 30, y));
        EXPECT_EQ(starting(back, "\"ColWidthChange\""), std::vector<std::string>{"\"ColWidthChange\" 2030 1 1"}) << from;
        EXPECT_TRUE(starting(back, "\"BeforeUserSort\"").empty()) << from;
        EXPECT_EQ(rectOf(1, 0).right - rectOf(1, 0).left, 30) << from;
    }
    for (const int from : {-1, 0, 1}) {
        const SS_RECT first = rectOf(0, 1);
        drag(QPoint(x, first.bottom - 1), QPoint(x, first.top - 8));
        ASSERT_EQ(rectOf(0, 1).bottom - rectOf(0, 1).top, 0) << from;
        const int top = rectOf(0, 1).top;
        const std::vector<std::string> back = drag(QPoint(x, top + from), QPoint(x, top + from + 20));
        EXPECT_EQ(starting(back, "\"RowHeightChange\""), std::vector<std::string>{"\"RowHeightChange\" 2043 1 1"}) << from;
        EXPECT_EQ(rectOf(0, 1).bottom - rectOf(0, 1).top, 20) << from;
    }
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(ink(shown, rectOf(1, 0)), 3) << "the column's letter shows";
    EXPECT_GT(ink(shown, rectOf(0, 1)), 3) << "the row's number shows";
}

// Each cell that the user's paste, cut or Delete changes reports Change once, as a typed edit
// does; a cell whose data stays as it was reports nothing.
TEST_F(SpreadUserActions, ThePastesCutsAndDeletesOfTheUserReportEveryCellTheyChange) {
    ASSERT_EQ(run("f.s.ProcessDelete = 1; f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\");"
                  " f.s.SetText(2, 2, \"d\"); f.s.SetText(5, 1, \"b\");\n"),
              std::vector<std::string>{});
    drag(middle(rectOf(1, 1)), middle(rectOf(2, 2)));
    keys({QStringLiteral("ctrl+c")});
    click(middle(rectOf(4, 1)));
    // The pasted 2 x 2 block: (5, 1) held "b" already.
    EXPECT_EQ(starting(keys({QStringLiteral("ctrl+v")}), "\"Change\""),
              (std::vector<std::string>{"\"Change\" 11 4 1", "\"Change\" 11 4 2", "\"Change\" 11 5 2"}));
    EXPECT_EQ(run("out.report(f.s.GetText(4, 1), f.s.GetText(5, 1), f.s.GetText(4, 2), f.s.GetText(5, 2), f.s.ChangeMade);\n"),
              std::vector<std::string>{"\"a\" \"b\" \"c\" \"d\" true"});
    // A cut block, one of its cells empty.
    ASSERT_EQ(run("f.s.SetText(5, 2, \"\"); f.s.ChangeMade = false;\n"), std::vector<std::string>{});
    drag(corner(rectOf(4, 1)), middle(rectOf(5, 2)));
    EXPECT_EQ(starting(keys({QStringLiteral("ctrl+x")}), "\"Change\""),
              (std::vector<std::string>{"\"Change\" 11 4 1", "\"Change\" 11 4 2", "\"Change\" 11 5 1"}));
    EXPECT_EQ(run("out.report(f.s.DataColCnt, f.s.GetText(4, 1), f.s.ChangeMade);\n"),
              std::vector<std::string>{"2 \"\" true"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\t\r\n"));
    // Delete over a block and over the active cell alone.
    drag(middle(rectOf(1, 1)), middle(rectOf(1, 2)));
    EXPECT_EQ(starting(keys({QStringLiteral("Delete")}), "\"Change\""),
              (std::vector<std::string>{"\"Change\" 11 1 1", "\"Change\" 11 1 2"}));
    click(middle(rectOf(2, 2)));
    EXPECT_EQ(starting(keys({QStringLiteral("Delete")}), "\"Change\""), std::vector<std::string>{"\"Change\" 11 2 2"});
    EXPECT_TRUE(starting(keys({QStringLiteral("Delete")}), "\"Change\"").empty()) << "an empty cell changes nothing";
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1), f.s.GetText(1, 2), f.s.GetText(2, 2), f.s.GetText(2, 1));\n"),
              std::vector<std::string>{"\"\" \"\" \"\" \"b\""});
    // What a script writes, pastes or clears reports nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
    EXPECT_TRUE(starting(reportsOf([&] { run("f.s.SetActiveCell(7, 7); f.s.ClipboardPaste(); f.s.ClipboardCut();"
                                             " f.s.SetText(8, 8, \"z\"); f.s.ClearRange(8, 8, 8, 8, true);\n"); }),
                         "\"Change\"")
                    .empty());
}

// A paste, a cut and a Delete by the user that would reach a locked cell of a protected sheet
// change nothing and report EditError 1 for it, as typing into it does; the same by a script
// raises the method's error. Without protection the locked cell takes them.
TEST_F(SpreadUserActions, APasteCutOrDeleteLeavesALockedCellOfAProtectedSheet) {
    ASSERT_EQ(run("f.s.ProcessDelete = 1; f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\");"
                  " f.s.SetText(2, 2, \"d\");\n"
                  "f.s.SetText(5, 2, \"kept\"); f.s.Col = 5; f.s.Row = 2; f.s.Lock = true; f.s.Protect = true;\n"),
              std::vector<std::string>{});
    const std::string state = "out.report(f.s.GetText(4, 1), f.s.GetText(5, 1), f.s.GetText(4, 2), f.s.GetText(5, 2),"
                              " f.s.GetText(1, 1));\n";
    drag(middle(rectOf(1, 1)), middle(rectOf(2, 2)));
    keys({QStringLiteral("ctrl+c")});
    click(middle(rectOf(4, 1)));
    const std::vector<std::string> pasted = keys({QStringLiteral("ctrl+v")});
    EXPECT_TRUE(starting(pasted, "\"Change\"").empty()) << ::testing::PrintToString(pasted);
    EXPECT_EQ(starting(pasted, "\"EditError\""), std::vector<std::string>{"\"EditError\" 2036 5 2 1"});
    EXPECT_EQ(run(state), std::vector<std::string>{"\"\" \"\" \"\" \"kept\" \"a\""});
    // The typed edit of the same cell is refused alike.
    click(middle(rectOf(5, 2)));
    EXPECT_EQ(starting(keys({QStringLiteral("z")}), "\"EditError\""), std::vector<std::string>{"\"EditError\" 2036 5 2 1"});
    for (const char* key : {"ctrl+x", "Delete"}) {
        drag(corner(rectOf(4, 2)), middle(rectOf(5, 2)));
        const std::vector<std::string> seen = keys({QString::fromLatin1(key)});
        EXPECT_TRUE(starting(seen, "\"Change\"").empty()) << key << ": " << ::testing::PrintToString(seen);
        // (The control's Delete handling takes the key's release as well, which reports again.)
        const std::vector<std::string> refused = starting(seen, "\"EditError\"");
        ASSERT_FALSE(refused.empty()) << key;
        EXPECT_EQ(refused, std::vector<std::string>(refused.size(), "\"EditError\" 2036 5 2 1")) << key;
        EXPECT_EQ(run(state), std::vector<std::string>{"\"\" \"\" \"\" \"kept\" \"a\""}) << key;
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\td\r\n")) << "a refused cut copies nothing";
    // A script's paste and cut there raise the method's error.
    for (const char* call : {"f.s.SetActiveCell(4, 1); f.s.ClipboardPaste();",
                             "f.s.SetSelection(4, 2, 5, 2); f.s.ClipboardCut();"}) {
        const std::vector<std::string> refused = run(std::string(call) + "\n");
        ASSERT_EQ(refused.size(), 1u) << call;
        EXPECT_NE(refused[0].find("EXT-28"), std::string::npos) << call << ": " << refused[0];
        EXPECT_EQ(run(state), std::vector<std::string>{"\"\" \"\" \"\" \"kept\" \"a\""}) << call;
    }
    // Unprotected, the locked cell takes the user's paste.
    ASSERT_EQ(run("f.s.Protect = false; f.s.ClearSelection();\n"), std::vector<std::string>{});
    click(corner(rectOf(4, 1)));
    EXPECT_EQ(starting(keys({QStringLiteral("ctrl+v")}), "\"Change\"").size(), 4u);
    EXPECT_EQ(run(state), std::vector<std::string>{"\"a\" \"b\" \"c\" \"d\" \"a\""});
}

// In the Row, Single, Multi and Extended modes a click selects its row, which the screen shows
// tinted across and the selection's members read; in Multi and Extended Ctrl+click adds a row
// (or takes it out again) and Shift+click the rows from the row clicked last.
TEST_F(SpreadUserActions, AClickSelectsItsRowInTheRowSelectionModes) {
    const auto clickWith = [&](const char* key, const QPoint& p) {
        const QPoint at = onScreen(p);
        return input({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                      QStringLiteral("keydown"), QLatin1String(key), QStringLiteral("click"), QStringLiteral("1"),
                      QStringLiteral("keyup"), QLatin1String(key)},
                     2);
    };
    const QColor tint(0xCC, 0xDD, 0xFF);
    // Whether the screen shows the row tinted, at its third and fifth cells.
    const auto shownSelected = [&](std::int32_t row) {
        const QImage shown = shownAsPainted(grid());
        const SS_RECT a = rectOf(3, row), b = rectOf(5, row);
        return QColor(shown.pixel(a.left + 3, a.top + 3)) == tint && QColor(shown.pixel(b.left + 3, b.top + 3)) == tint;
    };
    const std::string members = "out.report(f.s.SelectionCount, f.s.SelModeIndex, f.s.GetMultiSelItem(-1));\n";
    // Row and Single: each click selects its row alone; the Row mode counts no selection.
    for (const auto& [mode, count] : {std::pair{2, "0"}, std::pair{3, "1"}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(run("f.s.OperationMode = " + std::to_string(mode) + "; f.s.ClearSelection();\n"), std::vector<std::string>{});
        click(middle(rectOf(2, 3)));
        EXPECT_EQ(run(members), std::vector<std::string>{std::string(count) + " 3 3"});
        EXPECT_TRUE(shownSelected(3));
        click(corner(rectOf(2, 5)));
        EXPECT_EQ(run(members + "f.s.Row = 3; out.report(f.s.SelModeSelected);\n"),
                  (std::vector<std::string>{std::string(count) + " 5 5", "false"}));
        EXPECT_TRUE(shownSelected(5));
        EXPECT_FALSE(shownSelected(3));
    }
    // Multi and Extended.
    for (const int mode : {4, 5}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(run("f.s.OperationMode = " + std::to_string(mode) + "; f.s.ClearSelection();\n"), std::vector<std::string>{});
        click(middle(rectOf(2, 2)));
        EXPECT_EQ(run(members), std::vector<std::string>{"1 2 2"});
        clickWith("ctrl", middle(rectOf(2, 4)));
        EXPECT_EQ(run(members + "out.report(f.s.GetMultiSelItem(2), f.s.GetMultiSelItem(4));\n"),
                  (std::vector<std::string>{"2 2 2", "4 -1"}));
        clickWith("shift", middle(rectOf(2, 6)));
        EXPECT_EQ(run(members + "out.report(f.s.GetMultiSelItem(2), f.s.GetMultiSelItem(4), f.s.GetMultiSelItem(5));\n"),
                  (std::vector<std::string>{"4 2 2", "4 5 6"}));
        for (const std::int32_t row : {2, 4, 5, 6})
            EXPECT_TRUE(shownSelected(row)) << row;
        EXPECT_FALSE(shownSelected(3));
        // Ctrl+click on a selected row takes it out.
        clickWith("ctrl", corner(rectOf(2, 4)));
        EXPECT_EQ(run(members + "f.s.Row = 4; out.report(f.s.SelModeSelected);\n"),
                  (std::vector<std::string>{"3 2 2", "false"}));
        EXPECT_FALSE(shownSelected(4));
        // A plain click starts over.
        click(middle(rectOf(3, 7)));
        EXPECT_EQ(run(members), std::vector<std::string>{"1 7 7"});
        EXPECT_FALSE(shownSelected(2));
    }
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
