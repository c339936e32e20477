// The cells' looks as a person sees them, on an X server of the test's own: a cell's background
// fills exactly its rectangle, its text shows in its colour and font, and a border lies on the
// cell's edge; frozen and scrolled cells keep their looks where they are drawn, the alternating
// row colours fill cells without their own, and a workbook's fills and borders show once it is
// opened.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "sspread_screen_support.h"

#include "excel_peer.h"
#include "vendor/grid_window.h"

#include <QFile>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <vector>

namespace jex::test {
namespace {

constexpr SS_COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kKeep = 0x8000FFFF, kDefaultFore = 0x80000008;

class SpreadLooksOnScreen : public SpreadOnScreenScript {
protected:
    // How many pixels of the rectangle the test accepts.
    static int count(const QImage& shown, int left, int top, int right, int bottom,
                     const std::function<bool(const QColor&)>& accepted) {
        int n = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, shown.height()); ++y)
            for (int x = std::max(left, 0); x < std::min(right, shown.width()); ++x)
                n += accepted(QColor(shown.pixel(x, y))) ? 1 : 0;
        return n;
    }
    // The cell's inside, clear of the grid lines on its right and bottom edges.
    static int countInside(const QImage& shown, const SS_RECT& r, const std::function<bool(const QColor&)>& accepted) {
        return count(shown, r.left, r.top, r.right - 1, r.bottom - 1, accepted);
    }
    static int area(const SS_RECT& r) { return (r.right - 1 - r.left) * (r.bottom - 1 - r.top); }
    static bool isRed(const QColor& c) { return c.rgb() == QColor(255, 0, 0).rgb(); }
    static bool isWhite(const QColor& c) { return c.rgb() == QColor(255, 255, 255).rgb(); }
    static bool isBlack(const QColor& c) { return c.rgb() == QColor(0, 0, 0).rgb(); }
    static bool isBluish(const QColor& c) { return c.blue() - std::max(c.red(), c.green()) > 80; }
    static bool isInk(const QColor& c) { return c.lightness() < 200; }
    void setText(std::int32_t col, std::int32_t row, const char16_t* text) {
        ASSERT_TRUE(SSSetData(hwnd(), col, row, text));
    }
    void setFont(std::int32_t col, std::int32_t row, bool bold) {
        SS_FONT font{};
        ASSERT_TRUE(SSGetFont(hwnd(), col, row, &font));
        font.height = 16;
        font.weight = bold ? 700 : 400;
        ASSERT_TRUE(SSSetFont(hwnd(), col, row, &font, 1));
    }
};

// A red cell, blue bold text beside the same text blue and plain and black and plain, and a thick
// bottom border: each shows in its cell and nowhere else.
TEST_F(SpreadLooksOnScreen, ColoursFontsAndBordersShowInTheirCellsOnly) {
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 2, kRed, kKeep));
    for (std::int32_t col = 3; col <= 5; ++col) {
        setText(col, 2, u"WWWW");
        setFont(col, 2, col == 3);
    }
    ASSERT_TRUE(SSSetColorRange(hwnd(), 3, 2, 4, 2, kKeep, kBlue));
    // A text longer than its cell is cut at the cell's edge.
    setText(4, 3, u"WWWWWWWWWWWWWWWWWWWW");
    setFont(4, 3, true);
    ASSERT_TRUE(SSSetBorderRange(hwnd(), 2, 4, 2, 4, 8, 1, 0));
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());

    const SS_RECT red = rectOf(2, 2);
    EXPECT_EQ(countInside(shown, red, isRed), area(red));
    // The grid lines stay over the fill; the cells around it stay white.
    EXPECT_EQ(count(shown, red.right - 1, red.top, red.right, red.bottom - 1, isRed), 0);
    EXPECT_EQ(count(shown, red.left, red.bottom - 1, red.right, red.bottom, isRed), 0);
    for (const auto& [col, row] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 3}})
        EXPECT_EQ(countInside(shown, rectOf(col, row), isWhite), area(rectOf(col, row))) << col << ' ' << row;

    const SS_RECT bold = rectOf(3, 2), plain = rectOf(4, 2), black = rectOf(5, 2);
    const int blueInk = countInside(shown, bold, isBluish), boldInk = countInside(shown, bold, isInk);
    EXPECT_GT(blueInk, 30);
    EXPECT_GT(blueInk * 10, boldInk * 8) << "the text is blue";
    EXPECT_GT(boldInk * 10, countInside(shown, plain, isInk) * 12) << "bold draws heavier strokes";
    EXPECT_GT(countInside(shown, black, isInk), 30);
    EXPECT_EQ(countInside(shown, black, isBluish), 0);
    EXPECT_GT(countInside(shown, rectOf(4, 3), isInk), 30);
    EXPECT_EQ(countInside(shown, rectOf(5, 3), isWhite), area(rectOf(5, 3)));

    // Two black lines along the bottom edge, the grid line included; nothing above them, and the
    // neighbours' bottom lines stay the grid's gray.
    const SS_RECT edged = rectOf(2, 4);
    const int wide = edged.right - edged.left;
    EXPECT_EQ(count(shown, edged.left, edged.bottom - 2, edged.right, edged.bottom, isBlack), 2 * wide);
    EXPECT_EQ(count(shown, edged.left, edged.top, edged.right - 1, edged.bottom - 2, isWhite),
              (wide - 1) * (edged.bottom - 2 - edged.top));
    const SS_RECT left = rectOf(1, 4), right = rectOf(3, 4);
    EXPECT_EQ(count(shown, left.left, left.bottom - 2, left.right - 1, left.bottom, isBlack), 0);
    EXPECT_EQ(count(shown, right.left, right.bottom - 2, right.right, right.bottom, isBlack), 0);
    EXPECT_EQ(countInside(shown, rectOf(2, 5), isWhite), area(rectOf(2, 5)));
}

