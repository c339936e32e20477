#include <jexrt/runtime/app_settings.h>

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/global_settings.h>

#include <jex/files/settings_store.h>

#include <string>

namespace jex {

namespace {

constexpr const char16_t* kPerUserKey = u"app.path.per_user_directory";

QString settingsFile(const QDir& directory) {
    return directory.absoluteFilePath(QStringLiteral("ProfileStore")) + QLatin1Char('/') +
           AppInfo::appName().longId.q_str() + QStringLiteral(".ini");
}

QDir perUserDirectory() {
    return QDir(GlobalSettings::get(qname_t::fromStringLiteral(kPerUserKey, std::char_traits<char16_t>::length(kPerUserKey)), Primitive())
                    .toQString());
}

} // namespace

AppSettings::AppSettings() : AppSettings(perUserDirectory()) {}

AppSettings::AppSettings(const QDir& directory)
    : QSettings(files::settingsStorePath(settingsFile(directory)), QSettings::IniFormat) {}

AppSettings::~AppSettings() = default;

} // namespace jex
