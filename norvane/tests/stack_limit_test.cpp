// The launcher's stack limit as a script writer meets it: -stackLimit N lets N calls of a
// recursion run and refuses the next one, 0 and no option let the runtime's deepest stack run
// (a million calls), a deeper limit holds as that with one warning, and the report of an
// overflow writes the recursion's frame a few times with the count of the others.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>

namespace {

struct Depth {
    const char* what;
    const char* limit; // the option's value; null: no option
    int calls;         // down(calls) runs calls + 1 frames above the script's own
    bool refused;
    bool warned;
};

void PrintTo(const Depth& d, std::ostream* os) { *os << d.what; }

const Depth kDepths[] = {
    {"no option, 100,000 calls deep", nullptr, 99999, false, false},
    {"0, 100,000 calls deep", "0", 99999, false, false},
    {"a limit above the depth", "150000", 99999, false, false},
    {"exactly the limit", "100000", 99999, false, false},
    {"one call beyond the limit", "100000", 100000, true, false},
    {"a small limit", "100", 100, true, false},
    {"deeper than the runtime carries", "5000000", 99999, false, true},
};

class StackLimit : public ::testing::TestWithParam<Depth> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

TEST_P(StackLimit, LetsTheCallsTheUserAllowsRun) {
    const Depth& d = GetParam();
    const QString program = consoleProgram(mWorld);
    ASSERT_FALSE(program.isEmpty());
    const QString script = mWorld.writeFile(
        QStringLiteral("down.jex"),
        QStringLiteral("function down(n) { if (n == 0) return 0; return down(n - 1) + 1; }\n"
                       "print(down(%1));\n_quit();\n")
            .arg(d.calls)
            .toUtf8());
    QStringList args;
    if (d.limit)
        args << QStringLiteral("-stackLimit") << QString::fromLatin1(d.limit);
    const Outcome run = runLauncher(mWorld, program, args << script);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, d.refused ? 1 : 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), d.refused ? QStringList() : QStringList{QString::number(d.calls)})
        << run.output.toStdString();
    EXPECT_EQ(run.output.contains(QStringLiteral("Script_StackOverFlow")), d.refused) << run.output.toStdString();
    const QString warning = QStringLiteral("a stack limit of 5000000 calls is deeper than the runtime carries: "
                                           "at most 1000000 calls run");
    EXPECT_EQ(run.output.count(warning), d.warned ? 1 : 0) << run.output.toStdString();
    if (!d.refused)
        return;
    // The recursion's frame stands three times, the rest of it as one count: the script's own
    // frame and each call of down, all told.
    const QString frame = QStringLiteral("root.down() - ");
    EXPECT_EQ(run.output.count(frame), 3) << run.output.toStdString();
    const int others = QString::fromLatin1(d.limit).toInt() - 3;
    EXPECT_EQ(run.output.count(QStringLiteral("[the frame above repeated %1 more times]").arg(others)), 1)
        << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Depths, StackLimit, ::testing::ValuesIn(kDepths));

} // namespace
