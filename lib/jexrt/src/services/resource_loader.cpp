#include <jexrt/runtime/resource_loader.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>

#include <QFile>
#include <QTextStream>

namespace jex {

ResourceLoader::ResourceLoader(ActorContext& context) : ActorService(context) {}

ResourceLoader::~ResourceLoader() = default;

void ResourceLoader::setup() {}

void ResourceLoader::dispose() {
    mArchives.clear();
}

loader::Response ResourceLoader::load(const QUrl& url, loader::Verb verb) {
    loader::Request request(url);
    request.setVerb(verb);
    return load(std::move(request));
}

loader::Response ResourceLoader::load(loader::Request request) {
    const QUrl resolved = resolveUrl(request.url());
    if (request.verb() != loader::Verb::Get)
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"invalid HTTP method"));
    if (!resolved.isValid())
        return loader::Response(resolved, 404, binary_t());
    if (!mArchives.empty()) {
        const auto [archive, inner] =
            findArchive(HostLocator(resolved), VirtualPath(string_t(resolved.path(QUrl::FullyDecoded))));
        if (archive) {
            if (resolved.hasFragment())
                throw exceptions::SYS::ResourceLoading_FragmentIsNotAllowed();
            if (resolved.hasQuery())
                throw exceptions::SYS::ResourceLoading_QueryIsNotAllowed();
            return loadFromArchive(resolved, *archive, inner);
        }
    }
    const QString scheme = resolved.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return loadFromFile(resolved, resolved.toLocalFile());
    if (scheme == QLatin1String("assets"))
        return loadFromFile(resolved, QLatin1Char(':') + resolved.path());
    throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(QStringLiteral("no source for the scheme '") +
                                                                  resolved.scheme() + QLatin1Char('\'')));
}

loader::Response ResourceLoader::loadFromFile(const QUrl& url, const QString& localPath) {
    Log::i(LogType::Runtime, [&](QTextStream& ts) { ts << "Load from file - " << localPath; });
    QFile file(localPath);
    if (!file.exists()) {
        Log::e(LogType::Runtime, [&](QTextStream& ts) { ts << "Failed : not found - " << localPath; });
        return loader::Response(url, 404, binary_t());
    }
    if (!file.open(QIODevice::ReadOnly))
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"cannot open"));
    return loader::Response(url, 200, binary_t(file.readAll()));
}

QUrl ResourceLoader::resolveUrl(const QUrl& url) const {
    return resolveUrl(url, context().getSourceURL());
}

QUrl ResourceLoader::resolveUrl(const QUrl& url, const QUrl& base) {
    return url.isRelative() ? base.resolved(url) : url;
}

ResourceLoader& ActorContext::resourceLoader() const {
    return service<ResourceLoader>();
}

namespace {
const ActorServiceRegistry::Registrar kRegistrar(ActorServiceKind::ResourceLoader, [](ActorContext& context) {
    return std::make_unique<ResourceLoader>(context);
});
} // namespace

} // namespace jex
