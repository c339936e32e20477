// The response cache's database: the file, its schema, and one connection per thread.

#include <jexrt/runtime/cache_database.h>

#include "cache_setup_lock.h"

#include <jex/logging/log.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include <atomic>
#include <mutex>

namespace jex::cache_database {

namespace {

// Whether the schema of the process's database file has been checked, which the first use
// does so that a run that never caches never opens (and, the first time, creates) the file.
struct DatabaseFile {
    std::mutex mutex;
    bool prepared = false;
};

DatabaseFile& databaseFile() {
    static DatabaseFile file;
    return file;
}

// A setup that takes longer than this is taken for a hung one and its lock is broken.
constexpr int kStaleLockMs = 30000;

// The calling thread's connection, removed from Qt's registry when the thread ends so that a
// later thread never inherits it.
class ThreadConnection {
public:
    ThreadConnection() : mName(CacheManager::CACHE_CONNECTION_NAME + QStringLiteral(" #%1").arg(nextOrdinal())) {}
    ~ThreadConnection() { remove(); }

    // Closes the connection and takes it out of Qt's registry; the next use adds it again.
    void remove() {
        if (mAdded)
            QSqlDatabase::removeDatabase(mName);
        mAdded = false;
    }

    QSqlDatabase database(const QString& fileName) {
        if (!mAdded) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
            db.setDatabaseName(fileName);
            // Other threads and processes hold the file for the length of a transaction.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            mAdded = true;
        }
        return QSqlDatabase::database(mName, false);
    }

private:
    static int nextOrdinal() {
        static std::atomic<int> counter{0};
        return ++counter;
    }

    const QString mName;
    bool mAdded = false;
};

ThreadConnection& threadConnection() {
    thread_local ThreadConnection connection;
    return connection;
}

bool exec(QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    return query.exec(statement);
}

// Whether SQLite no longer reads the file as a database (not one at all, or a malformed one):
// every statement on it would fail, and no rebuild of its schema could help.
bool unreadable(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return false;
    const QString code = query.lastError().nativeErrorCode();
    return code == QLatin1String("26") || code == QLatin1String("11"); // SQLITE_NOTADB, SQLITE_CORRUPT
}

// Moves the file to a free name beside it (SQLite has dealt with its journals by the time its
// connection is closed); that name, empty when the file could not be moved.
QString putAside(const QString& fileName) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = fileName + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = fileName + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    return QFile::rename(fileName, aside) ? aside : QString();
}

} // namespace

QSqlDatabase getDatabase() {
    const QString fileName = CacheManager::databaseFileName();
    if (fileName.isEmpty())
        return QSqlDatabase();
    DatabaseFile& file = databaseFile();
    std::unique_lock<std::mutex> guard(file.mutex);
    if (!file.prepared) {
        // The threads of this process wait on the mutex; other processes on the lock file,
        // whose lock a crashed holder does not keep.
        file.prepared = true;
        const QString directory = QFileInfo(fileName).path();
        QDir().mkpath(directory);
        const QString lockName = directory + QStringLiteral("/JEX_CACHE_MANAGER_INITIALIZING.lock");
        const CacheSetupLock lock(lockName, kStaleLockMs);
        if (!lock.isLocked())
            Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "CacheManager : lock failed - " << lockName; });
        QSqlDatabase db = threadConnection().database(fileName);
        if (!db.open()) {
            Log::e(LogType::Runtime, u"CacheManager : error - cache open failed");
            return db;
        }
        if (unreadable(db)) {
            // The file stays as it was for whoever wants to look at it; the cache starts anew.
            db = QSqlDatabase();
            threadConnection().remove();
            const QString aside = putAside(fileName);
            Log::w(LogType::Runtime, [&](QTextStream& ts) {
                ts << "CacheManager : SQLite cannot read the cache file " << fileName;
                if (aside.isEmpty())
                    ts << ", and it cannot be put aside";
                else
                    ts << "; it was put aside as " << aside << " and a new one made";
            });
            db = threadConnection().database(fileName);
            if (!db.open()) {
                Log::e(LogType::Runtime, u"CacheManager : error - cache open failed");
                return db;
            }
        }
        prepareDatabase(db);
        return db;
    }
    guard.unlock();
    QSqlDatabase db = threadConnection().database(fileName);
    if (!db.isOpen() && !db.open()) {
        Log::e(LogType::Runtime, [&](QTextStream& ts) {
            ts << "CacheManager : error - cache open failed " << db.lastError().text();
        });
    }
    return db;
}

