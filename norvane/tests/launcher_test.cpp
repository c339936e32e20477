// The launcher as a process: its exit status and the log file of its start, in a private
// home folder so that no real user's settings are read or written.

#include "launcher_world.h"

#include <jexrt/runtime/command_line_options.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWorld.make());
        // A copy beside which the log folder is made, so the build folder stays clean.
        ASSERT_TRUE(QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), program()));
    }

    QString path(const QString& relative) const { return mWorld.path(relative); }
    QString program() const { return path(QStringLiteral("bin/norvane")); }

    // The per-user settings store of the product.
    QString userSettingsFile() const { return mWorld.userSettingsFile(); }

    // The UI class library beside the program: the launcher then starts in the window mode.
    void provideUiLibrary() const {
        QFile library(path(QStringLiteral("bin/libjex_ui.so")));
        ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    }

    struct Result {
        int exitCode = -1;
        bool crashed = true;
        qint64 pid = 0;
        QString stderrText;
    };

    void prepareProcess(QProcess& process) const { mWorld.prepareProcess(process); }

    // Runs the launcher with the world's environment, less the variables named in `unset`.
    Result run(const QStringList& args, const QStringList& unset = {}) {
        QProcess process;
        prepareProcess(process);
        QProcessEnvironment env = process.processEnvironment();
        for (const QString& name : unset)
            env.remove(name);
        process.setProcessEnvironment(env);
        process.start(program(), args);
        Result result;
        if (!process.waitForStarted(30000))
            return result;
        result.pid = process.processId();
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            return result;
        }
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        result.exitCode = process.exitCode();
        result.stderrText = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // The log files written beside the program.
    QStringList logFiles() const {
        return QDir(path(QStringLiteral("bin/logs"))).entryList({QStringLiteral("*.log")}, QDir::Files);
    }

    LauncherWorld mWorld;
};

