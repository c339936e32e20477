// "JEX::Common::Net::TcpSocket": the TCP meaning of every socket member, over QTcpSocket and
// its blocking waits.

#include <jex_core/objects/tcp_socket_object.h>
#include <jex_core/net_class_specs.h>

#include "objects/tcp_send_queue.h"

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/stream_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/network_setup.h>
#include <jexrt/runtime/slow_road.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkProxyQuery>

#include <algorithm>
#include <utility>

namespace jex::objects::net {

TcpSocketObject::TcpSocketObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                 QTcpSocket* socket)
    : SocketObject(context, cls, subType), mSocket(socket ? socket : new QTcpSocket),
      mQueue(std::make_unique<TcpSendQueue>(*mSocket)) {
    QObject::connect(mSocket, &QIODevice::readyRead, [this, &context] {
        runInContext(context, [&] { performOnReceive(); });
    });
}

TcpSocketObject::~TcpSocketObject() {
    if (!mSocket)
        return;
    // Nothing of the object's runs from the connection's notices any more; the waits below
    // feed the queue themselves, and the queue goes before the connection.
    mSocket->disconnect();
    sendTheRest();
    mQueue.reset();
    delete mSocket.data();
}

void TcpSocketObject::sendTheRest() {
    if (mQueue->waiting() == 0)
        return;
    // A run that was aborted (the user's Stop, a design-time deadline, an error nothing
    // handled) goes at once: its script was cut short, and no one waits for its last bytes.
    if (context().actor().slowRoad().any(SlowRoad::kAborted)) {
        mQueue->tellUnsent(QStringLiteral("the program was stopped"));
        return;
    }
    const int ms = milliseconds(mWriteTimeout > 0 ? mWriteTimeout : 30);
    if (mQueue->sendAll(ms))
        return;
    mQueue->tellUnsent(mSocket->state() == QAbstractSocket::UnconnectedState
                           ? QStringLiteral("the connection ended (%1)").arg(mSocket->errorString())
                           : QStringLiteral("the peer took no more within %1 s").arg(ms / 1000.0));
}

const ClassSpec& TcpSocketObject::spec() { return specs::tcpSocket(); }

std::unique_ptr<Class> TcpSocketObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<TcpSocketObject>::make(c, k, name, nullptr));
        },
        {});
}

Reference::Local<IJEXObject> TcpSocketObject::fromQTcpSocket(ActorContext& context, QTcpSocket* socket) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<IJEXObject>(Reference::Local<TcpSocketObject>::make(context, cls, symbol_t(), socket));
}

std::int64_t TcpSocketObject::bufferSize() const { return mSocket ? mSocket->readBufferSize() : 0; }

void TcpSocketObject::setBufferSize(std::int64_t size) {
    if (mSocket)
        mSocket->setReadBufferSize(size);
}

string_t TcpSocketObject::host() const {
    if (!mSocket)
        return string_t();
    const QString name = mSocket->peerName();
    return string_t(name.isEmpty() ? (mSocket->peerAddress().isNull() ? QString() : mSocket->peerAddress().toString())
                                   : name);
}

bool TcpSocketObject::isConnected() const {
    return mSocket && mSocket->state() == QAbstractSocket::ConnectedState;
}

std::int64_t TcpSocketObject::port() const { return mSocket ? mSocket->peerPort() : 0; }

QTcpSocket& TcpSocketObject::connected() const {
    if (!isConnected())
        throw exceptions::Net::Socket::General_NotOpen();
    return *mSocket;
}

QTcpSocket& TcpSocketObject::readable() const {
    if (!mSocket || (!isConnected() && mSocket->bytesAvailable() == 0))
        throw exceptions::Net::Socket::General_NotOpen();
    return *mSocket;
}

void TcpSocketObject::awaitData(QTcpSocket& socket) const {
    if (socket.bytesAvailable() > 0 || mReadTimeout <= 0)
        return;
    if (socket.waitForReadyRead(milliseconds(mReadTimeout)))
        return;
    if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
        throw exceptions::Net::Socket::General_NotOpen();
    if (socket.bytesAvailable() == 0)
        throw exceptions::Net::Socket::General_OperationTimeOut();
}

Variant TcpSocketObject::fncOpen(std::vector<Variant>&& args) {
    if (!mSocket || mSocket->state() != QAbstractSocket::UnconnectedState)
        throw exceptions::Net::Socket::General_AlreadyOpened();
    const QString hostName = args[0].toQString();
    const quint16 peerPort = args.size() > 1 ? portArgument(args[1]) : 0;
    const int timeout = timeoutArgument(args, 2);
    network_setup::ensure();
    if (NetworkServices* const services = network_services::get())
        mSocket->setProxy(services->connectionProxy(QNetworkProxyQuery(hostName, peerPort)));
    mSocket->connectToHost(hostName, peerPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return Variant(Primitive::Boolean(mSocket->waitForConnected(timeout)));
}

Variant TcpSocketObject::fncClose(std::vector<Variant>&& args) {
    QTcpSocket& socket = connected();
    const int timeout = timeoutArgument(args, 0);
    // Closing sends what Qt's buffer holds: the queue goes there once the wait is over. The
    // two waits share the time-out.
    QElapsedTimer clock;
    clock.start();
    mQueue->sendAll(timeout);
    mQueue->handOver();
    socket.close();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(left(timeout, clock));
    return Variant();
}

Variant TcpSocketObject::fncRead(std::vector<Variant>&& args) {
    QTcpSocket& socket = readable();
    awaitData(socket);
    const QByteArray bytes = args.empty() ? socket.readAll() : socket.read(std::max<qint64>(0, args[0].toInteger()));
    return Variant(Primitive::Binary(binary_t(bytes)));
}

Variant TcpSocketObject::fncReadLine(std::vector<Variant>&&) {
    QTcpSocket& socket = readable();
    awaitData(socket);
    if (socket.bytesAvailable() == 0)
        return Variant();
    const QByteArray line = socket.canReadLine() ? socket.readLine() : socket.readAll();
    return Variant(Primitive::String(string_t(QString::fromUtf8(line))));
}

Variant TcpSocketObject::fncWrite(std::vector<Variant>&& args) {
    QTcpSocket& socket = connected();
    const binary_t bytes = core::StreamObject::writerParamToBinary(context(), std::move(args[0]).toPrimitive());
    if (!mQueue->append(*bytes))
        throw exceptions::Net::Socket::General_CannotWrite();
    // With a time-out the write returns once every byte written so far has gone out.
    if (mWriteTimeout > 0 && !mQueue->sendAll(milliseconds(mWriteTimeout))) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            throw exceptions::Net::Socket::General_NotOpen();
        throw exceptions::Net::Socket::General_OperationTimeOut();
    }
    return Variant();
}

Variant TcpSocketObject::fncGetError(std::vector<Variant>&&) const {
    if (!mSocket)
        return errorRecord(QAbstractSocket::UnknownSocketError, QString());
    return errorRecord(mSocket->error(), mSocket->errorString());
}

} // namespace jex::objects::net
