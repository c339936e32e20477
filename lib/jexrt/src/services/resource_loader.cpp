#include <jexrt/runtime/resource_loader.h>

#include "loader_revalidation.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/setting_values.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/typed_address.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <mutex>

namespace jex {

namespace {

std::mutex& internalProxyMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

string_t ResourceLoader::mInternalProxy;

ResourceLoader::ResourceLoader(ActorContext& context) : ActorService(context) {}

ResourceLoader::~ResourceLoader() = default;

void ResourceLoader::setup() {
    // Nothing to make: the client certificates wait for the first request that needs them.
}

void ResourceLoader::dispose() {
    mCanceled->store(true);
    mNetwork.reset();
    mArchives.clear();
}

loader::Response ResourceLoader::load(const QUrl& url, loader::Verb verb) {
    loader::Request request(url);
    request.setVerb(verb);
    return load(std::move(request));
}

loader::Response ResourceLoader::load(loader::Request&& request) {
    return loadAsync(std::move(request)).get({});
}

loader::Future ResourceLoader::loadAsync(const QUrl& url, loader::Verb verb) {
    loader::Request request(url);
    request.setVerb(verb);
    return loadAsync(std::move(request));
}

loader::Future ResourceLoader::loadAsync(loader::Request&& request) {
    ActorContext& ctx = context();
    // Shown while the request is dispatched; the file and network sources show their own.
    ActorStatusNotifier sending(ctx, ContextStatus::NetworkUp);
    const loader::RequestId id = request.id();
    const QUrl url = resolveUrl(request.url());
    // An address that could not be read (an unclosed "[", a port beyond 65535) would be asked
    // for as another one, or as none.
    if (!url.isEmpty() && !url.isValid()) {
        const QString reason = typed_address::invalidReason(url);
        Log::e(LogType::Runtime, [&](QTextStream& ts) {
            ts << "Load : [" << id.id() << "]failed :: not a valid address - " << typed_address::shown(url) << " ("
               << reason << ")";
        });
        jex_exception failure = exceptions::SYS::ResourceLoading_InvalidUrl();
        open_failure::note(failure, QStringLiteral("the address is not valid (%1)").arg(reason));
        throw failure;
    }
    requireReachable(url);
    request.setURL(url);
    const HostLocator locator(url);
    const VirtualPath path(string_t(url.path(QUrl::FullyDecoded)));

    if (ctx.options(ContextOptions::DebuggingEnabled) || ctx.options(ContextOptions::IdeMode))
        request.setCacheMode(loader::CacheControl::NoCache);
    if (ctx.options(ContextOptions::DebuggingEnabled))
        ctx.debugInterface().postRequestLog(request);

    // An archive this run registered answers for its entries before any stored response: the
    // rows of an archive fetched in an earlier run would mix two versions in one run.
    if (!mArchives.empty()) {
        auto [archive, inner] = findArchive(locator, path);
        if (archive) {
            if (url.hasFragment())
                throw exceptions::SYS::ResourceLoading_FragmentIsNotAllowed();
            if (url.hasQuery())
                throw exceptions::SYS::ResourceLoading_QueryIsNotAllowed();
            return loadFromArchive(std::move(request), archive, inner);
        }
    }

    // A stored response is never taken unasked: its source says whether it changed, and it
    // stands in only when the source does not answer. A disposed loader asks no source.
    std::unique_ptr<CacheItem> stored;
    if (!ctx.options(ContextOptions::DebuggingEnabled) && request.verb() == loader::Verb::Get &&
        request.cacheMode() == loader::CacheControl::Cache && !loader::asksConditionally(request))
        stored = ctx.service<CacheManager>().findCache(url);
    if (stored && mCanceled->load()) {
        recordAccess(url);
        return loader::Future(loader::cachedResponse(request, *stored));
    }
    if (!stored)
        return loadFromSource(std::move(request), sending);
    const loader::Request asked = request;
    const symbol_t& scheme = locator.scheme();
    if (scheme == symbol_t::fromStringLiteral(u"http", 4) || scheme == symbol_t::fromStringLiteral(u"https", 5)) {
        // The validators are those of the URL that answered: where a redirect led, the
        // redirect is asked about first, and they go only to where it still leads.
        if (stored->target.isEmpty())
            loader::addValidators(request, *stored);
        else
            request.setFollowsRedirects(false);
    }
    try {
        return loader::Future(std::make_unique<loader::RevalidatedPromise>(loadFromSource(std::move(request), sending),
                                                                           asked, std::move(stored), *this));
    } catch (const jex_exception& failure) {
        if (!loader::isNoAnswer(failure))
            throw;
        return loader::Future(
            loader::standIn(asked, *stored, QStringLiteral("no answer (%1)").arg(failure.message().q_str())));
    }
}

void ResourceLoader::requireReachableFrom(const QUrl& url, const QUrl& origin) {
    const symbol_t scheme(string_t(origin.scheme()));
    if (!url.isLocalFile() ||
        (scheme != symbol_t::fromStringLiteral(u"http", 4) && scheme != symbol_t::fromStringLiteral(u"https", 5)))
        return;
    // The log is the user's: it may name the file; the script learns nothing of it.
    Log::w(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Load : refused :: " << loader::urlForLog(origin) << " is from the network and reads no local file - "
           << url.toString(QUrl::RemoveUserInfo);
    });
    jex_exception failure = exceptions::SYS::SecurityControl_ExecuteNotPermitted();
    open_failure::note(failure, QStringLiteral("a script from the network reads no local file"));
    throw failure;
}

void ResourceLoader::requireReachable(const QUrl& url) const {
    const ActorContext& ctx = context();
    requireReachableFrom(url, ctx.getSourceURL());
    requireReachableFrom(url, ctx.getInitialLoginURL());
}

loader::Future ResourceLoader::loadFromSource(loader::Request&& request, ActorStatusNotifier& sending) {
    const QUrl url = request.url();
    const HostLocator locator(url);
    const loader::RequestId id = request.id();
    const symbol_t& scheme = locator.scheme();
    if (scheme == symbol_t::fromStringLiteral(u"file", 4)) {
        sending.dispose();
        return loadFromFile(std::move(request), url.toLocalFile());
    }
    if (scheme == symbol_t::fromStringLiteral(u"assets", 6)) {
        if (!url.host().isEmpty()) {
            Log::e(LogType::Runtime,
                   [&](QTextStream& ts) { ts << "Load : [" << id.id() << "]failed :: host must be empty"; });
            throw exceptions::SYS::ResourceLoading_InvalidUrl();
        }
        sending.dispose();
        return loadFromFile(std::move(request), QLatin1Char(':') + url.path(QUrl::FullyDecoded));
    }
    if (scheme == symbol_t::fromStringLiteral(u"http", 4) || scheme == symbol_t::fromStringLiteral(u"https", 5)) {
        sending.dispose();
        return network().load(std::move(request));
    }
    Log::e(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Load : [" << id.id() << "]failed :: unknown scheme - " << loader::urlForLog(url);
    });
    throw exceptions::SYS::ResourceLoading_InvalidUrl();
}

