// A compatibility application end to end: the launcher started with "--compatNorvaneV" runs a
// fixture application in a window actor, which first imports the compatibility archive
// beside the launcher; the lines the application prints are compared with its expected log.
// With the class indexes beside the libraries, as an install has them, the compatibility
// library is still opened at the actor's boot: its named constants are there from the
// application's first line.

#include "compat_launch.h"

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>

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

// A compatibility archive cut short, random bytes, or another application's archive in its
// place stops the actor before its login: the application prints nothing, and the log names
// the archive and the catalogued error.
TEST(CompatApplication, ABrokenCompatibilityArchiveStopsTheActorBeforeItsLogin) {
    QFile real(QStringLiteral(COMPAT_ARCHIVE));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray bytes = real.readAll();
    auto other = jex::archive::Archive::create(jex::string_t());
    other->addEntry(jex::archive::Entry::create(jex::VirtualPath(jex::string_t(u"/project.xml")),
                                                jex::binary_t(QByteArray("<project><import src=\"a.jex\"/></project>"))));
    other->addEntry(jex::archive::Entry::create(jex::VirtualPath(jex::string_t(u"/a.jex")),
                                                jex::binary_t(QByteArray("var another = 1;"))));
    const struct {
        const char* what;
        QByteArray archive;
        const char* logged;
    } cases[] = {
        {"cut short", bytes.left(bytes.size() / 2), "jex_compat.vesk is no intact archive"},
        {"random bytes", QByteArray(bytes.size(), '\x5a'), "jex_compat.vesk is no intact archive"},
        {"another application's", *other->saveToBinary(), "jex_compat.vesk is not the compatibility archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LauncherWorld world;
        ASSERT_TRUE(world.make());
        const QString program = compatProgram(world, ClassIndexes::Without);
        ASSERT_FALSE(program.isEmpty());
        QFile archive(world.path(QStringLiteral("bin/jex_compat.vesk")));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(archive.write(c.archive), c.archive.size());
        archive.close();
        const QString start = world.path(QStringLiteral("start.jex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(APP_FOLDER "/start.jex"), start));

        const Outcome run = runLauncher(world, program, {QStringLiteral("--compatNorvaneV"), start});
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(printedLines(run.output), QStringList()) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QLatin1String(c.logged))) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("SYS-50:3"))) << run.output.toStdString();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