// A frozen column keeps its red cell beside the headers while the sheet scrolls; a scrolled
// cell's fill moves with it and leaves its old place white.
TEST_F(SpreadLooksOnScreen, FrozenAndScrolledCellsKeepTheirLooksWhereTheyAreDrawn) {
    ASSERT_TRUE(SSSetFreeze(hwnd(), 1, 0));
    ASSERT_TRUE(SSSetColor(hwnd(), 1, 3, kRed, kKeep));
    ASSERT_TRUE(SSSetColor(hwnd(), 5, 3, kRed, kKeep));
    const SS_RECT frozen = rectOf(1, 3), before = rectOf(5, 3);
    ASSERT_TRUE(SSShowCell(hwnd(), 4, 1, 0));
    const SS_RECT after = rectOf(5, 3);
    ASSERT_LT(after.left, before.left);
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(rectOf(1, 3).left, frozen.left);
    EXPECT_EQ(countInside(shown, frozen, isRed), area(frozen));
    EXPECT_EQ(countInside(shown, after, isRed), area(after));
    // The column now drawn at the scrolled cell's old place has no fill.
    EXPECT_EQ(countInside(shown, before, isRed), 0);
    // Columns scrolled out of view draw nothing over the frozen one or the headers.
    EXPECT_EQ(count(shown, 0, 0, frozen.left, shown.height(), isRed), 0);
}

// The alternating row colours fill the cells without a colour of their own; a cell's own colour
// stays over them.
TEST_F(SpreadLooksOnScreen, AlternatingRowColoursFillCellsWithoutTheirOwn) {
    constexpr SS_COLORREF kGreen = 0x00FF00;
    ASSERT_TRUE(SSSetOddEvenRowColor(hwnd(), kGreen, kDefaultFore, kBlue, kDefaultFore));
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 3, kRed, kKeep));
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    const auto isGreen = [](const QColor& c) { return c.rgb() == QColor(0, 255, 0).rgb(); };
    const auto isBlue = [](const QColor& c) { return c.rgb() == QColor(0, 0, 255).rgb(); };
    // Row 1 holds the active cell's frame; rows 2 to 4 are clear of it.
    EXPECT_EQ(countInside(shown, rectOf(3, 3), isGreen), area(rectOf(3, 3)));
    EXPECT_EQ(countInside(shown, rectOf(3, 2), isBlue), area(rectOf(3, 2)));
    EXPECT_EQ(countInside(shown, rectOf(2, 4), isBlue), area(rectOf(2, 4)));
    EXPECT_EQ(countInside(shown, rectOf(2, 3), isRed), area(rectOf(2, 3)));
}

