// Reads arbitrary bytes as what an HTTP server answers: a server on 127.0.0.1 in this process
// writes them to the connection and closes it, and the actor's resource loader takes the
// response twice: as the launcher's start waits for its script (the engine's load of a login,
// settled on the event loop as a window's start takes it), and as a script's load, so the
// runtime's reader of status lines, fields and bodies by their framing (lengths, chunks, the
// close), and the loader's handling of the response (decoding, the size limit, the cache's
// directives) read them. A broken answer is the loader's catalogued error, at once; nothing
// else must happen (an answer that leaves a load waiting is a time-out of the run). The reader
// itself must come to the same end whether the bytes come at once or one by one.

#include "fuzz_world.h"

#include "../lib/jexrt/net/src/http_response_reader.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/types/exception.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

QByteArray gAnswer;

QTcpServer& server() {
    static QTcpServer* made = [] {
        auto* s = new QTcpServer;
        s->listen(QHostAddress::LocalHost, 0);
        QObject::connect(s, &QTcpServer::newConnection, s, [s] {
            while (QTcpSocket* socket = s->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                socket->write(gAnswer);
                socket->disconnectFromHost();
            }
        });
        return s;
    }();
    return *made;
}

// What a reading of the bytes comes to, then the close.
struct Reading {
    qint64 taken = 0;
    QByteArray body;
    bool done = false;
    bool failed = false;
    int status = 0;

    bool operator==(const Reading& o) const {
        return taken == o.taken && body == o.body && done == o.done && failed == o.failed && status == o.status;
    }
};

// Reads the fuzzer's own bytes, which have nothing after their last one, so that a read past
// them is a memory error.
Reading readAnswer(const char* bytes, qint64 size, bool byteByByte) {
    jex::loader::HttpResponseReader reader;
    Reading r;
    if (byteByByte) {
        for (qint64 i = 0; i < size && !reader.isDone() && !reader.hasFailed(); ++i)
            r.taken += reader.read(bytes + i, 1, r.body);
    } else {
        r.taken = reader.read(bytes, size, r.body);
    }
    reader.readClose();
    r.done = reader.isDone();
    r.failed = reader.hasFailed();
    r.status = reader.status();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    ActorContext& context = fuzz::consoleWorld({});
    static const bool limited = context.property().set(
        ContextProperty::Level::PerActorDefault, qname_t::fromString(string_t(u"app.settings.max_load_size")),
        Primitive::Integer(1 << 20));
    (void)limited;
    const auto* bytes = reinterpret_cast<const char*>(data);
    if (!(readAnswer(bytes, qint64(size), false) == readAnswer(bytes, qint64(size), true)))
        __builtin_trap();
    gAnswer = QByteArray(bytes, int(size));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/fuzz").arg(server().serverPort()));
    try {
        std::optional<loader::Future> start = context.engine().requestLogin(url);
        if (start->isAsync()) {
            QEventLoop settled;
            start->whenSettled(&settled, [&settled] { settled.quit(); });
            settled.exec();
        }
        (void)start->get({}).body();
    } catch (const jex_exception&) {
    }
    try {
        const loader::Response response = context.resourceLoader().load(url, loader::Verb::Get);
        (void)response.body();
    } catch (const jex_exception&) {
    }
    // The replies and sockets of this input go now: no event loop runs between inputs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