// A relative user folder in the settings file would make folders wherever the launcher is
// started from: it is refused, and the user's own data folder serves.
TEST_F(Launcher, ARelativeUserFolderSettingIsRefused) {
    QFile settings(path(QStringLiteral("bin/settings.jexconf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("app.path.per_user_directory = 12\napp.path.all_user_directory = \"shared\"\n");
    settings.close();
    ASSERT_TRUE(QDir(path(QString())).mkpath(QStringLiteral("work")));

    QProcess process;
    prepareProcess(process);
    process.setWorkingDirectory(path(QStringLiteral("work")));
    process.start(program(), QStringList());
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QDir(path(QStringLiteral("work"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore"))));
}

// Each value of the settings file or of the user's store that is not what its setting takes
// is reported at the start, whether or not anything reads it later, with the file, the key,
// the value and the default that serves instead, a whole number beyond the most that a count
// can be as too large: the start goes on. Keys whose defaults live where they are read (the
// actors' time-out, the size limit of a load, the IDE's design-time limit) are checked as
// those of the built-in level are; a cache size of 0 or less is no limit, and taken.
TEST_F(Launcher, BadSettingsValuesAreReportedAndTheDefaultsServe) {
    const QString file = QFileInfo(path(QStringLiteral("bin/settings.jexconf"))).absoluteFilePath();
    const QString ini = QFileInfo(userSettingsFile()).absoluteFilePath();
    const struct {
        const char* settings;
        std::vector<std::pair<const char*, const char*>> store;
        QStringList expected;
        QStringList absent;
    } runs[] = {
        {"app.settings.cache_enabled = \"yes\"\napp.settings.debug_port = 99999\n"
         "app.settings.style = 5\napp.settings.max_load_size = \"abc\";\napp.http.timeout = \"x\";\n"
         "ide.design.timeout = -5;\napp.login.startup_url = \"http://example.invalid/a.jex\n",
         {{"settings/debug/port", "abc"}, {"settings/debug/enabled", "maybe"}, {"settings/graphics/driver", "x"}},
         {
             file + QStringLiteral(": app.settings.cache_enabled = \"yes\" is not a flag (true or false); the "
                                   "default, true, is used"),
             file + QStringLiteral(": app.settings.debug_port = 99999 is not an integer from 1 to 65535; the "
                                   "default, 18888, is used"),
             file + QStringLiteral(": app.settings.style = 5 is not a text; the default, \"default\", is used"),
             file + QStringLiteral(": app.settings.max_load_size = \"abc\" is not an integer of 1 or more; the "
                                   "default, 268435456, is used"),
             file + QStringLiteral(": app.http.timeout = \"x\" is not an integer of 0 or more; the "
                                   "default, 3600, is used"),
             file + QStringLiteral(": ide.design.timeout = -5 is not an integer of 1 or more; the default, 10000, "
                                   "is used"),
             QStringLiteral("settings.jexconf@7, 25: the string of app.login.startup_url does not end"),
             ini + QStringLiteral(": settings/debug/port = abc is not an integer from 1 to 65535; the default, "
                                  "18888, is used"),
             ini + QStringLiteral(": settings/debug/enabled = maybe is not a flag (true or false); the default, "
                                  "false, is used"),
             ini + QStringLiteral(": settings/graphics/driver = x is not an integer from 0 to 2; the default, 1, "
                                  "is used"),
         },
         {}},
        {"app.settings.max_load_size = -5;\napp.settings.cache_size = -1;\napp.coredump.mode = 7;\n"
         "app.http.timeout = 10000000000;\nide.design.timeout = \"ten\";\n",
         {{"settings/graphics/driver", "2147483648"}, {"settings/cache/size", "5.5"}},
         {
             file + QStringLiteral(": app.http.timeout = 10000000000 is too large: the largest it takes is "
                                   "2147483647; the default, 3600, is used"),
             file + QStringLiteral(": app.settings.max_load_size = -5 is not an integer of 1 or more; the "
                                   "default, 268435456, is used"),
             file + QStringLiteral(": app.coredump.mode = 7 is not an integer from 0 to 2; the default, 1, is used"),
             file + QStringLiteral(": ide.design.timeout = \"ten\" is not an integer of 1 or more; the default, "
                                   "10000, is used"),
             ini + QStringLiteral(": settings/graphics/driver = 2147483648 is not an integer from 0 to 2; the "
                                  "default, 1, is used"),
             // Read by nothing in a start without a script, and judged all the same.
             ini + QStringLiteral(": settings/cache/size = 5.5 is not an integer; the default, -1, is used"),
         },
         {QStringLiteral("app.settings.cache_size = -1")}},
        // A whole number written as a number, or beyond what an integer or a double holds, is
        // as large, and is named as the file writes it.
        {"app.http.timeout = 1e12;\napp.settings.cache_size = 99999999999999999999;\napp.settings.debug_port = 1e12;\n"
         "app.settings.max_load_size = 9223372036854775808;\napp.coredump.mode = 1e309;\n"
         "ide.design.timeout = 1e10;\n",
         {{"settings/cache/size", "0"}},
         {
             file + QStringLiteral(": app.http.timeout = 1e12 is too large: the largest it takes is "
                                   "2147483647; the default, 3600, is used"),
             file + QStringLiteral(": app.settings.cache_size = 99999999999999999999 is too large: the largest "
                                   "it takes is 9223372036854775807; the default, 0, is used"),
             file + QStringLiteral(": app.settings.debug_port = 1e12 is not an integer from 1 to 65535; "
                                   "the default, 18888, is used"),
             file + QStringLiteral(": app.settings.max_load_size = 9223372036854775808 is too large: the largest "
                                   "it takes is 9223372036854775807; the default, 268435456, is used"),
             file + QStringLiteral(": app.coredump.mode = 1e309 is not an integer from 0 to 2; the default, 1, "
                                   "is used"),
             file + QStringLiteral(": ide.design.timeout = 1e10 is too large: the largest it takes is 86400000; "
                                   "the default, 10000, is used"),
         },
         {QStringLiteral("settings/cache/size")}},
        // Below every 64-bit integer as above them; the bounds themselves are taken.
        {"app.settings.cache_size = -9223372036854775809;\napp.settings.max_load_size = -99999999999999999999;\n"
         "app.windows.invoker_timeout = 86400;\nide.design.timeout = 86400000;\n",
         {{"settings/cache/size", "-9223372036854775809"}},
         {
             file + QStringLiteral(": app.settings.cache_size = -9223372036854775809 is too small: the smallest it "
                                   "takes is -9223372036854775808; the default, 0, is used"),
             file + QStringLiteral(": app.settings.max_load_size = -99999999999999999999 is not an integer of 1 or "
                                   "more; the default, 268435456, is used"),
             ini + QStringLiteral(": settings/cache/size = -9223372036854775809 is too small: the smallest it "
                                  "takes is -9223372036854775808; the default, 0, is used"),
         },
         {QStringLiteral("invoker_timeout"), QStringLiteral("ide.design.timeout")}},
    };
    for (const auto& run : runs) {
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(run.settings);
        settings.close();
        QFile::remove(userSettingsFile());
        {
            QSettings store(userSettingsFile(), QSettings::IniFormat);
            for (const auto& [key, value] : run.store)
                store.setValue(QLatin1String(key), QLatin1String(value));
        }
        const Result r = this->run({});
        ASSERT_FALSE(r.crashed) << r.stderrText.toStdString();
        EXPECT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        for (const QString& line : run.expected)
            EXPECT_TRUE(r.stderrText.contains(line)) << line.toStdString() << "\n" << r.stderrText.toStdString();
        for (const QString& text : run.absent)
            EXPECT_FALSE(r.stderrText.contains(text)) << text.toStdString() << "\n" << r.stderrText.toStdString();
    }
}

// The log level chosen in the settings application serves a start whose command line names
// none, as a given one does (a log file too, made with its first line: a clean run at w or
// Error writes none); the command line's own wins; a stored text that is no level is reported
// and the default serves.
TEST_F(Launcher, TheStoredLogLevelServesAStartWithoutOne) {
    const struct {
        const char* stored;
        QStringList args;
        bool infoLines;
        bool logFile;
        bool refused;
    } cases[] = {
        {"i", {}, true, true, false},
        {"w", {}, false, false, false},
        {"Error", {}, false, false, false},
        {"w", {QStringLiteral("-d"), QStringLiteral("i")}, true, true, false},
        {"q", {}, true, false, true},
        {"q", {QStringLiteral("-stackLimit"), QStringLiteral("100")}, true, false, true},
        {"", {}, true, false, false},
    };
    for (const auto& c : cases) {
        QDir(path(QStringLiteral("bin/logs"))).removeRecursively();
        QSettings(userSettingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("settings/log/level"), QString::fromLatin1(c.stored));
        const Result r = run(c.args);
        const std::string what = std::string(c.stored) + " " + c.args.join(' ').toStdString();
        ASSERT_FALSE(r.crashed) << what << "\n" << r.stderrText.toStdString();
        EXPECT_EQ(r.exitCode, 0) << what << "\n" << r.stderrText.toStdString();
        EXPECT_EQ(r.stderrText.contains(QStringLiteral(" I App ")), c.infoLines) << what << "\n"
                                                                                << r.stderrText.toStdString();
        EXPECT_EQ(!logFiles().isEmpty(), c.logFile) << what;
        const QString refusal = QFileInfo(userSettingsFile()).absoluteFilePath() +
                                QStringLiteral(": settings/log/level = q is not a log level (v, d, i, w, e, f or s); "
                                               "the default, ");
        EXPECT_EQ(r.stderrText.contains(refusal), c.refused) << what << "\n" << r.stderrText.toStdString();
        // The level the refusal says serves does from that line on: no Debug entry of the
        // runtime's own follows it (a script's prints show at every level).
        if (c.refused) {
            static const QRegularExpression debugEntry(QStringLiteral("^\\S+ D (?!DbgL)"),
                                                       QRegularExpression::MultilineOption);
            const QString after = r.stderrText.mid(r.stderrText.indexOf(refusal));
            EXPECT_FALSE(debugEntry.match(after).hasMatch()) << what << "\n" << r.stderrText.toStdString();
        }
    }
}

// A start address that is no URL fails before any request, and the log names it as it was
// typed, with what is wrong with it, and without the password it may hold, as of any address.
TEST_F(Launcher, AStartAddressThatIsNoUrlIsNamedAsTyped) {
    const struct {
        const char* typed;
        const char* named;
        const char* reason;
    } cases[] = {
        {"http://[::1/x.jex", "http://[::1/x.jex", "expected ']' to match '[' in hostname"},
        {"http://127.0.0.1:70000/x.jex", "http://127.0.0.1:70000/x.jex", "invalid port or port number out of range"},
        {"http://ann:secret@127.0.0.1:70000/x.jex", "http://127.0.0.1:70000/x.jex",
         "invalid port or port number out of range"},
        {"http://ann:secret@[::1/x.jex", "http://[::1/x.jex", "expected ']' to match '[' in hostname"},
    };
    for (const auto& c : cases) {
        const Result r = run({QString::fromLatin1(c.typed)});
        EXPECT_EQ(r.exitCode, 1) << c.typed << "\n" << r.stderrText.toStdString();
        EXPECT_TRUE(r.stderrText.contains(
            QStringLiteral("not a valid address - %1 (%2)").arg(QLatin1String(c.named), QLatin1String(c.reason))))
            << r.stderrText.toStdString();
        EXPECT_TRUE(r.stderrText.contains(QStringLiteral("SYS-50:2 ResourceLoading_InvalidUrl"))) << r.stderrText.toStdString();
        EXPECT_FALSE(r.stderrText.contains(QStringLiteral("secret"))) << r.stderrText.toStdString();
    }
}

// A command line that cannot be read ends the start with status 1: a line that names what is
// wrong, then the launcher's options, and nothing started (no log file, no window, no script).
TEST_F(Launcher, BadCommandLinesEndWithStatusOneNamingTheProblemAndListingTheOptions) {
    struct Case {
        QStringList args;
        const char* named;
    };
    const Case cases[] = {
        {{QStringLiteral("-nosuch")}, "Unknown option 'nosuch'."},
        {{QStringLiteral("-h")}, "Unknown option 'h'."},
        {{QStringLiteral("--help")}, "Unknown option 'help'."},
        {{QStringLiteral("-version")}, "Unknown option 'version'."},
        {{QStringLiteral("-logLevel")}, "Missing value after '-logLevel'."},
        {{QStringLiteral("-d"), QStringLiteral("q")}, "Invalid value 'q' for -logLevel"},
        {{QStringLiteral("-debug"), QStringLiteral("abc"), QStringLiteral("-proxy"), QStringLiteral("127.0.0.1:9")},
         "Invalid value 'abc' for -debug"},
        {{QStringLiteral("-debug"), QStringLiteral("70000"), QStringLiteral("-proxy"), QStringLiteral("127.0.0.1:9")},
         "Invalid value '70000' for -debug"},
        {{QStringLiteral("-stackLimit"), QStringLiteral("-1")}, "Invalid value '-1' for -stackLimit"},
        {{QStringLiteral("-stackLimit"), QStringLiteral("4294967296")},
         "Invalid value '4294967296' for -stackLimit: it is too large: the largest it takes is 4294967295."},
        {{QStringLiteral("-import"), QString()}, "Invalid value '' for -import: an archive is a URL or a path."},
        {{QString()}, "Invalid address '': an address is a URL or a path."},
        {{QStringLiteral("-debug"), QStringLiteral("18888")}, "need the IDE's proxy server"},
        {{QStringLiteral("-waitIDE")}, "need the IDE's proxy server"},
    };
    const QString script = mWorld.writeFile(QStringLiteral("hello.jex"), "print(\"Hello, world!\");\n_quit();\n");
    ASSERT_FALSE(script.isEmpty());
    for (const Case& c : cases) {
        const std::string shown = c.args.join(' ').toStdString();
        const Result r = run(QStringList{script} + c.args);
        EXPECT_FALSE(r.crashed) << shown;
        EXPECT_EQ(r.exitCode, 1) << shown;
        EXPECT_TRUE(r.stderrText.contains(QString::fromUtf8(c.named))) << shown << "\n" << r.stderrText.toStdString();
        EXPECT_TRUE(r.stderrText.contains(jex::CommandLineOptions::usage())) << shown << "\n" << r.stderrText.toStdString();
        EXPECT_FALSE(r.stderrText.contains(QStringLiteral("Hello, world!"))) << shown;
        EXPECT_FALSE(r.stderrText.contains(QStringLiteral("assert"))) << r.stderrText.toStdString();
    }
    EXPECT_TRUE(logFiles().isEmpty());
}

// Without a display server and without a named platform, the start runs off screen and says
// so once, instead of aborting in the application object.
TEST_F(Launcher, WithoutADisplayTheStartRunsOffscreen) {
    const Result r =
        run({}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
    ASSERT_FALSE(r.crashed) << r.stderrText.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
    EXPECT_EQ(r.stderrText.count(QStringLiteral("the offscreen platform is used")), 1) << r.stderrText.toStdString();
    EXPECT_FALSE(r.stderrText.contains(QStringLiteral("could not connect to display"))) << r.stderrText.toStdString();
}

// Started in a shell whose environment names no runtime folder, the launcher says nothing of
// it on the terminal: it uses the user's private folder in the temporary folder.
TEST_F(Launcher, WithoutARuntimeFolderTheStartSaysNothingOfIt) {
    const Result r = run({}, {QStringLiteral("XDG_RUNTIME_DIR")});
    ASSERT_FALSE(r.crashed) << r.stderrText.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
    EXPECT_FALSE(r.stderrText.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << r.stderrText.toStdString();
    EXPECT_FALSE(r.stderrText.contains(QStringLiteral("QStandardPaths"))) << r.stderrText.toStdString();
    const QStringList made =
        QDir(mWorld.tempPath()).entryList({QStringLiteral("runtime-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1) << made.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QFileInfo(QDir(mWorld.tempPath()).filePath(made.first())).permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// The runtime's network module (and with it Qt Network, Sql and WebSockets) is loaded by a
// start that needs it, here one whose settings turn the debug receiver on, and by no other.
TEST_F(Launcher, OnlyAStartThatNeedsTheNetworkLoadsTheNetworkModule) {
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    for (const bool debugging : {false, true}) {
        {
            QSettings settings(userSettingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/debug/enabled"), debugging);
            settings.setValue(QStringLiteral("settings/debug/port"), port);
        }
        QProcess process;
        prepareProcess(process);
        QProcessEnvironment env = process.processEnvironment();
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        process.setProcessEnvironment(env);
        process.start(program(), QStringList());
        ASSERT_TRUE(process.waitForFinished(60000)) << "debugging: " << debugging;
        EXPECT_EQ(process.exitCode(), 0) << "debugging: " << debugging;
        const QString loads = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(loads.contains(QStringLiteral("/libjexrt_net.so")), debugging) << "debugging: " << debugging;
        EXPECT_EQ(loads.contains(QStringLiteral("Debug Receiver: Listening on port %1").arg(port)), debugging)
            << "debugging: " << debugging;
    }
}

// A start whose script only quits, on the core class library, maps none of Qt Network, Sql and
// WebSockets, nor the runtime's network module or the core library's network part.
TEST_F(Launcher, AQuitOnlyStartMapsNoNetworkLibrary) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORE_LIBRARY), path(QStringLiteral("bin/libjex_core.so"))));
    QFile script(path(QStringLiteral("quit.jex")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("_quit();\n");
    script.close();
    QProcess process;
    prepareProcess(process);
    QProcessEnvironment env = process.processEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(env);
    process.start(program(), {script.fileName()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString loads = QString::fromUtf8(process.readAllStandardError());
    ASSERT_TRUE(loads.contains(QStringLiteral("/libjex_core.so"))) << "the core library was not opened";
    for (const char* library : {"libQt5Network.so", "libQt5Sql.so", "libQt5WebSockets.so", "libjexrt_net.so",
                                "libjex_core_net.so"})
        EXPECT_FALSE(loads.contains(QLatin1String("file=") + QLatin1String(library)) ||
                     loads.contains(QLatin1Char('/') + QLatin1String(library)))
            << library;
}

// A run's log file is made with its first line: a silent run ("-d s", "-logLevel s") writes
// none and leaves no file, a run at another level its one file. Before, every silent run left
// an empty logs/debug_*.log beside the launcher.
TEST_F(Launcher, ASilentRunLeavesNoLogFile) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORE_LIBRARY), path(QStringLiteral("bin/libjex_core.so"))));
    QFile script(path(QStringLiteral("quit.jex")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("print(\"done\");\n_quit();\n");
    script.close();
    for (const char* option : {"-d", "-logLevel"}) {
        const Result r = run({QString::fromLatin1(option), QStringLiteral("s"), script.fileName()});
        ASSERT_FALSE(r.crashed) << option;
        EXPECT_EQ(r.exitCode, 0) << option;
        EXPECT_EQ(logFiles(), QStringList()) << option;
    }
    const Result r = run({QStringLiteral("-d"), QStringLiteral("i"), script.fileName()});
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(logFiles().size(), 1);
}

// A window-mode start off screen that fails (here its UI library cannot load): nobody could close the error box there,
// so the exception goes to the log and the launcher ends instead of waiting for a click.
TEST_F(Launcher, OffscreenUnhandledExceptionIsLoggedWithoutWaitingAtABox) {
    provideUiLibrary();
    QFile script(path(QStringLiteral("failing.jex")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("var a = null;\na.foo();\n");
    script.close();
    const Result r = run({script.fileName()});
    EXPECT_FALSE(r.crashed) << "still waiting: " << r.stderrText.toStdString();
    EXPECT_TRUE(r.stderrText.contains(QStringLiteral("unhandled exception"))) << r.stderrText.toStdString();
}

// A script started without the core class library beside the launcher cannot run, in the
// console mode and with the UI library alone beside it: the run ends with status 1 and an error
// that names the library, never with the assertion of a missing root.
TEST_F(Launcher, AScriptWithoutTheCoreLibraryIsRefusedNamingIt) {
    QFile script(path(QStringLiteral("plain.jex")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("var a = 1;\n");
    script.close();
    for (const char* root : {"JEX::Common::Core::Record", "JEX::Common::UI::Root"}) {
        if (QLatin1String(root) == QLatin1String("JEX::Common::UI::Root")) {
            ASSERT_TRUE(QFile::link(QStringLiteral(CLASS_LIBRARY_FOLDER "/libjex_ui.so"),
                                    path(QStringLiteral("bin/libjex_ui.so"))));
        }
        const Result r = run({script.fileName()});
        ASSERT_FALSE(r.crashed) << r.stderrText.toStdString();
        EXPECT_EQ(r.exitCode, 1) << r.stderrText.toStdString();
        EXPECT_TRUE(r.stderrText.contains(QStringLiteral("Could not open ") + script.fileName() +
                                          QStringLiteral(": the core class library (jex_core) is missing. SYS-21:1 "
                                                         "ClassAccess_ClassNotFound(") +
                                          QLatin1String(root) + QLatin1Char(')')))
            << r.stderrText.toStdString();
        EXPECT_FALSE(r.stderrText.contains(QStringLiteral("failed."))) << r.stderrText.toStdString();
    }
}

// Starts from a server on 127.0.0.1 that answers every request with the first bytes, the later
// ones 200 ms after, and then, unless it holds the connection open, closes it 200 ms after
// those; in the console mode, or in the window mode with the class libraries beside the
// launcher, off screen.
class LauncherFromAServer : public Launcher {
protected:
    struct Served {
        QByteArray first;
        QByteArray later;
        bool holds;
    };
    struct Ended {
        bool finished = false;
        int exitCode = -1;
        std::chrono::milliseconds took{0};
        QString output;
    };

    void useWindows() const {
        for (const char* library : {"libjex_core.so", "libjex_core_net.so", "libjex_ui.so"})
            ASSERT_TRUE(QFile::link(QStringLiteral(CLASS_LIBRARY_FOLDER "/") + QLatin1String(library),
                                    path(QStringLiteral("bin/")) + QLatin1String(library)))
                << library;
    }
    void setHttpTimeout(int seconds) const {
        QFile settings(path(QStringLiteral("bin/settings.jexconf")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("app.http.timeout = " + QByteArray::number(seconds) + ";\n");
    }

    Ended startFrom(const Served& served) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost))
            return {};
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, served] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, served] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(served.first);
                    QTimer::singleShot(200, socket, [socket, served] {
                        socket->write(served.later);
                        if (!served.holds)
                            QTimer::singleShot(200, socket, [socket] { socket->disconnectFromHost(); });
                    });
                });
            }
        });
        QProcess process;
        prepareProcess(process);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop loop;
        QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
        // Bounds the test should the launcher wait; ending there fails it.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        const auto start = std::chrono::steady_clock::now();
        process.start(program(), {QStringLiteral("http://127.0.0.1:%1/main.jex").arg(server.serverPort())});
        loop.exec();
        Ended ended;
        ended.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        ended.output = QString::fromUtf8(process.readAll());
        ended.finished = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        ended.exitCode = ended.finished ? process.exitCode() : -1;
        return ended;
    }
};

// A chunked answer whose size line is no size (below zero, not hexadecimal, 17 digits or more
// than 63 bits), whatever the server sends after it and whether or not it closes, or whose
// chunk the close cuts short: the launcher ends at once, with status 1 and the communication
// error, in both modes; not after the time-out, nor with an empty script run as the
// application.
TEST_F(LauncherFromAServer, ABadlyChunkedAnswerEndsTheStartAtOnceWithTheCommunicationError) {
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QString malformed = QStringLiteral("the server's answer is malformed. ");
    const QString cut = QStringLiteral("the server closed the connection before its answer was complete. ");
    const struct {
        Served served;
        QString words;
        const char* error;
    } cases[] = {
        {{chunked + "-5\r\n", "hello world\r\n", false}, malformed,
         "(http request failed [399] the chunk-size line '-5' is no size)"},
        {{chunked + "zz\r\n", "more", true}, malformed, "(http request failed [399] the chunk-size line 'zz' is no size)"},
        {{chunked + "10000000000000000\r\n", "0\r\n\r\n", true}, malformed,
         "(http request failed [399] the chunk size '10000000000000000' is larger than any body)"},
        {{chunked + "FFFFFFFFFFFFFFFF\r\nabc", "", true}, malformed,
         "(http request failed [399] the chunk size 'FFFFFFFFFFFFFFFF' is larger than any body)"},
        {{chunked + "5\r\nhel", "", false}, cut,
         "(http request failed [2] the connection ended inside the chunked body, after 3 bytes of it)"},
    };
    // The hour of the default time-out would hide a wait, as long as the test waits.
    setHttpTimeout(30);
    for (const bool windows : {false, true}) {
        if (windows)
            useWindows();
        for (const auto& c : cases) {
            const Ended ended = startFrom(c.served);
            const std::string what = (windows ? "windows, " : "console, ") + c.served.first.mid(chunked.size()).toStdString();
            ASSERT_TRUE(ended.finished) << what << ": still waiting: " << ended.output.toStdString();
            EXPECT_EQ(ended.exitCode, 1) << what;
            EXPECT_LT(ended.took, std::chrono::seconds(10)) << what;
            // The words of the login page, then the catalogue's text.
            EXPECT_TRUE(ended.output.contains(QStringLiteral("/main.jex: ") + c.words + QStringLiteral("SYS-50:1 ") +
                                              QStringLiteral("ResourceLoading_CommunicationError") + QLatin1String(c.error)))
                << what << ": " << ended.output.toStdString();
        }
    }
}

// A start script sent compressed whose stream the transfer cut halfway, or that holds bytes past
// its stream that are no stream: the start ends at once with the words of a malformed answer,
// not with a script that ran its first half, does not compile or stopped with an error.
TEST_F(LauncherFromAServer, ACompressedStartScriptCutOrRunningOnPastItsStreamIsAMalformedAnswer) {
    // gzip of a script of three statements, the last of which ends the application.
    const QByteArray script = QByteArray::fromHex(
        "1f8b08000000000002032b4b2c52482f4a4d2dc9cc4b57b05550ca48cdc9c957b2e62a038ae701050cadb9e20b4b334b3434adb900f2b1"
        "cf792c000000");
    const auto answer = [](const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\n\r\n" + body;
    };
    const struct {
        const char* name;
        QByteArray body;
        const char* error;
    } cases[] = {
        {"cut halfway", script.left(30),
         "(http request failed [399] the body ends inside its gzip stream, after 30 bytes of it)"},
        {"bytes past the stream", script + "<html>",
         "(http request failed [399] the body does not decode as its Content-Encoding gzip says, at byte 63 of it: "
         "incorrect header check)"},
    };
    setHttpTimeout(30);
    for (const bool windows : {false, true}) {
        if (windows)
            useWindows();
        for (const auto& c : cases) {
            const Ended ended = startFrom({answer(c.body), QByteArray(), false});
            const std::string what = (windows ? "windows, " : "console, ") + std::string(c.name);
            ASSERT_TRUE(ended.finished) << what << ": still waiting: " << ended.output.toStdString();
            EXPECT_EQ(ended.exitCode, 1) << what;
            EXPECT_TRUE(ended.output.contains(QStringLiteral("/main.jex: the server's answer is malformed. SYS-50:1 "
                                                             "ResourceLoading_CommunicationError") +
                                              QLatin1String(c.error)))
                << what << ": " << ended.output.toStdString();
        }
    }
}

// A start script whose answer lists two codings, in one field or in two: decoded the last
// first, it runs, rather than reaching the compiler still compressed.
TEST_F(LauncherFromAServer, AStartScriptCodedTwiceRuns) {
    // The same script of three statements, gzipped twice.
    const QByteArray twice = QByteArray::fromHex(
        "1f8b080000000000020393efe660000126666d6f9d200f7d2f5fdd9367bcc33784069cf2387bf264f8a6675acc5dcf195979d6ee7cc4"
        "ed6dec6d62b27627c3a78de72b75809a00ad7fe62c3d000000");
    const QByteArray length = "Content-Length: " + QByteArray::number(twice.size()) + "\r\n\r\n";
    const struct {
        const char* name;
        QByteArray answer;
    } cases[] = {
        {"one field", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip, gzip\r\n" + length + twice},
        {"two fields", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Encoding: gzip\r\n" + length + twice},
    };
    setHttpTimeout(30);
    // The script ends the application by the core library's _quit.
    useWindows();
    for (const auto& c : cases) {
        const Ended ended = startFrom({c.answer, QByteArray(), false});
        ASSERT_TRUE(ended.finished) << c.name << ": still waiting: " << ended.output.toStdString();
        EXPECT_EQ(ended.exitCode, 0) << c.name << ": " << ended.output.toStdString();
        EXPECT_FALSE(ended.output.contains(QStringLiteral("compile"))) << c.name << ": " << ended.output.toStdString();
    }
}

// A server that takes the request and never answers: app.http.timeout ends the start, which
// says the server did not answer within those seconds.
TEST_F(LauncherFromAServer, TheHttpTimeOutEndsAStartThatGetsNoAnswer) {
    setHttpTimeout(2);
    for (const bool windows : {false, true}) {
        if (windows)
            useWindows();
        const Ended ended = startFrom({QByteArray(), QByteArray(), true});
        ASSERT_TRUE(ended.finished) << windows << ": still waiting: " << ended.output.toStdString();
        EXPECT_EQ(ended.exitCode, 1) << windows;
        EXPECT_GE(ended.took, std::chrono::milliseconds(1900)) << windows;
        EXPECT_LT(ended.took, std::chrono::seconds(15)) << windows;
        EXPECT_TRUE(ended.output.contains(QStringLiteral("/main.jex: the server did not answer within 2 s. SYS-50:1 "
                                                         "ResourceLoading_CommunicationError(the server did not answer "
                                                         "within 2 s)")))
            << windows << ": " << ended.output.toStdString();
        EXPECT_FALSE(ended.output.contains(QStringLiteral("http status failed [408]"))) << windows;
        // No server answered 408: the log line that names the script says what happened.
        EXPECT_TRUE(ended.output.contains(QStringLiteral("/main.jex (the server did not answer within 2 s)"))) << windows;
        EXPECT_FALSE(ended.output.contains(QStringLiteral("[408]"))) << windows;
    }
}

// A server that sends the head of its answer and part of the body, then stops sending: the
// start says so, not that the server never answered.
TEST_F(LauncherFromAServer, TheHttpTimeOutSaysThatAServerStoppedSendingInsideTheBody) {
    setHttpTimeout(2);
    const Ended ended = startFrom({"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", "hel", true});
    ASSERT_TRUE(ended.finished) << "still waiting: " << ended.output.toStdString();
    EXPECT_EQ(ended.exitCode, 1);
    const QString words = QStringLiteral(
        "the server stopped sending after the head and 3 bytes of the body: its answer was not complete within 2 s");
    EXPECT_TRUE(ended.output.contains(QStringLiteral("/main.jex: %1. SYS-50:1 ResourceLoading_CommunicationError(%1)")
                                          .arg(words)))
        << ended.output.toStdString();
    EXPECT_TRUE(ended.output.contains(QStringLiteral("/main.jex (%1)").arg(words))) << ended.output.toStdString();
}

// A folder's address on a server that lists the folder (Python's own file server): the start
// says, as the login page does, that it is no script, rather than a syntax error at its "<".
TEST_F(LauncherFromAServer, AFolderListingIsNoScript) {
    ASSERT_TRUE(QDir(path(QString())).mkpath(QStringLiteral("site/folder")));
    ASSERT_FALSE(mWorld.writeFile(QStringLiteral("site/folder/main.jex"), "_quit();\n").isEmpty());
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                                      QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                      QStringLiteral("--directory"), path(QStringLiteral("site"))});
    QString said;
    const QRegularExpression portSaid(QStringLiteral(" port (\\d+) "));
    QRegularExpressionMatch port;
    const QDeadlineTimer deadline(30000);
    while (!(port = portSaid.match(said)).hasMatch() && server.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
        said += QString::fromUtf8(server.readAllStandardOutput());
    ASSERT_TRUE(port.hasMatch()) << said.toStdString() << server.readAllStandardError().toStdString();
    const QString folder = QStringLiteral("http://127.0.0.1:%1/folder/").arg(port.captured(1));
    for (const bool windows : {false, true}) {
        if (windows)
            useWindows();
        QProcess process;
        prepareProcess(process);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), {folder});
        const bool finished = process.waitForFinished(60000);
        const QString output = QString::fromUtf8(process.readAll());
        if (!finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        ASSERT_TRUE(finished) << windows << ": still waiting: " << output.toStdString();
        EXPECT_EQ(process.exitCode(), 1) << windows;
        EXPECT_TRUE(output.contains(QStringLiteral("unhandled exception[")) &&
                    output.contains(QStringLiteral("Could not open ") + folder +
                                    QStringLiteral(": it is no script (a directory listing). Compiler-20:1 Syntax_SyntaxError(")))
            << windows << ": " << output.toStdString();
    }
    server.kill();
    server.waitForFinished(5000);
}

// A start that waits for the IDE on a port that is taken ends at once with exit code 1001,
// after the start-up that precedes the debug receiver, its log file included.
class WaitForIde : public Launcher {
protected:
    void SetUp() override {
        Launcher::SetUp();
        ASSERT_TRUE(mTaken.listen(QHostAddress::Any));
    }

    QStringList waitArgs() const {
        return {QStringLiteral("-waitIDE"), QStringLiteral("-debug"), QString::number(mTaken.serverPort()),
                QStringLiteral("-proxy"), QStringLiteral("http://ide:secret@127.0.0.1:9/")};
    }

    QTcpServer mTaken;
};

// The exit code 1001 as the parent sees it: the system keeps the low eight bits of a status.
constexpr int kDebugPortFailedStatus = 1001 & 0xFF;

TEST_F(WaitForIde, LogLevelWritesTheLogFileWithTheBanner) {
    QStringList args = waitArgs();
    args << QStringLiteral("-logLevel") << QStringLiteral("d");
    const Result r = run(args);
    ASSERT_FALSE(r.crashed) << r.stderrText.toStdString();
    EXPECT_EQ(r.exitCode, kDebugPortFailedStatus);

    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^debug_\\d{8}_\\d{6}_%1\\.log$").arg(r.pid))
                    .match(files.first())
                    .hasMatch())
        << files.first().toStdString();
    QFile file(path(QStringLiteral("bin/logs/") + files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(">>> Initializing : ")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Version 1.4.2 (API:8, Private Build:20856, ProductReleaseBuild)")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Platform: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Qt: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Locale: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Graphics Driver: ANGLE")));
    EXPECT_TRUE(text.contains(QStringLiteral(">>> Debug Receiver: Failed to create a listen socket <<<")));
    EXPECT_TRUE(text.contains(QStringLiteral(">>> Finalized : ")));
    // Neither the command line's log entries nor the proxy's password reach the file.
    EXPECT_FALSE(text.contains(QStringLiteral("command-line option")));
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
}

TEST_F(WaitForIde, NoLogFileWithoutALogLevel) {
    const Result r = run(waitArgs());
    ASSERT_FALSE(r.crashed) << r.stderrText.toStdString();
    EXPECT_EQ(r.exitCode, kDebugPortFailedStatus);
    EXPECT_TRUE(logFiles().isEmpty());
}

// A link on a web page starts the product with such a URL: it may not switch on log files.
TEST_F(WaitForIde, ProductUrlCannotTurnOnLogging) {
    QStringList args = waitArgs();
    args << QStringLiteral("norvane://login?url=http%3A%2F%2Fapp.example%2Fa.jex&loglevel=1");
    const Result r = run(args);
    ASSERT_FALSE(r.crashed) << r.stderrText.toStdString();
    EXPECT_EQ(r.exitCode, kDebugPortFailedStatus);
    EXPECT_TRUE(logFiles().isEmpty());
}

TEST_F(WaitForIde, GraphicsDriverSettingShowsInTheBanner) {
    {
        QSettings settings(userSettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("settings/graphics/driver"), 2);
    }
    QStringList args = waitArgs();
    args << QStringLiteral("-logLevel") << QStringLiteral("i");
    const Result r = run(args);
    ASSERT_EQ(r.exitCode, kDebugPortFailedStatus) << r.stderrText.toStdString();
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    QFile file(path(QStringLiteral("bin/logs/") + files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("    Graphics Driver: Software OpenGL")));
    EXPECT_FALSE(text.contains(QStringLiteral("Graphics Driver: ANGLE")));
}

// A process already running takes the product URLs of later starts, which then end at once.
class RunningProcess : public Launcher {
protected:
    void SetUp() override {
        Launcher::SetUp();
        prepareProcess(mRunning);
        mRunning.setProcessChannelMode(QProcess::MergedChannels);
        // A debugged start without a debug port runs without actors until it is ended.
        mRunning.start(program(), {QStringLiteral("-waitIDE"), QStringLiteral("-proxy"), QStringLiteral("127.0.0.1:9"),
                                   QStringLiteral("-logLevel"), QStringLiteral("v")});
        ASSERT_TRUE(mRunning.waitForStarted(30000));
        ASSERT_TRUE(waitForOutput(QStringLiteral("AppContext : Execute")));
    }

    void TearDown() override {
        mRunning.kill();
        mRunning.waitForFinished(10000);
    }

    // Reads the running process's console output until the text appears.
    bool waitForOutput(const QString& text) {
        while (!mOutput.contains(text)) {
            if (!mRunning.waitForReadyRead(30000))
                return false;
            mOutput += QString::fromUtf8(mRunning.readAll());
        }
        return true;
    }

    QProcess mRunning;
    QString mOutput;
};

TEST_F(RunningProcess, TakesOverTheRequestsOfLaterStarts) {
    const Result foreground = run({QStringLiteral("norvane://showforeground")});
    EXPECT_FALSE(foreground.crashed) << foreground.stderrText.toStdString();
    EXPECT_EQ(foreground.exitCode, 0);
    EXPECT_TRUE(waitForOutput(QStringLiteral("InterProcessMessage received: command=showforeground")));

    const Result login = run({QStringLiteral("norvane://login?url=http%3A%2F%2Fapp.example%2Fa.jex&proxy=evil.example%3A1"
                                             "&loglevel=1")});
    EXPECT_FALSE(login.crashed) << login.stderrText.toStdString();
    EXPECT_EQ(login.exitCode, 0);
    EXPECT_TRUE(waitForOutput(QStringLiteral("InterProcessMessage received: command=login")));
    // The handed-over request changed neither process's proxy nor logging.
    EXPECT_FALSE(mOutput.contains(QStringLiteral("set proxy - evil.example")));
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1); // the running process's own
    EXPECT_TRUE(files.first().endsWith(QStringLiteral("_%1.log").arg(mRunning.processId())));
}

// A temporary folder too deep for a local socket's path changes nothing: the servers lie in
// the user's runtime folder.
class RunningProcessWithADeepTemporaryFolder : public RunningProcess {
protected:
    void SetUp() override {
        const QString deep = path(QStringLiteral("tmp/") + QString(120, QLatin1Char('t')));
        ASSERT_TRUE(QDir().mkpath(deep));
        mWorld.setTemporaryFolder(deep);
        RunningProcess::SetUp();
    }
};

TEST_F(RunningProcessWithADeepTemporaryFolder, TakesOverTheRequestsOfLaterStarts) {
    EXPECT_FALSE(mOutput.contains(QStringLiteral("InterProcessMessenger : initializing failed"))) << mOutput.toStdString();
    const Result foreground = run({QStringLiteral("norvane://showforeground")});
    EXPECT_FALSE(foreground.crashed) << foreground.stderrText.toStdString();
    EXPECT_EQ(foreground.exitCode, 0);
    EXPECT_TRUE(waitForOutput(QStringLiteral("InterProcessMessage received: command=showforeground"))) << mOutput.toStdString();
}

// A previous-generation application on the command line needs that generation's runtime,
// which this system does not have: its tab says so, the log reports it, and the start runs on
// instead of ending.
class WindowStart : public Launcher {
protected:
    void TearDown() override {
        mProcess.kill();
        mProcess.waitForFinished(10000);
    }

    // The text of the process's log file once it holds every part; empty when the process
    // ended or the limit passed first. Each round waits on the process's end.
    QString waitForLog(const QStringList& parts) {
        const QDeadlineTimer deadline(60000);
        QString text;
        while (!deadline.hasExpired()) {
            const QStringList files = logFiles();
            if (!files.isEmpty()) {
                QFile file(path(QStringLiteral("bin/logs/") + files.first()));
                if (file.open(QIODevice::ReadOnly))
                    text = QString::fromUtf8(file.readAll());
                if (std::all_of(parts.begin(), parts.end(), [&text](const QString& p) { return text.contains(p); }))
                    return text;
            }
            if (mProcess.state() == QProcess::NotRunning || mProcess.waitForFinished(100))
                break;
        }
        ADD_FAILURE() << "log so far:\n" << text.toStdString() << "\nstderr:\n"
                      << QString::fromUtf8(mProcess.readAllStandardError()).toStdString();
        return QString();
    }

    QProcess mProcess;
};

TEST_F(WindowStart, PreviousGenerationApplicationIsReportedAndSkipped) {
    QFile old(path(QStringLiteral("old.jex50")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous generation");
    old.close();
    ASSERT_NO_FATAL_FAILURE(provideUiLibrary());
    prepareProcess(mProcess);
    mProcess.start(program(), {QStringLiteral("-logLevel"), QStringLiteral("d"), old.fileName()});
    ASSERT_TRUE(mProcess.waitForStarted(30000));

    const QString text =
        waitForLog({QStringLiteral("NorvaneVWidget : the previous generation's runtime is not available for ") +
                        QUrl::fromLocalFile(old.fileName()).toString(),
                    QStringLiteral("AppContext : Execute")});
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(mProcess.state(), QProcess::Running) << "the start went on to the event loop";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
