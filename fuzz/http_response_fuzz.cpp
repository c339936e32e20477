// Reads arbitrary bytes as what an HTTP server answers: a server on 127.0.0.1 in this process
// writes them to the connection and closes it, and the actor's resource loader takes the
// response twice: as the launcher's start waits for its script (the engine's load of a login,
// settled on the event loop as a window's start takes it), and as a script's load, so Qt's
// reader of status lines, headers and chunked or compressed bodies and the loader's handling of
// the response (its headers, the size limit, the cache's directives) read them. A broken answer
// is the loader's catalogued error, at once; nothing else must happen (an answer that leaves a
// load waiting is a time-out of the run).

#include "fuzz_world.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    ActorContext& context = fuzz::consoleWorld({});
    static const bool limited = context.property().set(
        ContextProperty::Level::PerActorDefault, qname_t::fromString(string_t(u"app.settings.max_load_size")),
        Primitive::Integer(1 << 20));
    (void)limited;
    gAnswer = QByteArray(reinterpret_cast<const char*>(data), int(size));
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
