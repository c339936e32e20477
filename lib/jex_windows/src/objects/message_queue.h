#pragma once

// The library's end of one pipe to the automation host: a local socket server that the host
// connects to, with the framing of the host protocol (little-endian integers and doubles,
// texts as a byte length and UTF-16LE units, byte blocks as a length and the bytes). Every
// wait is bounded, so a host that never connects or never answers cannot hold the actor.

#include "frame_writer.h"

#include <jex/types/binary.h>
#include <jex/types/string.h>

#include <QByteArray>
#include <QLocalServer>
#include <QString>

#include <cstdint>
#include <memory>

class QLocalSocket;

namespace jex::objects::windows {

// A transfer that failed: the system's error code (ETIMEDOUT, EPIPE, EIO).
struct QueueFailure {
    std::uint32_t code;
};

// A reply that breaks the framing (a length below 0 or above the limit): the host is not to
// be trusted with the rest of the conversation.
struct QueueProtocolFailure {
    QString text;
};

class MessageQueue {
public:
    // The longest text or byte block a reply may carry.
    static constexpr std::int32_t kMaxBlock = 64 * 1024 * 1024;

    // Listens under the name, for the current user only; a name that cannot be listened on
    // fails the first transfer.
    MessageQueue(const QString& name, int connectTimeoutMs);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    void setReplyTimeout(int ms) { mReplyTimeoutMs = ms; }

    // Writes the bytes of a whole request, made before the first one goes out.
    void send(const QByteArray& bytes);

    std::int32_t readInt();
    std::int64_t readInt64();
    double readDouble();
    string_t readString();
    binary_t readBytes();

private:
    QLocalSocket& pipe();
    void readExact(char* into, qint64 size);
    std::int32_t readLength();

    QLocalServer mServer;
    QLocalSocket* mPipe = nullptr;
    const int mConnectTimeoutMs;
    int mReplyTimeoutMs = 30000;
};

} // namespace jex::objects::windows