// Columns of 58 and 100 pixels and a hidden one are drawn at their widths: the grid lines stand
// where the cells' rectangles end, and a click on a column's drawn place lands in that column.
TEST_F(SpreadLooksOnScreen, ColumnsAreDrawnAndHitAtTheirWidths) {
    ASSERT_TRUE(SSSetColWidthInPixels(hwnd(), 1, 58));
    ASSERT_TRUE(SSSetColWidthInPixels(hwnd(), 2, 100));
    ASSERT_TRUE(SSShowCol(hwnd(), 3, 0));
    ASSERT_GE(grid().width(), 340);
    struct Column {
        std::int32_t col;
        int left, width;
    };
    for (const Column& c : {Column{1, 40, 58}, Column{2, 98, 100}, Column{3, 198, 0}, Column{4, 198, 64},
                            Column{5, 262, 64}}) {
        const SS_RECT r = rectOf(c.col, 3);
        EXPECT_EQ(r.left, c.left) << c.col;
        EXPECT_EQ(r.right - r.left, c.width) << c.col;
        std::int32_t pixels = -1;
        ASSERT_TRUE(SSGetColWidthInPixels(hwnd(), c.col, &pixels));
        EXPECT_EQ(pixels, c.width) << c.col;
    }
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    // The columns' edges, found by the grid's gray along a row clear of the active cell.
    const SS_RECT row = rectOf(1, 3);
    const int y = (row.top + row.bottom) / 2;
    std::vector<int> edges;
    for (int x = 40; x < 330; ++x)
        if (QColor(shown.pixel(x, y)).rgb() == QColor(0xC0, 0xC0, 0xC0).rgb())
            edges.push_back(x);
    EXPECT_EQ(edges, (std::vector<int>{97, 197, 261, 325}));

    // A press on a drawn column makes its cell active; the hidden column takes none.
    struct Click {
        int x;
        std::int32_t col;
    };
    for (const Click& c : {Click{41, 1}, Click{97, 1}, Click{98, 2}, Click{197, 2}, Click{198, 4}, Click{300, 5}}) {
        QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier, QPoint(c.x, y));
        std::int32_t col = 0, active = 0;
        ASSERT_TRUE(SSGetActiveCell(hwnd(), &col, &active));
        EXPECT_EQ(col, c.col) << c.x;
        EXPECT_EQ(active, 3) << c.x;
        std::int32_t hitCol = 0, hitRow = 0;
        ASSERT_TRUE(SSGetCellFromPixel(hwnd(), &hitCol, &hitRow, c.x, y));
        EXPECT_EQ(hitCol, c.col) << c.x;
    }

    // The last column shown whole follows from the widths: 64 pixels each from column 4 on, up
    // to the vertical scroll bar.
    SS_RECT cells{};
    ASSERT_TRUE(SSGetClientRect(hwnd(), &cells));
    EXPECT_EQ(cells.right, grid().width() - 16);
    std::int32_t lastCol = 0, lastRow = 0;
    ASSERT_TRUE(SSGetBottomRightCell(hwnd(), &lastCol, &lastRow));
    EXPECT_EQ(lastCol, 4 + (cells.right - 262) / 64);

    // Scrolling a column to the right edge of the cells counts the columns' own widths.
    ASSERT_TRUE(SSShowCell(hwnd(), 9, -1, 2));
    const SS_RECT last = rectOf(9, 3), next = rectOf(10, 3);
    EXPECT_LE(last.right, cells.right);
    EXPECT_GT(next.right, cells.right);
}

