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
#include <utility>
#include <mutex>

namespace jex::cache_database {

namespace {

// Whether the schema of the process's database file has been checked, which the first use
// does so that a run that never caches never opens (and, the first time, creates) the file.
struct DatabaseFile {
    std::mutex mutex;
    bool prepared = false;
    std::atomic<bool> openFailureSaid{false}; // once a run: every use would say it again
    QString setAside; // what this run put aside and why, the last time; under the mutex
    bool damageStays = false; // an unreadable file could not be put aside: not tried again this run
};

// Whether a statement of the calling thread met a file that SQLite finds damaged, since the
// store last asked (takeDamage).
thread_local bool tDamaged = false;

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

} // namespace

bool isDamage(const QSqlError& error) {
    bool ok = false;
    // The primary code of an extended one is its low byte.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 11 || code == 26); // SQLITE_CORRUPT, SQLITE_NOTADB
}

bool run(QSqlQuery& query) {
    if (query.exec())
        return true;
    tDamaged = tDamaged || isDamage(query.lastError());
    return false;
}

bool run(QSqlQuery& query, const QString& statement) {
    if (query.exec(statement))
        return true;
    tDamaged = tDamaged || isDamage(query.lastError());
    return false;
}

bool step(QSqlQuery& query) {
    if (query.next())
        return true;
    tDamaged = tDamaged || isDamage(query.lastError());
    return false;
}

void noteDamage(const QSqlError& error) { tDamaged = tDamaged || isDamage(error); }

bool takeDamage() { return std::exchange(tDamaged, false); }

QString readFailure(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return QString();
    return isDamage(query.lastError()) ? query.lastError().databaseText() : QString();
}

namespace {

// SQLite's words for the damage it finds in the file's pages, one line; empty for none. The
// check reads the whole file: it runs only once a statement has met damage.
QString damageOf(QSqlDatabase& db) {
    if (const QString unread = readFailure(db); !unread.isEmpty())
        return unread;
    // The first fault found is enough to say why; a damaged page brings hundreds.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return isDamage(check.lastError()) ? check.lastError().databaseText() : QString();
    if (!check.next())
        return isDamage(check.lastError()) ? check.lastError().databaseText() : QString();
    const QString found = check.value(0).toString();
    return found == QLatin1String("ok") ? QString() : found.simplified();
}

// How many files put aside are kept beside the cache, the newest ones: enough to look at what
// went wrong, never a folder that fills the disk with a cache's worth a start.
constexpr int kKeptAside = 3;

// Removes the oldest files put aside from beside path but the newest kKeptAside. Their names
// end in the time they were put aside, so they sort by it.
void keepNewestAside(const QString& path) {
    const QFileInfo info(path);
    QDir folder = info.dir();
    const QStringList aside = folder.entryList({info.fileName() + QStringLiteral(".broken-*")},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (int i = 0; i + kKeptAside < aside.size(); ++i)
        folder.remove(aside[i]);
}

// Moves what is at path to a free name beside it (SQLite has dealt with the journals of a
// database by the time its connection is closed), and keeps the newest few moved there; the
// new name, empty when nothing could be moved.
QString putAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = path + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, aside))
        return QString();
    keepNewestAside(path);
    return aside;
}

// What stands at a path that is neither missing nor of the kind asked for.
QString whatStands(const QFileInfo& info) {
    if (info.isDir())
        return QStringLiteral("a folder");
    if (info.isFile())
        return QStringLiteral("a file");
    return QStringLiteral("neither a file nor a folder");
}

// Clears the cache's folder (`folder` true) or file from what stands in its way, by putting
// it aside, and says so in one W line; false when it stays in the way. A link is taken for
// what it names (a link to nothing yet is where the file is to be made).
bool clearTheWay(DatabaseFile& file, const QString& path, bool folder) {
    const QFileInfo info(path);
    if (!info.exists() || (folder ? info.isDir() : info.isFile()))
        return true;
    const QString aside = putAside(path);
    Log::w(LogType::Runtime, [&](QTextStream& ts) {
        ts << "CacheManager : the cache " << (folder ? "folder " : "file ") << path << " is " << whatStands(info);
        if (aside.isEmpty())
            ts << ", which cannot be put aside: nothing is cached in this run";
        else
            ts << "; it was put aside as " << aside << " and a new one made";
    });
    if (!aside.isEmpty())
        file.setAside = QStringLiteral("%1 stood in its place: it was put aside as %2 and a new one made")
                            .arg(whatStands(info), aside);
    return !aside.isEmpty();
}

