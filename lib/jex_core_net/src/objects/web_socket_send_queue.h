#pragma once

// The messages a script wrote to a WebSocket connection that have not gone out yet, written as
// frames into the connection's TCP socket a window at a time as the peer takes them, as
// TcpSendQueue does for a TcpSocket. QWebSocket's own send copies a message twice (a copy to
// mask, and its socket's buffer of the whole frame) however little the peer takes; here a
// message is held once (the text's UTF-8, or a binary shared with the script) beside a window
// of frames. The connection's QWebSocket reads the same socket and writes its control frames
// (pong, close) into it whole, between frames.

#include <QAbstractSocket>
#include <QByteArray>
#include <QPointer>
#include <QWebSocket>

#include <deque>

namespace jex::objects::net {

class WebSocketSendQueue {
public:
    // The most payload of one frame, and what the socket's buffer is given to hold at most.
    static constexpr int kFramePayload = 1 << 20;
    static constexpr qint64 kWindow = qint64(1) << 20;

    // `wire` is the TCP socket under the connection; a client masks its frames.
    WebSocketSendQueue(QAbstractSocket& wire, bool masked) : mWire(&wire), mMasked(masked) {}
    WebSocketSendQueue(const WebSocketSendQueue&) = delete;
    WebSocketSendQueue& operator=(const WebSocketSendQueue&) = delete;

    // The TCP socket that carries the connection: a child of the QWebSocket (a client's) or of
    // the QWebSocketServer that accepted it, found by its two ends; null when there is none.
    static QAbstractSocket* wireOf(const QWebSocket& socket, const QObject& owner);

    // Queues one message (a binary shared, not copied) and hands the socket what its window
    // takes.
    void append(const QByteArray& payload, bool text);
    // Hands the socket more frames while its buffer holds less than the window; called
    // whenever it reports bytes written.
    void feed();
    // The bytes not yet handed to the system: the payload queued here and the socket's buffer.
    qint64 waiting() const;
    // Whether a message is still queued here (the socket may hold the last frames).
    bool holds() const { return !mMessages.empty(); }

private:
    struct Message {
        QByteArray payload;
        bool text;
        int offset; // what of the payload has gone into frames
    };
    // The frame of the front message's next part, its header and its (masked) payload.
    QByteArray nextFrame();

    QPointer<QAbstractSocket> mWire;
    const bool mMasked;
    std::deque<Message> mMessages;
    qint64 mQueued = 0;
};

} // namespace jex::objects::net
