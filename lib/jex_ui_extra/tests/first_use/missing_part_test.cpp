// A launcher whose folder lacks one of the extra library's parts (renamed in a copy of the
// build's folder) still starts a window script, runs what needs none of that part's classes,
// and gives the catalogued error where the script uses one of them; the script goes on.

#include "console_run.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class MissingExtraPart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        const QString built = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
        for (const char* name : {"norvane", "libjex_core.so", "libjex_ui.so", "libjex_ui_extra.so",
                                 "libjex_ui_extra_charts.so", "libjex_ui_extra_print.so"})
            ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + QLatin1String(name),
                                    mWorld.path(QStringLiteral("bin/") + QLatin1String(name))));
        ASSERT_TRUE(QFile::rename(mWorld.path(QStringLiteral("bin/libjex_ui_extra_charts.so")),
                                  mWorld.path(QStringLiteral("bin/libjex_ui_extra_charts.so.off"))));
    }

    // The run of a script of that source, which must end normally with exit code 0.
    Outcome run(const QByteArray& source) {
        const QString script = mWorld.path(QStringLiteral("start.jex"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();
        const Outcome outcome = runLauncher(mWorld, mWorld.path(QStringLiteral("bin/norvane")), {script});
        EXPECT_TRUE(outcome.finished && !outcome.crashed) << outcome.output.toStdString();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        return outcome;
    }

    LauncherWorld mWorld;
};

TEST_F(MissingExtraPart, TheFirstUseOfItsClassGivesTheCatalogueErrorAndTheScriptGoesOn) {
    const Outcome outcome = run("try { var c = new Chart(); } catch (e) { print(\"caught \", e.message); }\n"
                                "var d = new PrintFormDocument();\n"
                                "print(\"after \", d instanceof PrintableDocument);\n"
                                "_quit();\n");
    EXPECT_TRUE(outcome.output.contains(QStringLiteral("cannot load class library 'jex_ui_extra_charts'")))
        << outcome.output.toStdString();
    EXPECT_EQ(printedLines(outcome.output),
              QStringList({QStringLiteral("caught ClassAccess_ClassNotFound(Chart)"), QStringLiteral("after true")}))
        << outcome.output.toStdString();
}

} // namespace
