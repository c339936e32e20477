// The loader's network source: requests over "http" and "https", first through the IDE's
// internal web server when one is set.

#include "http_access_manager.h"
#include "http_source.h"
#include "through_server_promise.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/http_promise.h>
#include <jexrt/runtime/http_request.h>
#include <jexrt/runtime/shell.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QTextStream>

#include <mutex>

namespace jex::loader {

namespace {

void logTlsSupportOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (QSslConfiguration::defaultConfiguration().isNull())
            Log::w(LogType::Runtime, u"ResourceLoader : SSL is not supported.");
        else
            Log::d(LogType::Runtime, u"ResourceLoader : SSL is supported.");
    });
}

} // namespace

Future HttpSource::load(Request&& request) {
    const string_t internal = ResourceLoader::internalProxy();
    if (!internal->isEmpty() && request.verb() == Verb::Get &&
        !request.hasHeader(symbol_t(string_t(u"X-Norvane-Direct-Connection")))) {
        if (!request.url().isValid())
            return Future(mLoader.context(), Response(request, 404, binary_t()));
        Log::v(LogType::Runtime, [&](QTextStream& ts) {
            ts << "ResourceLoader::load use internal web server, url=" << urlForLog(request.url());
        });
        Request viaServer = request;
        viaServer.setInternalProxy(internal);
        // Only a server that is not running lets the request go straight to its host.
        return Future(std::make_unique<ThroughServerPromise>(
            startHttp(std::move(viaServer)),
            [this, direct = std::move(request)]() mutable { return startHttp(std::move(direct)); }));
    }
    return Future(startHttp(std::move(request)));
}

NetworkAccessBroker& HttpSource::broker() {
    // Made on first use, which is on the actor's thread that then owns the manager.
    if (!mNAB) {
        mNAB = std::make_unique<NetworkAccessBroker>(mLoader.context(), mLoader.mCanceled);
        // Each hop of a request to an "https" server chooses its certificate by the same rule.
        static_cast<HttpAccessManager*>(mNAB->manager())
            ->setCertificateChooser([this](const QUrl& url, const client_certificates::ProbeWay& way,
                                           std::chrono::steady_clock::time_point limit) {
                return certificateFor(url, way, limit);
            });
    }
    return *mNAB;
}

std::unique_ptr<HttpAsyncPromise> HttpSource::startHttp(Request&& request) {
    ActorContext& context = mLoader.context();
    const ActorStatusNotifier sending(context, ContextStatus::NetworkUp);
    const QUrl& url = request.url();
    const auto id = request.id().id();
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        logTlsSupportOnce();
    Log::i(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Req[" << id << "] Load from http - " << verbText(request.verb()) << " "
           << urlForLog(url);
    });
    const auto limit = mLoader.calcLimitTime(request, std::chrono::steady_clock::now());
    mLoader.throwIfCanceled();
    Log::v(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] : request"; });
    auto [wire, body] = makeRequest(request, context);
    if (limit != std::chrono::steady_clock::time_point::max())
        wire.setAttribute(kTimeLimitAttribute, qlonglong(limit.time_since_epoch().count()));

    QNetworkAccessManager* const manager = broker().manager();
    JEX_ASSERT(manager != nullptr);
    auto promise = std::make_unique<HttpAsyncPromise>(request, context, mLoader.mCanceled, limit,
                                                      mLoader.limitSeconds(request), mLoader.bodySizeLimit(request));
    QNetworkReply* reply = nullptr;
    const bool oldApi = std::uint8_t(context.apiVersion()) < 4;
    switch (request.verb()) {
    case Verb::Get:
    case Verb::Delete:
    case Verb::Head: {
        if (oldApi)
            body.clear();
        const QByteArray method = request.verb() == Verb::Get      ? QByteArrayLiteral("GET")
                                  : request.verb() == Verb::Delete ? QByteArrayLiteral("DELETE")
                                                                           : QByteArrayLiteral("HEAD");
        if (!body.isEmpty())
            reply = manager->sendCustomRequest(wire, method, body);
        else if (request.verb() == Verb::Get)
            reply = manager->get(wire);
        else if (request.verb() == Verb::Delete)
            reply = manager->deleteResource(wire);
        else
            reply = manager->head(wire);
        break;
    }
    case Verb::Post:
        reply = manager->post(wire, body);
        break;
    case Verb::Put:
        reply = manager->put(wire, body);
        break;
    case Verb::Patch:
        reply = body.isEmpty() ? manager->sendCustomRequest(wire, QByteArrayLiteral("PATCH"))
                               : manager->sendCustomRequest(wire, QByteArrayLiteral("PATCH"), body);
        break;
    default:
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"invalid HTTP method"));
    }
    promise->start(reply);
    // The URL asked for is the reply's, as it goes out (without dot segments); each URL a
    // redirect leads to is loaded from its server too: the last one of a server is the one that
    // answered. Through the internal web server, the server's own URLs are no such URLs; a
    // disposed loader records nothing more.
    mLoader.recordAccess(request.internalProxy()->isEmpty() ? reply->url() : url);
    if (request.internalProxy()->isEmpty())
        QObject::connect(reply, &QNetworkReply::redirected, reply,
                         [loader = &mLoader, canceled = mLoader.mCanceled](const QUrl& target) {
                             if (!canceled->load())
                                 loader->recordAccess(target);
                         });
    if (context.options(ContextOptions::DebuggingEnabled)) {
        // The debugger shows the request as it went out: with the default headers and the
        // encoded parameters.
        Request sent = request;
        const QNetworkRequest& wireRequest = reply->request();
        for (const QByteArray& name : wireRequest.rawHeaderList())
            sent.setHeader(symbol_t(string_t(QString::fromUtf8(name))), binary_t(wireRequest.rawHeader(name)));
        sent.setBody(binary_t(body));
        context.debugInterface().postUpdateRequestLog(sent);
    }
    Log::d(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] Async response is created."; });
    return promise;
}

} // namespace jex::loader
