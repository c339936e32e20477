// The language guide as a reader follows it: every script of docs/language.md, run by the
// launcher as a console application, prints the lines of the output block that follows it, ends
// with 0 and logs no warning or error. A page that says one thing while the runtime does another
// fails here.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace {

struct Example {
    int line = 0; // where the script's block starts on the page
    QString script;
    QStringList output;
};

std::vector<Example> examples() {
    QFile page(QStringLiteral(GUIDE_PAGE));
    if (!page.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(page.readAll());
    // A script block, then, after blank lines only, the block of what it prints.
    static const QRegularExpression pair(
        QStringLiteral("^```jex\\n(.*?)^```\\n\\s*^```output\\n(.*?)^```$"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    std::vector<Example> found;
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList output = m.captured(2).split(QLatin1Char('\n'));
        if (!output.isEmpty() && output.last().isEmpty())
            output.removeLast();
        found.push_back({text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1, m.captured(1), output});
    }
    return found;
}

TEST(LanguageGuide, EveryScriptPrintsWhatThePageShows) {
    const std::vector<Example> all = examples();
    // Each section of the guide shows at least one script; fewer means the page was not read.
    ASSERT_GE(all.size(), 8u);
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    static const QRegularExpression complaint(QStringLiteral("^[0-9:.']+ [WEF] "), QRegularExpression::MultilineOption);
    for (const Example& example : all) {
        SCOPED_TRACE("the script at line " + std::to_string(example.line) + " of docs/language.md");
        const QString script =
            world.writeFile(QStringLiteral("guide_%1.jex").arg(example.line), example.script.toUtf8());
        ASSERT_FALSE(script.isEmpty());
        const Outcome run = runLauncher(world, program, {script});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_FALSE(run.crashed) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(printedLines(run.output).join(QLatin1Char('\n')).toStdString(),
                  example.output.join(QLatin1Char('\n')).toStdString())
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(complaint)) << run.output.toStdString();
    }
}

} // namespace
