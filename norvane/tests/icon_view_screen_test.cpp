// An icon view as a person sees it: on a virtual X display a screen dump read with
// Pillow shows the view's frame where the script put it, the icons of the unselected items one
// grid cell apart on either side of the selected one, the captions below the icons, and the
// selected item's caption in the highlight. Boxes are offsets from the green mark at the
// form's corner.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// The boxes count the top 400 x 200 of the 400 x 300 form only, where the view lies: the
// window's own bars, which cover the rest of the form, share colours with the view.
class IconViewScreen : public ScreenTest {
protected:
    ScreenRun show(const char* script, const char* colours) { return formBoxes(script, "400", "200", colours); }
};

TEST_F(IconViewScreen, IconsAndCaptionsStandInTheirCellsAndTheSelectedCaptionIsHighlighted) {
    // The frame's grey line, the plain magenta of the unselected icons (the selected one is
    // tinted), the red captions, and the selection in the highlight of an inactive or an
    // active window, the view's blue: the window takes the keyboard when it shows, also where
    // no window manager runs.
    const ScreenRun run = show("icon_view.jex", "128 128 128,255 0 255,255 0 0,240 240 240,0 120 215");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect frame = boxOf(run, "box0"), icons = boxOf(run, "box1"), text = boxOf(run, "box2");
    const QRect inactive = boxOf(run, "box3"), active = boxOf(run, "box4");
    ASSERT_FALSE(frame.isNull()) << run.context;
    ASSERT_FALSE(icons.isNull()) << run.context;
    ASSERT_FALSE(text.isNull()) << run.context;
    const QRect selected = inactive.isNull() ? active : inactive;
    ASSERT_FALSE(selected.isNull()) << run.context;
    EXPECT_EQ(frame, QRect(20, 20, 300, 150));
    // One row of icons 32 high; the first and the third stand two 72-pixel cells apart.
    EXPECT_EQ(icons.height(), 32) << run.context;
    EXPECT_EQ(icons.width(), 2 * 72 + 32) << run.context;
    EXPECT_TRUE(frame.contains(icons)) << run.context;
    // The captions stand below the icons; the selected one's highlight is centred under the
    // middle icon, one line high.
    EXPECT_GE(text.top(), icons.bottom()) << run.context;
    EXPECT_GE(selected.top(), icons.bottom() - 1) << run.context;
    EXPECT_LE(std::abs(selected.center().x() - icons.center().x()), 2) << run.context;
    EXPECT_GE(selected.height(), 10) << run.context;
    EXPECT_LE(selected.height(), 32) << run.context;
    EXPECT_LT(selected.width(), 72) << run.context;
    // The red captions of the first and the third item reach out on both sides of the highlight.
    EXPECT_LT(text.left(), selected.left()) << run.context;
    EXPECT_GT(text.right(), selected.right()) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
