// The framing of the host pipes and their bounded waits.

#include "message_queue.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QtEndian>

#include <cerrno>
#include <cstring>

namespace jex::objects::windows {

namespace {

std::uint32_t failureCode(const QLocalSocket& socket) {
    switch (socket.error()) {
    case QLocalSocket::SocketTimeoutError:
        return ETIMEDOUT;
    case QLocalSocket::PeerClosedError:
        return EPIPE;
    default:
        return socket.state() == QLocalSocket::UnconnectedState ? EPIPE : EIO;
    }
}

} // namespace

MessageQueue::MessageQueue(const QString& name, int connectTimeoutMs) : mConnectTimeoutMs(connectTimeoutMs) {
    mServer.setSocketOptions(QLocalServer::UserAccessOption);
    mServer.setMaxPendingConnections(1);
    // A socket file left by a crashed run of the same name would refuse the listen.
    QLocalServer::removeServer(name);
    mServer.listen(name);
}

MessageQueue::~MessageQueue() {
    if (mPipe) {
        mPipe->flush();
        mPipe->disconnectFromServer();
        delete mPipe;
    }
    mServer.close();
}

QLocalSocket& MessageQueue::pipe() {
    if (mPipe)
        return *mPipe;
    if (!mServer.isListening())
        throw QueueFailure{EADDRNOTAVAIL};
    if (!mServer.hasPendingConnections() && !mServer.waitForNewConnection(mConnectTimeoutMs))
        throw QueueFailure{ETIMEDOUT};
    mPipe = mServer.nextPendingConnection();
    if (!mPipe)
        throw QueueFailure{ECONNREFUSED};
    // The socket is used by blocking calls only; the server takes no second client.
    mPipe->setParent(nullptr);
    mServer.close();
    return *mPipe;
}

void MessageQueue::send(const QByteArray& bytes) {
    QLocalSocket& socket = pipe();
    if (socket.write(bytes) != bytes.size())
        throw QueueFailure{failureCode(socket)};
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0) {
        const qint64 left = mReplyTimeoutMs - clock.elapsed();
        if (left <= 0 || !socket.waitForBytesWritten(static_cast<int>(left)))
            throw QueueFailure{left <= 0 ? std::uint32_t(ETIMEDOUT) : failureCode(socket)};
    }
}

void MessageQueue::readExact(char* into, qint64 size) {
    QLocalSocket& socket = pipe();
    QElapsedTimer clock;
    clock.start();
    while (size > 0) {
        if (socket.bytesAvailable() == 0) {
            const qint64 left = mReplyTimeoutMs - clock.elapsed();
            if (left <= 0)
                throw QueueFailure{ETIMEDOUT};
            if (!socket.waitForReadyRead(static_cast<int>(left)))
                throw QueueFailure{failureCode(socket)};
            continue;
        }
        const qint64 got = socket.read(into, size);
        if (got < 0)
            throw QueueFailure{failureCode(socket)};
        into += got;
        size -= got;
    }
}

std::int32_t MessageQueue::readInt() {
    char bytes[4];
    readExact(bytes, 4);
    return qFromLittleEndian<qint32>(bytes);
}

std::int64_t MessageQueue::readInt64() {
    char bytes[8];
    readExact(bytes, 8);
    return qFromLittleEndian<qint64>(bytes);
}

double MessageQueue::readDouble() {
    const std::int64_t bits = readInt64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t MessageQueue::readLength() {
    const std::int32_t length = readInt();
    if (length < 0 || length > kMaxBlock)
        throw QueueProtocolFailure{QStringLiteral("invalid length %1").arg(length)};
    return length;
}

string_t MessageQueue::readString() {
    const std::int32_t length = readLength();
    if (length % 2 != 0)
        throw QueueProtocolFailure{QStringLiteral("odd text length %1").arg(length)};
    QString text(length / 2, Qt::Uninitialized);
    readExact(reinterpret_cast<char*>(text.data()), length);
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        for (QChar& unit : text)
            unit = QChar(qFromLittleEndian(unit.unicode()));
    // A text ends at its first NUL unit.
    const int end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return string_t(text);
}

binary_t MessageQueue::readBytes() {
    const std::int32_t length = readLength();
    QByteArray bytes(length, Qt::Uninitialized);
    readExact(bytes.data(), length);
    return binary_t(std::move(bytes));
}

} // namespace jex::objects::windows
