#include "host_pipes.h"

#include <QtEndian>

#include <cstring>

bool HostPipes::connect(const QString& queueName) {
    mRequests.connectToServer(queueName + QStringLiteral(" Write"));
    mReplies.connectToServer(queueName + QStringLiteral(" Read"));
    return mRequests.waitForConnected(10000) && mReplies.waitForConnected(10000);
}

QByteArray HostPipes::readExact(int size) {
    QByteArray bytes;
    while (bytes.size() < size) {
        if (mRequests.bytesAvailable() == 0 && !mRequests.waitForReadyRead(-1))
            throw PipeClosed{};
        bytes += mRequests.read(size - bytes.size());
    }
    mConsumed += bytes;
    return bytes;
}

std::int32_t HostPipes::readInt() { return qFromLittleEndian<qint32>(readExact(4).constData()); }

std::int64_t HostPipes::readInt64() { return qFromLittleEndian<qint64>(readExact(8).constData()); }

double HostPipes::readDouble() {
    const std::int64_t bits = readInt64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString HostPipes::readString() {
    const QByteArray bytes = readBytes();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

QByteArray HostPipes::readBytes() {
    const std::int32_t length = readInt();
    return length > 0 ? readExact(length) : QByteArray();
}

QByteArray HostPipes::takeConsumed() { return std::exchange(mConsumed, QByteArray()); }

void HostPipes::flush() {
    mReplies.write(mReply.bytes());
    mReply.clear();
    while (mReplies.bytesToWrite() > 0)
        if (!mReplies.waitForBytesWritten(-1))
            throw PipeClosed{};
}
