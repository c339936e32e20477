#pragma once

// One client connection of the internal web server: reads requests one after another
// (keep-alive), hands each to the server's handler and writes its reply before the next is
// taken; a handler may defer its reply and complete it later, and other connections are served
// meanwhile. A request that breaks the grammar or a limit, or that does not arrive within the
// read time-out, is answered with its error status and the connection closes.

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
    // keep it alive. A deferred reply ends its exchange, and the next request is taken.
    void finish(const Reply& reply);
    // The server is going away while a handler of this connection may still run: the
    // connection ends itself once the handler has returned.
    void detach();

private:
    void onReadyRead();
    void onDisconnected();
    void onTimeout();
    // Reads and serves the buffered requests from the event queue.
    void queueProcessing();
    void processBuffered();
    void dispatch(Request&& request);
    // The exchange is over: the connection takes the next request, or ends when it is to.
    void endExchange();
    void answerError(int status);
    void closeAfterWrite();
    void armTimer();

    QTcpSocket* mSocket;
    QPointer<Server> mServer;
    RequestParser mParser;
    QTimer mTimer;
    std::chrono::milliseconds mReadTimeout;
    std::shared_ptr<std::atomic<bool>> mConnected = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<Exchange> mExchange; // the request whose reply is not yet written
    bool mInHandler = false;             // the handler of mExchange runs
    bool mKeepAlive = true;
    bool mClosing = false;
    bool mEndWhenIdle = false;
    bool mThrottled = false; // reading waits for the client to take its answers
    bool mQueued = false;    // processBuffered waits in the event queue
};

} // namespace jex::objects::ide::http
