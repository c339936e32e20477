#pragma once

#include <jex/types/date.h>

#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace jex {

class HostLocator;
struct CacheItem;

// The response cache's storage, in the network module (see CacheManager, which decides what
// reaches it). Every call answers as an empty store while the database cannot be opened.
class ResponseCacheStore {
public:
    // Replaces the row of the item's URL, then drops the oldest rows until the total is below
    // the limit (MiB; 0 or less: no limit). False when nothing was stored.
    virtual bool store(const CacheItem& item, std::int64_t limitMiB) = 0;
    virtual std::unique_ptr<CacheItem> find(const QUrl& url) = 0;
    // Writes the item's Last-Modified time and kept headers into its row (found by its id);
    // false when the row is gone or nothing could be written.
    virtual bool refresh(const CacheItem& item) = 0;
    // The newest Last-Modified time among the host's rows (the epoch without rows); nothing
    // while the database cannot be opened.
    virtual std::optional<date_t> newestModification(const HostLocator& locator) = 0;
    // The URL's row, or with `prefix` every row whose path starts with the URL's.
    virtual void erase(const QUrl& url, bool prefix) = 0;
    // True when the row was there and went.
    virtual bool erase(const QUuid& id) = 0;
    virtual std::vector<std::unique_ptr<CacheItem>> list(bool withoutBody) = 0;
    virtual std::int64_t totalSize() = 0;
    // The calling thread's connection.
    virtual void closeThreadConnection() = 0;
    // Why the database cannot be opened or read, in SQLite's or Qt's words; empty when it can.
    virtual QString failure() = 0;
    // What this process put aside of the cache and why; empty when nothing.
    virtual QString setAside() = 0;

protected:
    ~ResponseCacheStore() = default;
};

} // namespace jex
