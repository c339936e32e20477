#pragma once

// A project web server made by a script on a window actor, started on an ephemeral loopback
// port, with a script handler that answers a few files of a base URL; clients are python3's
// urllib in a child process (requests and answers as JSON) and raw sockets.

#include "ui_script_support.h"

#include "actor_support.h"

#include <jex_ide/objects/project_web_server_object.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>

#include <sys/resource.h>

#include <memory>
#include <string>

namespace jex::test {

// The script's handler: main.jex and index.html are data (an id, an encoding), every path
// below "t/" is "t", every path below "busy/" is "busy" after a few milliseconds' work and every
// path below "yield/" is "busy" once the thread's events have run, boom.jex fails, every other
// path has no answer. Each event is reported with its four parameters.
inline constexpr char kWebServerScript[] =
    "JEX::IDE::ProjectWebServer server {\n"
    "    function OnRequest(e) {\n"
    "        root.out.report(\"Request\", e.identifier, e.baseUrl, e.path, e.url);\n"
    "        var m = new Map();\n"
    "        if (e.path == \"main.jex\") { m[\"data\"] = \"print(\\\"main\\\");\"; m[\"id\"] = \"res-7\"; return m; }\n"
    "        if (e.path == \"index.html\") { m[\"data\"] = \"<p>h\u00e9</p>\"; m[\"encoding\"] = \"utf-8\"; return m; }\n"
    "        if (e.path == \"x.jex\" || e.path == \"\" || e.path == \"q.jex?v=1\") { m[\"data\"] = e.path; return m; }\n"
    "        if (e.path == \"empty.png\") return m;\n"
    "        if (e.path.indexOf(\"t/\") == 0) { m[\"data\"] = \"t\"; return m; }\n"
    "        if (e.path.indexOf(\"busy/\") == 0) { var n = 0; for (var i = 0; i < 500000; i++) n = n + i; m[\"data\"] = \"busy\"; return m; }\n"
    "        if (e.path.indexOf(\"yield/\") == 0) { var n = 0; for (var i = 0; i < 500000; i++) n = n + i; Application._processEvents(true); m[\"data\"] = \"busy\"; return m; }\n"
    "        if (e.path == \"big.jex\") { var s = \"\"; for (var i = 0; i < 2000; i++) s = s + \"// line of text\\n\"; m[\"data\"] = s; return m; }\n"
    "        if (e.path == \"boom.jex\") throw new Exception(\"App::Boom\", 4, 1, \"handler failed\");\n"
    "        return null;\n"
    "    }\n"
    "}\n";

// Lets this process open as many files as the system allows it, for a descriptor on each
// connection of a crowd of clients; the number it may open.
inline rlim_t openAllTheFilesAllowed() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 0;
    files.rlim_cur = files.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_max : 0;
}

// A python3 program run to its end; its exit code and output.
struct PythonRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// The events of the thread run meanwhile (the server under test serves the program), for at
// most `limit`.
inline PythonRun runPython(const char* code, const QStringList& arguments = {},
                           std::chrono::milliseconds limit = kWaitLimit) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(code)} + arguments);
    PythonRun run;
    if (!pumpUntil([&process] { return process.state() == QProcess::NotRunning; }, limit)) {
        process.kill();
        process.waitForFinished(5000);
        run.errors = "timed out";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// Takes a JSON list of requests {url, method, headers: [[name, value]], body (base64), proxy,
// inflate} and prints a JSON list of answers {status, headers: [[name, value]], body (base64),
// inflated: the body through zlib.decompress}: every status is an answer, a failure to connect
// is status 0 with its reason as the body.
inline constexpr char kUrllibClient[] = R"PY(
import base64, json, sys, urllib.error, urllib.request, zlib
out = []
for r in json.loads(sys.argv[1]):
    # Through a proxy, urllib sends the absolute URL as the request target.
    handlers = [urllib.request.ProxyHandler({"http": r["proxy"]} if "proxy" in r else {})]
    opener = urllib.request.build_opener(*handlers)
    req = urllib.request.Request(r["url"], method=r.get("method", "GET"),
                                 data=base64.b64decode(r["body"]) if "body" in r else None)
    for name, value in r.get("headers", []):
        req.add_header(name, value)
    try:
        resp = opener.open(req, timeout=20)
        status, headers, body = resp.status, resp.getheaders(), resp.read()
    except urllib.error.HTTPError as e:
        status, headers, body = e.code, e.headers.items(), e.read()
    except Exception as e:
        status, headers, body = 0, [], str(e).encode()
    answer = {"status": status, "headers": [[k, v] for k, v in headers],
              "body": base64.b64encode(body).decode()}
    if r.get("inflate"):
        answer["inflated"] = base64.b64encode(zlib.decompress(body)).decode()
    out.append(answer)
print(json.dumps(out))
)PY";

