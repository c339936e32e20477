#pragma once

// The messages a script wrote to a WebSocket connection that have not gone out yet
// (socket_send_queue.h), written as frames into the connection's TCP socket. QWebSocket's own
// send copies a message twice (a copy to mask, and its socket's buffer of the whole frame)
// however little the peer takes; here a message is held once (the text's UTF-8, or a binary
// shared with the script) beside a window of frames. The connection's QWebSocket reads the same
// socket and writes its control frames (pong, close) into it whole, between frames.

#include "objects/socket_send_queue.h"

#include <QWebSocket>

namespace jex::objects::net {

class WebSocketSendQueue final : public SocketSendQueue {
public:
    // The most payload of one frame.
    static constexpr int kFramePayload = 1 << 20;

    // `wire` is the TCP socket under the connection; a client masks its frames.
    WebSocketSendQueue(QAbstractSocket& wire, bool masked) : SocketSendQueue(wire, "WebSocket"), mMasked(masked) {}

    // The TCP socket that carries the connection: a child of the QWebSocket (a client's) or of
    // the QWebSocketServer that accepted it, found by its two ends; null when there is none.
    static QAbstractSocket* wireOf(const QWebSocket& socket, const QObject& owner);

    // Queues one message (a binary shared, not copied) and hands the socket what its window
    // takes.
    void append(const QByteArray& payload, bool text) { push(payload, text); }

private:
    // The frame of the front message's next part, its header and its (masked) payload.
    qint64 writeNext(QAbstractSocket& wire, const Piece& front, qint64 room) override;

    const bool mMasked;
};

} // namespace jex::objects::net
