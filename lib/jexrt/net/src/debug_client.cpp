#include <jexrt/runtime/debug_client.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/debug_receiver.h>

#include <jex/logging/log.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QWebSocket>

namespace jex {

namespace {

symbol_t symbolOf(const char16_t* text) {
    return symbol_t(string_t(QString::fromUtf16(text)));
}

} // namespace

DebugClient& AppContext::debugClient() const {
    return static_cast<DebugClient&>(debugConnection());
}

DebugClient::DebugClient(AppContext* context, QObject* parent) : DebugConnection(parent), mContext(context) {}

DebugClient::~DebugClient() {
    if (mSocket) {
        mSocket->disconnect();
        mSocket->abort();
        delete mSocket.data();
    }
}

string_t DebugClient::loginKeyFor(const QUrl& url) const {
    if (!mLoginKey.empty())
        return mLoginKey;
    const DebugReceiver* own = mContext ? mContext->debugReceiver() : nullptr;
    if (own && own->serverPort() > 0 && url.port() == own->serverPort() && QHostAddress(url.host()).isLoopback())
        return own->loginToken();
    return debugger::loginKeyText(url.port());
}

bool DebugClient::connect(const QUrl& url, QJsonObject breakPoints) {
    if (mSocket)
        return true;
    mBreakPoints = std::move(breakPoints);
    QElapsedTimer started;
    started.start();
    Log::d(LogType::Runtime, u"DebugClient : connecting...");
    for (;;) {
        if (started.elapsed() >= mConnectTimeout.count()) {
            Log::w(LogType::Runtime, u"DebugClient : connecting timeout");
            break;
        }
        auto* socket = new QWebSocket(QString(), QWebSocketProtocol::Version13);
        mSocket = socket;
        socket->setProxy(QNetworkProxy::NoProxy);
        QObject::connect(
            socket, &QWebSocket::binaryMessageReceived, socket,
            [this](const QByteArray& message) { performOnBinaryMessageReceived(message); }, Qt::DirectConnection);
        QObject::connect(socket, &QWebSocket::disconnected, socket, [this] { performOnDisconnected(); },
                         Qt::DirectConnection);
        QEventLoop attempt;
        bool settled = false;
        auto settle = [&settled, &attempt] {
            settled = true;
            attempt.quit();
        };
        const QMetaObject::Connection connected =
            QObject::connect(socket, &QWebSocket::connected, &attempt, settle, Qt::DirectConnection);
        const QMetaObject::Connection failed =
            QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &attempt, settle,
                             Qt::DirectConnection);
        socket->open(url);
        if (!settled)
            attempt.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(connected);
        QObject::disconnect(failed);
        if (mSocket && mSocket->isValid())
            break;
        Log::d(LogType::Runtime, u"DebugClient : connect retrying...");
        if (mSocket) {
            mSocket->disconnect();
            delete mSocket.data();
        }
        mSocket = nullptr;
    }
    if (!mSocket) {
        Log::e(LogType::Runtime, u"DebugClient : connect failed");
        return false;
    }
    if (mSocket->state() != QAbstractSocket::ConnectedState) {
        Log::e(LogType::Runtime, [this](QTextStream& s) {
            s << "DebugClient : connect failed[" << int(mSocket->state()) << "]";
            if (!mSocket->errorString().isEmpty())
                s << "'" << mSocket->errorString() << "'";
        });
        return false;
    }
    mConnectedKey = loginKeyFor(url);
    invokeMethod(u"enable", {});
    return true;
}

bool DebugClient::isConnected() const {
    return mSocket && mSocket->isValid();
}

void DebugClient::close() {
    if (mSocket)
        mSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void DebugClient::invokeMethod(const char16_t* method, const QJsonObject& params) {
    if (!isConnected())
        return;
    mSocket->sendBinaryMessage(debugger::encodeMessage(
        {{QStringLiteral("method"), QString::fromUtf16(method)}, {QStringLiteral("params"), params}}));
}

void DebugClient::performOnBinaryMessageReceived(const QByteArray& message) {
    const QJsonObject object = debugger::decodeMessage(message);
    const symbol_t event(string_t(object.value(QStringLiteral("event")).toString()));
    const QJsonObject params = object.value(QStringLiteral("params")).toObject();
    if (event == symbolOf(u"readyToLogin")) {
        // A challenge that does not decipher under our key cannot be answered: the receiver
        // then refuses the login, which the listeners learn from "loginFailed".
        const QUuid key = debugger::answerChallenge(params.value(QStringLiteral("key")).toString(), mConnectedKey);
        invokeMethod(u"login", {{QStringLiteral("key"), key.toString()}});
    } else if (event == symbolOf(u"actorStarted")) {
        invokeMethod(u"setBreakPoints", mBreakPoints);
        mBreakPoints = QJsonObject();
    }
    emit fireEvent(event, params);
}

void DebugClient::performOnDisconnected() {
    if (mSocket)
        mSocket->deleteLater();
    mSocket = nullptr;
    emit fireEvent(symbolOf(u"debuggingEnded"), QJsonObject());
}

} // namespace jex
