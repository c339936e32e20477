// The run of the application and the debug receiver's start.

#include "console_log_filter.h"
#include "runtime/context/unhandled_count.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/widgets/message_box.h>

#include <jex/logging/loggers.h>
#include <jex/types/assert.h>

#include <QEventLoop>
#include <QMessageBox>

#include <limits>

namespace jex {

namespace {

// The exit status of a run that failed, the same as a command line's that could not be read.
constexpr std::int64_t kFailedRunExitCode = CommandLineOptions::kErrorExitCode;

// A window actor's root object is a class of the UI library: without that library the
// application's scripts can only run as console actors.
bool uiLibraryAvailable() {
    return plugin::Loader::isPresent(string_t(u"jex_ui"));
}

} // namespace

void JEXApplication::startDebugReceiver(std::int64_t port) {
    // The receiver is the network module's: without the module the port is not opened.
    if (NetworkServices* const services = network_services::get()) {
        mDebugReceiver = services->makeDebugReceiver();
        Log::addLogger(mDebugReceiver.get());
    }
    QEventLoop waitForIde;
    QMetaObject::Connection established;
    if (mDebugReceiver)
        established = connect(mDebugReceiver.get(), &DebugReceiver::sessionEstablished, &waitForIde, &QEventLoop::quit);
    // A port beyond int's range must fail rather than wrap round to another port.
    if (!mDebugReceiver || !mDebugReceiver->listen(port <= std::numeric_limits<int>::max() ? int(port) : -1)) {
        Log::e(LogType::App, u">>> Debug Receiver: Failed to create a listen socket <<<");
        if (mOptions.waitIDE) {
            mSkipStart = true;
            mOptions.waitIDE = false;
            mExitCode = 1001;
        } else {
            showMessageBox(nullptr, QMessageBox::Warning, QString(),
                           tr("Debug port could not be opened.\nDebug mode will be canceled."));
        }
    } else {
        Log::i(LogType::App, [port](QTextStream& s) { s << ">>> Debug Receiver: Listening on port " << port << " <<<"; });
        if (mOptions.waitIDE) {
            // Started by the IDE to be debugged: the program lives for that IDE's session.
            mDebugReceiver->endWithSession();
            Log::i(LogType::App, u">>> Debug Receiver: Wait for connection <<<");
            waitForIde.exec();
            Log::i(LogType::App, u">>> Debug Receiver: Debug session is established <<<");
        }
    }
    disconnect(established);
}

void JEXApplication::start() {
    QDebugLogger console(true, app::consoleLogFilter(), true, consoleTakesColours());
    if (mSkipStart)
        return;
    JEX_ASSERT(mAppContext != nullptr);
    // Not under a debugger's or the IDE's control: their sessions would see the check actors.
    if (mOptions.enableUnitTest &&
        !any(mAppContext->defaultOptions(), ContextOptions::DebuggingEnabled | ContextOptions::IdeMode))
        AppContext::unitTest();
    if (mOptions.bootupMode == BootupMode::Ide)
        splash().show();
    // The start's own levels, also after the self-check suite's.
    // A script's prints and events show at every level but the silent one.
    Log::setLogLevel(mOptions.logLevel);
    if (mOptions.logLevel != LogLevel::Silent) {
        Log::setLogLevel(LogType::DbgLog, LogLevel::Debug);
        Log::setLogLevel(LogType::Event, LogLevel::Info);
    }
    Log::i(LogType::App, u">>> Starting <<<");
    Log::flush();
    const QMetaObject::Connection requests = connect(&InterProcessMessenger::instance(),
                                                     &InterProcessMessenger::messageReceived, this,
                                                     &JEXApplication::onInterProcessMessageReceived);
    ContextMode mode = ContextMode::Window;
    if (!uiLibraryAvailable()) {
        mode = ContextMode::Console;
        Log::i(LogType::App, u"Scripts run as console applications: the UI class library (jex_ui) is missing");
    }
    mAppContext->exec(QUrl(), mode);
    disconnect(requests);
    mAppContext->dispose();
    // A run in which an error reached no script's handler (a script that failed, a start that
    // could not be loaded) failed, also when the user closed its window after the message: the
    // IDE's own exit says how the IDE ended, not how the scripts it ran did.
    if (mExitCode == 0 && mOptions.bootupMode != BootupMode::Ide && context_detail::unhandledExceptionCount() > 0)
        mExitCode = kFailedRunExitCode;
}

} // namespace jex
