// Downloading a 100 MB body from a loopback server through an actor's resource loader. The
// server runs on a thread of its own, so the CPU time is the loader's: it stays far below
// the real time because the wait sleeps on the thread's events.

#include "bench_actor.h"

#include <jexrt/runtime/resource_loader.h>

#include <benchmark/benchmark.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

namespace {

using namespace jex;

constexpr qint64 kBodySize = 100 * 1024 * 1024;

// Answers every request with kBodySize bytes, written in chunks as the client takes them.
class StreamingServer : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          QByteArray::number(kBodySize) + "\r\n\r\n");
            auto left = std::make_shared<qint64>(kBodySize);
            auto feed = [socket, left] {
                static const QByteArray chunk(1 << 20, 'x');
                while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
                    const qint64 n = std::min<qint64>(*left, chunk.size());
                    socket->write(chunk.constData(), n);
                    *left -= n;
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, feed);
            feed();
        });
    }
};

// The loader shows its network status in the actor's shell, so the world has one.
struct World : bench::BenchWorld {
    World() : bench::BenchWorld(true) {
        serverThread.start();
        server->moveToThread(&serverThread);
        QMetaObject::invokeMethod(
            server.get(), [this] { server->listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/body").arg(server->serverPort()));
    }
    QThread serverThread;
    std::unique_ptr<StreamingServer> server = std::make_unique<StreamingServer>();
    QUrl url;
};

World& world() {
    static World* instance = new World();
    return *instance;
}

void BM_HttpDownload100MB(benchmark::State& state) {
    World& w = world();
    ResourceLoader& loader = w.context().resourceLoader();
    for (auto _ : state) {
        loader::Response response = loader.load(loader::Request(w.url));
        if (response.statusCode() != 200 || response.body()->size() != kBodySize)
            state.SkipWithError("download incomplete");
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}
BENCHMARK(BM_HttpDownload100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