// A 2 x 2 span with a red background and an outline drawn around its block is one cell: the red
// fills its whole rectangle with no grid line inside, the outline runs along its four edges, and
// the text of a cell it covers does not show.
TEST_F(SpreadLooksOnScreen, ASpanIsDrawnAsOneCell) {
    ASSERT_TRUE(SSAddCellSpan(hwnd(), 2, 3, 2, 2));
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 3, kRed, kKeep));
    ASSERT_TRUE(SSSetBorderRange(hwnd(), 2, 3, 3, 4, 16, 1, 0));
    setText(3, 4, u"WWWW");
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    const SS_RECT first = rectOf(2, 3), last = rectOf(3, 4);
    const SS_RECT span{first.left, first.top, last.right, last.bottom};
    const int wide = span.right - span.left, high = span.bottom - span.top;
    EXPECT_EQ(count(shown, span.left + 2, span.top + 2, span.right - 2, span.bottom - 2, isRed), (wide - 4) * (high - 4));
    struct Band {
        const char* side;
        int left, top, right, bottom;
    };
    for (const Band& b : {Band{"left", span.left, span.top, span.left + 2, span.bottom},
                          Band{"top", span.left, span.top, span.right, span.top + 2},
                          Band{"right", span.right - 2, span.top, span.right, span.bottom},
                          Band{"bottom", span.left, span.bottom - 2, span.right, span.bottom}})
        EXPECT_EQ(count(shown, b.left, b.top, b.right, b.bottom, isBlack), (b.right - b.left) * (b.bottom - b.top))
            << b.side;
    // The cells around it stay white.
    for (const auto& [col, row] : {std::pair{4, 3}, std::pair{1, 4}, std::pair{2, 5}})
        EXPECT_EQ(countInside(shown, rectOf(col, row), isWhite), area(rectOf(col, row))) << col << ' ' << row;

    // Scrolled half out of view behind a frozen column, the span shows its part in view only.
    ASSERT_TRUE(SSSetFreeze(hwnd(), 1, 0));
    ASSERT_TRUE(SSShowCell(hwnd(), 3, -1, 0));
    const QImage scrolled = shownAsPainted(grid());
    ASSERT_FALSE(scrolled.isNull());
    const SS_RECT frozen = rectOf(1, 3), inView = rectOf(3, 3);
    ASSERT_EQ(inView.left, frozen.right);
    EXPECT_EQ(count(scrolled, inView.left, inView.top + 2, inView.right - 2, inView.bottom, isRed),
              (inView.right - 2 - inView.left) * (inView.bottom - inView.top - 2));
    EXPECT_EQ(count(scrolled, 0, 0, frozen.right, scrolled.height(), isRed), 0);
}

// A row inserted above a tall blue row and a red span pushes both down a line: the row shows at
// its height in its colour one line lower, the span covers the cells it moved to.
TEST_F(SpreadLooksOnScreen, ARowInsertedAboveMovesATallRowAndASpanDown) {
    ASSERT_TRUE(SSSetRowHeightInPixels(hwnd(), 3, 40));
    ASSERT_TRUE(SSSetColor(hwnd(), -1, 3, kBlue, kKeep));
    ASSERT_TRUE(SSAddCellSpan(hwnd(), 2, 4, 2, 2));
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 4, kRed, kKeep));
    ASSERT_TRUE(SSInsRowRange(hwnd(), 1, 1));
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    const auto isBlue = [](const QColor& c) { return c.rgb() == QColor(0, 0, 255).rgb(); };
    const SS_RECT tall = rectOf(1, 4);
    EXPECT_EQ(tall.bottom - tall.top, 40);
    EXPECT_EQ(rectOf(1, 3).bottom - rectOf(1, 3).top, 20);
    EXPECT_EQ(countInside(shown, tall, isBlue), area(tall));
    EXPECT_EQ(countInside(shown, rectOf(1, 3), isBlue), 0);
    EXPECT_EQ(countInside(shown, rectOf(2, 4), isRed), 0);
    const SS_RECT first = rectOf(2, 5), last = rectOf(3, 6);
    const SS_RECT span{first.left, first.top, last.right, last.bottom};
    EXPECT_EQ(tall.bottom, span.top);
    EXPECT_EQ(countInside(shown, span, isRed), area(span)) << "one fill over the grid lines inside it";
    EXPECT_EQ(countInside(shown, rectOf(2, 7), isRed), 0);
}

