#include "loader_revalidation.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/loader_network_source.h>

#include <jex/logging/log.h>

#include <QDateTime>
#include <QLocale>
#include <QTextStream>

#include <optional>
#include <utility>

namespace jex::loader {

namespace {

template <std::size_t N>
const symbol_t& headerName(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

const binary_t* keptHeader(const CacheItem& stored, const symbol_t& name) {
    for (const auto& [kept, value] : stored.headers)
        if (kept == name)
            return &value;
    return nullptr;
}

bool isRedirect(std::int64_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

Response cachedResponse(const Request& request, const CacheItem& stored) {
    const auto id = request.id().id();
    Log::i(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Req[" << id << "] Load from cache - " << verbText(request.verb()) << " " << urlForLog(request.url());
    });
    Log::d(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] End:200 " << stored.body.size() << "[byte]"; });
    Response response(request, 200, binary_t(stored.body));
    // The kept headers make a cached script compile exactly as the fetched one did.
    for (const auto& [name, value] : stored.headers)
        response.setRawHeader(name, binary_t(value));
    return response;
}

void addValidators(Request& request, const CacheItem& stored) {
    // The server's own words where they were kept: a server compares them as it wrote them.
    if (const binary_t* lastModified = keptHeader(stored, headerName(u"Last-Modified")))
        request.setHeader(headerName(u"If-Modified-Since"), binary_t(*lastModified));
    else
        request.setHeader(headerName(u"If-Modified-Since"),
                          binary_t(QLocale::c()
                                       .toString(stored.lastModTime->toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
                                       .toLatin1() +
                                   " GMT"));
    if (const binary_t* tag = keptHeader(stored, headerName(u"ETag")))
        request.setHeader(headerName(u"If-None-Match"), binary_t(*tag));
}

bool asksConditionally(const Request& request) {
    for (const symbol_t& name : {headerName(u"If-Modified-Since"), headerName(u"If-None-Match"), headerName(u"If-Match"),
                                 headerName(u"If-Unmodified-Since"), headerName(u"If-Range"), headerName(u"Range")})
        if (request.hasHeader(name))
            return true;
    return false;
}

bool isNoAnswer(const jex_exception& failure) {
    return exceptions::SYS::is_ResourceLoading_CommunicationError(failure);
}

Response standIn(const Request& request, const CacheItem& stored, const QString& why) {
    Log::w(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Req[" << request.id().id() << "] " << why << " - the stored response of " << urlForLog(request.url())
           << " answers";
    });
    return cachedResponse(request, stored);
}

RevalidatedPromise::RevalidatedPromise(Future&& asked, const Request& request, std::unique_ptr<CacheItem> stored,
                                       ResourceLoader& loader)
    : mAsked(std::move(asked)), mRequest(request), mStored(std::move(stored)), mLoader(loader) {}

Response RevalidatedPromise::followToTarget(Response&& hop) {
    const std::int64_t status = hop.statusCode();
    const QByteArray location = *hop.getRawHeader(headerName(u"Location"));
    if (!isRedirect(status) || location.isEmpty())
        return std::move(hop);
    const auto same = [](const QUrl& a, const QUrl& b) {
        const auto form = QUrl::RemoveUserInfo | QUrl::NormalizePathSegments;
        return a.adjusted(form) == b.adjusted(form);
    };
    if (same(mRequest.url().resolved(QUrl::fromEncoded(location)), mStored->target)) {
        Request toTarget = mRequest;
        toTarget.setURL(mStored->target);
        toTarget.setCacheMode(CacheControl::Default); // stored under the URL asked for, below
        toTarget.setFollowsRedirects(false);
        addValidators(toTarget, *mStored);
        Response answer = mLoader.network().load(std::move(toTarget)).get({});
        if (answer.statusCode() == 200) {
            Response kept(mRequest, 200, answer.body());
            for (const auto& [name, value] : answer.rawHeaders())
                kept.setRawHeader(name, binary_t(value));
            kept.setAnsweredUrl(mStored->target);
            if (kept.queryCacheControlFromHeader() != CacheControl::NoCache)
                mLoader.context().service<CacheManager>().addCache(kept);
            return kept;
        }
        if (!isRedirect(answer.statusCode()))
            return answer;
    }
    Log::i(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Req[" << mRequest.id().id() << "] " << urlForLog(mRequest.url()) << " no longer leads to "
           << urlForLog(mStored->target) << " - it is fetched anew";
    });
    return mLoader.network().load(Request(mRequest)).get({});
}

Response RevalidatedPromise::get() {
    std::optional<Response> answer;
    try {
        answer.emplace(mAsked.get({}));
        if (!mStored->target.isEmpty())
            answer.emplace(followToTarget(std::move(*answer)));
    } catch (const jex_exception& failure) {
        if (!isNoAnswer(failure))
            throw;
        return standIn(mRequest, *mStored, QStringLiteral("no answer (%1)").arg(failure.message().q_str()));
    }
    const std::int64_t status = answer->statusCode();
    if (status == 304) {
        CacheManager::refreshCache(*mStored, *answer);
        return cachedResponse(mRequest, *mStored);
    }
    if (status == 408 || status == 502 || status == 503 || status == 504)
        return standIn(mRequest, *mStored, QStringLiteral("no answer (status %1)").arg(status));
    // The source has replaced the stored response (by another whole answer, kept in its place
    // or not to be kept at all) or removed it: a later outage must not bring it back.
    if ((status == 200 || status == 404 || status == 410) && CacheManager::eraseCache(mStored->cacheId))
        Log::i(LogType::Runtime, [&](QTextStream& ts) {
            ts << "Req[" << mRequest.id().id() << "] The stored response of " << urlForLog(mRequest.url())
               << " goes - its source answered " << status
               << (status == 200 ? " with a response not to be kept" : "");
        });
    return std::move(*answer);
}


} // namespace jex::loader
