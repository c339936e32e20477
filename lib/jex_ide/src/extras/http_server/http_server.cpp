// Listening sockets and the loopback rule for clients.

#include "http_server.h"
#include "http_connection.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace jex::objects::ide::http {

namespace {

bool isLoopbackPeer(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).isLoopback() : address.isLoopback();
}

struct ListenFailure {
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    QString text;
};

ListenFailure failureOf(int code) {
    switch (code) {
    case EADDRINUSE:
        return {QAbstractSocket::AddressInUseError, QStringLiteral("The bound address is already in use")};
    case EACCES:
    case EPERM:
        return {QAbstractSocket::SocketAccessError, QStringLiteral("The address is protected")};
    case EADDRNOTAVAIL:
        return {QAbstractSocket::SocketAddressNotAvailableError, QStringLiteral("The address is not available")};
    default:
        return {QAbstractSocket::UnknownSocketError, QString::fromLocal8Bit(std::strerror(code))};
    }
}

// A socket listening at the address with room for as many connections not yet taken as the
// system allows: a burst of clients (a thousand loads at once) waits there, where Qt's own
// listen, with room for 50, has the system drop the others' attempts, which they retry only
// seconds later. -1 when it cannot be had.
qintptr openListener(const QHostAddress& address, quint16 port, ListenFailure& failure) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&a->sin6_addr, bytes.c, sizeof bytes.c);
        length = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_port = htons(port);
        a->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *a;
    }
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failure = failureOf(errno);
        return -1;
    }
    // As Qt does: a restarted server takes its port back at once.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (v6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        failure = failureOf(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

Server::Server(Handler handler) : mHandler(std::move(handler)) {}

Server::~Server() {
    mListeners.clear();
    for (Connection* connection : findChildren<Connection*>(QString(), Qt::FindDirectChildrenOnly))
        connection->detach();
}

bool Server::listen(const QList<QHostAddress>& addresses, quint16 port) {
    if (isListening()) {
        setError(QAbstractSocket::OperationError, QStringLiteral("The server is already listening"));
        return false;
    }
    for (const QHostAddress& address : addresses) {
        auto listener = std::make_unique<QTcpServer>();
        listener->setMaxPendingConnections(mMaxPending);
        const quint16 wanted = mListeners.empty() ? port : mListeners.front()->serverPort();
        ListenFailure failure;
        const qintptr fd = openListener(address, wanted, failure);
        if (fd < 0 || !listener->setSocketDescriptor(fd)) {
            if (fd >= 0) {
                failure = {listener->serverError(), listener->errorString()};
                ::close(int(fd));
            }
            if (mListeners.empty()) {
                setError(failure.error, failure.text);
                return false;
            }
            continue;
        }
        QTcpServer* raw = listener.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { onNewConnection(raw); });
        mListeners.push_back(std::move(listener));
    }
    if (mListeners.empty()) {
        setError(QAbstractSocket::SocketAddressNotAvailableError, QStringLiteral("No address to listen on"));
        return false;
    }
    return true;
}

void Server::close() {
    mListeners.clear();
}

QHostAddress Server::serverAddress() const {
    return mListeners.empty() ? QHostAddress() : mListeners.front()->serverAddress();
}

quint16 Server::serverPort() const {
    return mListeners.empty() ? 0 : mListeners.front()->serverPort();
}

void Server::setError(QAbstractSocket::SocketError error, const QString& text) {
    mError = error;
    mErrorString = text;
}

void Server::setMaxPendingConnections(int count) {
    mMaxPending = count;
    for (const auto& listener : mListeners)
        listener->setMaxPendingConnections(count);
}

void Server::onNewConnection(QTcpServer* listener) {
    while (QTcpSocket* socket = listener->nextPendingConnection()) {
        if (!isLoopbackPeer(socket->peerAddress())) {
            socket->abort();
            delete socket;
            continue;
        }
        new Connection(socket, this, mReadTimeout);
    }
}

} // namespace jex::objects::ide::http