// Texts stand where their cell types align them: left, right or centred, at the top, centre or
// bottom; numbers go to the right unless told otherwise, static texts by bits of their own.
TEST_F(SpreadLooksOnScreen, TextsAreDrawnWhereTheirCellTypesAlignThem) {
    enum Place { Start, Middle, End };
    struct Case {
        std::int32_t row;
        std::int32_t kind, style;
        Place across, down;
    };
    const Case cases[] = {
        {2, SS_TYPE_EDIT_CODE, 0, Start, Start},
        {3, SS_TYPE_EDIT_CODE, 0x400000, End, Start},
        {4, SS_TYPE_EDIT_CODE, 0x200000 | 0x20000, Middle, Middle},
        {5, SS_TYPE_NUMBER_CODE, 0, End, Start},
        {6, SS_TYPE_NUMBER_CODE, 0x100000 | 0x40000, Start, End},
        {7, SS_TYPE_STATICTEXT_CODE, 0x04 | 0x20, Middle, End},
    };
    ASSERT_TRUE(SSSetColWidthInPixels(hwnd(), 2, 200));
    for (const Case& c : cases) {
        ASSERT_TRUE(SSSetRowHeightInPixels(hwnd(), c.row, 40));
        SS_CELLTYPE type{};
        if (c.kind == SS_TYPE_EDIT_CODE)
            ASSERT_TRUE(SSSetTypeEdit(hwnd(), &type, c.style, 60, 0, 0));
        else if (c.kind == SS_TYPE_NUMBER_CODE)
            ASSERT_TRUE(SSSetTypeNumberEx(hwnd(), &type, c.style, 0, -1e9, 1e9, 0, u".", u",", 0, 0, 0, 0, 1));
        else
            ASSERT_TRUE(SSSetTypeStaticText(hwnd(), &type, c.style));
        ASSERT_TRUE(SSSetCellType(hwnd(), 2, c.row, &type));
        setText(2, c.row, u"88");
    }
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    for (const Case& c : cases) {
        const SS_RECT r = rectOf(2, c.row);
        int left = r.right, right = r.left, top = r.bottom, bottom = r.top;
        for (int y = r.top; y < r.bottom - 1; ++y)
            for (int x = r.left; x < r.right - 1; ++x)
                if (QColor(shown.pixel(x, y)).lightness() < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        ASSERT_LT(left, right) << "no text in row " << c.row;
        // Each side's gap is a few pixels; a centred text's gaps match.
        const auto placed = [](Place place, int before, int after) {
            return place == Start ? before <= 8 && after > 12
                   : place == End ? after <= 8 && before > 12
                                  : std::abs(before - after) <= 3;
        };
        EXPECT_TRUE(placed(c.across, left - r.left, r.right - right)) << c.row << ": " << left << ".." << right;
        EXPECT_TRUE(placed(c.down, top - r.top, r.bottom - bottom)) << c.row << ": " << top << ".." << bottom;
    }
}

// A workbook openpyxl writes with a solid fill and a thick bottom border shows both once opened.
TEST_F(SpreadLooksOnScreen, AWorkbooksFillAndBorderShowOnceOpened) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("looks.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(openpyxl("from openpyxl.styles import PatternFill, Border, Side\n"
                        "wb = openpyxl.Workbook(); ws = wb.active\n"
                        "ws['B2'].fill = PatternFill('solid', fgColor='FF0000')\n"
                        "ws['B4'].border = Border(bottom=Side(style='thick', color='000000'))\n"
                        "ws.row_dimensions[6].fill = PatternFill('solid', fgColor='00FF00')\n"
                        "ws['A1'] = 'x'; ws['A8'] = 'x'\n"
                        "wb.save(dst)\n")
                   .file);
    file.close();
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + path.toStdString() + "\", \"\", 0, 0);\n"), std::vector<std::string>{});
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    const SS_RECT filled = rectOf(2, 2), edged = rectOf(2, 4);
    EXPECT_EQ(countInside(shown, filled, isRed), area(filled));
    EXPECT_EQ(countInside(shown, rectOf(3, 2), isRed), 0);
    const int wide = edged.right - edged.left;
    EXPECT_EQ(count(shown, edged.left, edged.bottom - 2, edged.right, edged.bottom, isBlack), 2 * wide);
    EXPECT_EQ(count(shown, edged.left, edged.top, edged.right - 1, edged.bottom - 2, isBlack), 0);
    // The row's fill covers the whole row as far as it is shown, kept once for the row.
    const auto isGreen = [](const QColor& c) { return c.rgb() == QColor(0, 255, 0).rgb(); };
    for (std::int32_t col = 1; col <= 5; ++col)
        EXPECT_EQ(countInside(shown, rectOf(col, 6), isGreen), area(rectOf(col, 6))) << col;
    EXPECT_EQ(countInside(shown, rectOf(1, 7), isGreen), 0);
    EXPECT_LT(static_cast<jex::vendor::GridWindow*>(hwnd())->cells().size(), 100);
}

} // namespace
} // namespace jex::test
