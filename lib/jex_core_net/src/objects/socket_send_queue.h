#pragma once

// What a script wrote to a connection that has not gone out yet, for both socket classes: the
// pieces it wrote, each held once (shared with the script, not copied), handed to the
// connection's TCP socket a window at a time as the socket sends them. Qt's socket copies
// whatever it is given into a buffer of its own; handing it a window at a time keeps what waits
// in memory once, however much a script writes to a peer that does not read. TcpSendQueue hands
// on the bytes as they are, WebSocketSendQueue the frames of the messages.
//
// The queue feeds its socket only while it exists: the socket's notices that feed it go with
// it, so nothing of it runs once the object that owns it is gone. What is left when the
// connection ends is dropped, and one W line says how much.

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <deque>

namespace jex::objects::net {

class SocketSendQueue {
public:
    // What the socket's buffer is given to hold at most: enough to keep a fast peer busy
    // between two notices of bytes written.
    static constexpr qint64 kWindow = qint64(1) << 20;

    // `kind` names the script class in the W lines ("TcpSocket").
    SocketSendQueue(QAbstractSocket& wire, const char* kind);
    virtual ~SocketSendQueue();
    SocketSendQueue(const SocketSendQueue&) = delete;
    SocketSendQueue& operator=(const SocketSendQueue&) = delete;

    // Hands the socket more while it is connected and its buffer holds less than the window;
    // called whenever it reports bytes written.
    void feed();
    // The bytes not yet handed to the system: queued here or in the socket's buffer.
    qint64 waiting() const;
    // Those queued here alone.
    qint64 queued() const { return mQueued; }
    // Whether a piece is still queued here (the socket may hold its last bytes).
    bool holds() const { return !mPieces.empty(); }
    // Forgets what the socket has not been handed.
    void clear();
    // One W line: the bytes still waiting will not be sent, and why.
    void tellUnsent(const QString& why) const;
    // The same line for bytes that no queue held.
    static void tellUnsent(const char* kind, qint64 bytes, const QHostAddress& peer, quint16 port, const QString& why);

protected:
    struct Piece {
        QByteArray bytes;
        bool text;  // a WebSocket's text message
        int offset; // what of the bytes the socket has been handed
    };

    // Queues the piece and hands the socket what its window takes; false when the socket
    // refused it.
    bool push(const QByteArray& bytes, bool text);
    // Writes the next part of the front piece, of at most `room` bytes where its form allows:
    // how many of the piece's bytes went, or -1 when the socket refused them.
    virtual qint64 writeNext(QAbstractSocket& wire, const Piece& front, qint64 room) = 0;

    QAbstractSocket* wire() const { return mWire; }
    const std::deque<Piece>& pieces() const { return mPieces; }

private:
    // The connection ended: what still waited is told and dropped, so that a socket opened
    // again sends none of it.
    void ended();

    // The peer as last seen connected: the socket forgets it as the connection ends, before
    // the W line names it.
    void notePeer();

    QPointer<QAbstractSocket> mWire;
    const char* const mKind;
    QHostAddress mPeer;
    quint16 mPeerPort = 0;
    std::deque<Piece> mPieces;
    qint64 mQueued = 0;
    bool mRefused = false;
    QMetaObject::Connection mFeeding;
    QMetaObject::Connection mEnding;
};

} // namespace jex::objects::net