loader::NetworkSource& ResourceLoader::network() const {
    // Made on first use, which is on the actor's thread that then owns the source.
    if (!mNetwork) {
        NetworkServices* const services = network_services::get();
        if (!services)
            throw exceptions::SYS::ResourceLoading_CommunicationError(string_t(u"the network module is missing"));
        mNetwork = services->makeSource(const_cast<ResourceLoader&>(*this));
    }
    return *mNetwork;
}

bool ResourceLoader::isAccessible() const {
    NetworkServices* const services = network_services::get();
    return services && services->hasConnectivity();
}

std::chrono::steady_clock::time_point ResourceLoader::calcLimitTime(const loader::Request& request,
                                                                    std::chrono::steady_clock::time_point now) const {
    const std::int64_t seconds = limitSeconds(request);
    return seconds == 0 ? std::chrono::steady_clock::time_point::max() : now + std::chrono::seconds(seconds);
}

std::int64_t ResourceLoader::limitSeconds(const loader::Request& request) const {
    std::int64_t seconds = request.timeout();
    if (seconds < 1)
        seconds = context().property().get(qname_t::fromString(string_t(u"app.http.timeout")), Primitive::Integer(0))
                      .toInteger();
    // Beyond the longest limit the deadline would overflow the clock and lie in the past.
    return seconds < 1 || seconds > setting_values::kLongestHttpTimeout ? 0 : seconds;
}

void ResourceLoader::SetupInternalProxySettings(const QUrl& url) {
    std::lock_guard<std::mutex> lock(internalProxyMutex());
    mInternalProxy = string_t(url.toString());
}

string_t ResourceLoader::internalProxy() {
    std::lock_guard<std::mutex> lock(internalProxyMutex());
    return mInternalProxy;
}

void ResourceLoader::offerToCache(const loader::Response& response) {
    if (response.request().cacheMode() == loader::CacheControl::Cache &&
        response.queryCacheControlFromHeader() != loader::CacheControl::NoCache)
        context().service<CacheManager>().addCache(response);
}

void ResourceLoader::recordAccess(const QUrl& url) {
    mLastAccess[HostLocator(url)] = url;
}

QUrl ResourceLoader::getLastAccessUrl(const HostLocator& locator) const {
    const auto found = mLastAccess.find(locator);
    return found == mLastAccess.end() ? QUrl() : found->second;
}

void ResourceLoader::throwIfCanceled() const {
    if (mCanceled->load())
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"request is canceled"));
}

QUrl ResourceLoader::resolveUrl(const QUrl& url) const {
    return resolveUrl(url, context().getSourceURL());
}

QUrl ResourceLoader::resolveUrl(const QUrl& url, const QUrl& base) {
    return url.isRelative() ? base.resolved(url) : url;
}

ResourceLoader& ActorContext::resourceLoader() const {
    return service<ResourceLoader>();
}

namespace {
const ActorServiceRegistry::Registrar kResourceLoaderRegistrar(ActorServiceKind::ResourceLoader, [](ActorContext& context) {
    return std::make_unique<ResourceLoader>(context);
});
} // namespace

} // namespace jex
