#pragma once

// What the engine's login and imports share about the resources they load.

#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>

namespace jex::engine_resource {

// ".vesk" and its variants name archives.
inline bool isArchiveExtension(const symbol_t& extension) {
    return extension.str().q_str().startsWith(QLatin1String("vesk"), Qt::CaseInsensitive);
}

// Only a found resource is used: anything else fails before it is compiled or recorded. The
// log names the URL that failed; the error names it too for a file of the disk or the program.
inline void requireFound(const loader::Response& response, const QUrl& url) {
    if (response.statusCode() == 200)
        return;
    Log::e(LogType::Runtime, [&](QTextStream& s) {
        s << "Engine : cannot load " << url.toString(QUrl::RemoveUserInfo) << " [" << response.statusCode() << "]";
    });
    loader::checkStatus(response, {200});
}

// The URL as a folder, so that relative addresses resolve below it (an archive stands for a
// folder of its own name).
inline QUrl folderOf(const QUrl& url) {
    QUrl folder(url);
    folder.setPath(url.path() + QLatin1Char('/'));
    return folder;
}

} // namespace jex::engine_resource
