// A sheet pane as a person sees it, in a real window on an Xvfb display (Fusion style, one
// pinned font): grid lines, cell fills, text, borders and the grey area past the cells are
// drawn where the sheet puts them.

#include "spread_screen_support.h"
#include "spread_style_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_number_placeholder.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <QImage>
#include <QPainter>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadViewOnScreen, PaintsCellsOnTheXvfbDisplay) { runOnXvfb(QStringLiteral("SpreadViewScreen.*"), 5); }

// Three columns (the last 30 px wide) and five rows of the default sizes; B2 holds "Hi" on red
// with a blue bottom and a green right border, C1 a number too wide for its column, A3 and A5
// texts wider than their cells, B5 a short text; C4:C5 is selected.
class SpreadViewScreen : public UiScript {
protected:
    SpreadViewScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadViewOnScreen";
        useSpreadScreenStyle();
        sheet.setMaxRows(5);
        sheet.setMaxColumns(3);
        sheet.editColumn(2)->setSize(30);
        sheet.cell(1, 1)->setValue(Primitive::String(u"Hi"));
        sheet.cell(1, 1)->setStyle(held([](SpreadStyle& s) {
            s.setPatternType(1);
            s.setPatternBgColor(SpreadThemeColor(QColor(255, 0, 0)));
            s.setBottomBorderIndex(1);
            s.setBottomBorderColor(SpreadThemeColor(QColor(0, 0, 255)));
            s.setRightBorderIndex(1);
            s.setRightBorderColor(SpreadThemeColor(QColor(0, 160, 0)));
        }));
        sheet.cell(0, 2)->setValue(Primitive::Integer(123456789));
        sheet.cell(2, 0)->setValue(Primitive::String(u"WWWWWWWWWWWW"));
        sheet.cell(4, 0)->setValue(Primitive::String(u"WWWWWWWWWWWW"));
        sheet.cell(4, 1)->setValue(Primitive::String(u"x"));
        model.look().sheetFont = font;
        view = new JEXSpreadViewBase(&base());
        view->setFont(font);
        view->setModel(&model);
        view->setItemDelegate(new JEXSpreadDelegate(model, view));
        view->setGeometry(0, 0, 400, 300);
        view->selectionModel()->select(QItemSelection(model.index(3, 2), model.index(4, 2)),
                                       QItemSelectionModel::Select);
        shot = shownSpreadScreen(base());
        ASSERT_FALSE(shot.isNull());
    }

    SpreadStyleObject::CStrongRef held(const std::function<void(SpreadStyle&)>& set) {
        return heldStyle(context(), set);
    }
    // The screen pixel at a point of the pane's viewport.
    QColor pixel(int x, int y) const {
        return shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y)));
    }
    // Pixels darker than the text threshold in the columns [x1, x2) of a rect's rows.
    int darkIn(const QRect& r, int x1, int x2) const {
        int dark = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = x1; x < x2; ++x)
                dark += pixel(x, y).red() < 128;
        return dark;
    }
    QRect cell(int r, int c) const {
        return QRect(view->columnViewportPosition(c), view->rowViewportPosition(r), view->columnWidth(c),
                     view->rowHeight(r));
    }

    const QFont font{QStringLiteral("DejaVu Sans"), 10};
    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    JEXSpreadViewBase* view = nullptr;
    QImage shot;
};

TEST_F(SpreadViewScreen, GridLinesAndTheAreaPastTheCells) {
    const QRect a1 = cell(0, 0);
    EXPECT_EQ(a1.size(), QSize(72, 25));
    EXPECT_EQ(cell(0, 2).width(), 30);
    EXPECT_EQ(pixel(a1.right(), a1.center().y()), QColor(212, 212, 212)) << "vertical grid line";
    EXPECT_EQ(pixel(a1.center().x(), a1.bottom()), QColor(212, 212, 212)) << "horizontal grid line";
    EXPECT_EQ(pixel(a1.center().x(), a1.center().y()), QColor(255, 255, 255));
    const QRect last = cell(4, 2);
    EXPECT_EQ(pixel(last.center().x(), last.bottom() + 20), QColor(160, 160, 160)) << "below the last row";
    EXPECT_EQ(pixel(last.right() + 20, last.center().y()), QColor(160, 160, 160)) << "right of the last column";
}

