// The IDE's code editor as a person sees it: on a virtual X display the launcher shows the
// editor of a script at (20, 20) with a mark in its marker margin; a click on the mark with
// Shift and Control held sets the breakpoint of that line, which the screen then shows on the
// mark's line, and reaches the script's handler with the line and the keys.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QPoint>
#include <QRect>

namespace {

class CodeEditorScreen : public ScreenTest {};

TEST_F(CodeEditorScreen, AShiftControlClickOnTheMarkedLineSetsItsBreakpoint) {
    const ScreenRun run = ScreenRun::start(
        world, out, QStringLiteral(SCREEN_FOLDER "/code_editor.sh"),
        {QStringLiteral(NORVANE_EXECUTABLE), QStringLiteral(SCREEN_FOLDER "/code_editor.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QPoint corner = run.box(QStringLiteral("green")).topLeft();
    const QRect marked = run.box(QStringLiteral("marked")).translated(-corner);
    ASSERT_FALSE(marked.isEmpty()) << run.context;
    // The editor of 400 x 300 at (20, 20): its marker margin follows the line numbers, and line
    // 9 lies well below the top.
    const QRect editor(20, 20, 400, 300);
    EXPECT_TRUE(editor.contains(marked)) << marked.x() << "," << marked.y() << "\n" << run.context;
    EXPECT_LE(marked.left(), 20 + 120) << "in the margin, left of the text";
    EXPECT_GT(marked.top(), 20 + 8 * 8) << "on the tenth line";

    const QRect reported = run.box(QStringLiteral("reported")).translated(-corner);
    EXPECT_EQ(reported, QRect(440, 0, 10, 10)) << "the handler heard line 9 with Shift and Control\n" << run.context;
    const QRect breakpoint = run.box(QStringLiteral("breakpoint")).translated(-corner);
    ASSERT_FALSE(breakpoint.isEmpty()) << run.context;
    // The breakpoint's circle is drawn on the mark's line, in the same margin.
    EXPECT_GE(breakpoint.top(), marked.top() - 2) << run.context;
    EXPECT_LE(breakpoint.bottom(), marked.bottom() + 2) << run.context;
    EXPECT_LE(std::abs(breakpoint.center().x() - marked.center().x()), 4) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
