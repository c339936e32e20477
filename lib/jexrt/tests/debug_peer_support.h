#pragma once

// The process under debugging as the IDE's debug client meets it, played by the test: a
// WebSocket server on the loopback address that answers nothing by itself, records every
// request of the client and sends the events the test gives it.

#include <jexrt/runtime/debug_protocol.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>

namespace jex::test {

// Runs the events of this thread until the condition holds, ten seconds at most.
inline bool runUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

class FakeReceiver {
public:
    FakeReceiver() : mServer(QStringLiteral("fake"), QWebSocketServer::NonSecureMode) {
        EXPECT_TRUE(mServer.listen(QHostAddress::LocalHost));
        QObject::connect(&mServer, &QWebSocketServer::newConnection, &mServer, [this] {
            mPeer = mServer.nextPendingConnection();
            QObject::connect(mPeer, &QWebSocket::binaryMessageReceived, mPeer,
                             [this](const QByteArray& message) { mRequests << debugger::decodeMessage(message); });
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mServer.serverPort())); }

    void send(const char* event, const QJsonObject& params = {}) {
        mPeer->sendBinaryMessage(debugger::encodeMessage(
            {{QStringLiteral("event"), QString::fromLatin1(event)}, {QStringLiteral("params"), params}}));
    }

    // The next request not read yet; an empty object when none comes in time.
    QJsonObject next() {
        runUntil([this] { return mRequests.size() > mRead; });
        return mRequests.size() > mRead ? mRequests.at(mRead++) : QJsonObject();
    }
    // The requests not read yet up to the one of the method (the client's requests arrive in
    // order, so one the test sends last fences off what came before); that one is read too.
    QList<QJsonObject> until(const QString& method) {
        QList<QJsonObject> requests;
        for (QJsonObject request = next(); !request.isEmpty(); request = next()) {
            if (request.value(QStringLiteral("method")).toString() == method)
                return requests;
            requests << request;
        }
        ADD_FAILURE() << "no " << method.toStdString() << " request came";
        return requests;
    }

    QWebSocket* peer() const { return mPeer; }

private:
    QWebSocketServer mServer;
    QPointer<QWebSocket> mPeer;
    QList<QJsonObject> mRequests;
    int mRead = 0;
};

inline QString methodOf(const QJsonObject& request) {
    return request.value(QStringLiteral("method")).toString();
}
inline QJsonObject paramsOf(const QJsonObject& request) {
    return request.value(QStringLiteral("params")).toObject();
}

} // namespace jex::test
