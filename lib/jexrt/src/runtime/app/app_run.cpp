// The run of the application and the debug receiver's start.

#include "console_log_filter.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jex_application.h>

#include <jex/logging/loggers.h>
#include <jex/types/assert.h>

#include <QMessageBox>

namespace jex {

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
    mAppContext->exec(QUrl(), ContextMode::Window);
    disconnect(requests);
    mAppContext->dispose();
}

} // namespace jex
