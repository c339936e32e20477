#include <jexrt/runtime/web_engine_start.h>

#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/network_setup.h>

#include <jex/logging/log.h>
#include <jex/platform/web_engine_sandbox.h>

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

namespace jex::web_engine {

namespace {

constexpr const char* kChromiumFlags = "QTWEBENGINE_CHROMIUM_FLAGS";

} // namespace

void start(const ActorContext* context, const std::function<void()>& makeFirstProfile) {
    static bool started = false;
    if (started)
        return;
    started = true;
    allowWebEngineUnderRoot();
    network_setup::ensure();
    NetworkServices* const services = network_services::get();
    const QStringList switches = services ? services->webEngineSwitches(context) : QStringList();
    if (switches.isEmpty()) {
        makeFirstProfile();
        return;
    }
    const bool wasSet = qEnvironmentVariableIsSet(kChromiumFlags);
    const QByteArray before = qgetenv(kChromiumFlags);
    // After the flags given: the engine takes the last of a switch given twice.
    const QByteArray flags = (before.trimmed() + ' ' + switches.join(QLatin1Char(' ')).toUtf8()).trimmed();
    Log::i(LogType::Runtime, [&](QTextStream& ts) { ts << "web engine : proxy switches " << switches.join(QLatin1Char(' ')); });
    qputenv(kChromiumFlags, flags);
    makeFirstProfile();
    if (wasSet)
        qputenv(kChromiumFlags, before);
    else
        qunsetenv(kChromiumFlags);
}

} // namespace jex::web_engine
