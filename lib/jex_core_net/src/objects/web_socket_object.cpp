// "JEX::Common::Net::WebSocket": the WebSocket meaning of every socket member over QWebSocket,
// with its message queue, its nested waits and its certificate policy.

#include <jex_core/objects/web_socket_object.h>
#include "objects/web_socket_send_queue.h"
#include <jex_core/net_class_specs.h>

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/stream_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/jex_event_loop.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/network_setup.h>

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QNetworkProxyQuery>
#include <QTimer>
#include <QUrl>
#include <QWebSocketProtocol>

#include <algorithm>
#include <utility>
#include <vector>

namespace jex::objects::net {

using core::declareMethod;
using core::signature;
using core::sym;

namespace {

const auto kError = qOverload<QAbstractSocket::SocketError>(&QWebSocket::error);

} // namespace

WebSocketObject::WebSocketObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                 QWebSocket* socket, QObject* server)
    : SocketObject(context, cls, subType),
      mSocket(socket ? socket : new QWebSocket(QString(), QWebSocketProtocol::Version13)), mServer(server) {
    QObject::connect(mSocket, &QWebSocket::textMessageReceived, [this, &context](const QString& message) {
        runInContext(context, [&] { performOnTextMessageReceived(message); });
    });
    QObject::connect(mSocket, &QWebSocket::binaryMessageReceived, [this, &context](const QByteArray& message) {
        runInContext(context, [&] { performOnBinaryMessageReceived(message); });
    });
    QObject::connect(mSocket, &QWebSocket::sslErrors, [this, &context](const QList<QSslError>& errors) {
        runInContext(context, [&] { performOnSslErrors(errors); });
    });
}

WebSocketObject::~WebSocketObject() {
    // What a write that timed out left is dropped with the connection: the log says so.
    const QString gone = QStringLiteral("the peer took no more before the socket went");
    if (mSendQueue && mSocket && mSocket->isValid() && mSendQueue->waiting() > 0)
        mSendQueue->tellUnsent(gone);
    else if (!mSendQueue && mSocket && mSocket->isValid() && mSocket->bytesToWrite() > 0)
        WebSocketSendQueue::tellUnsent("WebSocket", mSocket->bytesToWrite(), mSocket->peerAddress(),
                                       mSocket->peerPort(), gone);
    // The queue goes first, with the notices that feed it: the connection's close below still
    // writes (its closing frame), and nothing of the object's may run from that.
    mSendQueue.reset();
    if (mSocket)
        mSocket->disconnect();
    delete mSocket.data();
}

const ClassSpec& WebSocketObject::spec() { return specs::webSocket(); }

std::unique_ptr<Class> WebSocketObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<WebSocketObject>::make(c, k, name, nullptr));
        },
        {});
    cls->registerMemberMethod(
        sym(u"open"), 1,
        [](IJEXObject* o, std::vector<Variant>&& a) { return static_cast<WebSocketObject*>(o)->fncOpen(std::move(a)); },
        NodeType::Normal);
    return cls;
}

Reference::Local<IJEXObject> WebSocketObject::fromQWebSocket(ActorContext& context, QWebSocket* socket,
                                                             QObject& server) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<IJEXObject>(
        Reference::Local<WebSocketObject>::make(context, cls, symbol_t(), socket, &server));
}

WebSocketSendQueue* WebSocketObject::sendQueue() {
    if (!mSendQueue && isConnected()) {
        // A client's socket is its connection's child; an accepted one the server's.
        if (QAbstractSocket* wire = WebSocketSendQueue::wireOf(*mSocket, mServer ? *mServer : *mSocket))
            mSendQueue = std::make_unique<WebSocketSendQueue>(*wire, !mServer);
    }
    return mSendQueue.get();
}

std::int64_t WebSocketObject::bufferSize() const { return mSocket ? mSocket->readBufferSize() : 0; }

void WebSocketObject::setBufferSize(std::int64_t size) {
    if (mSocket)
        mSocket->setReadBufferSize(size);
}

string_t WebSocketObject::host() const { return mSocket ? string_t(mSocket->peerName()) : string_t(); }

bool WebSocketObject::isConnected() const { return mSocket && mSocket->isValid(); }

std::int64_t WebSocketObject::port() const { return mSocket ? mSocket->peerPort() : 0; }

QWebSocket& WebSocketObject::connected() const {
    if (!isConnected())
        throw exceptions::Net::Socket::General_NotOpen();
    return *mSocket;
}

void WebSocketObject::readable() const {
    if (!isConnected() && mMessages.empty())
        throw exceptions::Net::Socket::General_NotOpen();
}