// The error line of a cache file that cannot be opened, naming it, once a run.
void sayOpenFailed(DatabaseFile& file, const QString& fileName, const QSqlDatabase& db) {
    if (file.openFailureSaid.exchange(true))
        return;
    Log::e(LogType::Runtime, [&](QTextStream& ts) {
        ts << "CacheManager : error - cache open failed " << fileName << " - " << db.lastError().text();
    });
}

// Puts the file that SQLite cannot read (`why`, its words) aside, whole, for whoever wants to
// look at it, says so in one W line, and opens a new one on the calling thread's connection
// (`db`), not yet prepared; false when that cannot be opened. Under the file's mutex.
bool replaceUnreadable(DatabaseFile& file, const QString& fileName, const QString& why, QSqlDatabase& db) {
    db = QSqlDatabase();
    threadConnection().remove();
    const QString aside = putAside(fileName);
    Log::w(LogType::Runtime, [&](QTextStream& ts) {
        ts << "CacheManager : SQLite cannot read the cache file " << fileName << " (" << why << ")";
        if (aside.isEmpty())
            ts << ", and it cannot be put aside";
        else
            ts << "; it was put aside as " << aside << " and a new one made";
    });
    if (!aside.isEmpty())
        file.setAside = QStringLiteral("SQLite could not read it (%1): it was put aside as %2 and a new one made")
                            .arg(why, aside);
    file.damageStays = aside.isEmpty();
    db = threadConnection().database(fileName);
    if (db.open())
        return true;
    sayOpenFailed(file, fileName, db);
    return false;
}

} // namespace

bool putAsideDamaged() {
    const QString fileName = CacheManager::databaseFileName();
    if (fileName.isEmpty())
        return false;
    // The connection may hold a file that another thread or process has put aside already.
    threadConnection().remove();
    DatabaseFile& file = databaseFile();
    const std::lock_guard<std::mutex> guard(file.mutex);
    if (file.damageStays)
        return false;
    const CacheSetupLock lock(QFileInfo(fileName).path() + QStringLiteral("/JEX_CACHE_MANAGER_INITIALIZING.lock"),
                              kStaleLockMs);
    QSqlDatabase db = threadConnection().database(fileName);
    if (!db.open())
        return false;
    const QString why = damageOf(db);
    if (why.isEmpty())
        return true;
    if (!replaceUnreadable(file, fileName, why, db) || file.damageStays)
        return false;
    prepareDatabase(db);
    return true;
}

QString setAside() {
    DatabaseFile& file = databaseFile();
    const std::lock_guard<std::mutex> guard(file.mutex);
    return file.setAside;
}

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
        // What stands in the way of the folder or the file (a file where the folder goes, a
        // folder where the file goes) would fail every use, at every start.
        if (!clearTheWay(file, directory, true) || !QDir().mkpath(directory)) {
            file.openFailureSaid = true;
            return QSqlDatabase();
        }
        const QString lockName = directory + QStringLiteral("/JEX_CACHE_MANAGER_INITIALIZING.lock");
        const CacheSetupLock lock(lockName, kStaleLockMs);
        if (!lock.isLocked())
            Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "CacheManager : lock failed - " << lockName; });
        if (!clearTheWay(file, fileName, false)) {
            file.openFailureSaid = true;
            return QSqlDatabase();
        }
        QSqlDatabase db = threadConnection().database(fileName);
        if (!db.open()) {
            sayOpenFailed(file, fileName, db);
            return db;
        }
        if (const QString unread = readFailure(db); !unread.isEmpty() && !replaceUnreadable(file, fileName, unread, db))
            return db;
        prepareDatabase(db);
        return db;
    }
    guard.unlock();
    QSqlDatabase db = threadConnection().database(fileName);
    if (!db.isOpen() && !db.open())
        sayOpenFailed(file, fileName, db);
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
            // A URL's path tells case apart (RFC 3986, 6.2.2.1), its scheme and host do not.
            QStringLiteral("CREATE TABLE caches(  cache_id TEXT PRIMARY KEY,  cached_time INTEGER,  locator TEXT "
                           "COLLATE nocase,  path TEXT,  body BLOB,  size INTEGER,  last_mod_time INTEGER)"),
            QStringLiteral("PRAGMA user_version = ") + QString::number(CacheManager::CACHE_DB_USER_VERSION),
        };
        for (const QString& statement : schema)
            ok = exec(db, statement) && ok;
    }
    // Also in a current database that another writer made: lookups by origin and path use
    // the index, which compares paths as written also where the column of a file made before
    // does not (that file's index of paths without case goes), and a row's kept headers go
    // with the row.
    const QStringList additions = {
        QStringLiteral("DROP INDEX IF EXISTS caches_locator_path"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS caches_key ON caches(locator, path COLLATE BINARY)"),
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
