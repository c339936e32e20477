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

void HostPipes::writeInt(std::int32_t value) {
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    mPending.append(bytes, 4);
}

void HostPipes::writeInt64(std::int64_t value) {
    char bytes[8];
    qToLittleEndian<qint64>(value, bytes);
    mPending.append(bytes, 8);
}

void HostPipes::writeDouble(double value) {
    std::int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeInt64(bits);
}

void HostPipes::writeString(const QString& text) {
    writeInt(text.size() * 2);
    for (const QChar unit : text) {
        char bytes[2];
        qToLittleEndian<quint16>(unit.unicode(), bytes);
        mPending.append(bytes, 2);
    }
}

void HostPipes::writeBytes(const QByteArray& bytes) {
    writeInt(bytes.size());
    mPending.append(bytes);
}

void HostPipes::writeRaw(const QByteArray& bytes) { mPending.append(bytes); }

void HostPipes::flush() {
    mReplies.write(mPending);
    mPending.clear();
    while (mReplies.bytesToWrite() > 0)
        if (!mReplies.waitForBytesWritten(-1))
            throw PipeClosed{};
}
