#pragma once

#include <jexrt/runtime/actor_service.h>

#include <jex/types/binary.h>
#include <jex/types/host_locator.h>
#include <jex/types/string.h>
#include <jex/types/virtual_path.h>

#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace jex {

namespace archive {
class Archive;
}

namespace loader {

// The method of a request.
enum class Verb : std::uint32_t { Unknown = 0, Get = 1, Post = 2, Put = 3, Delete = 4, Head = 5, Patch = 6 };

// How a request uses the response cache.
enum class CacheMode : std::int32_t {
    Default = 0,
    Cache = 1,   // a cached response may answer
    NoCache = 2, // bypass the cache and ask the source not to answer from one either
};

// What to load: a GET of nothing until a URL is set.
class Request {
public:
    Request() = default;
    explicit Request(const QUrl& url) : mUrl(url) {}

    const QUrl& url() const noexcept { return mUrl; }
    void setURL(const QUrl& url) { mUrl = url; }
    Verb verb() const noexcept { return mVerb; }
    void setVerb(Verb verb) noexcept { mVerb = verb; }
    CacheMode cacheMode() const noexcept { return mCacheMode; }
    void setCacheMode(CacheMode mode) noexcept { mCacheMode = mode; }

private:
    QUrl mUrl;
    Verb mVerb = Verb::Get;
    CacheMode mCacheMode = CacheMode::Default;
};

// The answer to a request, also when the resource is missing (status 404).
class Response {
public:
    Response(const QUrl& url, std::int64_t statusCode, binary_t body)
        : mUrl(url), mStatusCode(statusCode), mBody(std::move(body)) {}

    const QUrl& url() const noexcept { return mUrl; }
    std::int64_t statusCode() const noexcept { return mStatusCode; }
    const binary_t& body() const noexcept { return mBody; }

    // Header names compare without regard to ASCII case; a later value replaces an earlier one.
    void setHeader(const QByteArray& name, const QByteArray& value);
    bool hasHeader(const QByteArray& name) const;
    // Empty when the header is missing.
    QByteArray header(const QByteArray& name) const;

    // The "charset=" parameter of "Content-Type" (quotes removed); empty when none.
    string_t queryCharsetFromHeader() const;
    // "X-Norvane-Resource-Id".
    string_t queryResourceIdFromHeader() const;
    // Whether "X-JEX-Archive" is present: the body came out of a password-protected archive.
    bool queryEncryptedFromHeader() const;

private:
    const QByteArray* findHeader(const QByteArray& name) const;

    QUrl mUrl;
    std::int64_t mStatusCode;
    binary_t mBody;
    std::vector<std::pair<QByteArray, QByteArray>> mHeaders;
};

} // namespace loader

// The actor's road to resources named by URL. Serves the entries of registered archives, local
// files ("file") and resources built into the program ("assets", Qt's resource paths below
// ":"); other sources are not available yet and fail with ResourceLoading_RequestFailed.
// Nothing is cached yet, so every cache mode loads from the source. Used on the actor's thread.
class ResourceLoader : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ResourceLoader;

    explicit ResourceLoader(ActorContext& context);
    ~ResourceLoader() override;

    void setup() override;
    void dispose() override;

    // Loads synchronously; a status other than 200 is no failure (callers test statusCode).
    // A verb other than GET fails with ResourceLoading_RequestFailed.
    loader::Response load(const QUrl& url, loader::Verb verb);
    loader::Response load(loader::Request request);

    // Later requests for paths below `path` on that origin are served from the archive: the
    // archive stands for a folder of that name. The first registration of a locator and path
    // stays; a null archive is ignored.
    void registerArchive(const HostLocator& locator, const VirtualPath& path,
                         const std::shared_ptr<archive::Archive>& archive);

    // A relative URL against the source URL of the code running in the actor.
    QUrl resolveUrl(const QUrl& url) const;
    // A relative URL against the base; an absolute one unchanged.
    static QUrl resolveUrl(const QUrl& url, const QUrl& base);

private:
    struct ImportedArchive {
        HostLocator locator;
        VirtualPath path;
        std::shared_ptr<const archive::Archive> archive;
    };

    loader::Response loadFromFile(const QUrl& url, const QString& localPath);
    // The most recently registered archive whose folder holds the path, and the path inside it.
    std::pair<std::shared_ptr<const archive::Archive>, VirtualPath> findArchive(const HostLocator& locator,
                                                                                const VirtualPath& path) const;
    loader::Response loadFromArchive(const QUrl& url, const archive::Archive& archive, const VirtualPath& path);

    std::vector<ImportedArchive> mArchives; // registration order
};

} // namespace jex