TEST_F(SpreadViewScreen, ACellShowsItsTextOnItsFillWithinItsBorders) {
    const QRect b2 = cell(1, 1);
    EXPECT_EQ(pixel(b2.right() - 3, b2.top() + 2), QColor(255, 0, 0)) << "fill";
    EXPECT_EQ(pixel(b2.center().x(), b2.bottom()), QColor(0, 0, 255)) << "bottom border on the grid line";
    EXPECT_EQ(pixel(b2.right(), b2.center().y()), QColor(0, 160, 0)) << "right border on the grid line";
    EXPECT_EQ(pixel(b2.left() - 1, b2.center().y()), QColor(212, 212, 212)) << "the left side keeps the grid";
    // "Hi", left-aligned with a 2-px margin: dark pixels only near the left of the cell.
    int dark = 0, leftmost = b2.right(), rightmost = b2.left();
    for (int y = b2.top(); y < b2.bottom(); ++y)
        for (int x = b2.left(); x < b2.right(); ++x)
            if (pixel(x, y).red() < 128) {
                ++dark;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_GT(dark, 10);
    EXPECT_GE(leftmost, b2.left() + 2);
    EXPECT_LT(rightmost, b2.left() + 2 + QFontMetrics(font).horizontalAdvance(QStringLiteral("Hi")) + 1);
}

TEST_F(SpreadViewScreen, ANumberTooWideForItsColumnShowsHashes) {
    const QRect c1 = cell(0, 2);
    // The expected drawing: as many "#" as fit the content width, centred, black on white.
    const QRect content = QRect(c1.topLeft(), c1.size() - QSize(1, 1)).adjusted(2, 2, -2, 0);
    const QString hashes = spreadNumberPlaceholder(QFontMetrics(font), content.width());
    ASSERT_FALSE(hashes.isEmpty());
    QImage expected(c1.size() - QSize(1, 1), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(content.translated(-c1.topLeft()), Qt::AlignHCenter | Qt::AlignVCenter, hashes);
    }
    int differing = 0, dark = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QColor drawn = pixel(c1.left() + x, c1.top() + y);
            dark += drawn.red() < 128;
            differing += std::abs(drawn.red() - expected.pixelColor(x, y).red()) > 40;
        }
    EXPECT_GT(dark, 10);
    EXPECT_LE(differing, 4) << "the cell shows " << hashes.size() << " centred hashes";
}

TEST_F(SpreadViewScreen, TextOverflowsOnlyIntoAnEmptyRightNeighbourAcrossItsGridLine) {
    const QRect a3 = cell(2, 0), b3 = cell(2, 1), a5 = cell(4, 0), b5 = cell(4, 1);
    ASSERT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("WWWWWWWWWWWW")), a3.width() + 10);
    EXPECT_GT(darkIn(b3, b3.left(), b3.left() + 10), 10) << "the text runs on into B3";
    EXPECT_NE(pixel(a3.right(), a3.top() + 1), QColor(212, 212, 212)) << "no grid line where the text crosses";
    EXPECT_EQ(pixel(a3.center().x(), a3.bottom()), QColor(212, 212, 212)) << "the row's own grid line stays";
    EXPECT_EQ(pixel(a5.right(), a5.top() + 1), QColor(212, 212, 212)) << "a filled neighbour keeps the grid line";
    EXPECT_EQ(darkIn(b5, b5.left(), b5.left() + 2), 0) << "A5's text stops at its own cell";
    EXPECT_GT(darkIn(b5, b5.left() + 2, b5.left() + 12), 3) << "B5 shows its own text";
}

TEST_F(SpreadViewScreen, ASelectedRangeIsFramedWithItsFillHandle) {
    const QColor green(33, 115, 70), white(255, 255, 255);
    const QRect first = cell(3, 2), last = cell(4, 2);
    const int left = first.left(), top = first.top(), right = last.right(), bottom = last.bottom();
    const int middle = first.center().y();
    EXPECT_EQ(pixel(first.center().x(), middle), QColor(198, 198, 198)) << "white under the overlay";
    const struct { int x, y; QColor colour; const char* what; } cases[] = {
        {left - 2, middle, green, "outer left"},     {left - 1, middle, green, "outer left"},
        {left, middle, white, "inner line"},         {first.center().x(), top - 2, green, "above"},
        {first.center().x(), top - 1, green, "above"}, {first.center().x(), top, white, "inner line"},
        {right, middle, green, "last column"},       {right + 1, middle, green, "last column"},
        {right - 1, middle, white, "inner line"},    {left + 3, bottom, green, "last row"},
        {left + 3, bottom + 1, green, "last row"},   {left + 3, bottom - 1, white, "inner line"},
        {right - 2, bottom - 2, green, "handle"},    {right + 2, bottom + 2, green, "handle"},
        {right - 2, bottom + 2, green, "handle"},    {right + 2, bottom - 2, green, "handle"},
        {right - 3, bottom, white, "short of the handle"}, {right, bottom - 3, white, "short of the handle"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
    EXPECT_NE(pixel(right + 3, bottom + 3), green) << "the handle is 5 x 5";
    EXPECT_NE(pixel(left - 3, middle), green) << "the frame is 2 px wide";
}

} // namespace
} // namespace jex::test
