#pragma once

// The runtime installed for all users, as a person has it after `installer --silent
// --destination DIR` run as root (which registers the event link module), in a private world
// of the test program's own: its home, configuration, data and session runtime folders. The
// applications of a test are scripts started with the installed launcher, as a person starts
// them; what each printed (its print lines) and its log are read from its output. Every wait
// is bounded.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace jex::test {

class InstalledRuntime {
public:
    // Installs into the world (once a program); the reason when it could not. The program's
    // application object, which runs the waits, is made first when there is none.
    static const InstalledRuntime& shared() {
        static int argc = 1;
        static char name[] = "installed_runtime_test";
        static char* argv[] = {name, nullptr};
        static const std::unique_ptr<QCoreApplication> application(
            QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv));
        static const InstalledRuntime runtime;
        return runtime;
    }

    const QString& failure() const { return mFailure; }
    QString launcher() const { return path(QStringLiteral("opt/norvane/norvane")); }
    QString path(const QString& relative) const { return QDir(mRoot.path()).filePath(relative); }

    // Writes a script into the world; its path.
    QString script(const QString& name, const QString& source) const {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(source.toUtf8());
        return file.fileName();
    }

    // The environment of the world's programs: no screen, the locale given.
    QProcessEnvironment environment(const QString& locale = QStringLiteral("C.UTF-8")) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), path(QStringLiteral("sysconfig")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), path(QStringLiteral("sysdata")) + QStringLiteral(":/usr/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "JEX_ANSI_CODEPAGE"})
            env.remove(QString::fromLatin1(name));
        return env;
    }

private:
    InstalledRuntime() {
        if (::geteuid() != 0) {
            mFailure = QStringLiteral("an installation for all users needs administrator rights");
            return;
        }
        for (const char* folder : {"home", "config", "data", "sysdata", "sysconfig", "runtime"})
            QDir(mRoot.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(path(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess install;
        install.setProcessEnvironment(environment());
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(INSTALLER),
                      {QStringLiteral("--silent"), QStringLiteral("--destination"), path(QStringLiteral("opt/norvane"))});
        if (!install.waitForFinished(60000) || install.exitCode() != 0)
            mFailure = QStringLiteral("the installer failed: ") + QString::fromUtf8(install.readAll());
    }

    QTemporaryDir mRoot;
    QString mFailure;
};

// One application of the installed runtime, running its script.
class Application {
public:
    Application(const QString& script, const QProcessEnvironment& env = InstalledRuntime::shared().environment()) {
        mProcess.setProcessEnvironment(env);
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.setWorkingDirectory(InstalledRuntime::shared().path(QString()));
        QObject::connect(&mProcess, &QProcess::readyReadStandardOutput, [this] { mOutput += mProcess.readAll(); });
        QObject::connect(&mProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                         [this] { mOutput += mProcess.readAll(); });
        mProcess.start(InstalledRuntime::shared().launcher(), {script});
    }
    ~Application() {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // What the script printed so far, a line each.
    QStringList printed() const {
        static const QRegularExpression line(QStringLiteral("^\\S+ D DbgL \\S+ (?:\\[[0-9a-f]+\\] )?(.*)$"),
                                             QRegularExpression::MultilineOption);
        QStringList lines;
        for (auto it = line.globalMatch(QString::fromUtf8(mOutput)); it.hasNext();)
            lines << it.next().captured(1);
        return lines;
    }
    bool hasPrinted(const QString& text) const { return printed().contains(text); }
    QString log() const { return QString::fromUtf8(mOutput); }
    bool running() const { return mProcess.state() != QProcess::NotRunning; }
    // The exit status once ended; -1 while it runs, -2 when it crashed.
    int exitCode() const {
        if (running())
            return -1;
        return mProcess.exitStatus() == QProcess::CrashExit ? -2 : mProcess.exitCode();
    }
    QProcess& process() { return mProcess; }

private:
    QProcess mProcess;
    QByteArray mOutput;
};

// Lets the applications run (their output is read meanwhile) until `done` holds or `limitMs`
// have passed; whether it holds.
inline bool awaitApplications(const std::vector<Application*>& applications, const std::function<bool()>& done,
                              int limitMs = 60000) {
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    std::vector<QMetaObject::Connection> watches;
    for (Application* application : applications) {
        // Queued: the application has taken in its output before the check.
        watches.push_back(QObject::connect(&application->process(), &QProcess::readyReadStandardOutput, &loop, check,
                                           Qt::QueuedConnection));
        watches.push_back(QObject::connect(&application->process(),
                                           qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, check,
                                           Qt::QueuedConnection));
    }
    if (!done()) {
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    for (const QMetaObject::Connection& watch : watches)
        QObject::disconnect(watch);
    return done();
}

// Lets the application run until it has printed the line or ended; whether it printed it.
inline bool awaitPrinted(Application& application, const QString& line, int limitMs = 60000) {
    awaitApplications({&application}, [&] { return application.hasPrinted(line) || !application.running(); }, limitMs);
    return application.hasPrinted(line);
}

// The same for one application's end; its exit status, or -1 when it still runs.
inline int awaitEnd(Application& application, int limitMs = 60000) {
    awaitApplications({&application}, [&] { return !application.running(); }, limitMs);
    return application.exitCode();
}

} // namespace jex::test
