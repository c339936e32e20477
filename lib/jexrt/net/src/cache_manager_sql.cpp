// The response cache's statements, one each.

#include <jexrt/runtime/cache_database.h>

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace jex::cache_database {

namespace {

// The seed of the body scrambling: the byte before the first.
constexpr char kScrambleSeed = char(0x5A);

QDateTime fromEpochSeconds(const QVariant& value) {
    return QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

qint64 toEpochSeconds(const date_t& value) {
    return value->toMSecsSinceEpoch() / 1000;
}

// The kept headers, then the target (read only where it is there: a row written before had
// none, and a reader of then stops after the headers).
QByteArray packHeaders(const CacheItem& item) {
    QByteArray packed;
    QDataStream out(&packed, QIODevice::WriteOnly);
    out << quint32(item.headers.size());
    for (const auto& [name, value] : item.headers)
        out << name.str().q_str() << *value;
    if (!item.target.isEmpty())
        out << item.target.toString(QUrl::FullyEncoded);
    return packed;
}

void unpackHeaders(const QByteArray& packed, CacheItem& item) {
    QDataStream in(packed);
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        QByteArray value;
        in >> name >> value;
        if (in.status() == QDataStream::Ok)
            item.headers.emplace_back(symbol_t(string_t(name)), binary_t(std::move(value)));
    }
    if (in.status() != QDataStream::Ok || in.atEnd())
        return;
    QString target;
    in >> target;
    if (in.status() == QDataStream::Ok)
        item.target = QUrl(target, QUrl::StrictMode);
}

bool insertHeaders(QSqlDatabase& db, const CacheItem& item, QString* failure) {
    QSqlQuery headers(db);
    headers.prepare(QStringLiteral("INSERT OR REPLACE INTO cache_headers  VALUES (:cache_id, :headers)"));
    headers.bindValue(QStringLiteral(":cache_id"), item.cacheId.toString());
    headers.bindValue(QStringLiteral(":headers"), packHeaders(item));
    if (run(headers))
        return true;
    if (failure)
        *failure = headers.lastError().text();
    return false;
}

void selectHeaders(QSqlDatabase& db, CacheItem& item) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT headers FROM cache_headers WHERE cache_id = :cache_id"));
    query.bindValue(QStringLiteral(":cache_id"), item.cacheId.toString());
    if (run(query) && step(query))
        unpackHeaders(query.value(0).toByteArray(), item);
}

} // namespace

std::int64_t sqlCalcTotalCacheSize(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT SUM(size) as totalsize   FROM caches  ORDER BY path")) || !step(query))
        return 0;
    return query.value(0).toLongLong();
}

void sqlDeleteCache(QSqlDatabase& db, const QUrl& url, bool prefix) {
    const auto [locator, path] = splitUrl(url);
    QSqlQuery select(db);
    // A path is compared as written, whatever the column's collation in a file made before
    // (instr, as "=" with BINARY, tells case apart where LIKE would not).
    select.prepare(QStringLiteral("SELECT cache_id FROM caches  WHERE locator = :locator AND ") +
                   (prefix ? QStringLiteral("instr(path, :path) = 1") : QStringLiteral("path = :path COLLATE BINARY")));
    select.bindValue(QStringLiteral(":locator"), locator);
    select.bindValue(QStringLiteral(":path"), path);
    if (!run(select))
        return;
    std::vector<QUuid> ids;
    while (step(select))
        ids.emplace_back(select.value(0).toString());
    for (const QUuid& id : ids)
        sqlDeleteCache(db, id);
}

bool sqlDeleteCache(QSqlDatabase& db, const QUuid& id) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM caches WHERE cache_id = :cache_id"));
    query.bindValue(QStringLiteral(":cache_id"), id.toString());
    return run(query) && query.numRowsAffected() > 0;
}

void sqlDeleteCache(QSqlDatabase& db, std::int64_t limitMiB) {
    if (limitMiB <= 0)
        return;
    const std::int64_t limit = limitMiB * 1048576;
    while (sqlCalcTotalCacheSize(db) >= limit) {
        QSqlQuery oldest(db);
        const QString statement =
            QStringLiteral("select cache_id,cached_time,size from caches order by cached_time asc limit 1");
        if (!run(oldest, statement) || !step(oldest))
            return;
        sqlDeleteCache(db, QUuid(oldest.value(0).toString()));
    }
}

