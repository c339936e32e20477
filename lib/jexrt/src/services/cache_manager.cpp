#include <jexrt/runtime/cache_manager.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/response_cache_store.h>

#include <QDateTime>

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

namespace jex {

const QString CacheManager::CACHE_CONNECTION_NAME = QStringLiteral("JEX Cache Database");
const int CacheManager::CACHE_DB_USER_VERSION = 4;

namespace {

template <std::size_t N>
const qname_t& settingKey(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

template <std::size_t N>
const symbol_t& headerName(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

// Whatever decides how a body is compiled goes with it, so that a hit compiles alike, and the
// validators that ask its server whether it changed.
const std::array<symbol_t, 5>& keptHeaderNames() {
    static const std::array<symbol_t, 5> names = {headerName(u"Content-Type"), headerName(u"X-JEX-Archive"),
                                                  headerName(u"X-Norvane-Resource-Id"), headerName(u"Last-Modified"),
                                                  headerName(u"ETag")};
    return names;
}

bool hasBit(CacheMode mode, CacheMode bit) {
    return (std::int32_t(mode) & std::int32_t(bit)) != 0;
}

// The database file of the process, which the first set-up names.
struct DatabaseFileName {
    std::mutex mutex;
    QString name;
};

DatabaseFileName& databaseFile() {
    static DatabaseFileName file;
    return file;
}

// The network module's store; null (logged by the module's loader) when it cannot be opened,
// which leaves the cache empty.
ResponseCacheStore* store() {
    NetworkServices* const services = network_services::get();
    return services ? &services->responseCache() : nullptr;
}

} // namespace

CacheManager::CacheManager(ActorContext& context) : ActorService(context) {}

CacheManager::~CacheManager() = default;

void CacheManager::setup() {
    DatabaseFileName& file = databaseFile();
    const std::lock_guard<std::mutex> guard(file.mutex);
    if (!file.name.isEmpty())
        return;
    file.name = context().fileSystemManager().queryCacheDirectoryPath().q_str() + QStringLiteral("/cache.v") +
                QString::number(CACHE_DB_USER_VERSION) + QStringLiteral(".sqlite3");
}

QString CacheManager::databaseFileName() {
    DatabaseFileName& file = databaseFile();
    const std::lock_guard<std::mutex> guard(file.mutex);
    return file.name;
}

void CacheManager::closeThreadDatabase() {
    if (NetworkServices* const services = network_services::loaded())
        services->responseCache().closeThreadConnection();
}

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
    // Only a whole answer is kept: a 304 or a part would replace the body with another one.
    if (response.statusCode() != 200 || !isCachable(url))
        return false;
    const date_t lastModified = response.queryLastModifiedFromHeader();
    if (!lastModified.valid())
        return false;

    CacheItem item;
    item.cacheId = QUuid::createUuid();
    item.url = url;
    // The transport asks for the URL without its dot segments: only a redirect leads elsewhere.
    const auto form = QUrl::RemoveUserInfo | QUrl::NormalizePathSegments;
    if (response.answeredUrl().adjusted(form) != url.adjusted(form))
        item.target = response.answeredUrl().adjusted(QUrl::RemoveUserInfo);
    item.cachedTime = QDateTime::currentDateTimeUtc();
    item.lastModTime = lastModified->toUTC();
    item.body = response.body();
    const std::size_t size = item.body.size();
    item.size = size > std::size_t(std::numeric_limits<std::int32_t>::max()) ? -1 : std::int32_t(size);
    for (const symbol_t& name : keptHeaderNames()) {
        if (response.hasHeader(name))
            item.headers.emplace_back(name, response.getRawHeader(name));
    }

    ResponseCacheStore* const cache = store();
    return cache &&
           cache->store(item, GlobalSettings::get(settingKey(u"app.settings.cache_size"), Primitive::Integer(0))
                                  .toInteger());
}

std::unique_ptr<CacheItem> CacheManager::findCache(const QUrl& url) const {
    if (!isCachable(url))
        return nullptr;
    ResponseCacheStore* const cache = store();
    return cache ? cache->find(url) : nullptr;
}

date_t CacheManager::lastModifiedCacheDateUTC(const HostLocator& locator) const {
    if (!isCachable(locator.scheme()))
        return QDateTime::currentDateTimeUtc();
    ResponseCacheStore* const cache = store();
    std::optional<date_t> newest;
    if (cache)
        newest = cache->newestModification(locator);
    return newest ? *newest : date_t(QDateTime::currentDateTimeUtc());
}

void CacheManager::eraseCache(const HostLocator& locator) {
    eraseCache(locator.toUrl(string_t(u"*")));
}

void CacheManager::eraseCache(const QUrl& url) {
    ResponseCacheStore* const cache = store();
    if (!cache)
        return;
    const QString path = url.path(QUrl::FullyDecoded);
    const int star = path.indexOf(QLatin1Char('*'));
    if (star >= 0) {
        QUrl prefix(url);
        prefix.setPath(path.left(star), QUrl::DecodedMode);
        cache->erase(prefix, true);
        return;
    }
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.midRef(dot + 1).startsWith(QLatin1String("vesk"), Qt::CaseInsensitive)) {
        // An archive: its own row and the rows of its entries.
        cache->erase(url, false);
        QUrl entries(url);
        entries.setPath(path + QLatin1Char('/'), QUrl::DecodedMode);
        cache->erase(entries, true);
        return;
    }
    cache->erase(url, false);
}

bool CacheManager::eraseCache(const QUuid& id) {
    ResponseCacheStore* const cache = store();
    return cache && cache->erase(id);
}

void CacheManager::refreshCache(CacheItem& stored, const loader::Response& notModified) {
    bool changed = false;
    for (const symbol_t& name : keptHeaderNames()) {
        if (!notModified.hasHeader(name))
            continue;
        binary_t value = notModified.getRawHeader(name);
        const auto kept = std::find_if(stored.headers.begin(), stored.headers.end(),
                                       [&name](const auto& header) { return header.first == name; });
        if (kept == stored.headers.end())
            stored.headers.emplace_back(name, std::move(value));
        else if (*kept->second != *value)
            kept->second = std::move(value);
        else
            continue;
        changed = true;
    }
    if (!changed)
        return;
    if (const date_t lastModified = notModified.queryLastModifiedFromHeader(); lastModified.valid())
        stored.lastModTime = lastModified->toUTC();
    if (ResponseCacheStore* const cache = store())
        cache->refresh(stored);
}

std::vector<std::unique_ptr<CacheItem>> CacheManager::queryAllCacheList(bool withoutBody) {
    ResponseCacheStore* const cache = store();
    return cache ? cache->list(withoutBody) : std::vector<std::unique_ptr<CacheItem>>();
}

std::int64_t CacheManager::queryTotalCacheSize() {
    ResponseCacheStore* const cache = store();
    return cache ? cache->totalSize() : 0;
}

QString CacheManager::queryCacheFailure() {
    ResponseCacheStore* const cache = store();
    return cache ? cache->failure() : QString();
}

QString CacheManager::queryCacheSetAside() {
    ResponseCacheStore* const cache = store();
    return cache ? cache->setAside() : QString();
}

namespace {
const ActorServiceRegistry::Registrar kCacheManagerRegistrar(ActorServiceKind::CacheManager, [](ActorContext& context) {
    return std::make_unique<CacheManager>(context);
});
} // namespace

} // namespace jex
