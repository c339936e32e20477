// A tree view as a person sees it: on a virtual X display a screen dump read with
// Pillow shows the view's frame where the script put it, the rows of an expanded item's
// children below it, and the selected row under them, one row high. Boxes are offsets from
// the green mark at the form's corner.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// The boxes count the top 400 x 200 of the 400 x 300 form only, where the view lies: the
// window's own bars, which cover the rest of the form, share colours with the view.
class TreeViewScreen : public ScreenTest {
protected:
    ScreenRun show(const char* script, const char* colours) { return formBoxes(script, "400", "200", colours); }
};

TEST_F(TreeViewScreen, TheExpandedItemsRowsStandAboveTheSelectedRow) {
    // The frame's grey line, the red text, and the selected row in the highlight of an
    // inactive window (the view's inactive background) or of an active one, the view's blue:
    // the window takes the keyboard when it shows, also where no window manager runs.
    const ScreenRun run = show("tree_view.jex", "128 128 128,255 0 0,240 240 240,0 120 215");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect frame = boxOf(run, "box0"), text = boxOf(run, "box1");
    const QRect inactive = boxOf(run, "box2"), active = boxOf(run, "box3");
    ASSERT_FALSE(frame.isNull()) << run.context;
    ASSERT_FALSE(text.isNull()) << run.context;
    const QRect selected = inactive.isNull() ? active : inactive;
    ASSERT_FALSE(selected.isNull()) << run.context;
    EXPECT_EQ(frame, QRect(20, 20, 200, 150));
    // One row high, the selected row starts three rows down: A, A1 and A2 show above it.
    const int row = selected.height();
    EXPECT_GE(row, 14) << run.context;
    EXPECT_LE(row, 32) << run.context;
    EXPECT_EQ(selected.top() - (frame.top() + 1), 3 * row) << run.context;
    EXPECT_EQ(selected.left(), frame.left() + 1);
    // The red text of those three rows lies above it; the children's text stands 30 pixels
    // further in than their parent's, past the root's own indentation.
    EXPECT_LT(text.bottom(), selected.top());
    EXPECT_GE(text.height(), 2 * row) << run.context;
    EXPECT_GE(text.left(), frame.left() + 30);
    EXPECT_GE(text.width(), 30 + 20);
    // The row is as wide as the column, which holds the widest text.
    EXPECT_GE(selected.right(), text.right());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
