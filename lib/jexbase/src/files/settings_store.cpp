#include <jex/files/settings_store.h>

#include <jex/logging/log.h>

#include <QFileInfo>
#include <QTextStream>

namespace jex::files {

QString settingsStorePath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return path;
    Log::w(LogType::App, [&](QTextStream& s) {
        s << "settings store " << path << " is no regular file: it is not read, and settings are not kept";
    });
    return QString();
}

} // namespace jex::files
