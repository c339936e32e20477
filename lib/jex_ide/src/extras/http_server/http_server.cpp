// Listening sockets and the loopback rule for clients.

#include "http_server.h"
#include "http_connection.h"

#include <QTcpSocket>

namespace jex::objects::ide::http {

namespace {

bool isLoopbackPeer(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).isLoopback() : address.isLoopback();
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
        if (!listener->listen(address, wanted)) {
            if (mListeners.empty()) {
                setError(listener->serverError(), listener->errorString());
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
