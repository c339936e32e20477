#include "global_settings_impl.h"

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/setting_table.h>

#include <jex/logging/log.h>

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>

#include <algorithm>
#include <utility>

namespace jex {

namespace {

template <std::size_t N>
const qname_t& key(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

Primitive text(const QString& value) { return Primitive::String(string_t(value)); }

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
    for (const setting_table::Setting& setting : setting_table::all())
        if (setting.builtIn)
            def.set(setting.key, setting.fallback);

    // A missing file leaves the level empty; that is the usual case. A value that its setting
    // does not take (of another type, out of its range, a relative folder that would lie
    // wherever the process was started from) is left out, and the default serves instead. Keys
    // the runtime does not read are kept as they are.
    const QString settingsFile = QDir(exeDir.q_str()).absoluteFilePath(QStringLiteral("settings.jexconf"));
    mSettingsFile->loadFile(settingsFile, [&](const qname_t& name, Primitive& value, const string_t& written) {
        const setting_table::Setting* setting = setting_table::find(name);
        if (!setting)
            return true;
        const Primitive builtIn = def.get(name);
        const bool taken = setting_values::fits(settingsFile, name, value, written.q_str(), setting->takes,
                                                builtIn.isVoid() ? setting->fallback : builtIn);
        if (!taken)
            mRefusedInFile.push_back(name);
        return taken;
    });
}

bool GlobalSettings::Impl::refusedInFile(const qname_t& key) const {
    return std::find(mRefusedInFile.begin(), mRefusedInFile.end(), key) != mRefusedInFile.end();
}

GlobalSettings::Impl& GlobalSettings::impl() {
    static Impl instance;
    return instance;
}

Primitive GlobalSettings::get(const qname_t& key, Primitive&& defaultValue) {
    return impl().get(key, std::move(defaultValue));
}

Primitive GlobalSettings::stored(const QString& storeKey) {
    return impl().perUser().stored(storeKey);
}

bool GlobalSettings::refused(const qname_t& key) {
    return impl().perUser().refused(key) || impl().refusedInFile(key);
}

bool GlobalSettings::setPerUserSettings(const qname_t& key, const Primitive& value) {
    if (!ContextProperty::hasPermission(ContextProperty::Level::PerUser, key))
        return false;
    return impl().element(ContextProperty::Level::PerUser)->set(key, value);
}

} // namespace jex
