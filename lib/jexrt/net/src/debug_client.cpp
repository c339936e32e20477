#include <jexrt/runtime/debug_client.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/debug_receiver.h>

#include <jex/logging/log.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTextStream>
#include <QWebSocket>

#include <algorithm>
#include <climits>
#include <utility>

namespace jex {

namespace {

symbol_t symbolOf(const char16_t* text) {
    return symbol_t(string_t(QString::fromUtf16(text)));
}

// The lines of output among the events, which may come in floods.
bool isOutput(const symbol_t& event) {
    static const symbol_t print = symbolOf(u"debugPrint");
    static const symbol_t error = symbolOf(u"errorMessage");
    return event == print || event == error;
}

} // namespace

DebugClient& AppContext::debugClient() const {
    return static_cast<DebugClient&>(debugConnection());
}

DebugClient::DebugClient(AppContext* context, QObject* parent) : DebugConnection(parent), mContext(context) {
    mRetry.setSingleShot(true);
    QObject::connect(&mRetry, &QTimer::timeout, this, [this] { attempt(); });
    mGiveUp.setSingleShot(true);
    QObject::connect(&mGiveUp, &QTimer::timeout, this, [this] {
        Log::w(LogType::Runtime, u"DebugClient : connecting timeout");
        Log::e(LogType::Runtime, u"DebugClient : connect failed");
        QString failure = QStringLiteral("no answer within %1 s").arg(double(mConnectTimeout.count()) / 1000);
        if (!mLastFailure.isEmpty())
            failure += QStringLiteral(" (") + mLastFailure + QLatin1Char(')');
        endConnecting(ConnectOutcome::Failed, failure);
    });
}

DebugClient::~DebugClient() {
    for (QWebSocket* socket : {mSocket.data(), mAttempt.data()}) {
        if (!socket)
            continue;
        socket->disconnect();
        socket->abort();
        delete socket;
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

void DebugClient::open(const QUrl& url, QJsonObject breakPoints, Patience patience) {
    if (mConnecting)
        return;
    // A connection that is ending (closed, its end not handled yet) is over for a new one.
    if (mSocket && !mSocket->isValid() && mEstablished)
        performOnDisconnected();
    if (mSocket) {
        emit connectEnded(ConnectOutcome::Connected, QString());
        return;
    }
    // What the last session left to hand out goes with it.
    mOutput.clear();
    if (mEnding)
        emit fireEvent(symbolOf(u"debuggingEnded"), *std::exchange(mEnding, std::nullopt));
    mBreakPoints = std::move(breakPoints);
    mUrl = url;
    mConnecting = true;
    mLastFailure.clear();
    Log::d(LogType::Runtime, u"DebugClient : connecting...");
    if (patience == Patience::TimeOut)
        mGiveUp.start(int(std::min<std::chrono::milliseconds::rep>(mConnectTimeout.count(), INT_MAX)));
    attempt();
}

void DebugClient::attempt() {
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::Version13);
    mAttempt = socket;
    socket->setProxy(QNetworkProxy::NoProxy);
    // One turn of reading takes what this buffer holds, at most: a backlog is read in turns
    // between which the GUI thread does its other work. A frame has to fit it whole.
    socket->setReadBufferSize(kReadBufferBytes);
    socket->setMaxAllowedIncomingFrameSize(quint64(kReadBufferBytes));
    // The socket is the handlers' context: calls still queued for it go with it. The attempt's
    // socket becomes the connection in the handler of `connected`, before any frame that came
    // with the handshake is handed on.
    QObject::connect(socket, &QWebSocket::connected, socket, [this, socket] {
        if (socket == mAttempt)
            onAttemptConnected();
    });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket, [this, socket] {
        if (socket == mAttempt)
            onAttemptFailed(socket);
    });
    QObject::connect(
        socket, &QWebSocket::binaryMessageReceived, socket,
        [this, socket](const QByteArray& message) {
            if (socket == mSocket)
                performOnBinaryMessageReceived(message);
        },
        Qt::DirectConnection);
    // After what arrived with the end: the socket reads its last data in a call of its own
    // that is queued by then.
    QObject::connect(
        socket, &QWebSocket::disconnected, socket,
        [this, socket] {
            if (socket == mSocket)
                performOnDisconnected();
            else if (socket == mAttempt)
                onAttemptFailed(socket);
        },
        Qt::QueuedConnection);
    // The closing handshake, from either side: a connection that ends without one was cut.
    QObject::connect(socket, &QWebSocket::aboutToClose, socket, [this, socket] {
        if (socket == mSocket)
            mHandshaken = true;
    });
    socket->open(mUrl);
}

void DebugClient::onAttemptConnected() {
    mSocket = mAttempt;
    mAttempt = nullptr;
    mRetry.stop();
    mGiveUp.stop();
    mConnecting = false;
    mConnectedKey = loginKeyFor(mUrl);
    mEstablished = true;
    invokeMethod(u"enable", {});
    emit connectEnded(ConnectOutcome::Connected, QString());
}

void DebugClient::onAttemptFailed(QWebSocket* socket) {
    mLastFailure = socket->errorString();
    mAttempt = nullptr;
    socket->disconnect();
    socket->abort();
    // In the socket's own signal: deleted once it has returned.
    socket->deleteLater();
    Log::d(LogType::Runtime, u"DebugClient : connect retrying...");
    mRetry.start(kRetryMs);
}

void DebugClient::endConnecting(ConnectOutcome outcome, const QString& failure) {
    mRetry.stop();
    mGiveUp.stop();
    mConnecting = false;
    if (QWebSocket* socket = mAttempt.data()) {
        mAttempt = nullptr;
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
    emit connectEnded(outcome, failure);
}

bool DebugClient::isConnected() const {
    return mSocket && mSocket->isValid();
}

void DebugClient::close() {
    if (mConnecting) {
        Log::i(LogType::Runtime, u"DebugClient : connecting given up");
        endConnecting(ConnectOutcome::GivenUp, QString());
        return;
    }
    if (!mSocket)
        return;
    mClosing = true;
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
    if (isOutput(event)) {
        // In its order while the turn lasts; beyond it, in later turns.
        if (mOutput.empty() && withinTurn()) {
            emit fireEvent(event, params);
            return;
        }
        // A line of the receiver that counts the lines it left out stands for them here too.
        mOutput.push(Line{event, params}, message.size(), debugger::linesStoodFor(params));
        endTurnLater();
        return;
    }
    // Output that came before goes first, as far as the turn allows: after a flood the event
    // goes ahead of what still waits.
    handOutOutput();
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

bool DebugClient::withinTurn() {
    if (!mTurnEnding) {
        mTurn.start();
        endTurnLater();
    }
    return mTurn.elapsed() < kTurnMs;
}

void DebugClient::endTurnLater() {
    if (mTurnEnding)
        return;
    mTurnEnding = true;
    // The thread's other events run before this.
    QMetaObject::invokeMethod(this, [this] { startTurn(); }, Qt::QueuedConnection);
}

void DebugClient::startTurn() {
    mTurnEnding = false;
    if (mOutput.empty() && !mEnding)
        return;
    withinTurn();
    handOutOutput();
}

void DebugClient::handOutOutput() {
    while (!mOutput.empty() && mTurn.isValid() && mTurn.elapsed() < kTurnMs) {
        const std::optional<DebugOutputQueue<Line>::Item> item = mOutput.take();
        if (!item)
            break;
        if (item->leftOut > 0) {
            emit fireEvent(symbolOf(u"debugPrint"),
                           debugger::leftOutLine(item->leftOut, QStringLiteral("the IDE could not show them in time")));
        } else {
            emit fireEvent(item->line.event, item->line.params);
        }
    }
    if (!mOutput.empty()) {
        endTurnLater();
    } else if (mEnding) {
        // The session's end comes after its output.
        emit fireEvent(symbolOf(u"debuggingEnded"), *std::exchange(mEnding, std::nullopt));
    }
}

void DebugClient::performOnDisconnected() {
    QJsonObject params;
    if (mSocket && mEstablished) {
        // Ended by this side's close, or by the receiver's normal close as its process ends;
        // anything else lost the session while the program may still run.
        const QAbstractSocket::SocketError error = mSocket->error();
        const bool lost =
            !mClosing && (!mHandshaken || mSocket->closeCode() != QWebSocketProtocol::CloseCodeNormal);
        if (lost) {
            QString reason = mSocket->closeReason();
            if (reason.isEmpty())
                reason = error != QAbstractSocket::UnknownSocketError
                             ? mSocket->errorString()
                             : QStringLiteral("close code %1").arg(int(mSocket->closeCode()));
            Log::w(LogType::Runtime, [this, &reason](QTextStream& s) {
                s << "DebugClient : the debug session with " << mSocket->requestUrl().toString() << " was lost: " << reason;
            });
            params = {{QStringLiteral("lost"), true}, {QStringLiteral("reason"), reason}};
        } else {
            Log::i(LogType::Runtime, u"DebugClient : the debug session ended");
        }
    }
    if (mSocket)
        mSocket->deleteLater();
    mSocket = nullptr;
    mEstablished = false;
    mClosing = false;
    mHandshaken = false;
    if (!mOutput.empty()) {
        mEnding = params;
        return;
    }
    emit fireEvent(symbolOf(u"debuggingEnded"), params);
}

} // namespace jex
