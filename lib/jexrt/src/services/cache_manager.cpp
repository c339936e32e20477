#include <jexrt/runtime/cache_manager.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/loader_response.h>

#include <jex/types/finally_action.h>

#include <QDateTime>
#include <QFileInfo>

#include <limits>

namespace jex {

namespace {

template <std::size_t N>
const qname_t& settingKey(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

template <std::size_t N>
const symbol_t& headerName(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

// The seed of the body scrambling: the byte before the first.
constexpr char kScrambleSeed = char(0x5A);

bool hasBit(CacheMode mode, CacheMode bit) {
    return (std::int32_t(mode) & std::int32_t(bit)) != 0;
}

// Commits the transaction begun on the connection whatever way the operation ends.
_finally_action beginTransaction(QSqlDatabase& db) {
    db.transaction();
    return _finally_action([&db] { db.commit(); });
}

bool usable(const QSqlDatabase& db) {
    return db.isValid() && db.isOpen();
}

} // namespace

CacheManager::CacheManager(ActorContext& context) : ActorService(context) {}

CacheManager::~CacheManager() = default;

void CacheManager::dispose() {}

CacheMode CacheManager::cacheMode() const {
    if (!GlobalSettings::get(settingKey(u"app.settings.cache_enabled"), Primitive::True()).toBoolean())
        return CacheMode::None;
    return CacheMode(context().property().get(settingKey(u"app.cache.mode"), Primitive::Integer(0)).toInteger());
}

bool CacheManager::isCachable(const symbol_t& scheme) const {
    const CacheMode mode = cacheMode();
    if (scheme == headerName(u"http") || scheme == headerName(u"https"))
        return hasBit(mode, CacheMode::Http);
    if (scheme == headerName(u"file"))
        return hasBit(mode, CacheMode::File);
    if (scheme == headerName(u"assets"))
        return hasBit(mode, CacheMode::Assets);
    return false;
}

bool CacheManager::isCachable(const QUrl& url) const {
    return isCachable(symbol_t(string_t(url.scheme()))) && !url.hasFragment() && !url.hasQuery() &&
           url.userName().isEmpty() && url.password().isEmpty();
}

bool CacheManager::addCache(const loader::Response& response) {
    // Whether the URL is cached at all comes first: it is cheap and keeps the file unopened.
    const QUrl& url = response.request().url();
    if (!isCachable(url))
        return false;
    QSqlDatabase db = getDatabase();
    if (!usable(db))
        return false;
    const date_t lastModified = response.queryLastModifiedFromHeader();
    if (!lastModified.valid())
        return false;

    CacheItem item;
    item.cacheId = QUuid::createUuid();
    item.url = url;
    item.cachedTime = QDateTime::currentDateTimeUtc();
    item.lastModTime = lastModified->toUTC();
    item.body = response.body();
    const std::size_t size = item.body.size();
    item.size = size > std::size_t(std::numeric_limits<std::int32_t>::max()) ? -1 : std::int32_t(size);
    // Whatever decides how the body is compiled goes with it, so that a hit compiles alike.
    for (const symbol_t& name : {headerName(u"Content-Type"), headerName(u"X-JEX-Archive"),
                                 headerName(u"X-Norvane-Resource-Id"), headerName(u"Last-Modified")}) {
        if (response.hasHeader(name))
            item.headers.emplace_back(name, response.getRawHeader(name));
    }

    const auto commit = beginTransaction(db);
    sqlDeleteCache(db, url, false);
    sqlInsertCache(db, item);
    sqlDeleteCache(db,
                   GlobalSettings::get(settingKey(u"app.settings.cache_size"), Primitive::Integer(0)).toInteger());
    return true;
}

std::unique_ptr<CacheItem> CacheManager::findCache(const QUrl& url) const {
    if (!isCachable(url))
        return nullptr;
    QSqlDatabase db = getDatabase();
    if (!usable(db))
        return nullptr;
    const auto commit = beginTransaction(db);
    return sqlSelectCache(db, url);
}

date_t CacheManager::lastModifiedCacheDateUTC(const HostLocator& locator) const {
    if (!isCachable(locator.scheme()))
        return QDateTime::currentDateTimeUtc();
    QSqlDatabase db = getDatabase();
    if (!usable(db))
        return QDateTime::currentDateTimeUtc();
    return sqlSelectLastModTimeUTC(db, locator);
}

void CacheManager::eraseCache(const HostLocator& locator) {
    eraseCache(locator.toUrl(string_t(u"*")));
}

void CacheManager::eraseCache(const QUrl& url) {
    QSqlDatabase db = getDatabase();
    if (!usable(db))
        return;
    const QString path = url.path(QUrl::FullyDecoded);
    const int star = path.indexOf(QLatin1Char('*'));
    if (star >= 0) {
        QUrl prefix(url);
        prefix.setPath(path.left(star), QUrl::DecodedMode);
        sqlDeleteCache(db, prefix, true);
        return;
    }
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.midRef(dot + 1).startsWith(QLatin1String("vesk"), Qt::CaseInsensitive)) {
        // An archive: its own row and the rows of its entries.
        sqlDeleteCache(db, url, false);
        QUrl entries(url);
        entries.setPath(path + QLatin1Char('/'), QUrl::DecodedMode);
        sqlDeleteCache(db, entries, true);
        return;
    }
    sqlDeleteCache(db, url, false);
}

void CacheManager::eraseCache(const QUuid& id) {
    QSqlDatabase db = getDatabase();
    if (usable(db))
        sqlDeleteCache(db, id);
}

std::vector<std::unique_ptr<CacheItem>> CacheManager::queryAllCacheList(bool withoutBody) {
    QSqlDatabase db = getDatabase();
    if (!usable(db))
        return {};
    const auto commit = beginTransaction(db);
    return sqlSelectAllCache(db, withoutBody);
}

std::int64_t CacheManager::queryTotalCacheSize() {
    QSqlDatabase db = getDatabase();
    if (!usable(db))
        return 0;
    const auto commit = beginTransaction(db);
    return sqlCalcTotalCacheSize(db);
}

QPair<QString, QString> CacheManager::splitUrl(const QUrl& url) {
    return {HostLocator(url).toUrl(string_t()).toString(), url.path(QUrl::FullyDecoded)};
}

QUrl CacheManager::mergeUrl(const QString& locator, const QString& path) {
    QUrl url = HostLocator(QUrl(locator)).toUrl(string_t());
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

binary_t CacheManager::obfuscationBody(const binary_t& body) {
    QByteArray bytes = *body;
    char previous = kScrambleSeed;
    for (char& byte : bytes) {
        byte = char(byte ^ previous);
        previous = byte;
    }
    return binary_t(std::move(bytes));
}

binary_t CacheManager::deobfuscationBody(const binary_t& body) {
    QByteArray bytes = *body;
    char previous = kScrambleSeed;
    for (char& byte : bytes) {
        const char stored = byte;
        byte = char(byte ^ previous);
        previous = stored;
    }
    return binary_t(std::move(bytes));
}

namespace {
const ActorServiceRegistry::Registrar kCacheManagerRegistrar(ActorServiceKind::CacheManager, [](ActorContext& context) {
    return std::make_unique<CacheManager>(context);
});
} // namespace

} // namespace jex
