// Archives imported by the actor's scripts: each stands for a folder of its own name, and the
// requests below that folder are answered from its entries.

#include <jexrt/runtime/resource_loader.h>

#include <jex/archive/archive.h>
#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

void ResourceLoader::registerArchive(const HostLocator& locator, const VirtualPath& path,
                                     const std::shared_ptr<archive::Archive>& archive) {
    if (!archive)
        return;
    const VirtualPath folder = path.removeLastSeparator();
    for (const ImportedArchive& imported : mArchives) {
        if (imported.locator == locator && imported.path == folder)
            return;
    }
    mArchives.push_back({locator, folder, archive});
}

std::pair<std::shared_ptr<const archive::Archive>, VirtualPath>
ResourceLoader::findArchive(const HostLocator& locator, const VirtualPath& path) const {
    const VirtualPath file = path.removeLastSeparator();
    if (file.count() == 0)
        return {};
    // The archive must hold the file's folder: the archive's own path is no entry of it.
    const VirtualPath folder = file.makeSubpath(0, file.count() - 1);
    for (auto it = mArchives.rbegin(); it != mArchives.rend(); ++it) {
        if (it->locator != locator || it->path.count() > folder.count() || !it->path.subpathOf(folder))
            continue;
        VirtualPath inner = folder.makeSubpath(it->path.count());
        inner.chdir(file.last());
        return {it->archive, inner};
    }
    return {};
}

loader::Response ResourceLoader::loadFromArchive(const QUrl& url, const archive::Archive& archive,
                                                 const VirtualPath& path) {
    Log::i(LogType::Runtime, [&](QTextStream& ts) { ts << "Load from archive - " << url.toString(); });
    const auto entry = archive.findEntry(path);
    if (!entry) {
        Log::e(LogType::Runtime, [&](QTextStream& ts) { ts << "Failed : not found - " << path.toString(); });
        return loader::Response(url, 404, binary_t());
    }
    loader::Response response(url, 200, entry->body());
    if (archive.hasPassword())
        response.setHeader(QByteArrayLiteral("X-JEX-Archive"), QByteArrayLiteral("encrypted"));
    return response;
}

} // namespace jex
