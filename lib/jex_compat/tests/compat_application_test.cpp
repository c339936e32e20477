// A compatibility application end to end: the launcher started with "--compatNorvaneV" runs a
// fixture application in a window actor, which first imports the compatibility archive
// beside the launcher; the lines the application prints are compared with its expected log.
// With the class indexes beside the libraries, as an install has them, the compatibility
// library is still opened at the actor's boot: its named constants are there from the
// application's first line.

#include "compat_launch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

namespace {

TEST(CompatApplication, RunsThroughTheCompatibilityArchiveAndPrintsItsLog) {
    for (const ClassIndexes indexes : {ClassIndexes::Without, ClassIndexes::With}) {
        SCOPED_TRACE(indexes == ClassIndexes::With ? "with class indexes" : "without class indexes");
        LauncherWorld world;
        ASSERT_TRUE(world.make());
        const QString program = compatProgram(world, indexes);
        ASSERT_FALSE(program.isEmpty());
        const QString start = world.path(QStringLiteral("start.jex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(APP_FOLDER "/start.jex"), start));

        const Outcome run = runLauncher(world, program, {QStringLiteral("--compatNorvaneV"), QStringLiteral("-logLevel"),
                                                         QStringLiteral("d"), start});
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QStringList expected = expectedLines(QStringLiteral(APP_FOLDER "/expected.log"));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(printedLines(run.output), expected) << run.output.toStdString();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
