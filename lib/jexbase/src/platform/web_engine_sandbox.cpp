#include <jex/platform/web_engine_sandbox.h>

#include <jex/logging/log.h>

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <unistd.h>

namespace jex {

void allowWebEngineUnderRoot() {
    static const bool done = [] {
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") &&
            !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"))) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            Log::i(LogType::Runtime, u"Qt WebEngine runs without its sandbox: the process runs as root "
                                     u"(QTWEBENGINE_DISABLE_SANDBOX=1)");
        }
        return true;
    }();
    (void)done;
}

} // namespace jex
