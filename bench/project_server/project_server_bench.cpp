// The project web server answering a 20 KB main.jex from its script's Request event, beside
// python3's own "python3 -m http.server" serving the same file from a folder. The client is
// the same python3 program for both: four threads, each on one kept-alive connection (the
// peer answers HTTP/1.0 and closes after each answer, so its client connects again), every
// answer's length checked. The figures are the client's: requests a second and the 99th
// percentile of a request's time; the iteration time is the client's wall time.

#include "../ui/ui_world.h"
#include "../widgets_bench_main.h"

#include <jex_ide/objects/project_web_server_object.h>

#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

using namespace jex;

constexpr int kFileBytes = 20 * 1024;
constexpr int kThreads = 4;
constexpr int kRequestsPerThread = 500;

const char kClient[] = R"PY(
import http.client, json, sys, threading, time
port, path, size, threads, each = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
times, failures, lock = [], [], threading.Lock()
def work():
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    mine = []
    for _ in range(each):
        start = time.perf_counter()
        conn.request("GET", path)
        answer = conn.getresponse()
        body = answer.read()
        mine.append(time.perf_counter() - start)
        if answer.status != 200 or len(body) != size:
            failures.append((answer.status, len(body)))
    with lock:
        times.extend(mine)
workers = [threading.Thread(target=work) for _ in range(threads)]
began = time.perf_counter()
for w in workers: w.start()
for w in workers: w.join()
elapsed = time.perf_counter() - began
times.sort()
print(json.dumps({"requests": len(times), "seconds": elapsed, "p99": times[int(len(times) * 0.99) - 1],
                  "failures": len(failures), "first": str(failures[:1])}))
)PY";

QByteArray fileText() {
    QByteArray text;
    while (text.size() < kFileBytes)
        text += "// a line of the main script\n";
    return text.left(kFileBytes);
}

// Runs the client to its end while this thread serves; its report.
QJsonObject runClient(quint16 port, const QString& path) {
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kClient), QString::number(port), path,
                  QString::number(kFileBytes), QString::number(kThreads), QString::number(kRequestsPerThread)});
    const QDeadlineTimer deadline(120000);
    while (client.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished(5000);
        return {};
    }
    QJsonObject figures = QJsonDocument::fromJson(client.readAllStandardOutput()).object();
    if (figures.isEmpty())
        figures.insert("error", QString::fromUtf8(client.readAllStandardError().right(300)));
    return figures;
}

void report(benchmark::State& state, const QJsonObject& figures) {
    if (figures.contains("error") || figures.value("failures").toInt() != 0) {
        static std::string error;
        error = "the client failed: " + figures.value("error").toString().toStdString() + " failures " +
                std::to_string(figures.value("failures").toInt()) +
                " " + figures.value("first").toString().toStdString();
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetIterationTime(figures.value("seconds").toDouble());
    state.counters["req_per_s"] = figures.value("requests").toDouble() / figures.value("seconds").toDouble();
    state.counters["p99_ms"] = figures.value("p99").toDouble() * 1000.0;
}

struct ServerWorld {
    ServerWorld() {
        const QByteArray text = fileText();
        // The text is a constant of the handler: the login script's variables are gone by
        // the time a request comes.
        ui.run(QStringLiteral("JEX::IDE::ProjectWebServer server {\n"
                              "    function OnRequest(e) { var m = new Map(); m[\"data\"] = \"%1\"; m[\"id\"] = e.path; return m; }\n"
                              "}\n"
                              "server.port = 0;\n"
                              "server.addInternalUrl(\"http://project.invalid/app\", \"app\", true);\n"
                              "server.start();\n")
                   .arg(QString::fromLatin1(text).replace(QLatin1String("\n"), QLatin1String("\\n"))));
        const Reference::Local<IJEXObject> found = ui.context().rootObject()->getChild(symbol_t(string_t(u"server")));
        if (auto* server = dynamic_cast<objects::ide::ProjectWebServerObject*>(found.get()))
            port = quint16(server->listeningPort());
    }
    static ServerWorld& get() {
        static ServerWorld* instance = new ServerWorld();
        return *instance;
    }
    bench::UiWorld ui{{string_t(u"jex_ide")}};
    quint16 port = 0;
};

void BM_ProjectWebServerMainJex(benchmark::State& state) {
    ServerWorld& world = ServerWorld::get();
    if (!world.port) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QString path = QStringLiteral("/") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                   QStringLiteral("http://project.invalid/app/main.jex")));
    for (auto _ : state)
        report(state, runClient(world.port, path));
}
BENCHMARK(BM_ProjectWebServerMainJex)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PythonHttpServerMainJex(benchmark::State& state) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("main.jex")));
    if (!file.open(QIODevice::WriteOnly) || file.write(fileText()) != kFileBytes) {
        state.SkipWithError("no file");
        return;
    }
    file.close();
    QTcpServer probe; // a free port for the peer
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("http.server"),
                                                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                    QStringLiteral("--directory"), dir.path(), QString::number(port)});
    peer.setStandardOutputFile(QProcess::nullDevice());
    bool ready = false;
    const QDeadlineTimer deadline(20000);
    while (!ready && !deadline.hasExpired() && peer.state() != QProcess::NotRunning) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        ready = socket.waitForConnected(200);
        if (!ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!ready) {
        state.SkipWithError("the peer did not start");
    } else {
        for (auto _ : state)
            report(state, runClient(port, QStringLiteral("/main.jex")));
    }
    peer.kill(); // this benchmark's own child, through its own handle
    peer.waitForFinished(5000);
}
BENCHMARK(BM_PythonHttpServerMainJex)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

JEX_BENCH_PEER(BM_ProjectWebServerMainJex, BM_PythonHttpServerMainJex);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
