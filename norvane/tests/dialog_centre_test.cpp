// A dialog as a person sees it: on a virtual X display the frame window resizes
// the launcher's main window to 400 x 300, and the dialog's blue form of 200 x 100 shows
// centred on that window in a screen dump read with Pillow.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class DialogCentre : public ScreenTest {};

TEST_F(DialogCentre, TheDialogShowsCentredOnTheResizedMainWindow) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/dialog_centre.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/dialog_centre.jex"), "0", "0");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QStringList main = run.seen.value(QStringLiteral("main")).split(QLatin1Char(' '));
    ASSERT_EQ(main.size(), 4) << run.context;
    const QRect window(main[0].toInt(), main[1].toInt(), main[2].toInt(), main[3].toInt());
    EXPECT_EQ(window.size(), QSize(400, 300)) << run.context;
    // The blue form less the green mark in its corner: the box still spans the whole form.
    const QRect blue = run.box(QStringLiteral("blue"));
    EXPECT_EQ(blue.size(), QSize(200, 100)) << run.context;
    EXPECT_LE((blue.center() - window.center()).manhattanLength(), 2) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
