#pragma once

// The host's ends of the two pipes: it reads requests from " Write" and writes replies into
// " Read", in the library's framing. The bytes of the request being read are kept, so that
// they can be recorded.

#include "frame_writer.h"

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

    // The reply being made; flush sends it.
    jex::objects::windows::FrameWriter& reply() { return mReply; }
    void flush();

private:
    QByteArray readExact(int size);

    QLocalSocket mRequests;
    QLocalSocket mReplies;
    QByteArray mConsumed;
    jex::objects::windows::FrameWriter mReply;
};
