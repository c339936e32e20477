#pragma once

#include <jexrt/runtime/command_line_options.h>
#include <jexrt/runtime/inter_process_messenger.h>

#include <jex/logging/log.h>

#include <QApplication>
#include <QPointer>
#include <QSplashScreen>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {

class AppContext;
class DebugReceiver;
class DefaultTerminateHandler;
class ILogger;
class Win32DllLoaderLogger;
class jex_exception;

// The application object of a runtime process, one per process on the main thread. The
// constructor carries out the whole start-up, `start` runs the application context until the
// application ends, and `finish` (or else the destructor) tears everything down again.
class JEXApplication : public QApplication {
    Q_OBJECT

public:
    using BootupMode = jex::BootupMode;

    // Process-wide switches that must precede the Qt application object.
    static void prepare();

    JEXApplication(int& argc, char** argv);
    ~JEXApplication() override;

    void start();
    // Ends the context, logs ">>> Finalized" and closes the log files; the destructor calls it
    // when nobody did.
    void finish();
    // Ends the process with the exit code without Qt's teardown (10 ms and more, mostly the
    // font database's), after `finish`. What the teardown would still write or release is
    // handled first: the process table's entry and the local server, the response cache's
    // connection of this thread, the buffered console output.
    [[noreturn]] static void endProcess(int exitCode);
    std::int64_t exitCode() const noexcept { return mExitCode; }

    // Fatal when there is no application object of this class.
    static JEXApplication& instance();
    // Fatal before the context is made.
    AppContext& appContext() const;
    AppContext* tryGetAppContext() const noexcept { return mAppContext.get(); }
    // Only a start with a debug port has one (made by the network module); null otherwise.
    DebugReceiver* debugReceiver() const { return mDebugReceiver.get(); }
    // Made on first use; fatal once the splash screen is gone.
    QSplashScreen& splash();
    // The splash screen while it is there; null when none was made (a start that shows none)
    // or it is gone. Makes nothing.
    QSplashScreen* shownSplash() const noexcept { return mSplash.data(); }
    BootupMode bootupMode() const noexcept { return mOptions.bootupMode; }

    const QUrl& optionProxyServer() const noexcept { return mOptions.proxyServer; }
    LogLevel optionLogLevel() const noexcept { return mOptions.logLevel; }
    bool optionEnableUnitTest() const noexcept { return mOptions.enableUnitTest; }
    std::uint32_t optionMaxCallStackDepth() const noexcept { return mOptions.maxCallStackDepth; }
    std::int64_t optionDebugPort() const noexcept { return mOptions.debugPort; }
    bool optionWaitIDE() const noexcept { return mOptions.waitIDE; }
    const QStringList& optionImportArchives() const noexcept { return mOptions.importArchives; }
    bool optionCompatNorvaneV() const noexcept { return mOptions.compatNorvaneV; }
    const std::vector<QUrl>& optionLoginUrls() const noexcept { return mOptions.loginUrls; }

    // Delivers the event; a script exception escaping its handler is isolated (below) and the
    // event counts as handled, so one failing actor does not end the process.
    bool notify(QObject* receiver, QEvent* event) override;
    // Called inside a handler that caught an exception: a script exception goes to its actor
    // when that actor runs on this thread (it rethrows it later on its own stack), otherwise to
    // the unhandled-exception report. Other exceptions propagate unchanged.
    void handleCurrentExceptionForIsolation();
    // The same for a script exception that work posted to a looper let out (a queued script
    // event's handler among them): installed for every looper while the application has its
    // context. False when there is no context to report to.
    static bool reportUncaughtPostedWork(const jex_exception& e) noexcept;

protected slots:
    // A request another process handed over (main thread), acted on while the application runs.
    void onInterProcessMessageReceived(const jex::InterProcessMessageParam& param);

protected:
    // Ends the process with CommandLineOptions::kErrorExitCode on a bad command line.
    void parseCommandLineOptions();

private:
    // Hands the start to a running process where that one is to serve it, or serves a
    // product URL here: false when this start is to end now.
    bool applySingleInstanceRules();
    // The "login" request of a product URL handed over by another process.
    void onLoginRequest(const QString& params);
    // The port the debug receiver is to listen on; 0: none.
    std::int64_t effectiveDebugPort() const;
    void openLogFile();
    void logStartBanner() const;
    // The proxy and the client-certificate import, made at the first network use.
    void deferNetworkSetup() const;
    void startDebugReceiver(std::int64_t port);

    bool mSkipStart = false;
    bool mFinished = false;
    bool mSplashMade = false;
    QPointer<QSplashScreen> mSplash;
    std::unique_ptr<DefaultTerminateHandler> mTerminateHandler;
    std::unique_ptr<Win32DllLoaderLogger> mDllLoaderLogger;
    std::unique_ptr<ILogger> mFileLogger;
    std::unique_ptr<ILogger> mFatalLogHandler;
    // Also a Qt child of the application; deleted explicitly at shut-down.
    std::unique_ptr<DebugReceiver> mDebugReceiver;
    CommandLineOptions mOptions;
    std::unique_ptr<AppContext> mAppContext;
    std::int64_t mExitCode = 0;
};

} // namespace jex
