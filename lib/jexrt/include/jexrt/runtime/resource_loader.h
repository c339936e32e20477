#pragma once

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/loader_future.h>

#include <jex/types/host_locator.h>
#include <jex/types/string.h>
#include <jex/types/virtual_path.h>

#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

class ActorStatusNotifier;

namespace archive {
class Archive;
}
namespace loader {
class HttpSource;
class NetworkSource;
}

// The actor's road to resources named by URL: the response cache, the entries of registered
// archives, local files ("file"), resources built into the program ("assets", Qt's resource
// paths below ":") and the network ("http", "https"). Used on the actor's thread.
class ResourceLoader : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ResourceLoader;

    // Where an archive was imported from.
    struct ArchiveIdentifier {
        ArchiveIdentifier() = default;
        ArchiveIdentifier(const HostLocator& locator, const VirtualPath& path) : locator(locator), path(path) {}

        bool operator==(const ArchiveIdentifier& other) const {
            return locator == other.locator && path == other.path;
        }
        bool operator!=(const ArchiveIdentifier& other) const { return !(*this == other); }

        HostLocator locator;
        VirtualPath path;
    };

    explicit ResourceLoader(ActorContext& context);
    ~ResourceLoader() override;

    void setup() override;
    // Drops the imported archives and cancels every later load from an archive or a file.
    void dispose() override;

    // Loads synchronously; a status other than 200 is no failure (callers test statusCode).
    loader::Response load(const QUrl& url, loader::Verb verb);
    loader::Response load(loader::Request&& request);
    // Resolves the URL against the running script's, then answers from an archive this run
    // imported, or from the URL's source. A GET in cache mode that the cache holds asks the
    // source with the stored response's validators: the stored response answers a 304, and
    // stands in when the source gives no answer (or the loader is disposed). Bad URLs fail with
    // ResourceLoading_InvalidUrl; a URL under an archive with a fragment or a query with
    // ResourceLoading_FragmentIsNotAllowed or ResourceLoading_QueryIsNotAllowed.
    loader::Future loadAsync(const QUrl& url, loader::Verb verb);
    loader::Future loadAsync(loader::Request&& request);

    // Later requests for paths below `path` on that origin are served from the archive: the
    // archive stands for a folder of that name. The first registration of a locator and path
    // stays; a null archive is ignored.
    void registerArchive(const HostLocator& locator, const VirtualPath& path,
                         const std::shared_ptr<archive::Archive>& archive);
    // In registration order.
    std::vector<std::pair<ArchiveIdentifier, std::shared_ptr<const archive::Archive>>> getImportedArchives() const;
    // The URL last requested from the origin; empty for none.
    QUrl getLastAccessUrl(const HostLocator& locator) const;
    // Whether the machine has any network connectivity.
    bool isAccessible() const;

    // Refuses what a document from `origin` (a script, an archive's project file) may not name:
    // one from the network ("http", "https") reaches no file of this machine ("file"). The
    // refusal, SecurityControl_ExecuteNotPermitted, is the same for every such file, there or
    // not, and comes before the cache, an archive or the disk is asked. The loader applies it
    // to every request, with the running script's URL as the origin.
    static void requireReachableFrom(const QUrl& url, const QUrl& origin);
    // The same for the running script and for the one the actor started with: the runtime's
    // own scripts that a script from the network imports run in its actor, and reach no
    // local file for it either.
    void requireReachable(const QUrl& url) const;

    // A relative URL against the source URL of the code running in the actor.
    QUrl resolveUrl(const QUrl& url) const;
    // A relative URL against the base; an absolute one unchanged.
    static QUrl resolveUrl(const QUrl& url, const QUrl& base);

    // The "Content-Type" of a file extension.
    static const char16_t* ext2mimeType(const symbol_t& extension);

private:
    struct ImportedArchive {
        ArchiveIdentifier identifier;
        std::shared_ptr<const archive::Archive> archive;
    };

    // The most recently registered archive whose folder holds the path, and the path inside it.
    std::pair<std::shared_ptr<const archive::Archive>, VirtualPath> findArchive(const HostLocator& locator,
                                                                                const VirtualPath& path) const;
    // The request's own source by its URL's scheme: a file, a resource of the program or the
    // network; ResourceLoading_InvalidUrl for another scheme. `sending` ends as the request is
    // handed over.
    loader::Future loadFromSource(loader::Request&& request, ActorStatusNotifier& sending);
    loader::Future loadFromArchive(loader::Request&& request, const std::shared_ptr<const archive::Archive>& archive,
                                   const VirtualPath& path);
    // Only regular files are read (a FIFO would block, a device never ends), up to the size limit.
    loader::Future loadFromFile(loader::Request&& request, const QString& localPath);
    // The bytes a response held in memory may reach: the setting "app.settings.max_load_size",
    // 256 MB by default, at most what one body in memory can hold; a body saved to a file has
    // none.
    std::int64_t bodySizeLimit(const loader::Request& request) const;
    // A cache-mode request's response goes to the cache unless its headers forbid storing it.
    void offerToCache(const loader::Response& response);
    void recordAccess(const QUrl& url);
    void throwIfCanceled() const;

    std::vector<ImportedArchive> mArchives; // registration order
    std::unordered_map<HostLocator, QUrl> mLastAccess;
    std::shared_ptr<std::atomic<bool>> mCanceled = std::make_shared<std::atomic<bool>>(false);

public:
    // --- Network source ---

    // The actor's network source (cookies, client certificates), made at the first use, which
    // opens the network module; ResourceLoading_CommunicationError when the module cannot be
    // opened.
    loader::NetworkSource& network() const;

    // The process-wide proxy: the one the URL names (its credentials included), the
    // system's, or none. Set on the main thread before any actor runs. Defined in the network
    // module (network_services.h); callers link it.
    static void SetupDefaultProxySettings(const QUrl& proxyUrl);
    static void SetupDefaultProxySettings();
    static void SetupNoProxySettings();
    // Starts reading the user's client certificates in the background, once per process.
    // Defined in the network module.
    static void SetupDefaultClientCertificateAsync();
    // GET requests go first through this web server (the IDE's), unless they carry
    // "X-Norvane-Direct-Connection". Safe from any thread.
    static void SetupInternalProxySettings(const QUrl& url);
    static string_t internalProxy();

    // The deadline of a request started now: its own time-out, else "app.http.timeout"; below
    // 1 second, or beyond the longest limit (setting_values::kLongestHttpTimeout), means no
    // limit (the time point's maximum). Callers that poll a transfer apply it.
    std::chrono::steady_clock::time_point calcLimitTime(const loader::Request& request,
                                                        std::chrono::steady_clock::time_point now) const;
    // The seconds of that limit, as a time-out names them; 0 for none.
    std::int64_t limitSeconds(const loader::Request& request) const;

private:
    friend class loader::HttpSource;

    static string_t mInternalProxy;
    mutable std::unique_ptr<loader::NetworkSource> mNetwork;
};

} // namespace jex
