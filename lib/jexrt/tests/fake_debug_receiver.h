#pragma once

// A debug receiver of the test's own on the loopback address: it answers nothing by itself,
// records every request of the IDE that connects and sends the events the test gives.

#include <jexrt/runtime/debug_protocol.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

namespace jex::test {

inline constexpr int kWaitMs = 10000;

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
        for (int waited = 0; mRequests.size() <= mRead && waited < kWaitMs; waited += 10) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return mRequests.size() > mRead ? mRequests.at(mRead++) : QJsonObject();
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
