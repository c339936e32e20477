// The response cache's store over its database: each operation in a transaction of its own.

#include <jexrt/runtime/cache_database.h>
#include <jexrt/runtime/response_cache_store.h>

#include <jex/logging/log.h>
#include <jex/types/finally_action.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>
#include <type_traits>

namespace jex::cache_database {

namespace {

// Commits the transaction begun on the connection whatever way the operation ends.
_finally_action beginTransaction(QSqlDatabase& db) {
    if (!db.transaction())
        noteDamage(db.lastError());
    return _finally_action([&db] {
        if (!db.commit())
            noteDamage(db.lastError());
    });
}

// Runs the operation; where its statements met a file SQLite finds damaged, the file is put
// aside and the operation runs once more, on the new one.
template <typename Operation>
auto undamaged(Operation&& operation) -> decltype(operation()) {
    takeDamage();
    if constexpr (std::is_void_v<decltype(operation())>) {
        operation();
        if (takeDamage() && putAsideDamaged())
            operation();
    } else {
        auto result = operation();
        if (takeDamage() && putAsideDamaged())
            result = operation();
        return result;
    }
}

// A transaction that writes takes the file's write lock as it begins, waiting for another
// writer as the busy time-out allows. One that began reading would have to take it half-way,
// which SQLite refuses at once, without waiting, while another connection holds it.
class Writing {
public:
    explicit Writing(QSqlDatabase& db) : mDb(db) {
        QSqlQuery begin(db);
        mBegun = run(begin, QStringLiteral("BEGIN IMMEDIATE"));
        if (!mBegun)
            mFailure = begin.lastError().text();
    }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    ~Writing() {
        if (mBegun)
            mDb.rollback();
    }
    bool begun() const { return mBegun; }
    // False, with the failure kept, when the changes could not be committed: they are undone.
    bool commit() {
        mBegun = false;
        if (mDb.commit())
            return true;
        mFailure = mDb.lastError().text();
        noteDamage(mDb.lastError());
        mDb.rollback();
        return false;
    }
    const QString& failure() const { return mFailure; }

private:
    QSqlDatabase& mDb;
    bool mBegun = false;
    QString mFailure;
};

void sayNotStored(const QUrl& url, const QString& what, const QString& failure) {
    Log::w(LogType::Runtime, [&](QTextStream& ts) {
        ts << "CacheManager : " << what << " of " << url.toString() << " was not stored - " << failure;
    });
}

bool usable(const QSqlDatabase& db) {
    return db.isValid() && db.isOpen();
}

// Makes the change of the URL's row in a writing transaction. A failure to begin, to change
// (with SQLite's words in `failure`) or to commit is said in one W line, what was changed
// undone; a change that fails without words fails quietly. A failure that met a damaged
// file puts it aside, and the change is made in the new one.
bool writeRow(const QUrl& url, const QString& what,
              const std::function<bool(QSqlDatabase& db, QString& failure)>& change) {
    takeDamage();
    for (int attempt = 0;; ++attempt) {
        QString failure;
        {
            // Closed before a damaged file is put aside, which takes the connection away.
            QSqlDatabase db = getDatabase();
            if (!usable(db))
                return false;
            Writing writing(db);
            if (!writing.begun())
                failure = writing.failure();
            else if (!change(db, failure))
                ; // undone as the transaction ends
            else if (writing.commit())
                return true;
            else
                failure = writing.failure();
        }
        if (attempt == 0 && takeDamage() && putAsideDamaged())
            continue;
        if (!failure.isEmpty())
            sayNotStored(url, what, failure);
        return false;
    }
}

class SqlStore final : public ResponseCacheStore {
public:
    bool store(const CacheItem& item, std::int64_t limitMiB) override {
        return writeRow(item.url, QStringLiteral("the response"), [&](QSqlDatabase& db, QString& failure) {
            sqlDeleteCache(db, item.url, false);
            if (!sqlInsertCache(db, item, &failure))
                return false;
            sqlDeleteCache(db, limitMiB);
            return true;
        });
    }

    bool refresh(const CacheItem& item) override {
        // A row another writer replaced or removed meanwhile is left as it is, without a word.
        return writeRow(item.url, QStringLiteral("the new validators"),
                        [&](QSqlDatabase& db, QString&) { return sqlUpdateCache(db, item); });
    }

    std::unique_ptr<CacheItem> find(const QUrl& url) override {
        return undamaged([&]() -> std::unique_ptr<CacheItem> {
            QSqlDatabase db = getDatabase();
            if (!usable(db))
                return nullptr;
            const auto commit = beginTransaction(db);
            return sqlSelectCache(db, url);
        });
    }

    std::optional<date_t> newestModification(const HostLocator& locator) override {
        return undamaged([&]() -> std::optional<date_t> {
            QSqlDatabase db = getDatabase();
            if (!usable(db))
                return std::nullopt;
            return sqlSelectLastModTimeUTC(db, locator);
        });
    }

    void erase(const QUrl& url, bool prefix) override {
        undamaged([&] {
            QSqlDatabase db = getDatabase();
            if (usable(db))
                sqlDeleteCache(db, url, prefix);
        });
    }

    bool erase(const QUuid& id) override {
        return undamaged([&] {
            QSqlDatabase db = getDatabase();
            return usable(db) && sqlDeleteCache(db, id);
        });
    }

    std::vector<std::unique_ptr<CacheItem>> list(bool withoutBody) override {
        return undamaged([&]() -> std::vector<std::unique_ptr<CacheItem>> {
            QSqlDatabase db = getDatabase();
            if (!usable(db))
                return {};
            const auto commit = beginTransaction(db);
            return sqlSelectAllCache(db, withoutBody);
        });
    }

    std::int64_t totalSize() override {
        return undamaged([&]() -> std::int64_t {
            QSqlDatabase db = getDatabase();
            if (!usable(db))
                return 0;
            const auto commit = beginTransaction(db);
            return sqlCalcTotalCacheSize(db);
        });
    }

    void closeThreadConnection() override { closeThreadDatabase(); }

    QString failure() override {
        QSqlDatabase db = getDatabase();
        if (!db.isValid())
            return QString();
        return db.isOpen() ? readFailure(db) : db.lastError().text();
    }

    QString setAside() override { return cache_database::setAside(); }
};

} // namespace

ResponseCacheStore& store() {
    static SqlStore store;
    return store;
}

} // namespace jex::cache_database
