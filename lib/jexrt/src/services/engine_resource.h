#pragma once

// What the engine's login and imports share about the resources they load.

#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/archive/archive.h>
#include <jex/logging/log.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>

#include <memory>

namespace jex::engine_resource {

// ".vesk" and its variants name archives.
inline bool isArchiveExtension(const symbol_t& extension) {
    return extension.str().q_str().startsWith(QLatin1String("vesk"), Qt::CaseInsensitive);
}

// The log line that names a resource the engine could not load, and why.
inline void logCannotLoad(const QUrl& url, const QString& why) {
    Log::e(LogType::Runtime,
           [&](QTextStream& s) { s << "Engine : cannot load " << url.toString(QUrl::RemoveUserInfo) << " " << why; });
}

// Only a found resource is used: anything else fails before it is compiled or recorded. The
// log names the URL that failed and its status, or why no server's status came; the error
// names it too for a file of the disk or the program.
inline void requireFound(const loader::Response& response, const QUrl& url) {
    if (response.statusCode() == 200)
        return;
    try {
        loader::checkStatus(response, {200});
    } catch (const jex_exception& failure) {
        logCannotLoad(url, response.waitedInVain() > 0
                               ? QStringLiteral("(%1)").arg(open_failure::words(failure))
                               : QStringLiteral("[%1]").arg(response.statusCode()));
        throw;
    }
}

// The response of a load the engine needs. A load that fails with no answer (a malformed one,
// a refused connection) names its URL in the log as a refused status does.
inline loader::Response take(loader::Future future, const QUrl& url) {
    try {
        return future.get({});
    } catch (const jex_exception& failure) {
        logCannotLoad(url, QStringLiteral("(%1)").arg(open_failure::words(failure)));
        throw;
    }
}

// The archive a response holds. Bytes that are no archive, or one cut short, are an error: the
// actor would run on without what it logs in to or imports, as if nothing had happened. A
// project folder that the IDE's web server serves as an archive has no body of its own
// (`emulated`): its files come from the server.
inline std::shared_ptr<archive::Archive> intactArchive(const loader::Response& response, bool& emulated) {
    bool intact = false;
    std::shared_ptr<archive::Archive> archive = archive::Archive::loadFromBinary(response.body(), intact);
    emulated = response.hasHeader(symbol_t(string_t(u"X-Norvane-Archive-Emulation")));
    if (!intact && !emulated) {
        const QString url = response.url().toString(QUrl::RemoveUserInfo);
        Log::e(LogType::Runtime, [&url](QTextStream& s) { s << "Engine : " << url << " is no intact archive"; });
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(url + QStringLiteral(" is no intact archive")));
    }
    return archive;
}

// The URL as a folder, so that relative addresses resolve below it (an archive stands for a
// folder of its own name).
inline QUrl folderOf(const QUrl& url) {
    QUrl folder(url);
    folder.setPath(url.path() + QLatin1Char('/'));
    return folder;
}

} // namespace jex::engine_resource
