// A compatibility application end to end: the launcher started with "--compatNorvaneV" runs a
// fixture application in a window actor, which first imports the compatibility archive
// beside the launcher; the lines the application prints are compared with its expected log.
// With the class indexes beside the libraries, as an install has them, the compatibility
// library is still opened at the actor's boot: its named constants are there from the
// application's first line.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

namespace {

QStringList expectedLines() {
    QFile file(QStringLiteral(APP_FOLDER "/expected.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(CompatApplication, RunsThroughTheCompatibilityArchiveAndPrintsItsLog) {
    const char* const libraries[] = {"jex_core",  "jex_ui",           "jex_ui_spread", "jex_ui_extra", "jex_ui_extra_print",
                                     "jex_compat", "jex_compat_print", "spr64du80"};
    // The class libraries among them; the others are their parts and the control they drive.
    const QStringList indexed = {QStringLiteral("jex_core"), QStringLiteral("jex_ui"), QStringLiteral("jex_ui_spread"),
                                 QStringLiteral("jex_ui_extra"), QStringLiteral("jex_compat")};
    for (const bool withIndexes : {false, true}) {
        SCOPED_TRACE(withIndexes ? "with class indexes" : "without class indexes");
        LauncherWorld world;
        ASSERT_TRUE(world.make());
        const QString program = world.path(QStringLiteral("bin/norvane"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), program));
        for (const char* library : libraries) {
            QStringList files = {QStringLiteral("lib%1.so").arg(QLatin1String(library))};
            if (withIndexes && indexed.contains(QLatin1String(library)))
                files << QStringLiteral("lib%1.classes").arg(QLatin1String(library));
            for (const QString& file : files)
                ASSERT_TRUE(QFile::copy(QStringLiteral(LIBRARY_FOLDER "/") + file, world.path(QStringLiteral("bin/")) + file));
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral(COMPAT_ARCHIVE), world.path(QStringLiteral("bin/jex_compat.vesk"))));
        const QString start = world.path(QStringLiteral("start.jex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(APP_FOLDER "/start.jex"), start));

        const Outcome run = runLauncher(world, program, {QStringLiteral("--compatNorvaneV"), QStringLiteral("-logLevel"),
                                                         QStringLiteral("d"), start});
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QStringList expected = expectedLines();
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
