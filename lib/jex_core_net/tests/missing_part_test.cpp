// A launcher whose folder lacks the core library's network part still starts and runs what
// needs no part of it; a script that uses one of the part's classes gets the catalogued
// error and the load error is logged, never a crash.

#include "launcher_world.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class MissingNetworkPart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        // The program and the core library only, as a folder without the part would hold.
        const QString built = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
        for (const char* name : {"norvane", "libjex_core.so"})
            ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + QLatin1String(name),
                                    mWorld.path(QStringLiteral("bin/") + QLatin1String(name))));
    }

    // The run's exit code and every line it printed; the run must end normally.
    QString run(const QByteArray& source, int* exitCode) {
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
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "the launcher crashed";
        *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAll());
    }

    LauncherWorld mWorld;
};

TEST_F(MissingNetworkPart, AScriptUsingNoneOfItsClassesRunsAsBefore) {
    int exitCode = -1;
    const QString output = run("var a = new Array(); a.push(1);\nvar n = new Number(a.length);\n_quit();\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("unhandled exception"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("jex_core_net"))) << output.toStdString();
}

TEST_F(MissingNetworkPart, UsingOneOfItsClassesGivesTheCatalogueErrors) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"var s = new TcpSocket();\n", "ClassAccess_ClassNotFound(TcpSocket)"},
        {"namespace T { class Line extends JEX::Common::Net::WebSocket {} }\nT::Line l;\n",
         "ClassDefinition_BaseClassNotFound(T::Line, JEX::Common::Net::WebSocket)"},
        {"Application.getClientCertificateList();\n", "ResourceLoading_RequestFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        int exitCode = -1;
        const QString output = run(c.source, &exitCode);
        EXPECT_TRUE(output.contains(QStringLiteral("cannot load class library 'jex_core_net'"))) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.error))) << output.toStdString();
    }
}

} // namespace
