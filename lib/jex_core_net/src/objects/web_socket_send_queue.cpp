#include "objects/web_socket_send_queue.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>

namespace jex::objects::net {

QAbstractSocket* WebSocketSendQueue::wireOf(const QWebSocket& socket, const QObject& owner) {
    for (QAbstractSocket* wire : owner.findChildren<QAbstractSocket*>())
        if (wire->localPort() == socket.localPort() && wire->peerPort() == socket.peerPort() &&
            wire->peerAddress() == socket.peerAddress() && wire->state() == QAbstractSocket::ConnectedState)
            return wire;
    return nullptr;
}

qint64 WebSocketSendQueue::writeNext(QAbstractSocket& wire, const Piece& front, qint64) {
    const int size = std::min(front.bytes.size() - front.offset, kFramePayload);
    const bool first = front.offset == 0;
    const bool last = front.offset + size == front.bytes.size();
    QByteArray frame;
    frame.reserve(14 + size);
    frame.append(char((last ? 0x80 : 0) | (first ? (front.text ? 0x1 : 0x2) : 0x0)));
    const char maskBit = mMasked ? char(0x80) : char(0);
    if (size < 126) {
        frame.append(char(maskBit | size));
    } else if (size <= 0xffff) {
        frame.append(char(maskBit | 126));
        char length[2];
        qToBigEndian<quint16>(quint16(size), length);
        frame.append(length, 2);
    } else {
        frame.append(char(maskBit | 127));
        char length[8];
        qToBigEndian<quint64>(quint64(size), length);
        frame.append(length, 8);
    }
    const char* part = front.bytes.constData() + front.offset;
    if (mMasked) {
        char key[4];
        qToBigEndian<quint32>(QRandomGenerator::system()->generate(), key);
        frame.append(key, 4);
        const int at = frame.size();
        frame.resize(at + size);
        char* out = frame.data() + at;
        for (int i = 0; i < size; ++i)
            out[i] = char(part[i] ^ key[i & 3]);
    } else {
        frame.append(part, size);
    }
    return wire.write(frame) < 0 ? -1 : size;
}

} // namespace jex::objects::net
