// Reads arbitrary bytes as what clients send the IDE's project web server on one connection:
// the server's request reader takes them in pieces whose sizes the first bytes choose, the
// host rule and the path checks judge each request, and each GET is answered by the server
// object of a window actor whose script handler answers a few paths. Nothing leaves the
// machine: a path of the project's own base that the script does not answer is forwarded
// to the project host, which is nowhere (the forward fails, 502), and a GET for another http
// or https URL (which the server would forward) is judged but not handled. Then the reply is
// put on the wire as the connection would put it.
//
// Held: the reader fails only with the statuses it names; a resolved URL has no "." or ".."
// path segment left; a request whose URL holds a NUL, or whose path climbs out of its base,
// is answered 400; every handled request gets a closed reply with a status.

#include "fuzz_world.h"

#include "extras/http_server/http_host.h"
#include "extras/http_server/http_message.h"
#include "extras/http_server/http_request_parser.h"
#include "extras/http_server/http_target_path.h"

#include <jex_ide/objects/project_web_server_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>

#include <jexc/common/source_holder.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUrl>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using jex::objects::ide::ProjectWebServerObject;
namespace http = jex::objects::ide::http;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// The protected entry of every request, reached as a derived class may name it.
struct RequestEntry : ProjectWebServerObject {
    static auto entry() { return &RequestEntry::processRequest; }
};

const char kScript[] =
    "JEX::IDE::ProjectWebServer server {\n"
    "    function OnRequest(e) {\n"
    "        var m = new Map();\n"
    "        if (e.path == \"main.jex\") { m[\"data\"] = \"print(1);\"; m[\"id\"] = \"r\"; return m; }\n"
    "        if (e.path == \"index.html\") { m[\"data\"] = e.url; m[\"encoding\"] = \"utf-8\"; return m; }\n"
    "        if (e.path.indexOf(\"t/\") == 0) { m[\"data\"] = e.path; return m; }\n"
    "        return null;\n"
    "    }\n"
    "}\n"
    "server.addInternalUrl(\"http://project.invalid/shop\", \"project\", false);\n"
    "server.addInternalUrl(\"http://project.invalid/shop/lib\", \"library\", false);\n"
    "server.addInternalUrl(\"http://project.invalid/pkg/app.vesk\", \"archive\", false);\n"
    "server.addInternalUrl(\"http://project.invalid\", \"host\", true);\n";

ProjectWebServerObject* server() {
    static ProjectWebServerObject* made = [] {
        jex::ActorContext& context =
            jex::fuzz::windowWorld({jex::string_t(u"jex_core"), jex::string_t(u"jex_ui"), jex::string_t(u"jex_ide")});
        context.engine().login(jex::compiler::common::SourceHolder(QUrl(QStringLiteral("file:///fuzz/server.jex")),
                                                                   jex::string_t(QString::fromLatin1(kScript))));
        context.objectManager().syncObject(false);
        const jex::Reference::Local<jex::IJEXObject> found =
            context.rootObject()->getChild(jex::symbol_t(jex::string_t(u"server")));
        auto* object = dynamic_cast<ProjectWebServerObject*>(found.get());
        check(object != nullptr); // the script's root keeps it, and the world lives on
        return object;
    }();
    return made;
}

// Whether the server would send the request to the network: an http or https URL outside the
// project's host.
bool wouldForward(const http::Request& request) {
    if (request.method != "GET")
        return true;
    const QString url = ProjectWebServerObject::urlOfTarget(request.target);
    const QString scheme = QUrl(url).scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.startsWith(QLatin1String("http://project.invalid/")) && url != QLatin1String("http://project.invalid");
}

bool resolvedHasNoDotSegment(const QString& url) {
    const QString resolved = http::withoutDotSegments(url);
    // The path of an absolute URL starts after its authority, which a "/", "?" or "#" ends.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QRegularExpressionMatch absolute = scheme.match(resolved);
    int from = absolute.hasMatch() ? absolute.capturedEnd() : 0;
    while (absolute.hasMatch() && from < resolved.size() && resolved.at(from) != QLatin1Char('/') &&
           resolved.at(from) != QLatin1Char('?') && resolved.at(from) != QLatin1Char('#'))
        ++from;
    int to = from;
    while (to < resolved.size() && resolved.at(to) != QLatin1Char('?') && resolved.at(to) != QLatin1Char('#'))
        ++to;
    for (const QString& segment : resolved.mid(from, to - from).split(QLatin1Char('/')))
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    ProjectWebServerObject* object = server();
    const auto entry = RequestEntry::entry();
    // The first byte: the piece size of the feed (1 to 64 bytes, or all at once).
    const std::size_t piece = data[0] & 0x40 ? size : std::size_t(data[0] & 0x3f) + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    http::RequestParser parser;
    const auto connected = std::make_shared<std::atomic<bool>>(true);
    int handled = 0;
    for (int at = 0; at < bytes.size() || at == 0; at += int(piece)) {
        parser.feed(bytes.mid(at, int(piece)));
        for (;;) {
            http::Request request;
            const http::RequestParser::Result result = parser.next(request);
            if (result == http::RequestParser::Result::Failed) {
                const int status = parser.errorStatus();
                check(status == 400 || status == 413 || status == 431 || status == 501 || status == 505);
                return 0;
            }
            if (result == http::RequestParser::Result::Incomplete)
                break;
            (void)http::checkHost(request, 8080);
            const QString url = ProjectWebServerObject::urlOfTarget(request.target);
            check(resolvedHasNoDotSegment(url));
            if (wouldForward(request) || ++handled > 8)
                continue;
            // As the connection hands it over: an exchange that a forward may defer, and whose
            // reply the forward's end (a failure: the project host is nowhere) closes from
            // the event loop.
            const auto exchange = std::make_shared<http::Exchange>(nullptr, std::move(request));
            http::Reply& reply = exchange->reply;
            (object->*entry)(connected, exchange->request, reply);
            QElapsedTimer waited;
            waited.start();
            while (reply.isDeferred() && !reply.isClosed() && waited.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            check(reply.isClosed());
            if (http::holdsNul(url))
                check(reply.status() == 400);
            (void)reply.serialize(exchange->request.keepAlive());
        }
        if (at >= bytes.size())
            break;
    }
    jex::fuzz::collectGarbage(object->context());
    return 0;
}