bool sqlInsertCache(QSqlDatabase& db, const CacheItem& item, QString* failure) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO caches  VALUES (:cache_id, :cached_time, :locator, :path, :body, :size, "
                                 ":last_mod_time)"));
    const auto [locator, path] = splitUrl(item.url);
    const QString id = item.cacheId.toString();
    query.bindValue(QStringLiteral(":cache_id"), id);
    query.bindValue(QStringLiteral(":cached_time"), toEpochSeconds(item.cachedTime));
    query.bindValue(QStringLiteral(":locator"), locator);
    query.bindValue(QStringLiteral(":path"), path);
    query.bindValue(QStringLiteral(":body"), QByteArray(*obfuscationBody(item.body)));
    query.bindValue(QStringLiteral(":size"), item.size);
    query.bindValue(QStringLiteral(":last_mod_time"), toEpochSeconds(item.lastModTime));
    if (!run(query)) {
        if (failure)
            *failure = query.lastError().text();
        return false;
    }
    return (item.headers.empty() && item.target.isEmpty()) || insertHeaders(db, item, failure);
}

bool sqlUpdateCache(QSqlDatabase& db, const CacheItem& item) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE caches SET last_mod_time = :last_mod_time  WHERE cache_id = :cache_id"));
    const QString id = item.cacheId.toString();
    query.bindValue(QStringLiteral(":last_mod_time"), toEpochSeconds(item.lastModTime));
    query.bindValue(QStringLiteral(":cache_id"), id);
    return run(query) && query.numRowsAffected() > 0 && insertHeaders(db, item, nullptr);
}

std::vector<std::unique_ptr<CacheItem>> sqlSelectAllCache(QSqlDatabase& db, bool withoutBody) {
    std::vector<std::unique_ptr<CacheItem>> items;
    QSqlQuery query(db);
    const QString statement = QStringLiteral("SELECT cache_id, cached_time, locator, path, last_mod_time, size") +
                              (withoutBody ? QString() : QStringLiteral(", body")) +
                              QStringLiteral("  FROM caches") + QStringLiteral("  ORDER BY locator, path");
    if (!run(query, statement))
        return items;
    while (step(query)) {
        auto item = std::make_unique<CacheItem>();
        item->cacheId = QUuid(query.value(0).toString());
        item->cachedTime = fromEpochSeconds(query.value(1));
        item->url = mergeUrl(query.value(2).toString(), query.value(3).toString());
        item->lastModTime = fromEpochSeconds(query.value(4));
        item->size = query.value(5).toInt();
        if (!withoutBody)
            item->body = deobfuscationBody(binary_t(query.value(6).toByteArray()));
        items.push_back(std::move(item));
    }
    return items;
}

std::unique_ptr<CacheItem> sqlSelectCache(QSqlDatabase& db, const QUrl& url) {
    const auto [locator, path] = splitUrl(url);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT cache_id, cached_time, locator, path, last_mod_time, body, size  FROM caches  "
                                 "WHERE locator = :locator AND path = :path COLLATE BINARY"));
    query.bindValue(QStringLiteral(":locator"), locator);
    query.bindValue(QStringLiteral(":path"), path);
    if (!run(query) || !step(query))
        return nullptr;
    auto item = std::make_unique<CacheItem>();
    item->cacheId = QUuid(query.value(0).toString());
    item->cachedTime = fromEpochSeconds(query.value(1));
    item->url = mergeUrl(query.value(2).toString(), query.value(3).toString());
    item->lastModTime = fromEpochSeconds(query.value(4));
    item->body = deobfuscationBody(binary_t(query.value(5).toByteArray()));
    item->size = query.value(6).toInt();
    selectHeaders(db, *item);
    return item;
}

date_t sqlSelectLastModTimeUTC(QSqlDatabase& db, const HostLocator& locator) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT last_mod_time  FROM caches  WHERE locator = :locator  ORDER BY last_mod_time "
                                 "DESC  LIMIT 1"));
    query.bindValue(QStringLiteral(":locator"), locator.toUrl(string_t()).toString());
    if (!run(query) || !step(query))
        return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return fromEpochSeconds(query.value(0));
}

QPair<QString, QString> splitUrl(const QUrl& url) {
    return {HostLocator(url).toUrl(string_t()).toString(), url.path(QUrl::FullyDecoded)};
}

QUrl mergeUrl(const QString& locator, const QString& path) {
    QUrl url = HostLocator(QUrl(locator)).toUrl(string_t());
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

binary_t obfuscationBody(const binary_t& body) {
    QByteArray bytes = *body;
    char previous = kScrambleSeed;
    for (char& byte : bytes) {
        byte = char(byte ^ previous);
        previous = byte;
    }
    return binary_t(std::move(bytes));
}

binary_t deobfuscationBody(const binary_t& body) {
    QByteArray bytes = *body;
    char previous = kScrambleSeed;
    for (char& byte : bytes) {
        const char stored = byte;
        byte = char(byte ^ previous);
        previous = stored;
    }
    return binary_t(std::move(bytes));
}

} // namespace jex::cache_database
