#include "objects/socket_send_queue.h"

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex::objects::net {

SocketSendQueue::SocketSendQueue(QAbstractSocket& wire, const char* kind)
    : mWire(&wire), mKind(kind),
      mFeeding(QObject::connect(&wire, &QAbstractSocket::bytesWritten, [this] { feed(); })),
      mEnding(QObject::connect(&wire, &QAbstractSocket::disconnected, [this] { ended(); })) {}

SocketSendQueue::~SocketSendQueue() {
    QObject::disconnect(mFeeding);
    QObject::disconnect(mEnding);
}

void SocketSendQueue::notePeer() {
    if (mWire && mWire->state() == QAbstractSocket::ConnectedState) {
        mPeer = mWire->peerAddress();
        mPeerPort = mWire->peerPort();
    }
}

bool SocketSendQueue::push(const QByteArray& bytes, bool text) {
    notePeer();
    mPieces.push_back(Piece{bytes, text, 0});
    mQueued += bytes.size();
    mRefused = false;
    feed();
    return !mRefused;
}

void SocketSendQueue::feed() {
    while (mWire && !mPieces.empty() && mWire->state() == QAbstractSocket::ConnectedState &&
           mWire->bytesToWrite() < kWindow) {
        Piece& front = mPieces.front();
        const qint64 taken = writeNext(*mWire, front, kWindow - mWire->bytesToWrite());
        if (taken < 0) {
            mRefused = true;
            return;
        }
        front.offset += static_cast<int>(taken);
        mQueued -= taken;
        if (front.offset == front.bytes.size())
            mPieces.pop_front();
        else if (taken == 0)
            return;
    }
}

qint64 SocketSendQueue::waiting() const { return mQueued + (mWire ? mWire->bytesToWrite() : 0); }

void SocketSendQueue::clear() {
    mPieces.clear();
    mQueued = 0;
}

void SocketSendQueue::ended() {
    if (waiting() > 0)
        tellUnsent(QStringLiteral("the connection ended (%1)").arg(mWire->errorString()));
    clear();
}

void SocketSendQueue::tellUnsent(const QString& why) const {
    const bool connected = mWire && mWire->state() == QAbstractSocket::ConnectedState;
    tellUnsent(mKind, waiting(), connected ? mWire->peerAddress() : mPeer, connected ? mWire->peerPort() : mPeerPort,
               why);
}

void SocketSendQueue::tellUnsent(const char* kind, qint64 bytes, const QHostAddress& peer, quint16 port,
                                 const QString& why) {
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << kind << ": " << bytes << " bytes that the script wrote to " << peer.toString() << ":" << port
          << " were not sent: " << why;
    });
}

} // namespace jex::objects::net
