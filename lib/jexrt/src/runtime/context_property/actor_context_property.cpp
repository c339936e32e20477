#include "global_settings_impl.h"
#include "setting_keys.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/setting_table.h>

#include <QUrl>

namespace jex {

namespace {

template <std::size_t N>
const qname_t& propertyKey(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

// The explicit port, else the scheme's well-known one; the product's own schemes have none.
int loginPort(const QUrl& url) {
    if (url.port() != -1)
        return url.port();
    if (url.scheme() == QLatin1String("http"))
        return 80;
    if (url.scheme() == QLatin1String("https"))
        return 443;
    return 0;
}

bool acceptImportedKey(const qname_t& key, Primitive&, const string_t&) {
    return ContextProperty::hasPermission(ContextProperty::Level::PerActorImport, key);
}

} // namespace

ActorContextProperty::ActorContextProperty()
    : mPerActorDefault(std::make_unique<InMemoryElement>()),
      mPerActorImport(std::make_unique<InMemoryElement>()),
      mScript(std::make_unique<InMemoryElement>()),
      mPerActorSystem(std::make_unique<InMemoryElement>()) {}

ActorContextProperty::~ActorContextProperty() = default;

ContextProperty::Element* ActorContextProperty::element(Level level) const {
    switch (level) {
    case Level::PerActorDefault:
        return mPerActorDefault.get();
    case Level::PerActorImport:
        return mPerActorImport.get();
    case Level::Script:
        return mScript.get();
    case Level::PerActorSystem:
        return mPerActorSystem.get();
    default:
        return GlobalSettings::impl().element(level);
    }
}

void ActorContextProperty::initialize(ActorContext& context) {
    // An actor starts in the locale that the application gives new actors.
    initialize(context.getInitialLoginURL(), context.appContext().defaultLocale().name());
}

void ActorContextProperty::initialize(const QUrl& loginUrl, const QString& localeName) {
    const bool cacheEnabled = GlobalSettings::get(propertyKey(u"app.settings.cache_enabled"), Primitive()).toBoolean();

    // Straight into the elements: these are the runtime's own values.
    InMemoryElement& sys = *mPerActorSystem;
    sys.set(propertyKey(u"app.i18n.language"), Primitive::String(string_t(localeName)));
    sys.set(propertyKey(u"app.login.scheme"), Primitive::String(string_t(loginUrl.scheme())));
    sys.set(propertyKey(u"app.login.host"), Primitive::String(string_t(loginUrl.host(QUrl::FullyDecoded))));
    sys.set(propertyKey(u"app.login.port"), Primitive::Integer(loginPort(loginUrl)));

    InMemoryElement& def = *mPerActorDefault;
    def.set(propertyKey(u"app.http.timeout"), setting_table::fallbackOf(propertyKey(u"app.http.timeout")));
    def.set(propertyKey(u"app.cache.mode"), Primitive::Integer(cacheEnabled ? 1 : 0));
    def.set(propertyKey(u"app.coredump.mode"), setting_table::fallbackOf(propertyKey(u"app.coredump.mode")));
    def.set(propertyKey(u"app.compatibility.api_version"), Primitive::Integer(AppInfo::maxApiVersion()));
    def.set(propertyKey(u"app.compatibility.focus.prioritize_position"), Primitive::False());
    def.set(propertyKey(u"app.compat_norvanev.forward_root_to_frame"), Primitive::True());
}

bool ActorContextProperty::loadPerActorImport(const QUrl& url, const binary_t& bytes, string_t* errorText) {
    if (mImported) {
        if (errorText != nullptr)
            *errorText = string_t(u"only the first imported settings file of an actor takes effect");
        return false;
    }
    mImported = mPerActorImport->loadText(url, bytes, acceptImportedKey);
    return mImported;
}

} // namespace jex
