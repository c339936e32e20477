#pragma once

// The host's ends of the two pipes: it reads requests from " Write" and writes replies into
// " Read", in the library's framing. The bytes of the request being read are kept, so that
// they can be recorded.

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

#include <cstdint>

// The library went away: the host ends.
struct PipeClosed {};

class HostPipes {
public:
    // Connects both pipes of the queue name; false when either is missing.
    bool connect(const QString& queueName);

    std::int32_t readInt();
    std::int64_t readInt64();
    double readDouble();
    QString readString();
    QByteArray readBytes();
    // The bytes read since the last call.
    QByteArray takeConsumed();

    void writeInt(std::int32_t value);
    void writeInt64(std::int64_t value);
    void writeDouble(double value);
    void writeString(const QString& text);
    void writeBytes(const QByteArray& bytes);
    // Writes raw bytes, as a scripted broken reply does.
    void writeRaw(const QByteArray& bytes);
    void flush();

private:
    QByteArray readExact(int size);

    QLocalSocket mRequests;
    QLocalSocket mReplies;
    QByteArray mConsumed;
    QByteArray mPending;
};
