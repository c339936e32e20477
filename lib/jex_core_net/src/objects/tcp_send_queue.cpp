#include "objects/tcp_send_queue.h"

#include <algorithm>

namespace jex::objects::net {

bool TcpSendQueue::append(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return true;
    mChunks.push_back(bytes);
    mQueued += bytes.size();
    mRefused = false;
    feed();
    return !mRefused;
}

void TcpSendQueue::feed() {
    while (!mChunks.empty() && mSocket.bytesToWrite() < kWindow) {
        const QByteArray& front = mChunks.front();
        const qint64 size = std::min<qint64>(front.size() - mOffset, kWindow - mSocket.bytesToWrite());
        const qint64 taken = mSocket.write(front.constData() + mOffset, size);
        if (taken <= 0) {
            mRefused = taken < 0;
            return;
        }
        mOffset += static_cast<int>(taken);
        mQueued -= taken;
        if (mOffset == front.size()) {
            mChunks.pop_front();
            mOffset = 0;
        }
    }
}

bool TcpSendQueue::sendAll(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Each notice of bytes written feeds the socket again, inside its own wait.
    while (waiting() > 0) {
        const qint64 left = ms < 0 ? -1 : ms - clock.elapsed();
        if (left == 0 || (left < 0 && ms >= 0) || !sending())
            return false;
        if (!mSocket.waitForBytesWritten(static_cast<int>(left)) && !sending())
            return false;
        feed();
    }
    return true;
}

void TcpSendQueue::handOver() {
    for (; !mChunks.empty(); mChunks.pop_front()) {
        mSocket.write(mChunks.front().constData() + mOffset, mChunks.front().size() - mOffset);
        mOffset = 0;
    }
    mQueued = 0;
}

bool TcpSendQueue::sending() const {
    return mSocket.state() == QAbstractSocket::ConnectedState || mSocket.state() == QAbstractSocket::ClosingState;
}

void TcpSendQueue::clear() {
    mChunks.clear();
    mOffset = 0;
    mQueued = 0;
}

} // namespace jex::objects::net