void closeThreadDatabase() { threadConnection().remove(); }

bool prepareDatabase(QSqlDatabase& db) {
    if (!db.isValid()) {
        Log::e(LogType::Runtime, u"CacheManager : error - invalid cache database");
        return false;
    }
    bool ok = true;
    bool current = false;
    {
        QSqlQuery version(db);
        ok = version.exec(QStringLiteral("PRAGMA user_version"));
        current = ok && version.next() && version.value(0).toInt() == CacheManager::CACHE_DB_USER_VERSION;
    }
    // The file gives back the room of every row that goes (an eviction, an erase) when the
    // change is committed: without it a file that once held a large body keeps its size for
    // good. A database made before is switched over by compacting it once.
    const QString shrinking = QStringLiteral("PRAGMA auto_vacuum = FULL");
    if (!current) {
        // No migration: a database of any other version starts empty. Compacting cannot run
        // inside a transaction, so clearing the schema comes first.
        const QStringList clear = {
            QStringLiteral("PRAGMA writable_schema = 1"),
            QStringLiteral("DELETE FROM sqlite_master WHERE type IN ('table', 'index', 'trigger')"),
            QStringLiteral("PRAGMA writable_schema = 0"),
            shrinking,
            QStringLiteral("VACUUM"),
            QStringLiteral("PRAGMA INTEGRITY_CHECK"),
        };
        for (const QString& statement : clear)
            ok = exec(db, statement) && ok;
    } else {
        QSqlQuery mode(db);
        const bool full = mode.exec(QStringLiteral("PRAGMA auto_vacuum")) && mode.next() && mode.value(0).toInt() == 1;
        mode.finish();
        if (!full)
            ok = exec(db, shrinking) && exec(db, QStringLiteral("VACUUM"));
    }
    // The schema is written in one transaction: every commit of the journaled file flushes it
    // and its journal to disk several times, and a fresh database would otherwise take five.
    const bool began = db.transaction();
    if (!current) {
        const QStringList schema = {
            QStringLiteral("CREATE TABLE caches(  cache_id TEXT PRIMARY KEY,  cached_time INTEGER,  locator TEXT "
                           "COLLATE nocase,  path TEXT COLLATE nocase,  body BLOB,  size INTEGER,  last_mod_time "
                           "INTEGER)"),
            QStringLiteral("PRAGMA user_version = ") + QString::number(CacheManager::CACHE_DB_USER_VERSION),
        };
        for (const QString& statement : schema)
            ok = exec(db, statement) && ok;
    }
    // Also in a current database that another writer made: lookups by origin and path use
    // the index, and a row's kept headers go with the row.
    const QStringList additions = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS caches_locator_path ON caches(locator, path)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS cache_headers(  cache_id TEXT PRIMARY KEY,  headers BLOB)"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS caches_drop_headers AFTER DELETE ON caches  BEGIN DELETE "
                       "FROM cache_headers WHERE cache_id = old.cache_id; END"),
    };
    for (const QString& statement : additions)
        ok = exec(db, statement) && ok;
    if (began && !db.commit()) {
        // Nothing of the schema was written; the connection must not stay inside the transaction.
        db.rollback();
        ok = false;
    }
    if (!ok)
        Log::e(LogType::Runtime, u"CacheManager : error - preparing cache database failed");
    return ok;
}

} // namespace jex::cache_database
