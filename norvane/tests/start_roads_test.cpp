// Every road to the runtime's own start pages ends at a page of its bundle, none in a 404: the
// launcher of the build with the class libraries beside it, on a virtual X display (the home
// page's web engine wants one), started without an address on the login page and, as the
// user's setting asks, on the blank page; and a script that opens every target of
// Application.login that starts a page of the runtime's own.

#include "console_run.h"
#include "support/xvfb_display.h"
#include "support/xvfb_rerun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <functional>
#include <string>

namespace {

int loads(const QString& output, const char* page) {
    return output.count(QStringLiteral("Load from file - :/internal/rt/home/") + QString::fromLatin1(page));
}

// The launcher of the build with the arguments, until its output is done or it ends (a minute
// at most); its output.
QString runUntil(const LauncherWorld& world, const QStringList& arguments,
                 const std::function<bool(const QString&)>& done) {
    jex::test::XvfbDisplay display;
    if (!display.start())
        return QStringLiteral("Xvfb did not come up");
    QProcess process;
    world.prepareProcess(process);
    QProcessEnvironment environment = display.environment(process.processEnvironment());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The home page's web engine without a sandbox (tests may run as root), drawing in software.
    for (const auto& [name, value] : jex::test::webEngineVariables())
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(NORVANE_EXECUTABLE), arguments);
    QString output;
    const QDeadlineTimer deadline(kRunLimitMs);
    while (!done(output) && process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += QString::fromUtf8(process.readAll());
    }
    process.kill();
    process.waitForFinished(5000);
    return output + QString::fromUtf8(process.readAll());
}

class StartRoads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            << "Xvfb is missing: scripts/setup installs it";
        ASSERT_TRUE(world.make());
    }
    LauncherWorld world;
};

TEST_F(StartRoads, AStartWithoutAnAddressRunsTheStartPageOfTheSetting) {
    struct Case {
        const char* setting;
        const char* page;
    };
    for (const Case& c : {Case{nullptr, "login.jex"}, Case{"login", "login.jex"}, Case{"blank", "blank.jex"}}) {
        if (c.setting)
            QSettings(world.userSettingsFile(), QSettings::IniFormat)
                .setValue(QStringLiteral("settings/login/startup_url"), QString::fromLatin1(c.setting));
        const QString output =
            runUntil(world, {}, [](const QString& out) { return out.contains(QStringLiteral("AppContext : Execute")); });
        EXPECT_EQ(loads(output, c.page), 1) << c.page << "\n" << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("[404]"))) << output.toStdString();
    }
}

// An application of the user's set as the start page gets every class library, as it does when
// the user opens it; only the runtime's own pages are kept to the core and UI libraries.
TEST_F(StartRoads, AnApplicationAsTheStartPageGetsEveryClassLibrary) {
    const QString script = world.writeFile(
        QStringLiteral("sheet.jex"), "Form f { x = 0; y = 0; width = 300; height = 200;\n"
                                     "    Spread sheet { x = 0; y = 0; width = 200; height = 100; } }\n"
                                     "print(\"sheet made\");\n");
    ASSERT_FALSE(script.isEmpty());
    QSettings(world.userSettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("settings/login/startup_url"), QUrl::fromLocalFile(script).toString());
    const QString output = runUntil(world, {}, [](const QString& out) {
        return out.contains(QStringLiteral("sheet made")) || out.contains(QStringLiteral("unhandled exception"));
    });
    EXPECT_TRUE(output.contains(QStringLiteral("sheet made"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("ClassNotFound"))) << output.toStdString();
}

TEST_F(StartRoads, EveryLoginTargetOfAStartPageFindsItsPage) {
    const QString page = world.writeFile(QStringLiteral("page.html"), "<html><title>p</title></html>");
    const QString document = world.writeFile(QStringLiteral("doc.pdf"), "%PDF-1.4\n");
    ASSERT_FALSE(page.isEmpty() || document.isEmpty());
    const QString pageUrl = QUrl::fromLocalFile(page).toString();
    const QString documentUrl = QUrl::fromLocalFile(document).toString();
    const QString script = world.writeFile(
        QStringLiteral("walk.jex"),
        ("Application.login(\"\", Application.TARGET_NEWTAB);\n"
         "Application.login(\"\", Application.TARGET_NEWWINDOW);\n"
         "Application.login(\"" + pageUrl + "\", Application.TARGET_WEBTAB);\n"
         "Application.login(\"" + pageUrl + "\", Application.TARGET_WEBWINDOW);\n"
         "Application.login(\"" + documentUrl + "\", Application.TARGET_PDFTAB);\n"
         "Application.login(\"" + documentUrl + "\", Application.TARGET_PDFWINDOW);\n"
         "Application.login(\"\", Application.TARGET_PSSTAB);\n"
         "Application.login(\"\", Application.TARGET_PSSWINDOW);\n"
         "Application.login();\n")
            .toUtf8());
    ASSERT_FALSE(script.isEmpty());
    // The caller's own tab gets the login page last.
    const QString output =
        runUntil(world, {script}, [](const QString& out) { return loads(out, "login.jex") == 3; });
    // The new tab, the new window and the caller's own tab each get the login page.
    EXPECT_EQ(loads(output, "login.jex"), 3) << output.toStdString();
    EXPECT_EQ(loads(output, "home.jex"), 4) << output.toStdString();
    EXPECT_EQ(loads(output, "pss.jex"), 2) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("[404]"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("unhandled exception"))) << output.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
