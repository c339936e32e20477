#pragma once

// One client connection of the internal web server: reads requests one after another
// (keep-alive), hands each to the server's handler and writes its reply before the next is
// taken. A request that breaks the grammar or a limit, or that does not arrive within the read
// time-out, is answered with its error status and the connection closes.

#include "http_request_parser.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>

namespace jex::objects::ide::http {

class Server;

class Connection : public QObject {
public:
    // Answers not yet taken by the client beyond which no further request is read.
    static constexpr qint64 kWriteBacklog = 4 * 1024 * 1024;

    // Takes the socket as its child.
    Connection(QTcpSocket* socket, Server* server, std::chrono::milliseconds readTimeout);
    ~Connection() override;

    // Called by a reply's close: writes it; the connection closes after it unless both sides
    // keep it alive.
    void finish(const Reply& reply);
    // The server is going away while a handler of this connection may still run: the
    // connection ends itself once the handler has returned.
    void detach();

private:
    void onReadyRead();
    void onDisconnected();
    void onTimeout();
    void processBuffered();
    void dispatch(const Request& request);
    void answerError(int status);
    void closeAfterWrite();
    void armTimer();

    QTcpSocket* mSocket;
    QPointer<Server> mServer;
    RequestParser mParser;
    QTimer mTimer;
    std::chrono::milliseconds mReadTimeout;
    std::shared_ptr<std::atomic<bool>> mConnected = std::make_shared<std::atomic<bool>>(true);
    const Request* mCurrent = nullptr; // the request whose handler runs
    bool mKeepAlive = true;
    bool mClosing = false;
    bool mEndWhenIdle = false;
    bool mThrottled = false; // reading waits for the client to take its answers
};

} // namespace jex::objects::ide::http
