// The drop indicator as a person sees it while a drag moves over the sheet, in a real window on
// an Xvfb display: the frame of the block a dragged range would land on, two pixels of the frame
// colour outside a black inner line, and the three-pixel line before which dragged rows would
// go, drawn across the cells only.

#include "spread_drop_support.h"
#include "spread_screen_support.h"
#include "support/xvfb_rerun.h"

#include <QDragMoveEvent>
#include <QImage>

namespace jex::test {
namespace {

TEST(SpreadDropIndicatorOnScreen, PaintsTheIndicatorOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadDropIndicatorScreen.*"), 2);
}

const QColor kFrame = QColor::fromRgb(JEXSpreadViewBase::cFrameColour);

class SpreadDropIndicatorScreen : public SpreadDrop {
protected:
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadDropIndicatorOnScreen";
        useSpreadScreenStyle();
        s = open();
        view = s->view();
        view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    }
    // Moves a drag of the payload to the point and takes the screen.
    void hoverAndShoot(const QMimeData& data, QPoint at, Qt::KeyboardModifiers mods = {}) {
        QDragEnterEvent enter(at, kBoth, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, kBoth, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(view->viewport(), &move);
        view->stopDragAutoScroll();
        shot = shownSpreadScreen(base());
        ASSERT_FALSE(shot.isNull());
    }
    QColor pixel(int x, int y) const { return shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y))); }
    // The first and last pixel of the cells' rect, past its grid lines.
    int left(int c) const { return view->columnViewportPosition(c); }
    int top(int r) const { return view->rowViewportPosition(r); }
    int right(int c) const { return left(c) + view->columnWidth(c) - 1; }
    int bottom(int r) const { return top(r) + view->rowHeight(r) - 1; }

    SpreadObject* s = nullptr;
    JEXSpreadView* view = nullptr;
    QImage shot;
};

// A block of two rows and two columns grabbed at its top-left cell, over C6: its frame hugs
// C6:D7 on all four sides, nothing of it reaches a pixel further out.
TEST_F(SpreadDropIndicatorScreen, TheTargetFrameHugsTheBlock) {
    dragMap("s.range(2, 1, 3, 2)", "s");
    hoverAndShoot(source().payload(), inCell(s, 5, 1, true));
    const int l = left(1), t = top(5), r = right(2), b = bottom(6);
    const int midY = (t + b) / 2, midX = (l + r) / 2;
    const struct {
        const char* name;
        int x, y;
        bool frame;
        bool black;
    } probes[] = {
        {"left, outside", l - 3, midY, false, false}, {"left, outer", l - 2, midY, true, false},
        {"left, inner", l - 1, midY, true, false},    {"left, black line", l, midY, false, true},
        {"top, outside", midX, t - 3, false, false},  {"top, outer", midX, t - 2, true, false},
        {"top, black line", midX, t, false, true},    {"bottom, black line", midX, b - 1, false, true},
        {"bottom, inner", midX, b, true, false},      {"bottom, outer", midX, b + 1, true, false},
        {"bottom, outside", midX, b + 2, false, false}, {"right, black line", r - 1, midY, false, true},
        {"right, inner", r, midY, true, false},       {"right, outer", r + 1, midY, true, false},
        {"right, outside", r + 2, midY, false, false}, {"inside", midX, midY, false, false},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.name);
        const QColor c = pixel(p.x, p.y);
        EXPECT_EQ(c == kFrame, p.frame) << c.name().toStdString();
        EXPECT_EQ(c == QColor(0, 0, 0), p.black) << c.name().toStdString();
    }
}

// Rows dragged with Shift over the upper half of row 8: no block frame, but a line three pixels
// high at row 8's top edge, from the first column to the last and not past it.
TEST_F(SpreadDropIndicatorScreen, TheInsertionLineLiesBeforeTheRow) {
    dragMap("s.rows(3, 4)", "s");
    hoverAndShoot(source().payload(), inCell(s, 7, 1, true), Qt::ShiftModifier);
    const int y = top(7);
    const int last = right(2);
    for (int x : {1, left(1) + 5, last - 1}) {
        SCOPED_TRACE(x);
        EXPECT_NE(pixel(x, y - 3), kFrame);
        EXPECT_EQ(pixel(x, y - 2), kFrame);
        EXPECT_EQ(pixel(x, y - 1), kFrame);
        EXPECT_EQ(pixel(x, y), kFrame);
        EXPECT_NE(pixel(x, y + 1), kFrame);
    }
    EXPECT_NE(pixel(last + 4, y), kFrame);
    // The rows' own place shows no target frame.
    EXPECT_NE(pixel(left(0) + 5, top(7) - 2 - view->rowHeight(6)), kFrame);
}

} // namespace
} // namespace jex::test
