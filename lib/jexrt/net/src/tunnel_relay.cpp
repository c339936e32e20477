#include "tunnel_relay.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace jex::loader::tunnel_relay {

namespace {

constexpr qint64 kPiece = 64 * 1024;
// How far the relay writes ahead of the side that takes the bytes: past that, it reads no more.
constexpr qint64 kMostAhead = 256 * 1024;

class Relay final : public QObject {
public:
    Relay(QSslSocket* outer, QTcpSocket* near, QObject* parent) : QObject(parent), mOuter(outer), mNear(near) {
        outer->setParent(this);
        near->setParent(this);
        connect(outer, &QIODevice::readyRead, this, [this] { carry(mOuter, mNear); });
        connect(near, &QIODevice::bytesWritten, this, [this] { carry(mOuter, mNear); });
        connect(near, &QIODevice::readyRead, this, [this] { carry(mNear, mOuter); });
        connect(outer, &QIODevice::bytesWritten, this, [this] { carry(mNear, mOuter); });
        // The proxy's side ended: what came before its end goes first.
        connect(outer, &QAbstractSocket::disconnected, this, [this] { outerEnded(); });
        connect(outer, &QAbstractSocket::errorOccurred, this, [this] { outerEnded(); });
        // The server's TLS socket let its end go.
        connect(near, &QAbstractSocket::disconnected, this, [this] { mOuter->abort(); });
        carry(mOuter, mNear);
        if (mOuter->state() != QAbstractSocket::ConnectedState)
            outerEnded();
    }

private:
    void carry(QTcpSocket* from, QTcpSocket* to) {
        while (from->bytesAvailable() > 0 && to->bytesToWrite() < kMostAhead) {
            const QByteArray bytes = from->read(kPiece);
            if (bytes.isEmpty())
                break;
            to->write(bytes);
        }
        if (from == mOuter && mOuterEnded && mOuter->bytesAvailable() == 0 &&
            mNear->state() == QAbstractSocket::ConnectedState)
            mNear->disconnectFromHost();
    }
    void outerEnded() {
        mOuterEnded = true;
        carry(mOuter, mNear);
    }

    QSslSocket* mOuter;
    QTcpSocket* mNear;
    bool mOuterEnded = false;
};

} // namespace

QSslSocket* innerSocket(QSslSocket* outer, QObject* parent, QString& failure) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        failure = QStringLiteral("no pair of local sockets could be made for TLS through the proxy: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    auto* inner = new QSslSocket(parent);
    auto* near = new QTcpSocket;
    // A socket closes the descriptor it took when it goes; the others are closed here.
    const bool innerTook = inner->setSocketDescriptor(ends[0]);
    if (!innerTook || !near->setSocketDescriptor(ends[1])) {
        failure = QStringLiteral("no pair of local sockets could be made for TLS through the proxy: %1")
                      .arg((innerTook ? near : static_cast<QTcpSocket*>(inner))->errorString());
        delete near;
        delete inner;
        if (!innerTook)
            ::close(ends[0]);
        ::close(ends[1]);
        return nullptr;
    }
    new Relay(outer, near, inner);
    return inner;
}

} // namespace jex::loader::tunnel_relay
