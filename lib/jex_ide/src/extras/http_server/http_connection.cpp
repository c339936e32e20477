// Reading, dispatching and answering on one connection. A handler may let the thread's events
// run, so more bytes, the client's disconnect or the server's end can all come while it runs:
// the connection then takes no new request, and ends itself only after the handler has
// returned. A reply that the handler deferred (a forwarded request waits so) is written when it
// is closed; a client that leaves before has the connection end at once, and the reply then
// goes nowhere.

#include "http_connection.h"
#include "http_host.h"
#include "http_server.h"

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex::objects::ide::http {

Connection::Connection(QTcpSocket* socket, Server* server, std::chrono::milliseconds readTimeout)
    : QObject(server), mSocket(socket), mServer(server), mReadTimeout(readTimeout) {
    socket->setParent(this);
    mTimer.setSingleShot(true);
    connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &Connection::onDisconnected);
    connect(&mTimer, &QTimer::timeout, this, &Connection::onTimeout);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (mThrottled && mSocket->bytesToWrite() <= kWriteBacklog) {
            mThrottled = false;
            queueProcessing();
        }
    });
    armTimer();
}

Connection::~Connection() {
    mConnected->store(false);
    mSocket->disconnect(this);
}

void Connection::detach() {
    setParent(nullptr);
    mConnected->store(false);
    mTimer.stop();
    mSocket->disconnect(this);
    mSocket->abort();
    if (mInHandler)
        mEndWhenIdle = true;
    else
        delete this;
}

void Connection::armTimer() {
    // Idle between requests, a request on its way, or a reply the client does not take: each
    // has the read time-out to end.
    if (!mExchange)
        mTimer.start(mReadTimeout);
}

void Connection::onTimeout() {
    if (mExchange)
        return;
    // The time-out is the client's: bytes it sent that wait for this thread to read them (while
    // it serves a crowd of others, or a handler lets events run) have come, and their wait
    // starts the time-out anew, where a request that had come whole was answered 408.
    if (!mClosing && mQueued) {
        mTimer.start(mReadTimeout);
        return;
    }
    if (!mClosing && mParser.inRequest()) {
        answerError(408);
        return;
    }
    mSocket->abort();
}

void Connection::onDisconnected() {
    mConnected->store(false);
    mTimer.stop();
    if (!mExchange) {
        deleteLater();
        return;
    }
    Log::v(LogType::ClsLib, u"ProjectWebServer::processRequest: client disconnected");
    mEndWhenIdle = true;
    if (!mInHandler)
        deleteLater(); // a deferred reply waits for nothing here any more
}

void Connection::onReadyRead() {
    if (mClosing) {
        mSocket->readAll(); // nothing more is read once the answer is to close
        return;
    }
    const bool wasInRequest = mParser.inRequest();
    mParser.feed(mSocket->readAll());
    if (!wasInRequest && !mExchange)
        armTimer(); // a new request has its own time to arrive
    // Handled from the event queue, not inside the socket's own notification: while a
    // handler lets events run, this socket's later bytes and its end must still be seen.
    if (!mExchange)
        queueProcessing();
}

void Connection::queueProcessing() {
    mQueued = true;
    QMetaObject::invokeMethod(this, &Connection::processBuffered, Qt::QueuedConnection);
}

void Connection::processBuffered() {
    mQueued = false;
    while (!mExchange && !mClosing && !mEndWhenIdle) {
        // A client that sends requests without taking the answers waits until it has.
        if (mSocket->bytesToWrite() > kWriteBacklog) {
            mThrottled = true;
            return;
        }
        // Bytes that came while a handler ran raised no signal of their own.
        if (mSocket->bytesAvailable() > 0)
            mParser.feed(mSocket->readAll());
        Request request;
        switch (mParser.next(request)) {
        case RequestParser::Result::Incomplete:
            if (mParser.takeContinueRequest())
                mSocket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        case RequestParser::Result::Failed:
            answerError(mParser.errorStatus());
            return;
        case RequestParser::Result::Complete:
            dispatch(std::move(request));
            break;
        }
    }
}

void Connection::dispatch(Request&& request) {
    mTimer.stop();
    const HostCheck host = checkHost(request, mSocket->localPort());
    if (host != HostCheck::Served) {
        Log::v(LogType::ClsLib, [&request](QTextStream& s) {
            s << "ProjectWebServer::processRequest: refused, host=" << QString::fromLatin1(request.header("Host"));
        });
        answerError(host == HostCheck::Missing ? 400 : 421);
        return;
    }
    mKeepAlive = request.keepAlive();
    mExchange = std::make_shared<Exchange>(this, std::move(request));
    const std::shared_ptr<Exchange> exchange = mExchange; // the handler may end it meanwhile
    Reply& reply = exchange->reply;
    mInHandler = true;
    if (mServer) {
        const Server::Handler handler = mServer->handler(); // the server may end while it runs
        handler(mConnected, exchange->request, reply);
    }
    mInHandler = false;
    if (!reply.isClosed() && mConnected->load()) {
        // Written when the handler closes it.
        if (reply.isDeferred() && !mEndWhenIdle)
            return;
        // A handler that left its reply open would hold the client forever.
        Reply failed(this, exchange->request);
        failed.setStatus(500);
        failed.setCloseConnection();
        failed.close();
    }
    mExchange.reset();
    if (mEndWhenIdle) {
        deleteLater();
        return;
    }
    if (!mClosing)
        armTimer();
}

void Connection::finish(const Reply& reply) {
    if (mConnected->load() && !mClosing) {
        const bool keepAlive = mKeepAlive && !reply.closesConnection();
        mSocket->write(reply.serialize(keepAlive));
        // Handed to the system now, not when this thread next waits for events: while it serves
        // a crowd of others that can be longer than the time-out, which would cut the answer off.
        mSocket->flush();
        if (!keepAlive)
            closeAfterWrite();
    }
    if (!mInHandler && mExchange && &mExchange->reply == &reply)
        endExchange();
}

void Connection::endExchange() {
    mExchange.reset();
    if (mEndWhenIdle) {
        deleteLater();
        return;
    }
    if (mClosing)
        return;
    armTimer();
    // Requests that came meanwhile are waiting in the buffer.
    queueProcessing();
}

void Connection::answerError(int status) {
    static const Request kNoRequest;
    Reply reply(this, kNoRequest);
    reply.setStatus(status);
    reply.setRawHeader("Content-Type", "text/plain; charset=utf-8");
    reply.write(QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n');
    mKeepAlive = false;
    reply.close();
}

void Connection::closeAfterWrite() {
    mClosing = true;
    // The socket closes once its bytes are written; a client that never takes them is cut
    // off when the read time-out ends.
    mSocket->disconnectFromHost();
    if (mSocket->state() != QAbstractSocket::UnconnectedState)
        mTimer.start(mReadTimeout);
}

} // namespace jex::objects::ide::http
