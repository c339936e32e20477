#include "global_settings_impl.h"

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/setting_values.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>

#include <limits>
#include <utility>

namespace jex {

namespace {

template <std::size_t N>
const qname_t& key(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

Primitive text(const QString& value) { return Primitive::String(string_t(value)); }

// What a key of the settings file must hold: the default that serves instead, and for an
// integer its range. Keys of the built-in level take its defaults; these others have their
// defaults where they are read.
struct Expected {
    Primitive fallback;
    setting_values::Range range;
};

Expected expectedOf(const qname_t& name, const ContextProperty::Element& builtIn) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    static const std::pair<const qname_t*, Expected> kRead[] = {
        {&key(u"app.http.timeout"),
         {Primitive::Integer(setting_values::kDefaultHttpTimeout), {0, setting_values::kLongestHttpTimeout}}},
        {&key(u"app.settings.max_load_size"), {Primitive::Integer(files::kReadLimit), {1, kMost}}},
        {&key(u"app.coredump.mode"), {Primitive::Integer(1), {0, 2, false}}},
    };
    for (const auto& [readKey, expected] : kRead)
        if (*readKey == name)
            return expected;
    if (name == key(u"app.settings.debug_port"))
        return {builtIn.get(name), setting_values::kPort};
    if (name == key(u"app.settings.cache_size"))
        return {builtIn.get(name), {0, kMost}};
    return {builtIn.get(name), {}};
}

} // namespace

GlobalSettings::Impl::Impl()
    : mBuiltIn(std::make_unique<InMemoryElement>()),
      mSettingsFile(std::make_unique<InMemoryElement>()),
      mSystem(std::make_unique<InMemoryElement>()) {
    initialize();
    // The settings file may move the user's folder; the user's own store cannot.
    const QDir dir(get(key(u"app.path.per_user_directory"), Primitive()).toQString());
    if (!dir.exists())
        dir.mkpath(QStringLiteral("ProfileStore"));
    const QString file = QStringLiteral("ProfileStore/") + AppInfo::appName().longId.q_str() + QStringLiteral(".ini");
    mPerUser = std::make_unique<QSettingsElement>(dir.absoluteFilePath(file), [this](const qname_t& name) {
        Primitive value = mSettingsFile->get(name);
        return value.isVoid() ? mBuiltIn->get(name) : value;
    });
}

GlobalSettings::Impl::~Impl() = default;

ContextProperty::Element* GlobalSettings::Impl::element(Level level) const {
    switch (level) {
    case Level::BuiltIn:
        return mBuiltIn.get();
    case Level::SettingsFile:
        return mSettingsFile.get();
    case Level::PerUser:
        return mPerUser.get();
    case Level::System:
        return mSystem.get();
    default:
        return nullptr;
    }
}

void GlobalSettings::Impl::initialize() {
    const string_t& exePath = AppInfo::appExecutablePath();
    const string_t& exeDir = AppInfo::appExecutableDir();
    // The application's data folders of this platform (the settings store has its own place
    // under the configuration folders), the user's own first.
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);

    InMemoryElement& sys = *mSystem;
    sys.set(key(u"system.platform"), text(QSysInfo::productType()));
    sys.set(key(u"system.os.name"), Primitive::String(PlatformInfo::os()));
    sys.set(key(u"system.os.version"), text(QSysInfo::productVersion()));
    sys.set(key(u"system.os.kernel_version"), text(QSysInfo::kernelVersion()));
    sys.set(key(u"app.info.name"), Primitive::String(AppInfo::appName().longName));
    sys.set(key(u"app.info.version"), Primitive::String(AppInfo::appVersion()));
    sys.set(key(u"app.info.private_build_no"), Primitive::Integer(AppInfo::privateBuild()));
    sys.set(key(u"app.info.executable_path"), Primitive::String(exePath));
    sys.set(key(u"app.library.qt.version"), text(QStringLiteral(QT_VERSION_STR)));
    // The folder the process started in, which the command line's relative paths resolve
    // against: made during the application's construction, before any script could change it.
    sys.set(key(u"app.path.working_directory"), text(QDir::currentPath()));