void WebSocketObject::wait(int ms, const std::function<void(QObject* scope, const std::function<void()>& quit)>& arm,
                           const std::function<bool()>& done, const std::function<void()>& onTimeout) {
    if (done())
        return;
    // Every connection of the wait has the loop as its context object, so destroying the loop
    // undoes exactly them, also when the loop rethrows an exception held for the actor.
    JEXEventLoop loop(context());
    QTimer timer;
    timer.setSingleShot(true);
    const std::function<void()> quit = [&loop] { loop.quit(); };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (onTimeout)
            onTimeout();
        loop.quit();
    });
    // A connection that ends also ends every wait on it.
    QObject::connect(mSocket, &QWebSocket::disconnected, &loop, quit);
    // So does the user's Stop (an abort), as it ends a sleep: it comes as the loop runs, and
    // nothing of the socket's tells of it.
    QTimer stopped;
    QObject::connect(&stopped, &QTimer::timeout, &loop, [this, &loop] {
        if (context().engine().isAborted())
            loop.quit();
    });
    stopped.start(100);
    arm(&loop, quit);
    if (ms >= 0)
        timer.start(ms);
    if (!done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

Variant WebSocketObject::fncOpen(std::vector<Variant>&& args) {
    if (!mSocket || mSocket->state() != QAbstractSocket::UnconnectedState)
        throw exceptions::Net::Socket::General_AlreadyOpened();
    const int timeout = timeoutArgument(args, 2);
    const QUrl url(args[0].toQString(), QUrl::TolerantMode);
    network_setup::ensure();
    mTlsRefusal.clear();
    mSendQueue.reset();
    if (NetworkServices* const services = network_services::get())
        mSocket->setProxy(services->connectionProxy(QNetworkProxyQuery(url, QNetworkProxyQuery::UrlRequest)));
    bool ended = false;
    mSocket->open(url);
    wait(
        timeout,
        [&](QObject* scope, const std::function<void()>& quit) {
            QObject::connect(mSocket, &QWebSocket::connected, scope, [&ended, quit] {
                ended = true;
                quit();
            });
            QObject::connect(mSocket, kError, scope, [&ended, quit] {
                ended = true;
                quit();
            });
        },
        [&] { return ended || mSocket->state() == QAbstractSocket::ConnectedState; }, [this] { mSocket->abort(); });
    return Variant(Primitive::Boolean(mSocket->state() == QAbstractSocket::ConnectedState));
}

Variant WebSocketObject::fncClose(std::vector<Variant>&& args) {
    QWebSocket& socket = connected();
    const int timeout = timeoutArgument(args, 0);
    // What is queued goes out before the closing frame, which Qt writes at once. The two waits
    // share the time-out.
    QElapsedTimer clock;
    clock.start();
    if (mSendQueue && mSendQueue->holds())
        wait(
            timeout,
            [&](QObject* scope, const std::function<void()>& quit) {
                QObject::connect(mSocket, &QWebSocket::bytesWritten, scope, [this, quit] {
                    if (!mSendQueue->holds())
                        quit();
                });
            },
            [&] { return !mSendQueue->holds() || !isConnected(); });
    // What is still queued can no longer go: nothing follows the closing frame.
    if (mSendQueue && mSendQueue->holds()) {
        mSendQueue->tellUnsent(QStringLiteral("the socket closed before the peer took them"));
        mSendQueue->clear();
    }
    bool ended = false;
    socket.close(QWebSocketProtocol::CloseCodeNormal, QString());
    wait(
        left(timeout, clock),
        [&](QObject* scope, const std::function<void()>& quit) {
            QObject::connect(mSocket, kError, scope, [&ended, quit] {
                ended = true;
                quit();
            });
        },
        [&] { return ended || !mSocket || mSocket->state() == QAbstractSocket::UnconnectedState; });
    return Variant();
}

bool WebSocketObject::waitForReadyRead(std::int64_t ms) {
    wait(
        ms == 0 ? -1 : static_cast<int>(ms),
        [&](QObject* scope, const std::function<void()>& quit) {
            QObject::connect(mSocket, &QWebSocket::textMessageReceived, scope, quit);
            QObject::connect(mSocket, &QWebSocket::binaryMessageReceived, scope, quit);
        },
        [&] { return !mMessages.empty() || !isConnected(); });
    // A connection that closed while the script waited keeps what came before its close.
    if (mMessages.empty() && !isConnected())
        throw exceptions::Net::Socket::General_NotOpen();
    return !mMessages.empty();
}

Variant WebSocketObject::fncRead(std::vector<Variant>&& args) {
    readable();
    if (mMessages.empty() && !waitForReadyRead(milliseconds(mReadTimeout)))
        throw exceptions::Net::Socket::General_OperationTimeOut();
    Message& front = mMessages.front();
    const int size = args.empty() ? front.left()
                                  : static_cast<int>(std::clamp<std::int64_t>(args[0].toInteger(), 0, front.left()));
    QByteArray bytes = front.offset == 0 && size == front.bytes.size() ? front.bytes : front.bytes.mid(front.offset, size);
    front.offset += size;
    mQueuedBytes -= size;
    if (front.left() == 0)
        mMessages.pop_front();
    return Variant(Primitive::Binary(binary_t(std::move(bytes))));
}

Variant WebSocketObject::fncReadLine(std::vector<Variant>&&) {
    readable();
    if (mMessages.empty() && !waitForReadyRead(milliseconds(mReadTimeout)))
        throw exceptions::Net::Socket::General_OperationTimeOut();
    Message& front = mMessages.front();
    // An emptied entry marks the end of its message: one null, then the next message.
    if (front.left() == 0) {
        mMessages.pop_front();
        return Variant();
    }
    const int feed = front.bytes.indexOf('\n', front.offset);
    const int end = feed < 0 ? front.bytes.size() : feed;
    QByteArray line = front.bytes.mid(front.offset, end - front.offset);
    const int consumed = (feed < 0 ? end : feed + 1) - front.offset;
    front.offset += consumed;
    mQueuedBytes -= consumed;
    return Variant(Primitive::Binary(binary_t(std::move(line))));
}

Variant WebSocketObject::fncWrite(std::vector<Variant>&& args) {
    QWebSocket& socket = connected();
    Primitive value = std::move(args[0]).toPrimitive();
    const bool text = value.isString() || value.isNativeString();
    // The message as it goes out, held once: the text's UTF-8, or the binary shared with the
    // script.
    const QByteArray payload =
        text ? value.toQString().toUtf8() : QByteArray(*core::StreamObject::writerParamToBinary(context(), std::move(value)));
    value = Primitive();
    WebSocketSendQueue* const queue = sendQueue();
    const auto gone = [&] { return queue ? queue->waiting() == 0 : mSocket->bytesToWrite() == 0; };
    // The write is done once the whole message has gone out, not at the first bytes of it: a
    // script that ends then has sent it whole.
    bool written = false;
    qint64 sent = 0;
    wait(
        mWriteTimeout > 0 ? milliseconds(mWriteTimeout) : -1,
        [&](QObject* scope, const std::function<void()>& quit) {
            QObject::connect(mSocket, &QWebSocket::bytesWritten, scope, [&written, &gone, quit] {
                if (!gone())
                    return;
                written = true;
                quit();
            });
            if (queue)
                queue->append(payload, text);
            // Where the connection's socket is not known, QWebSocket sends it as it does.
            else
                sent = text ? socket.sendTextMessage(QString::fromUtf8(payload)) : socket.sendBinaryMessage(payload);
        },
        [&] { return written || sent == -1 || !isConnected(); });
    if (sent == -1)
        throw exceptions::Net::Socket::General_CannotWrite();
    if (!written) {
        if (!isConnected())
            throw exceptions::Net::Socket::General_NotOpen();
        throw exceptions::Net::Socket::General_OperationTimeOut();
    }
    return Variant();
}

Variant WebSocketObject::fncGetError(std::vector<Variant>&&) const {
    if (!mSocket)
        return errorRecord(QAbstractSocket::UnknownSocketError, QString());
    // Qt's words name the first fault of the certificate, which may be one that was forgiven.
    if (mSocket->error() == QAbstractSocket::SslHandshakeFailedError && !mTlsRefusal.isEmpty())
        return errorRecord(mSocket->error(), mTlsRefusal);
    return errorRecord(mSocket->error(), mSocket->errorString());
}

void WebSocketObject::queue(QByteArray&& bytes) {
    if (mQueuedBytes + bytes.size() > kMaxQueuedBytes) {
        mSocket->close(QWebSocketProtocol::CloseCodeTooMuchData, QStringLiteral("receive queue is full"));
        return;
    }
    mQueuedBytes += bytes.size();
    mMessages.push_back(Message{std::move(bytes), 0});
    performOnReceive();
}

void WebSocketObject::performOnTextMessageReceived(const QString& message) { queue(message.toUtf8()); }

void WebSocketObject::performOnBinaryMessageReceived(const QByteArray& message) { queue(QByteArray(message)); }

void WebSocketObject::performOnSslErrors(const QList<QSslError>& errors) {
    // The rule and the words of every request's, from the network module; without it nothing
    // is forgiven.
    NetworkServices* const services = network_services::get();
    const QList<QSslError> forgiven = services ? services->forgivenTlsFaults(context(), errors) : QList<QSslError>();
    if (!forgiven.isEmpty())
        mSocket->ignoreSslErrors(forgiven);
    mTlsRefusal = services && forgiven.size() < errors.size() ? services->tlsRefusal(errors, forgiven, QString())
                                                               : QString();
}

} // namespace jex::objects::net
