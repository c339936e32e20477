#include "objects/tcp_send_queue.h"

#include <QElapsedTimer>

#include <algorithm>

namespace jex::objects::net {

bool TcpSendQueue::append(const QByteArray& bytes) { return bytes.isEmpty() || push(bytes, false); }

qint64 TcpSendQueue::writeNext(QAbstractSocket& wire, const Piece& front, qint64 room) {
    return wire.write(front.bytes.constData() + front.offset, std::min<qint64>(front.bytes.size() - front.offset, room));
}

bool TcpSendQueue::sendAll(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Each notice of bytes written feeds the socket again, inside its own wait.
    while (waiting() > 0) {
        const qint64 left = ms < 0 ? -1 : ms - clock.elapsed();
        if (left == 0 || (left < 0 && ms >= 0) || !sending())
            return false;
        if (!wire()->waitForBytesWritten(static_cast<int>(left)) && !sending())
            return false;
        feed();
    }
    return true;
}

void TcpSendQueue::handOver() {
    if (QAbstractSocket* socket = wire())
        for (const Piece& piece : pieces())
            socket->write(piece.bytes.constData() + piece.offset, piece.bytes.size() - piece.offset);
    clear();
}

bool TcpSendQueue::sending() const {
    const QAbstractSocket* socket = wire();
    return socket &&
           (socket->state() == QAbstractSocket::ConnectedState || socket->state() == QAbstractSocket::ClosingState);
}

} // namespace jex::objects::net
