#pragma once

// The bytes a script wrote to a TCP connection that have not gone out yet. Qt's socket copies
// whatever it is given into a buffer of its own and sends it when the peer reads; handing it
// the bytes a window at a time, as it sends them, keeps what waits to be sent in memory once,
// however much a script writes to a peer that does not read.

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <deque>

namespace jex::objects::net {

class TcpSendQueue {
public:
    // What Qt's buffer is given to hold at most: enough to keep a fast peer busy between two
    // notices of bytes written.
    static constexpr qint64 kWindow = qint64(1) << 20;

    explicit TcpSendQueue(QTcpSocket& socket) : mSocket(socket) {}
    TcpSendQueue(const TcpSendQueue&) = delete;
    TcpSendQueue& operator=(const TcpSendQueue&) = delete;

    // Queues the bytes (shared, not copied) and hands the socket what its window takes; false
    // when the socket refuses them.
    bool append(const QByteArray& bytes);
    // Hands the socket more while its buffer holds less than the window; called whenever it
    // reports bytes written.
    void feed();
    // The bytes not yet handed to the system: queued here or in Qt's buffer.
    qint64 waiting() const { return mQueued + mSocket.bytesToWrite(); }
    // Those queued here alone.
    qint64 queued() const { return mQueued; }
    // Waits until nothing is waiting, the connection ends, or `ms` milliseconds pass (-1: no
    // limit); whether nothing is waiting then. Blocks the thread, as the socket's own waits do;
    // a closing connection still sends.
    bool sendAll(int ms);
    // Hands the socket everything, window or not: a closing socket sends only its own buffer.
    void handOver();
    // Forgets what the socket has not been handed.
    void clear();

private:
    bool sending() const;

    QTcpSocket& mSocket;
    std::deque<QByteArray> mChunks;
    int mOffset = 0; // what of the front chunk the socket has been handed
    qint64 mQueued = 0;
    bool mRefused = false;
};

} // namespace jex::objects::net
