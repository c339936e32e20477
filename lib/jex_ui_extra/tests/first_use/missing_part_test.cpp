// A launcher whose folder lacks one of the extra library's parts (renamed in a copy of the
// build's folder) still starts a window script, runs what needs none of that part's classes,
// and gives the catalogued error where the script uses one of them; the script goes on.

#include "launcher_world.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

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

    // Every line the run printed; the run must end normally, with exit code 0.
    QString run(const QByteArray& source) {
        const QString script = mWorld.path(QStringLiteral("start.jex"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();
        QProcess process;
        mWorld.prepareProcess(process);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(mWorld.path(QStringLiteral("bin/norvane")), {script});
        EXPECT_TRUE(process.waitForFinished(60000));
        const QString output = QString::fromUtf8(process.readAll());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "the launcher crashed: " << output.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        return output;
    }

    LauncherWorld mWorld;
};

TEST_F(MissingExtraPart, TheFirstUseOfItsClassGivesTheCatalogueErrorAndTheScriptGoesOn) {
    const QString output = run("try { var c = new Chart(); } catch (e) { print(\"caught \", e.message); }\n"
                               "var d = new PrintFormDocument();\n"
                               "print(\"after \", d instanceof PrintableDocument);\n"
                               "_quit();\n");
    EXPECT_TRUE(output.contains(QStringLiteral("cannot load class library 'jex_ui_extra_charts'"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("caught "))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ClassNotFound"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("after true"))) << output.toStdString();
}

} // namespace
