// A progress bar as a person sees it: on a virtual X display a bar of 200 x 20 at
// half of its range shows its red chunk over the left half of the bar and nowhere else.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

#include <cstdlib>

namespace {

class ProgressBarScreen : public ScreenTest {};

TEST_F(ProgressBarScreen, AHalfFilledBarShowsItsChunkOverTheLeftHalf) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/progress_bar.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/progress_bar.jex"), "0", "0");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect mark = run.box(QStringLiteral("green"));
    const QRect chunk = run.box(QStringLiteral("chunk"));
    ASSERT_FALSE(chunk.isEmpty()) << run.context;
    // The bar spans (20, 40) to (220, 60) from the mark's corner; its frame takes a pixel or two.
    const QPoint corner = mark.topLeft();
    EXPECT_LE(std::abs(chunk.left() - corner.x() - 20), 2) << run.context;
    EXPECT_LE(std::abs(chunk.top() - corner.y() - 40), 2) << run.context;
    EXPECT_LE(chunk.bottom() - corner.y(), 60) << run.context;
    EXPECT_GE(chunk.width(), 95) << run.context;
    EXPECT_LE(chunk.width(), 102) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
