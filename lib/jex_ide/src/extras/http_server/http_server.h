#pragma once

// The internal web server: listens on one or more addresses (the same port on each), takes
// only clients on the loopback interface, and hands every request with its reply to the
// handler on the server's thread.

#include "http_message.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::ide::http {

class Connection;

class Server : public QObject {
public:
    using Handler = std::function<void(const ConnectedFlag& connected, const Request& request, Reply& reply)>;

    explicit Server(Handler handler);
    // Connections whose handler still runs end when it returns; the others at once.
    ~Server() override;

    // Listens on every address at the port; port 0 takes a free port on the first address and
    // the same on the others. Only the first address must succeed: another that cannot be had
    // (an interface this machine lacks) is left out. False when already listening.
    bool listen(const QList<QHostAddress>& addresses, quint16 port);
    // Stops listening; connections already taken go on.
    void close();
    bool isListening() const { return !mListeners.empty(); }
    QHostAddress serverAddress() const;
    quint16 serverPort() const;
    QAbstractSocket::SocketError serverError() const { return mError; }
    QString errorString() const { return mErrorString; }
    // Records a refusal made before any socket was tried.
    void setError(QAbstractSocket::SocketError error, const QString& text);

    int maxPendingConnections() const { return mMaxPending; }
    void setMaxPendingConnections(int count);
    // How long a request may take to arrive, and an idle connection may stay (30 s).
    void setReadTimeout(std::chrono::milliseconds timeout) { mReadTimeout = timeout; }

    const Handler& handler() const { return mHandler; }

private:
    void onNewConnection(QTcpServer* listener);

    Handler mHandler;
    std::vector<std::unique_ptr<QTcpServer>> mListeners;
    QAbstractSocket::SocketError mError = QAbstractSocket::UnknownSocketError;
    QString mErrorString;
    int mMaxPending = 1000;
    std::chrono::milliseconds mReadTimeout{30000};
};

} // namespace jex::objects::ide::http
