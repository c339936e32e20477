// The response cache's store over its database: each operation in a transaction of its own.

#include <jexrt/runtime/cache_database.h>
#include <jexrt/runtime/response_cache_store.h>

#include <jex/types/finally_action.h>

namespace jex::cache_database {

namespace {

// Commits the transaction begun on the connection whatever way the operation ends.
_finally_action beginTransaction(QSqlDatabase& db) {
    db.transaction();
    return _finally_action([&db] { db.commit(); });
}

bool usable(const QSqlDatabase& db) {
    return db.isValid() && db.isOpen();
}

class SqlStore final : public ResponseCacheStore {
public:
    bool store(const CacheItem& item, std::int64_t limitMiB) override {
        QSqlDatabase db = getDatabase();
        if (!usable(db))
            return false;
        const auto commit = beginTransaction(db);
        sqlDeleteCache(db, item.url, false);
        sqlInsertCache(db, item);
        sqlDeleteCache(db, limitMiB);
        return true;
    }

    std::unique_ptr<CacheItem> find(const QUrl& url) override {
        QSqlDatabase db = getDatabase();
        if (!usable(db))
            return nullptr;
        const auto commit = beginTransaction(db);
        return sqlSelectCache(db, url);
    }

    std::optional<date_t> newestModification(const HostLocator& locator) override {
        QSqlDatabase db = getDatabase();
        if (!usable(db))
            return std::nullopt;
        return sqlSelectLastModTimeUTC(db, locator);
    }

    void erase(const QUrl& url, bool prefix) override {
        QSqlDatabase db = getDatabase();
        if (usable(db))
            sqlDeleteCache(db, url, prefix);
    }

    void erase(const QUuid& id) override {
        QSqlDatabase db = getDatabase();
        if (usable(db))
            sqlDeleteCache(db, id);
    }

    std::vector<std::unique_ptr<CacheItem>> list(bool withoutBody) override {
        QSqlDatabase db = getDatabase();
        if (!usable(db))
            return {};
        const auto commit = beginTransaction(db);
        return sqlSelectAllCache(db, withoutBody);
    }

    std::int64_t totalSize() override {
        QSqlDatabase db = getDatabase();
        if (!usable(db))
            return 0;
        const auto commit = beginTransaction(db);
        return sqlCalcTotalCacheSize(db);
    }

    void closeThreadConnection() override { closeThreadDatabase(); }
};

} // namespace

ResponseCacheStore& store() {
    static SqlStore store;
    return store;
}

} // namespace jex::cache_database
