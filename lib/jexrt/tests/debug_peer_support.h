#pragma once

// The process under debugging as the IDE's debug client meets it, played by the test: a
// WebSocket server on the loopback address that answers nothing by itself, records every
// request of the client and sends the events the test gives it; and one that answers nothing
// until the test lets it.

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

// A receiver whose process is still starting: the system takes the connections for it, but it
// answers none until told (`answer`), then every one that waits and comes, and records the
// requests of the sessions that came of them.
class HeldReceiver {
public:
    HeldReceiver() : mServer(QStringLiteral("held"), QWebSocketServer::NonSecureMode) {
        EXPECT_TRUE(mServer.listen(QHostAddress::LocalHost));
        mServer.pauseAccepting();
        QObject::connect(&mServer, &QWebSocketServer::newConnection, &mServer, [this] {
            while (QWebSocket* peer = mServer.nextPendingConnection()) {
                mPeer = peer;
                QObject::connect(peer, &QWebSocket::binaryMessageReceived, peer,
                                 [this](const QByteArray& message) { mRequests << debugger::decodeMessage(message); });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mServer.serverPort())); }
    void answer() { mServer.resumeAccepting(); }
    // To the session that came last.
    void send(const char* event, const QJsonObject& params = {}) {
        mPeer->sendBinaryMessage(debugger::encodeMessage(
            {{QStringLiteral("event"), QString::fromLatin1(event)}, {QStringLiteral("params"), params}}));
    }
    // The requests of every session, in the order they came.
    const QList<QJsonObject>& requests() const { return mRequests; }
    // The requests of the method, once the client's request of `fence` came after them (the
    // client's requests arrive in order); empty when it did not come in time.
    QList<QJsonObject> requestsBefore(const QString& method, const QString& fence) const {
        const auto fenced = [this, &fence] {
            for (const QJsonObject& request : mRequests)
                if (request.value(QStringLiteral("method")).toString() == fence)
                    return true;
            return false;
        };
        QList<QJsonObject> found;
        if (!runUntil(fenced))
            return found;
        for (const QJsonObject& request : mRequests)
            if (request.value(QStringLiteral("method")).toString() == method)
                found << request;
        return found;
    }

private:
    QWebSocketServer mServer;
    QPointer<QWebSocket> mPeer;
    QList<QJsonObject> mRequests;
};

inline QString methodOf(const QJsonObject& request) {
    return request.value(QStringLiteral("method")).toString();
}
inline QJsonObject paramsOf(const QJsonObject& request) {
    return request.value(QStringLiteral("params")).toObject();
}

} // namespace jex::test