    const QString perUser = locations.value(0);
    const QString allUser = locations.size() > 1 ? locations.at(1) : perUser;
    Log::d(LogType::App, [&](QTextStream& s) { s << "    per user data location : " << perUser; });
    Log::d(LogType::App, [&](QTextStream& s) { s << "    all user data location : " << allUser; });

    InMemoryElement& def = *mBuiltIn;
    def.set(key(u"app.path.per_user_directory"), text(perUser));
    def.set(key(u"app.path.all_user_directory"), text(allUser));
    def.set(key(u"app.settings.cache_size"), Primitive::Integer(0));
    def.set(key(u"app.settings.cache_enabled"), Primitive::True());
    def.set(key(u"security.disk.level"), Primitive::Integer(1));
    def.set(key(u"security.file.level"), Primitive::Integer(1));
    // Automation of outside programs is off until the administrator's file or the user's own
    // store turns it on.
    def.set(key(u"security.external_execution"), Primitive::False());
    def.set(key(u"security.ui.screen_capture"), Primitive::False());
    def.set(key(u"security.class.object.eval"), Primitive::True());
    def.set(key(u"security.network.self_signed_certificate"), Primitive::False());
    def.set(key(u"security.netwowk.self_signed_certificate"), Primitive::False());
    def.set(key(u"app.settings.debug_enabled"), Primitive::False());
    def.set(key(u"app.settings.debug_port"), Primitive::Integer(setting_values::kDefaultDebugPort));
    def.set(key(u"app.login.startup_url"), Primitive::String(string_t(u"")));
    def.set(key(u"app.http.autoload_system_client_certificate"), Primitive::True());
    def.set(key(u"app.settings.graphics_driver"), Primitive::Integer(1));
    def.set(key(u"app.settings.alpha_buffer_size"), Primitive::False());
    def.set(key(u"app.local_debugger.enabled"), Primitive::False());
    def.set(key(u"app.settings.style"), Primitive::String(string_t(u"default")));
    def.set(key(u"app.settings.browser.script_enabled"), Primitive::True());
    def.set(key(u"app.settings.browser.popup_enabled"), Primitive::True());
    def.set(key(u"app.settings.browser.cookie_policy"), Primitive::Integer(1));
    def.set(key(u"app.settings.browser.http_cache_type"), Primitive::Integer(1));
    def.set(key(u"app.settings.browser.plugin_enabled"), Primitive::True());
    def.set(key(u"app.settings.browser.image_autoload"), Primitive::True());
    def.set(key(u"app.settings.browser.toolbar_visible"), Primitive::True());

    // A missing file leaves the level empty; that is the usual case. A value of another type
    // than its default's would be read as a zero, an empty text or a flag nobody set: it is
    // left out, and the default serves instead.
    const QString settingsFile = QDir(exeDir.q_str()).absoluteFilePath(QStringLiteral("settings.jexconf"));
    mSettingsFile->loadFile(settingsFile, [&](const qname_t& name, Primitive& value, const string_t& written) {
        const Expected expected = expectedOf(name, def);
        return setting_values::fits(settingsFile, name, value, written.q_str(), expected.fallback,
                                    expected.range);
    });
    // A relative folder would lie wherever the process was started from: the built-in one serves.
    for (const qname_t* folder : {&key(u"app.path.per_user_directory"), &key(u"app.path.all_user_directory")}) {
        const Primitive value = mSettingsFile->get(*folder);
        if (value.isVoid() || QDir::isAbsolutePath(value.toQString()))
            continue;
        Log::w(LogType::App, [&](QTextStream& s) {
            s << "settings.jexconf: " << folder->str().q_str() << " is no absolute path and is ignored: "
              << value.toQString();
        });
        mSettingsFile->set(*folder, Primitive());
    }
}

GlobalSettings::Impl& GlobalSettings::impl() {
    static Impl instance;
    return instance;
}

Primitive GlobalSettings::get(const qname_t& key, Primitive&& defaultValue) {
    return impl().get(key, std::move(defaultValue));
}

bool GlobalSettings::setPerUserSettings(const qname_t& key, const Primitive& value) {
    if (!ContextProperty::hasPermission(ContextProperty::Level::PerUser, key))
        return false;
    return impl().element(ContextProperty::Level::PerUser)->set(key, value);
}

} // namespace jex
