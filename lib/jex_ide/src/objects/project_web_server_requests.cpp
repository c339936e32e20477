// The project web server's requests: a GET under an internal URL is answered from the
// script's "Request" event; everything else that names an absolute http or https URL is
// forwarded through the actor's resource loader, straight to its destination; anything else
// is not found.

#include <jex_ide/objects/project_web_server_object.h>

#include "extras/http_server/http_message.h"
#include "extras/http_server/http_target_path.h"

#include <jex_core/declaration_text.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/http_fields.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QNetworkCookie>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

namespace jex::objects::ide {

using core::sym;

namespace {

const char kNotFoundPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Web Server</title>\r\n"
                             "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Web Server</h1>\r\n"
                             "        <h2>file not found</h2>\r\n    </body>\r\n</html>\r\n";
const char kBadGatewayPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Proxy Server</title>\r\n"
                               "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Proxy Server</h1>\r\n"
                               "        <h2>bad gateway</h2>\r\n    </body>\r\n</html>\r\n";
const char kGatewayTimeoutPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Proxy Server</title>\r\n"
                                   "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Proxy Server</h1>\r\n"
                                   "        <h2>gateway timeout</h2>\r\n    </body>\r\n</html>\r\n";
const char kTooDeepPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Proxy Server</title>\r\n"
                            "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Proxy Server</h1>\r\n"
                            "        <h2>too many nested forwards</h2>\r\n    </body>\r\n</html>\r\n";
const char kBadRequestPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Web Server</title>\r\n"
                              "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Web Server</h1>\r\n"
                              "        <h2>bad request</h2>\r\n    </body>\r\n</html>\r\n";
const char kServerErrorPage[] = "<html>\r\n    <head>\r\n        <title>Norvane Internal Web Server</title>\r\n"
                                "    </head>\r\n    <body>\r\n        <h1>Norvane Internal Web Server</h1>\r\n"
                                "        <h2>internal server error</h2>\r\n    </body>\r\n</html>\r\n";

void answerPage(http::Reply& reply, int status, const char* page) {
    reply.setStatus(status);
    reply.setRawHeader("Content-Type", "text/html; charset=utf-8;");
    reply.write(QByteArray(page));
    reply.close();
}

Variant requestText(const QString& text) {
    return Variant(Primitive::String(string_t(text)));
}

loader::Verb forwardVerbOf(const QByteArray& method) {
    const std::pair<const char*, loader::Verb> verbs[] = {
        {"GET", loader::Verb::Get},       {"POST", loader::Verb::Post}, {"PUT", loader::Verb::Put},
        {"DELETE", loader::Verb::Delete}, {"HEAD", loader::Verb::Head}, {"PATCH", loader::Verb::Patch},
    };
    for (const auto& [name, verb] : verbs)
        if (method == name)
            return verb;
    return loader::Verb::Get;
}

// Only an absolute http or https URL with a host goes to the network: never a file, a
// resource of the program or a bare path.
bool isForwardable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// The headers that name further hop-by-hop headers in "Connection", in lower case.
QSet<QByteArray> connectionOptionsOf(const http::Request& request) {
    QSet<QByteArray> names;
    for (const QByteArray& item : http_fields::items(request.header("Connection")))
        names.insert(item.toLower());
    return names;
}

// The script's time-out in whole seconds, as the loader takes it; without one (0) the forward
// runs under the loader's own limit (`app.http.timeout`), as every load of the program does.
std::int64_t forwardTimeoutSeconds(std::int64_t milliseconds) {
    return milliseconds > 0 ? std::max<std::int64_t>(1, (milliseconds + 999) / 1000) : 0;
}

// How often the forwards under way look whether their clients are still there.
constexpr int kClientCheckMs = 100;

} // namespace

QString ProjectWebServerObject::requestUrlOf(const http::Request& request) {
    return urlOfTarget(request.target);
}

QString ProjectWebServerObject::urlOfTarget(const QByteArray& target) {
    // Sized: a decoded NUL must stay in the URL for the checks to see it.
    const QByteArray decoded = QByteArray::fromPercentEncoding(target);
    QString url = QString::fromUtf8(decoded.constData(), decoded.size());
    if (url.startsWith(QLatin1String("/http"), Qt::CaseInsensitive))
        url.remove(0, 1);
    return http::withoutDotSegments(url);
}

bool ProjectWebServerObject::namesThisServer(const QUrl& url) const {
    const QString host = url.host().toLower();
    return url.scheme().toLower() == QLatin1String("http") && url.port(80) == listeningPort() &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

int ProjectWebServerObject::forwardsToItselfInChain(QUrl url) const {
    int forwards = 0;
    while (forwards <= kMaxForwardsToItself && namesThisServer(url)) {
        ++forwards;
        QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
        if (url.hasQuery())
            target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
        url = QUrl(urlOfTarget(target));
    }
    return forwards;
}

string_t ProjectWebServerObject::guessType(const string_t& fileName) {
    const QString& name = fileName.q_str();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    const std::pair<const char*, const char16_t*> types[] = {
        {"htm", u"text/html"},         {"html", u"text/html"},        {"gif", u"image/gif"},
        {"jpg", u"image/jpeg"},        {"jpeg", u"image/jpeg"},       {"png", u"image/png"},
        {"jex", u"application/jex"},   {"pdf", u"application/pdf"},   {"pss", u"application/pss"},
        {"xml", u"text/xml"},          {"svg", u"image/svg+xml"},
    };
    if (dot >= 0)
        for (const auto& [ext, type] : types)
            if (extension == QLatin1String(ext))
                return string_t(type);
    return string_t(u"application/octet-stream");
}

void ProjectWebServerObject::processRequest(const http::ConnectedFlag& connected, const http::Request& request,
                                            http::Reply& reply) {
    const Reference::Local<ProjectWebServerObject> keep = self(); // a handler may drop the last reference
    Log::v(LogType::ClsLib, [&request](QTextStream& s) {
        s << "ProjectWebServer::processRequest, url=" << requestUrlOf(request)
          << ", target=" << QString::fromUtf8(request.target);
    });
    ActorContext& ctx = context();
    try {
        const ActorContextScope scope = ctx.enter();
        if (!scope) {
            // The actor is shutting down: no script answers and nothing is forwarded any more.
            answerPage(reply, 503, kServerErrorPage);
            return;
        }
        // A NUL would end the name early wherever it is read as a file name or a C text.
        if (http::holdsNul(requestUrlOf(request))) {
            Log::v(LogType::ClsLib, u"ProjectWebServer::processRequest: refused, the URL holds a NUL");
            answerPage(reply, 400, kBadRequestPage);
            return;
        }
        if (processServer(connected, request, reply)) {
            Log::v(LogType::ClsLib, u"ProjectWebServer::processRequest: server file found");
            return;
        }
        processProxy(connected, request, reply);
    } catch (const jex_exception& e) {
        // The failure ends this request only: reported as an error no script caught, with its
        // stack; the client learns only that the request failed, and the connection ends.
        Log::v(LogType::ClsLib, [&e](QTextStream& s) {
            s << "ProjectWebServer::processRequest failed: " << QString::fromUtf8(e.what());
        });
        ctx.appContext().onUnhandledException(e);
        if (!reply.isClosed() && connected->load()) {
            reply.setCloseConnection();
            answerPage(reply, 500, kServerErrorPage);
        }
    }
}

bool ProjectWebServerObject::processServer(const http::ConnectedFlag&, const http::Request& request,
                                           http::Reply& reply) {
    if (request.method != "GET")
        return false;
    // Hosts and default ports as the base names them or not: the same server.
    const QString url = http::withCanonicalAuthority(requestUrlOf(request));
    const string_t fileName(QUrl(url).fileName(QUrl::FullyDecoded));
    const QString* baseUrl = nullptr;
    int baseSize = 0;
    const InternalUrlEntry* matched = nullptr;
    bool return404 = false;
    // The greatest base first, so that a base below another wins over it.
    for (auto it = mInternalUrls.rbegin(); it != mInternalUrls.rend(); ++it) {
        const QString base = http::withCanonicalAuthority(it->first.q_str());
        QString match = base;
        if (!match.isEmpty() && !match.endsWith(QLatin1Char('/')))
            match += QLatin1Char('/');
        const bool prefixed = url.left(match.size()) == match;
        if (match.endsWith(QLatin1String(".vesk/"), Qt::CaseInsensitive)) {
            if (url != base && !prefixed)
                continue;
            // An archive the runtime reads file by file: a missing file is never looked for
            // on the network.
            reply.setRawHeader("X-Norvane-Archive-Emulation", "on");
            return404 = true;
        } else if (!prefixed) {
            continue;
        } else {
            return404 = it->second.return404;
        }
        baseUrl = &it->first.q_str();
        baseSize = base.size();
        matched = &it->second;
        break;
    }
    if (!matched || baseSize == 0)
        return false;
    QString path = url.mid(baseSize);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // Resolved, the URL lies under its base; a ".." that a slash or a dot hid from the
    // resolution ("..%2f") would still lead the script out of it once decoded.
    if (http::climbsAboveStart(path)) {
        Log::v(LogType::ClsLib, [&](QTextStream& s) {
            s << "ProjectWebServer::processServer: refused, the path leaves its base, baseUrl=" << *baseUrl
              << ", path=" << path;
        });
        answerPage(reply, 400, kBadRequestPage);
        return true;
    }
    Log::v(LogType::ClsLib, [&](QTextStream& s) {
        s << "ProjectWebServer::processServer: post OnRequest event, baseUrl=" << *baseUrl << ", path=" << path;
    });
    // A handler's error ends this request, not the server: later requests run it again.
    const Engine::FailureEndsCallOnly failureEndsRequest(context().engine());
    const auto [handled, answer] = IJEXObject::sendEvent(self(), sym(u"Request"),
                                                         {{sym(u"identifier"), Variant(Primitive::String(matched->identifier))},
                                                          {sym(u"baseUrl"), requestText(*baseUrl)},
                                                          {sym(u"path"), requestText(path)},
                                                          {sym(u"url"), requestText(url)}},
                                                         nullptr);
    const auto* map = handled ? dynamic_cast<const core::MapObject*>(answer.object()) : nullptr;
    if (map) {
        Log::v(LogType::ClsLib, u"ProjectWebServer::processServer: data found");
        reply.setStatus(200);
        QString type = guessType(fileName).q_str();
        if (map->hasMapElement(string_t(u"encoding")))
            type += QLatin1String("; charset=") + map->getMapElement(string_t(u"encoding")).toQString();
        reply.setRawHeader("Content-Type", type.toUtf8());
        if (map->hasMapElement(string_t(u"id")))
            reply.setRawHeader("X-Norvane-Resource-Id", *map->getMapElement(string_t(u"id")).toBinary());
        if (map->hasMapElement(string_t(u"data")))
            reply.write(*map->getMapElement(string_t(u"data")).toBinary());
        reply.close();
        return true;
    }
    if (return404) {
        Log::v(LogType::ClsLib, u"ProjectWebServer::processServer: data not found, return 404");
        answerPage(reply, 404, kNotFoundPage);
        return true;
    }
    Log::v(LogType::ClsLib, u"ProjectWebServer::processServer: data not found, use proxy");
    return false;
}

void ProjectWebServerObject::processProxy(const http::ConnectedFlag& connected, const http::Request& request,
                                          http::Reply& reply) {
    const QUrl url(requestUrlOf(request));
    if (!isForwardable(url)) {
        Log::v(LogType::ClsLib, [&url](QTextStream& s) {
            s << "ProjectWebServer::processProxy: not forwarded, url=" << loader::urlForLog(url);
        });
        answerPage(reply, 404, kNotFoundPage);
        return;
    }
    // Each level of a chain through this server holds its connection while the next one
    // waits: the whole chain is counted before its first forward. Other requests, however
    // many are under way, do not count: each forward waits on its own.
    if (forwardsToItselfInChain(url) > kMaxForwardsToItself) {
        Log::v(LogType::ClsLib, u"ProjectWebServer::processProxy: too many nested forwards");
        answerPage(reply, 503, kTooDeepPage);
        return;
    }
    loader::Request forward(url);
    forward.setVerb(forwardVerbOf(request.method));
    // Headers of this connection alone, and the length the loader sets itself, stay here.
    const QSet<QByteArray> options = connectionOptionsOf(request);
    QSet<QByteArray> copied;
    for (const auto& header : request.headers) {
        const QByteArray lower = header.first.toLower();
        if (lower == "host" || lower == "content-length" || lower == "cookie" || http::isHopByHopHeader(lower) ||
            options.contains(lower) || copied.contains(lower))
            continue;
        copied.insert(lower);
        forward.setHeader(symbol_t(string_t(QString::fromLatin1(header.first))), binary_t(request.header(lower)));
    }
    const QList<QNetworkCookie> cookies = request.cookies();
    if (!cookies.isEmpty()) {
        QByteArray joined;
        for (const QNetworkCookie& cookie : cookies)
            joined += (joined.isEmpty() ? QByteArray() : QByteArrayLiteral("; ")) + cookie.name() + '=' + cookie.value();
        forward.setHeader(sym(u"Cookie"), binary_t(joined));
    }
    forward.addBody(binary_t(request.body));
    if (const std::int64_t seconds = forwardTimeoutSeconds(mTimeout))
        forward.setTimeout(seconds);
    forward.setHeader(sym(u"X-Norvane-Direct-Connection"), binary_t(QByteArrayLiteral("on")));

    // The load goes on while the thread serves other requests; its answer completes the
    // reply from the event loop.
    ResourceLoader& resources = context().resourceLoader();
    bool holding = false;
    try {
        holdCookies(resources.network());
        holding = true;
        loader::Future load = resources.loadAsync(std::move(forward));
        const std::uint64_t id = mNextForward++;
        Forward& pending = mForwards.emplace(id, Forward{std::move(load), reply.defer(), connected}).first->second;
        pending.load.whenSettled(mServer.get(), [this, id] { finishForward(id); });
        watchClients();
    } catch (const jex_exception& e) {
        if (holding)
            releaseCookies();
        Log::v(LogType::ClsLib, [&e](QTextStream& s) {
            s << "ProjectWebServer::processProxy: bad gateway, " << QString::fromUtf8(e.what());
        });
        answerPage(reply, 502, kBadGatewayPage);
    }
}

// A forward whose client has gone (a program stopped while its request waited) is given up, so
// that it holds none of the loader's connections to its host and no quit waits for it.
void ProjectWebServerObject::watchClients() {
    if (!mClientCheck) {
        // Not a child of the server, whose children are its connections.
        mClientCheck = std::make_unique<QTimer>();
        mClientCheck->setInterval(kClientCheckMs);
        QObject::connect(mClientCheck.get(), &QTimer::timeout, mClientCheck.get(), [this] {
            if (mForwards.empty()) {
                mClientCheck->stop();
                return;
            }
            for (auto& [id, forward] : mForwards)
                if (!forward.connected->load())
                    forward.load.abort();
        });
    }
    if (!mClientCheck->isActive())
        mClientCheck->start();
}

void ProjectWebServerObject::finishForward(std::uint64_t id) {
    const auto it = mForwards.find(id);
    if (it == mForwards.end())
        return;
    Forward forward = std::move(it->second);
    mForwards.erase(it);
    // Runs no script: the load has settled, so taking its answer waits for nothing.
    ActorContext& ctx = context();
    const ActorContextScope scope = ctx.enter();
    if (!scope) {
        // The actor is shutting down: its loader is going, and nothing more is answered.
        --mCookieHolders;
        if (forward.connected->load())
            answerPage(*forward.reply, 503, kServerErrorPage);
        return;
    }
    std::optional<loader::Response> response;
    try {
        response.emplace(forward.load.get({}));
    } catch (const jex_exception& e) {
        Log::v(LogType::ClsLib, [&e](QTextStream& s) {
            s << "ProjectWebServer::processProxy: bad gateway, " << QString::fromUtf8(e.what());
        });
    }
    releaseCookies();
    if (!forward.connected->load()) {
        Log::v(LogType::ClsLib, u"ProjectWebServer::processProxy: connection already closed");
        return;
    }
    http::Reply& reply = *forward.reply;
    if (!response) {
        answerPage(reply, 502, kBadGatewayPage);
        return;
    }
    // The loader's 408 says that the far server did not answer in time, not that the client
    // was slow: the client's request came whole, and the gateway is what timed out.
    if (response->waitedInVain() > 0) {
        Log::v(LogType::ClsLib, [&response](QTextStream& s) {
            s << "ProjectWebServer::processProxy: gateway timeout after " << response->waitedInVain() << " s";
        });
        answerPage(reply, 504, kGatewayTimeoutPage);
        return;
    }
    reply.setStatus(int(response->statusCode()));
    for (const auto& [name, value] : response->rawHeaders()) {
        const QByteArray key = name.str().q_str().toUtf8();
        if (http::isHopByHopHeader(key) || key.compare("Content-Length", Qt::CaseInsensitive) == 0)
            continue;
        if (key.compare("Set-Cookie", Qt::CaseInsensitive) == 0) {
            // Read as the request read them, so that a Max-Age past 32 bits keeps its meaning;
            // Qt's own reading only where the network module is missing.
            NetworkServices* const services = network_services::get();
            reply.setCookies(services ? services->setCookieField(*value) : QNetworkCookie::parseCookies(*value));
            continue;
        }
        reply.setRawHeader(key, *value);
    }
    reply.write(*response->body());
    reply.close();
}

void ProjectWebServerObject::holdCookies(loader::NetworkSource& network) {
    if (mCookieHolders++ > 0)
        return;
    mRestoreCookies = network.isManagingCookie();
    if (mRestoreCookies)
        network.disableManageCookie();
}

void ProjectWebServerObject::releaseCookies() {
    if (--mCookieHolders > 0 || !mRestoreCookies)
        return;
    mRestoreCookies = false;
    context().resourceLoader().network().enableManageCookie();
}

} // namespace jex::objects::ide
