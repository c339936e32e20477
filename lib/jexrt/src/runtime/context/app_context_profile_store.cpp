// The settings files of the profile store, one per server of origin and profile name.

#include <jexrt/runtime/app_context.h>

#include <jexrt/runtime/global_settings.h>

#include <jex/files/settings_store.h>
#include <jex/types/assert.h>

#include <QDir>

namespace jex {

std::unique_ptr<QSettings> AppContext::makeProfileStore(const HostLocator& host, const QString& name) {
    JEX_ASSERT(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
               !name.contains(QLatin1String("..")) && !name.contains(QChar(0)));
    static const char16_t kPerUserKey[] = u"app.path.per_user_directory";
    const QString base = GlobalSettings::get(qname_t::fromStringLiteral(kPerUserKey, std::size(kPerUserKey) - 1),
                                             Primitive())
                             .toString()
                             .expandEnvironmentVariable()
                             .q_str();
    const QDir folder(QDir(base).absoluteFilePath(QStringLiteral("ProfileStore")));
    folder.mkpath(QStringLiteral("."));
    const QString file = host.toFilePathString().q_str() + QLatin1Char('+') + name + QStringLiteral(".ini");
    return std::make_unique<QSettings>(files::settingsStorePath(folder.absoluteFilePath(file)), QSettings::IniFormat);
}

} // namespace jex
