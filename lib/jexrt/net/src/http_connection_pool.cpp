#include "http_connection_pool.h"

#include <QTcpSocket>

#include <algorithm>
#include <cerrno>

#include <sys/socket.h>

namespace jex::loader {

namespace {

// Enough for the few servers an application talks to at once; the longest idle goes first.
constexpr std::size_t kMostIdle = 16;

// Whether the system holds nothing for the idle connection: neither the server's close nor
// bytes it sent unasked. Its socket's events wait for the event loop, which a busy script
// holds back; a request sent on a connection already closed may not be sent again.
bool quietAtTheSystem(const QTcpSocket& socket) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return true;
    char byte;
    return ::recv(int(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

} // namespace

HttpConnectionPool::~HttpConnectionPool() {
    for (Idle& idle : mIdle) {
        QTcpSocket* socket = idle.socket;
        release(idle);
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
}

QTcpSocket* HttpConnectionPool::take(const QString& way) {
    for (;;) {
        const auto found = std::find_if(mIdle.begin(), mIdle.end(), [&way](const Idle& idle) {
            return idle.way == way && idle.socket && idle.socket->state() == QAbstractSocket::ConnectedState &&
                   idle.socket->bytesAvailable() == 0;
        });
        if (found == mIdle.end())
            return nullptr;
        QTcpSocket* socket = found->socket;
        if (!quietAtTheSystem(*socket)) {
            drop(socket);
            continue;
        }
        release(*found);
        mIdle.erase(found);
        return socket;
    }
}

void HttpConnectionPool::keep(const QString& way, QTcpSocket* socket) {
    if (mIdle.size() >= kMostIdle) {
        QTcpSocket* oldest = mIdle.front().socket;
        drop(oldest);
    }
    Idle idle{way, socket, {}, {}};
    // A server closes idle connections when it likes; bytes it sends unasked answer nothing.
    idle.closed = QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { drop(socket); });
    idle.spoke = QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { drop(socket); });
    mIdle.push_back(std::move(idle));
}

void HttpConnectionPool::drop(QTcpSocket* socket) {
    const auto found =
        std::find_if(mIdle.begin(), mIdle.end(), [socket](const Idle& idle) { return idle.socket == socket; });
    if (found != mIdle.end()) {
        release(*found);
        mIdle.erase(found);
    }
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

void HttpConnectionPool::release(Idle& idle) {
    QObject::disconnect(idle.closed);
    QObject::disconnect(idle.spoke);
}

} // namespace jex::loader
