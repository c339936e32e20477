#pragma once

// The response cache's SQLite database (see CacheManager): the file the first set-up named,
// its schema, one connection per thread, and the statements over its rows.

#include <jexrt/runtime/cache_manager.h>

#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/host_locator.h>

#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {

class ResponseCacheStore;

namespace cache_database {

// The calling thread's connection, opened; an invalid one before the first set-up. The first
// call of the process opens the file and rebuilds a schema of another version, under a lock
// across processes that a crashed holder does not keep.
QSqlDatabase getDatabase();
// Rebuilds the database unless its user version is current; true on success.
bool prepareDatabase(QSqlDatabase& db);
// Closes the calling thread's connection; the next use opens it again.
void closeThreadDatabase();
// SQLite's words when it no longer reads the file as a database (not one at all, or a
// malformed one), where every statement would fail and no rebuild of the schema could help;
// empty when it reads it.
QString readFailure(QSqlDatabase& db);

// Whether SQLite finds the file damaged (SQLITE_CORRUPT, SQLITE_NOTADB).
bool isDamage(const QSqlError& error);
// The statements' road: QSqlQuery's exec and next, which note for the calling thread a
// failure that met a damaged file.
bool run(QSqlQuery& query);
bool run(QSqlQuery& query, const QString& statement);
bool step(QSqlQuery& query);
void noteDamage(const QSqlError& error);
// Whether the calling thread's statements met damage since the last call.
bool takeDamage();
// After a statement met damage: the file is checked, and when SQLite finds it damaged it is
// put aside as a file it cannot read at all is, with one W line, and a new one is made. True
// when the calling thread's connection then holds a sound file (it may be one that another
// thread or process made meanwhile), to try the operation again on; false when the file
// cannot be put aside, which the run then tries no more.
bool putAsideDamaged();
// What this process put aside of the cache (a damaged file, or what stood in its place) and
// why, the last time; empty when nothing.
QString setAside();

QPair<QString, QString> splitUrl(const QUrl& url);
QUrl mergeUrl(const QString& locator, const QString& path);
binary_t obfuscationBody(const binary_t& body);
binary_t deobfuscationBody(const binary_t& body);

std::int64_t sqlCalcTotalCacheSize(QSqlDatabase& db);
void sqlDeleteCache(QSqlDatabase& db, const QUrl& url, bool prefix);
// True when the row was there and went.
bool sqlDeleteCache(QSqlDatabase& db, const QUuid& id);
// Deletes the oldest rows until the total falls below the limit (MiB; 0 or less: none).
void sqlDeleteCache(QSqlDatabase& db, std::int64_t limitMiB);
// False, with SQLite's words in failure when given, when the row was not inserted.
bool sqlInsertCache(QSqlDatabase& db, const CacheItem& item, QString* failure = nullptr);
// The row's Last-Modified time and kept headers, from the item; false when no row changed.
bool sqlUpdateCache(QSqlDatabase& db, const CacheItem& item);
std::vector<std::unique_ptr<CacheItem>> sqlSelectAllCache(QSqlDatabase& db, bool withoutBody);
std::unique_ptr<CacheItem> sqlSelectCache(QSqlDatabase& db, const QUrl& url);
date_t sqlSelectLastModTimeUTC(QSqlDatabase& db, const HostLocator& locator);

// The store over this database, each operation in a transaction of its own.
ResponseCacheStore& store();

} // namespace cache_database
} // namespace jex
