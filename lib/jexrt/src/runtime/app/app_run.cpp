// The run of the application and the debug receiver's start.

#include "console_log_filter.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/logging/loggers.h>
#include <jex/types/assert.h>

#include <QMessageBox>

namespace jex {

namespace {

// A window actor's root object is a class of the UI library: without that library the
// application's scripts can only run as console actors.
bool uiLibraryAvailable() {
    return plugin::Loader::isPresent(string_t(u"jex_ui"));
}

} // namespace

void JEXApplication::startDebugReceiver(std::int64_t port) {
    // This runtime has no debug receiver yet, so no port can be served: a start that
    // must wait for the IDE ends, any other runs without debugging.
    Log::e(LogType::App, [port](QTextStream& s) { s << "Debug Receiver: not available (port " << port << ")"; });
    Log::e(LogType::App, u">>> Debug Receiver: Failed to create a listen socket <<<");
    if (mOptions.waitIDE) {
        mSkipStart = true;
        mOptions.waitIDE = false;
        mExitCode = 1001;
        return;
    }
    QMessageBox::warning(nullptr, QString(), tr("Debug port could not be opened.\nDebug mode will be canceled."));
}

void JEXApplication::start() {
    QDebugLogger console(true, app::consoleLogFilter(), true);
    if (mSkipStart)
        return;
    JEX_ASSERT(mAppContext != nullptr);
    if (mOptions.bootupMode == BootupMode::Ide && mSplash)
        mSplash->show();
    Log::setLogLevel(mOptions.logLevel);
    Log::setLogLevel(LogType::DbgLog, LogLevel::Debug);
    Log::setLogLevel(LogType::Event, LogLevel::Info);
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
}

} // namespace jex
