// The language guide as a reader follows it: every script of docs/language.md prints the lines of
// the output block that follows it, ends with 0 and logs no warning or error. The scripts of its
// "Windows" section run in a window, with the build's launcher and the UI class library beside it
// (drawn off screen); the others run as console applications, with the core library alone. A
// page that says one thing while the runtime does another fails here.

#include "console_run.h"
#include "example_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(LanguageGuide, EveryScriptPrintsWhatThePageShows) {
    const std::vector<PageExample> all = pageExamples(QStringLiteral(GUIDE_PAGE));
    // Each section of the guide shows at least one script; fewer means the page was not read.
    ASSERT_GE(all.size(), 10u);
    ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](const PageExample& e) { return e.heading == "Windows"; }));
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    for (const PageExample& example : all) {
        SCOPED_TRACE("the script at line " + std::to_string(example.line) + " of docs/language.md");
        const QString script =
            world.writeFile(QStringLiteral("guide_%1.jex").arg(example.line), example.script.toUtf8());
        ASSERT_FALSE(script.isEmpty());
        const bool window = example.heading == QLatin1String("Windows");
        const Outcome run = runLauncher(world, window ? QStringLiteral(NORVANE_EXECUTABLE) : program, {script});
        expectRunAsShown(run, example);
    }
}

// The libraries page's example of a post from a task ends on its own, as a reader runs it: with
// no listener of the service running, its task's result says the post was not taken, and the
// subscriber then ends the run. (Before, it lacked its `_quit()` and never ended.)
TEST(LibrariesPage, ThePostFromATaskEndsOnItsOwn) {
    QFile page(QStringLiteral(LIBRARIES_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll());
    const int start = text.indexOf(QLatin1String("```\n"), text.indexOf(QLatin1String("`AsyncTask.exec` runs the")));
    ASSERT_GE(start, 0);
    const int end = text.indexOf(QLatin1String("```\n"), start + 4);
    ASSERT_GT(end, start);
    const QString example = text.mid(start + 4, end - start - 4);
    ASSERT_TRUE(example.contains(QLatin1String("AsyncTask.exec"))) << example.toStdString();
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString script = world.writeFile(QStringLiteral("task_post.jex"), example.toUtf8());
    ASSERT_FALSE(script.isEmpty());
    const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("taken: false"))) << run.output.toStdString();
}

} // namespace
