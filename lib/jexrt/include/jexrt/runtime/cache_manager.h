#pragma once

#include <jexrt/runtime/actor_service.h>

#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/host_locator.h>
#include <jex/types/symbol.h>

#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {

namespace loader {
class Response;
}

// The URL schemes an actor caches, as bits.
enum class CacheMode : std::int32_t {
    None = 0,
    Http = 1,      // "http" and "https"
    File = 2,      // "file"
    Assets = 0x4000, // "assets"
};

// One stored response.
struct CacheItem {
    CacheItem() = default;
    CacheItem(CacheItem&&) noexcept = default;
    CacheItem& operator=(CacheItem&&) noexcept = default;

    QUuid cacheId;
    QUrl url;
    // Where the redirects of the URL led, the URL that answered, whose validators the row
    // keeps; empty when the URL itself answered.
    QUrl target;
    date_t cachedTime;  // UTC
    date_t lastModTime; // UTC
    binary_t body;      // empty when a listing leaves bodies out
    std::int32_t size = 0; // -1 for a body beyond 2 GiB
    // The headers a script needs to be compiled as it was fetched (its charset, its archive's
    // enciphered mark, its resource id) and its validators (Last-Modified, ETag).
    std::vector<std::pair<symbol_t, binary_t>> headers;
};

// The response cache: one SQLite database per user ("cache.v4.sqlite3" in the cache folder),
// shared by every actor of every process of the product. A stored response is found again by
// its URL's origin and path; only whole answers (200) with a Last-Modified time are stored,
// and URLs with a query, a fragment or user information never are. The resource loader
// decides which requests and responses reach it, and asks a stored response's source whether
// it changed before it takes it; the database is kept by the network module
// (network_services.h), opened at the first use that passes this class's checks.
//
// Qt's SQL connections may only be used on the thread that opened them, so each thread has a
// connection of its own to the one file (named CACHE_CONNECTION_NAME and a suffix of the
// thread), removed when the thread ends; SQLite's file locking and a busy time-out share the
// file between them and between processes. A file SQLite finds damaged, at the first use or
// by any statement later, is put aside and the cache goes on in a new one.
class CacheManager : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::CacheManager;

    static const QString CACHE_CONNECTION_NAME;
    static const int CACHE_DB_USER_VERSION;

    explicit CacheManager(ActorContext& context);
    ~CacheManager() override;

    // The first set-up of the process names the database file; the first use opens it, so a
    // run that never caches never creates it.
    void setup() override;
    void dispose() override;

    // Nothing while caching is disabled; else the actor's "app.cache.mode".
    CacheMode cacheMode() const;

    // Stores a 200 response under its request URL, replacing the row of the same URL, then
    // evicts the oldest rows beyond the size limit. False when not stored.
    bool addCache(const loader::Response& response);
    // The stored response of the URL, or null.
    std::unique_ptr<CacheItem> findCache(const QUrl& url) const;
    // The newest Last-Modified time among the host's rows; the epoch without rows, the current
    // time when the host is not cached at all.
    date_t lastModifiedCacheDateUTC(const HostLocator& locator) const;

    // Every row of the host.
    static void eraseCache(const HostLocator& locator);
    // The URL's row; with a "*" in the path every row below the part before it; for an archive
    // (".vesk...") its row and every row below it.
    static void eraseCache(const QUrl& url);
    // True when the row was there and went.
    static bool eraseCache(const QUuid& id);
    // What a 304 answer to the stored response's revalidation carries of the kept headers
    // (its validators) replaces them, in the row and in `stored` (RFC 9111, 4.3.4).
    static void refreshCache(CacheItem& stored, const loader::Response& notModified);
    // Every row, ordered by origin and path.
    static std::vector<std::unique_ptr<CacheItem>> queryAllCacheList(bool withoutBody);
    static std::int64_t queryTotalCacheSize();
    // Why the database file cannot be opened or read (SQLite's words): an empty list then
    // says nothing of what it holds. Empty when it can be read, or before the first set-up.
    static QString queryCacheFailure();
    // What this process put aside of the cache file (damaged, or something else in its place)
    // and why, the last time: the list is then of a new file. Empty when nothing.
    static QString queryCacheSetAside();
    // Closes the calling thread's connection now, as the end of the thread does: for an end of
    // the process that runs no thread-local destructors. Opens nothing.
    static void closeThreadDatabase();
    // The database file the first set-up of the process named; empty before.
    static QString databaseFileName();

protected:
    bool isCachable(const QUrl& url) const;
    bool isCachable(const symbol_t& scheme) const;
};

} // namespace jex
