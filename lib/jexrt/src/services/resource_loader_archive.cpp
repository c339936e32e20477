// Archives imported by the actor's scripts: each stands for a folder of its own name, and the
// requests below that folder are answered from its entries.

#include <jexrt/runtime/resource_loader.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/archive/archive.h>
#include <jex/logging/log.h>

#include <QDateTime>
#include <QTextStream>

namespace jex {

void ResourceLoader::registerArchive(const HostLocator& locator, const VirtualPath& path,
                                     const std::shared_ptr<archive::Archive>& archive) {
    if (!archive)
        return;
    const ArchiveIdentifier identifier(locator, path.removeLastSeparator());
    for (const ImportedArchive& imported : mArchives) {
        if (imported.identifier == identifier)
            return;
    }
    mArchives.push_back({identifier, archive});
}

std::vector<std::pair<ResourceLoader::ArchiveIdentifier, std::shared_ptr<const archive::Archive>>>
ResourceLoader::getImportedArchives() const {
    std::vector<std::pair<ArchiveIdentifier, std::shared_ptr<const archive::Archive>>> archives;
    archives.reserve(mArchives.size());
    for (const ImportedArchive& imported : mArchives)
        archives.emplace_back(imported.identifier, imported.archive);
    return archives;
}

std::pair<std::shared_ptr<const archive::Archive>, VirtualPath>
ResourceLoader::findArchive(const HostLocator& locator, const VirtualPath& path) const {
    const VirtualPath file = path.removeLastSeparator();
    if (file.count() == 0)
        return {};
    // The archive must hold the file's folder: the archive's own path is no entry of it.
    const VirtualPath folder = file.makeSubpath(0, file.count() - 1);
    for (auto it = mArchives.rbegin(); it != mArchives.rend(); ++it) {
        const ArchiveIdentifier& id = it->identifier;
        if (id.locator != locator || id.path.count() > folder.count() || !id.path.subpathOf(folder))
            continue;
        VirtualPath inner = folder.makeSubpath(id.path.count());
        inner.chdir(file.last());
        return {it->archive, inner};
    }
    return {};
}

loader::Future ResourceLoader::loadFromArchive(loader::Request&& request,
                                               const std::shared_ptr<const archive::Archive>& archive,
                                               const VirtualPath& path) {
    const loader::RequestId id = request.id();
    recordAccess(request.url());
    Log::i(LogType::Runtime,
           [&](QTextStream& ts) { ts << "Req[" << id.id() << "] Load from archive - " << loader::urlForLog(request.url()); });
    if (request.verb() != loader::Verb::Get)
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"invalid HTTP method"));
    throwIfCanceled();
    const auto entry = archive->findEntry(path);
    if (!entry) {
        // A 404 is the answer, as a server's is: a caller that needed the resource reports its error.
        Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id.id() << "] Failed : not found"; });
        return loader::Future(context(), loader::Response(request, 404, binary_t()));
    }
    loader::Response response(request, 200, entry->body());
    Log::d(LogType::Runtime,
           [&](QTextStream& ts) { ts << "Req[" << id.id() << "] End:200 " << response.body().size() << "[byte]"; });
    response.setHeader(symbol_t::fromStringLiteral(u"Last-Modified", 13),
                       string_t(entry->lastModified()->toString(Qt::RFC2822Date)));
    response.setHeader(symbol_t::fromStringLiteral(u"Content-Type", 12),
                       string_t(ext2mimeType(VirtualPath::getExtension(path.last()))));
    if (archive->hasPassword())
        response.setHeader(symbol_t::fromStringLiteral(u"X-JEX-Archive", 13), string_t(u"encrypted"));
    offerToCache(response);
    return loader::Future(context(), std::move(response));
}

} // namespace jex