struct HttpAnswerSeen {
    int status = 0;
    QList<QPair<QString, QString>> headers;
    QByteArray body;
    QByteArray inflated;

    // The first header of the name (case ignored); empty when absent.
    QString header(const char* name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return value;
        return QString();
    }
    bool hasHeader(const char* name) const {
        for (const auto& header : headers)
            if (header.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

struct HttpAsk {
    QString url;
    QString method = QStringLiteral("GET");
    QList<QPair<QString, QString>> headers{};
    QByteArray body{};
    bool hasBody = false;
    QString proxy{};      // sent in absolute form through this server
    bool inflate = false; // the body is read with zlib.decompress
};

inline std::vector<HttpAnswerSeen> askWithUrllib(const std::vector<HttpAsk>& asks, std::string* failure = nullptr) {
    QJsonArray list;
    for (const HttpAsk& ask : asks) {
        QJsonObject r{{"url", ask.url}, {"method", ask.method}};
        QJsonArray headers;
        for (const auto& [name, value] : ask.headers)
            headers.append(QJsonArray{name, value});
        r.insert("headers", headers);
        if (ask.hasBody)
            r.insert("body", QString::fromLatin1(ask.body.toBase64()));
        if (!ask.proxy.isEmpty())
            r.insert("proxy", ask.proxy);
        if (ask.inflate)
            r.insert("inflate", true);
        list.append(r);
    }
    const PythonRun run =
        runPython(kUrllibClient, {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
    std::vector<HttpAnswerSeen> answers;
    if (run.exitCode != 0) {
        if (failure)
            *failure = run.errors.toStdString();
        return answers;
    }
    for (const QJsonValue& value : QJsonDocument::fromJson(run.output).array()) {
        const QJsonObject o = value.toObject();
        HttpAnswerSeen seen;
        seen.status = o.value("status").toInt();
        for (const QJsonValue& h : o.value("headers").toArray())
            seen.headers.append({h.toArray().at(0).toString(), h.toArray().at(1).toString()});
        seen.body = QByteArray::fromBase64(o.value("body").toString().toLatin1());
        seen.inflated = QByteArray::fromBase64(o.value("inflated").toString().toLatin1());
        answers.push_back(seen);
    }
    return answers;
}

inline QString quoted(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

class ProjectWebServerScript : public UiScript {
protected:
    ProjectWebServerScript() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}

    void SetUp() override { ASSERT_EQ(run(kWebServerScript), std::vector<std::string>{}); }

    objects::ide::ProjectWebServerObject* server() {
        const Reference::Local<IJEXObject> found = context().rootObject()->getChild(sym(u"server"));
        return dynamic_cast<objects::ide::ProjectWebServerObject*>(found.get());
    }

    // Starts on a free loopback port with the base URLs of the test project registered.
    bool startServing() {
        if (!server())
            return false;
        server()->setPort(0);
        server()->addInternalUrl(string_t(base()), string_t(u"project"), false);
        server()->addInternalUrl(string_t(base() + QStringLiteral("/lib")), string_t(u"library"), false);
        server()->addInternalUrl(string_t(base404()), string_t(u"strict"), true);
        server()->addInternalUrl(string_t(archive()), string_t(u"archive"), false);
        return server()->serverStart();
    }

    quint16 port() { return quint16(server()->listeningPort()); }
    // The "Host" line of a request that names this server, as every local client sends it.
    QByteArray hostLine() { return "Host: 127.0.0.1:" + QByteArray::number(port()) + "\r\n"; }
    QString serverUrl() { return QStringLiteral("http://127.0.0.1:%1/").arg(port()); }
    // The URL of the server for an absolute URL, as the runtime's loaders ask for it.
    QString via(const QString& absolute) { return serverUrl() + quoted(absolute); }

    static QString base() { return QStringLiteral("http://project.invalid/shop"); }
    static QString base404() { return QStringLiteral("http://project.invalid/strict"); }
    static QString archive() { return QStringLiteral("http://project.invalid/pkg/app.VESK"); }

    std::vector<std::string> requestLines() const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind("\"Request\"", 0) == 0)
                found.push_back(line);
        return found;
    }
};

// Bytes written on a raw connection and everything the server sent until it closed the
// connection or the wait ended.
struct RawExchange {
    QByteArray received;
    bool closed = false;
};

inline RawExchange exchangeRaw(quint16 port, const QByteArray& bytes, const std::function<bool(const QByteArray&)>& enough = {}) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    RawExchange result;
    if (!pumpUntil([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return result;
    socket.write(bytes);
    pumpUntil([&] {
        result.received += socket.readAll();
        result.closed = socket.state() == QAbstractSocket::UnconnectedState;
        return result.closed || (enough && enough(result.received));
    });
    result.received += socket.readAll();
    return result;
}

} // namespace jex::test
