// The language guide as a reader follows it: every script of docs/language.md, run by the
// launcher as a console application, prints the lines of the output block that follows it, ends
// with 0 and logs no warning or error. A page that says one thing while the runtime does another
// fails here.

#include "console_run.h"
#include "example_run.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace {

TEST(LanguageGuide, EveryScriptPrintsWhatThePageShows) {
    const std::vector<PageExample> all = pageExamples(QStringLiteral(GUIDE_PAGE));
    // Each section of the guide shows at least one script; fewer means the page was not read.
    ASSERT_GE(all.size(), 8u);
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    for (const PageExample& example : all) {
        SCOPED_TRACE("the script at line " + std::to_string(example.line) + " of docs/language.md");
        const QString script =
            world.writeFile(QStringLiteral("guide_%1.jex").arg(example.line), example.script.toUtf8());
        ASSERT_FALSE(script.isEmpty());
        const Outcome run = runLauncher(world, program, {script});
        expectRunAsShown(run, example);
    }
}

} // namespace
