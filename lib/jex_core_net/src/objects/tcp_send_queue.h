#pragma once

// The bytes a script wrote to a TCP connection that have not gone out yet (socket_send_queue.h),
// with the blocking waits of the TcpSocket's own: the TcpSocket's waits block its actor's
// thread, as Qt's socket waits do.

#include "objects/socket_send_queue.h"

#include <QTcpSocket>

namespace jex::objects::net {

class TcpSendQueue final : public SocketSendQueue {
public:
    explicit TcpSendQueue(QTcpSocket& socket) : SocketSendQueue(socket, "TcpSocket") {}

    // Queues the bytes (shared, not copied) and hands the socket what its window takes; false
    // when the socket refuses them.
    bool append(const QByteArray& bytes);
    // Waits until nothing is waiting, the connection ends, or `ms` milliseconds pass (-1: no
    // limit); whether nothing is waiting then. A closing connection still sends.
    bool sendAll(int ms);
    // Hands the socket everything, window or not: a closing socket sends only its own buffer.
    void handOver();

private:
    qint64 writeNext(QAbstractSocket& wire, const Piece& front, qint64 room) override;
    bool sending() const;
};

} // namespace jex::objects::net
