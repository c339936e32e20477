#include <jexrt/runtime/debug_server.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/network_setup.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/slow_road.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/assert.h>

#include <QColor>
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QScopedValueRollback>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace jex {

namespace {

template <std::size_t N>
const symbol_t& name(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

QString text(const QJsonObject& params, const char* key) {
    return params.value(QLatin1String(key)).toString();
}

// Hands one request to the debug interface; an unknown method does nothing. `pause` numbers a
// pause request, which the running script may have taken already.
void dispatch(DebugInterface& debug, const symbol_t& method, const QJsonObject& params, std::uint64_t pause) {
    if (method == name(u"setBreakPoints")) {
        debug.clearBreakPoints(string_t());
        for (const QJsonValue& element : params.value(QStringLiteral("breakPoints")).toArray()) {
            const QJsonObject resource = element.toObject();
            const string_t id(text(resource, "resourceId"));
            for (const QJsonValue& line : resource.value(QStringLiteral("lines")).toArray())
                debug.addBreakPoint(id, line.toInt());
        }
        // The actor that waits at its start goes on with its breakpoints.
        if (!debug.isRunning())
            debug.pauseOrResume();
    } else if (method == name(u"addBreakPoint")) {
        debug.addBreakPoint(string_t(text(params, "resourceId")), params.value(QStringLiteral("line")).toInt());
    } else if (method == name(u"removeBreakPoint")) {
        debug.removeBreakPoint(string_t(text(params, "resourceId")), params.value(QStringLiteral("line")).toInt());
    } else if (method == name(u"clearBreakPoint")) {
        debug.clearBreakPoints(string_t(text(params, "resourceId")));
    } else if (method == name(u"pauseOrResume")) {
        debug.pauseOrResumeAsked(pause);
    } else if (method == name(u"stepIn")) {
        debug.stepIn();
    } else if (method == name(u"stepOut")) {
        debug.stepOut();
    } else if (method == name(u"stepOver")) {
        debug.stepOver();
    } else if (method == name(u"requestLocalVariables")) {
        debug.requestLocalVariables(string_t(text(params, "id")));
    } else if (method == name(u"requestWatchInfo")) {
        debug.requestWatchInfo(string_t(text(params, "id")), params.value(QStringLiteral("symbols")).toArray());
    } else if (method == name(u"setLocalVariable")) {
        debug.setLocalVariable(string_t(text(params, "id")), string_t(text(params, "symbol")),
                               string_t(text(params, "value")));
    } else if (method == name(u"requestObjectList")) {
        debug.requestObjectList(string_t(text(params, "handleId")), string_t(text(params, "nodeId")));
    } else if (method == name(u"requestProperties")) {
        debug.requestProperties(string_t(text(params, "handleId")), params.value(QStringLiteral("widgetId")).toInt(),
                                string_t(text(params, "nodeId")));
    } else if (method == name(u"setProperty")) {
        debug.setProperty(string_t(text(params, "handleId")), string_t(text(params, "name")),
                          string_t(text(params, "value")));
    } else if (method == name(u"requestContent")) {
        debug.requestContent(string_t(text(params, "handleId")), params.value(QStringLiteral("widgetId")).toInt());
    } else if (method == name(u"eval")) {
        debug.eval(text(params, "script"), params.value(QStringLiteral("id")));
    } else if (method == name(u"enableEventLog")) {
        debug.enableEventLog(params.value(QStringLiteral("enable")).toBool());
    } else if (method == name(u"enableNetworkLog")) {
        debug.enableNetworkLog(params.value(QStringLiteral("enable")).toBool());
    } else if (method == name(u"enableProfiling")) {
        debug.enableProfiling(params.value(QStringLiteral("enable")).toBool());
    } else if (method == name(u"enableTraceExternal")) {
        debug.enableTraceExternal(params.value(QStringLiteral("enable")).toBool());
    }
}


QWebSocketServer* makeServer() {
    auto* server = new QWebSocketServer(QStringLiteral("Norvane Debug Receiver"), QWebSocketServer::NonSecureMode);
    server->setProxy(QNetworkProxy::NoProxy);
    return server;
}

// The line that stands for the lines of output left out just before it.
QByteArray leftOutNote(int lines) {
    return debugger::encodeMessage(
        {{QStringLiteral("event"), QStringLiteral("debugPrint")},
         {QStringLiteral("params"), debugger::leftOutLine(lines, QStringLiteral("the IDE did not take them in time"))}});
}

constexpr int kMaxPort = 65535;
// The largest frame and message taken: the protocol's messages are small, and a peer must not
// make the receiver hold more.
constexpr quint64 kMaxMessageBytes = quint64(16) << 20;
// The largest frame of a message sent: a longer message goes in several. The IDE takes a frame
// only whole, into a read buffer of twice this size (see DebugClient).
constexpr quint64 kOutgoingFrameBytes = quint64(128) << 10;
// The name of the login time-out's timer among a connection's children.
constexpr char kLoginTimerName[] = "jex.debug.loginTimeout";

} // namespace

DebugServer::DebugServer()
    : mThread(std::make_unique<QThread>()), mMain(std::make_unique<QObject>()), mUuid(QUuid::createUuid()) {
    mThread->setObjectName(QStringLiteral("jex.debug.receiver"));
    mThread->start();
    moveToThread(mThread.get());
}

void DebugServer::onOwnThread(const std::function<void()>& work) {
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

void DebugServer::onMainThread(std::function<void()> work) {
    QMetaObject::invokeMethod(mMain.get(), std::move(work), Qt::QueuedConnection);
}

DebugServer::~DebugServer() {
    // The sockets go on the thread they live on; the receiver itself comes back to the main
    // thread, which destroys it, and its thread ends.
    QThread* const main = mMain->thread();
    if (mPort > 0)
        debugger::beforeEndingSignalEnds(nullptr);
    onOwnThread([this, main] {
        closeAll();
        moveToThread(main);
    });
    mThread->quit();
    mThread->wait();
    if (mTokenPort > 0)
        debugger::withdrawLoginToken(mTokenPort);
    if (AppContext* context = mContext.load(); context && context->debugReceiver() == this)
        context->setDebugReceiver(nullptr);
}

void DebugServer::closeAll() {
    if (mSocket) {
        // Closing here must not run the disconnection handling of a half-destroyed receiver.
        mSocket->disconnect(this);
        mTakingOutput = false;
        if (const int neverTold = mOutput.clear(); neverTold > 0 && mLoggedIn)
            Log::w(LogType::App, [neverTold](QTextStream& s) {
                s << ">>> Debug Receiver: " << neverTold << " lines of output did not reach the IDE before the end <<<";
            });
        mSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        delete mSocket.data();
    }
    for (QWebSocketServer* server : {mServer.data(), mServerIPv6.data()}) {
        if (server) {
            server->close();
            delete server;
        }
    }
}

bool DebugServer::listen(int port) {
    bool listening = false;
    onOwnThread([this, port, &listening] { listening = listenHere(port); });
    return listening;
}

bool DebugServer::listenHere(int port) {
    JEX_ASSERT(!mServer);
    network_setup::ensure();
    mServer = makeServer();
    // A port beyond the TCP range would otherwise be cut to another port.
    if (port < 0 || port > kMaxPort)
        return false;
    // Whoever reaches the port and knows the login key text can run code in this process:
    // only this machine may connect unless the user opened it on purpose.
    const bool remote = GlobalSettings::stored(QStringLiteral("settings/debug/allow_remote")).toBoolean();
    if (!mServer->listen(remote ? QHostAddress::Any : QHostAddress::LocalHost, quint16(port)))
        return false;
    // The token of the IDE that started this process, else a new one for this start: only the
    // user who can read its file logs in.
    mToken = debugger::takeTokenFromEnvironment();
    if (mToken.empty()) {
        mToken = debugger::publishLoginToken(mServer->serverPort());
        if (mToken.empty()) {
            Log::e(LogType::App, [this](QTextStream& s) {
                s << "Debug Receiver: the login token cannot be written to "
                  << debugger::loginTokenPath(mServer->serverPort());
            });
            mServer->close();
            return false;
        }
        mTokenPort = mServer->serverPort();
    }
    connect(mServer.data(), &QWebSocketServer::newConnection, this, [this] { performOnNewConnection(); },
            Qt::DirectConnection);
    mPort = mServer->serverPort();
    // A connection that ended just before an ending signal is said in the log before the
    // process goes: this thread runs what waits for it once more.
    debugger::beforeEndingSignalEnds([this] {
        QMetaObject::invokeMethod(
            this, [] { QCoreApplication::processEvents(); }, Qt::BlockingQueuedConnection);
    });
    if (remote)
        return true;
    // The IPv6 loopback on the same port, where the host has one; the IPv4 one serves without it.
    QWebSocketServer* ipv6 = makeServer();
    if (ipv6->listen(QHostAddress::LocalHostIPv6, mServer->serverPort())) {
        mServerIPv6 = ipv6;
        connect(ipv6, &QWebSocketServer::newConnection, this, [this] { performOnNewConnection(); },
                Qt::DirectConnection);
    } else {
        Log::d(LogType::App, [ipv6](QTextStream& s) {
            s << "Debug Receiver: no IPv6 loopback listener: " << ipv6->errorString();
        });
        delete ipv6;
    }
    return true;
}

int DebugServer::serverPort() const {
    return mPort.load();
}

void DebugServer::setContext(AppContext* context) {
    if (AppContext* old = mContext.load(); old && old->debugReceiver() == this)
        old->setDebugReceiver(nullptr);
    mContext = context;
    if (context)
        context->setDebugReceiver(this);
}

void DebugServer::performOnNewConnection() {
    // Every connection is bounded at once: one that waits reads its frames all the same.
    for (QWebSocketServer* server : {mServer.data(), mServerIPv6.data()}) {
        while (server && server->hasPendingConnections()) {
            QWebSocket* socket = server->nextPendingConnection();
            socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
            socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
            socket->setOutgoingFrameSize(kOutgoingFrameBytes);
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            // One IDE debugs at a time: a newcomer is told so instead of being left hanging.
            if (mLoggedIn) {
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("session already in use"));
                continue;
            }
            // Idle peers that queue up must neither hold every descriptor nor keep the IDE
            // behind them for a login time-out each.
            forgetClosedWaiting();
            if (mWaiting.size() >= kMaxWaiting) {
                Log::w(LogType::App, [](QTextStream& s) {
                    s << "Debug Receiver: " << kMaxWaiting << " connections wait already; a new one is closed";
                });
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many connections"));
                continue;
            }
            auto* timer = new QTimer(socket);
            timer->setObjectName(QLatin1String(kLoginTimerName));
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this, socket] { performOnLoginTimeout(socket); });
            timer->start(std::chrono::milliseconds(mLoginTimeoutMs.load()));
            // Read from the arrival: a frame left unread while the connection waits is lost.
            connect(socket, &QWebSocket::binaryMessageReceived, this,
                    [this, socket](const QByteArray& message) { performOnFrame(socket, message); },
                    Qt::DirectConnection);
            mWaiting.push_back(Waiting{socket, {}, 0});
        }
    }
    serveNextWaiting();
}

void DebugServer::forgetClosedWaiting() {
    mWaiting.erase(std::remove_if(mWaiting.begin(), mWaiting.end(), [](const Waiting& w) { return !w.socket; }),
                   mWaiting.end());
}

std::deque<DebugServer::Waiting>::iterator DebugServer::findWaiting(const QWebSocket* socket) {
    return std::find_if(mWaiting.begin(), mWaiting.end(), [socket](const Waiting& w) { return w.socket == socket; });
}

void DebugServer::serveNextWaiting() {
    forgetClosedWaiting();
    if (mSocket)
        return;
    while (!mWaiting.empty()) {
        Waiting waiting = std::move(mWaiting.front());
        mWaiting.pop_front();
        // A waiting IDE may have given up meanwhile; holding its dead connection would
        // keep every later IDE out.
        if (!waiting.socket || waiting.socket->state() != QAbstractSocket::ConnectedState) {
            if (waiting.socket)
                waiting.socket->deleteLater();
            continue;
        }
        serve(std::move(waiting));
        return;
    }
}

void DebugServer::serve(Waiting waiting) {
    QWebSocket* socket = waiting.socket;
    mSocket = socket;
    mUuid = QUuid::createUuid();
    connect(socket, &QWebSocket::disconnected, this, [this] { performOnDisconnected(); }, Qt::DirectConnection);
    // What the connection has written makes room for the next lines of output.
    connect(socket, &QWebSocket::bytesWritten, this, [this] { pumpOutput(); }, Qt::DirectConnection);
    // A connection that spoke while it waited gets the whole time-out from now to log in.
    if (!waiting.frames.empty()) {
        if (auto* timer = socket->findChild<QTimer*>(QLatin1String(kLoginTimerName), Qt::FindDirectChildrenOnly))
            timer->start(std::chrono::milliseconds(mLoginTimeoutMs.load()));
    }
    for (const QByteArray& frame : waiting.frames) {
        if (mSocket != socket)
            break;
        performOnBinaryMessageReceived(frame);
    }
}

void DebugServer::performOnFrame(QWebSocket* socket, const QByteArray& message) {
    if (socket == mSocket) {
        performOnBinaryMessageReceived(message);
        return;
    }
    const auto waiting = findWaiting(socket);
    if (waiting == mWaiting.end())
        return;
    waiting->bytes += quint64(message.size());
    if (waiting->bytes > kMaxMessageBytes) {
        waiting->frames.clear();
        socket->close(QWebSocketProtocol::CloseCodeTooMuchData, QStringLiteral("too much data while waiting"));
        return;
    }
    waiting->frames.push_back(message);
}

void DebugServer::performOnLoginTimeout(QWebSocket* socket) {
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (socket == mSocket) {
        if (mLoggedIn)
            return;
    } else {
        const auto waiting = findWaiting(socket);
        if (waiting != mWaiting.end() && !waiting->frames.empty())
            return;
    }
    Log::w(LogType::App, u"Debug Receiver: the connection did not log in in time and is closed");
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("login timed out"));
}

void DebugServer::performOnBinaryMessageReceived(const QByteArray& message) {
    // Frames that arrive after the server closed the connection (a failed login) are not served.
    if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
        return;
    const QJsonObject object = debugger::decodeMessage(message);
    const symbol_t method = symbol_t::fromString(string_t(object.value(QStringLiteral("method")).toString()));
    invokeMethod(method, object.value(QStringLiteral("params")).toObject());
}

void DebugServer::performOnDisconnected() {
    mTakingOutput = false;
    const int neverTold = mOutput.clear();
    const bool sessionEnded = mSocket && mLoggedIn;
    if (mSocket) {
        if (mLoggedIn)
            logEnding(neverTold);
        mSocket->deleteLater();
    }
    mSocket = nullptr;
    mLoggedIn = false;
    mLoginAnswered = false;
    mServing = 0;
    // No one is left to pause, step or stop a program that lived for the session: its IDE
    // closed it, or ended without a word (a signal, a crash), and the program would run on
    // unseen, at its next breakpoint waiting for ever. Asked before the detach, which would
    // leave the stop no actor to reach.
    if (sessionEnded && mEndsWithSession) {
        Log::i(LogType::App, u">>> Debug Receiver: the program ends with its debug session <<<");
        endProgram();
    }
    onMainThread([this] { detachActor(); });
    // Deferred: the socket that ended is still emitting its signal.
    QMetaObject::invokeMethod(this, [this] { serveNextWaiting(); }, Qt::QueuedConnection);
}

void DebugServer::endProgram() {
    // Before the application context exists there is nothing to quit, and no script runs.
    if (!mContext.load())
        return;
    // A script that runs on stops where it stands; the quit follows once it has. One in a wait
    // of a native call that runs the thread's events (a sleep, a request) takes the stop there:
    // the wait ends, and the run with it.
    mStopAsked = true;
    interruptAttached();
    onMainThread([this] {
        if (const std::shared_ptr<Actor> actor = attachedActor())
            actor->context().debugInterface().stopRun();
        if (AppContext* context = mContext.load())
            context->quit();
    });
}

void DebugServer::logEnding(int linesNeverTold) const {
    // The IDE's own close says so with the normal close code; anything else ended it unasked.
    const bool closedByIde = mSocket->closeCode() == QWebSocketProtocol::CloseCodeNormal &&
                             mSocket->error() == QAbstractSocket::UnknownSocketError;
    const auto say = [this, closedByIde, linesNeverTold](QTextStream& s) {
        s << ">>> Debug Receiver: Debug session ended";
        if (!closedByIde) {
            s << " (close code " << int(mSocket->closeCode());
            if (!mSocket->closeReason().isEmpty())
                s << ", " << mSocket->closeReason();
            if (mSocket->error() != QAbstractSocket::UnknownSocketError)
                s << ", " << mSocket->errorString();
            s << ")";
        }
        if (linesNeverTold > 0)
            s << "; " << linesNeverTold << " lines of output did not reach the IDE";
        s << " <<<";
    };
    if (closedByIde && linesNeverTold == 0)
        Log::i(LogType::App, say);
    else
        Log::w(LogType::App, say);
}

void DebugServer::invokeMethod(const symbol_t& method, const QJsonObject& params) {
    // Before the login only the login itself is served: the challenge and its answer.
    if (method == name(u"enable")) {
        postEvent(name(u"readyToLogin"), QJsonObject{{QStringLiteral("key"), debugger::makeChallenge(mUuid, mToken)}},
                  QUuid());
        return;
    }
    if (method == name(u"login")) {
        if (QUuid(params.value(QStringLiteral("key")).toString()) != mUuid) {
            postEvent(name(u"loginFailed"), QJsonObject(), QUuid());
            if (mSocket)
                mSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
            return;
        }
        mLoggedIn = true;
        mTakingOutput = true;
        // Those that waited behind this IDE would now wait for as long as it debugs.
        for (const Waiting& waiting : mWaiting) {
            if (waiting.socket)
                waiting.socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("session already in use"));
        }
        mWaiting.clear();
        onMainThread([this] { completeLogin(); });
        return;
    }
    if (!mLoggedIn)
        return;
    if (method == name(u"terminate")) {
        endProgram();
        return;
    }
    std::uint64_t pause = 0;
    if (method == name(u"pauseOrResume")) {
        pause = ++mPauseAsked;
        interruptAttached();
    }
    // The answer goes ahead of the output that waits: the output waits for it, a while at most
    // (a busy script serves the request only once it is done).
    if (mServing++ == 0)
        mServingSince.start();
    onMainThread([this, method, params, pause] {
        forwardToActor(method, params, pause);
        // After what the request posted.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (mServing > 0 && --mServing == 0)
                    pumpOutput();
            },
            Qt::QueuedConnection);
    });
}

void DebugServer::completeLogin() {
    int status = 0;
    const std::shared_ptr<Actor> actor = currentActor();
    if (actor) {
        status = int(actor->shell().status());
        attachActor(actor->address());
    }
    updateAvailability();
    postEvent(name(u"loginSucceeded"),
              QJsonObject{{QStringLiteral("actorStarted"), actor != nullptr}, {QStringLiteral("contextStatus"), status}},
              QUuid());
    emit sessionEstablished();
}

void DebugServer::interruptAttached() {
    const std::lock_guard<std::mutex> lock(mAttachedMutex);
    if (mAttachedSlowRoad)
        mAttachedSlowRoad->raise(SlowRoad::kDebugger);
}

DebugInterrupt DebugServer::takeInterrupt(bool paused) {
    DebugInterrupt interrupt;
    interrupt.stop = mStopAsked.load();
    const std::uint64_t asked = mPauseAsked.load();
    if (!paused && asked > mPauseTaken) {
        mPauseTaken = asked;
        interrupt.pause = asked;
    }
    return interrupt;
}

void DebugServer::forgetSlowRoad(const SlowRoad* slowRoad) {
    const std::lock_guard<std::mutex> lock(mAttachedMutex);
    if (mAttachedSlowRoad == slowRoad)
        mAttachedSlowRoad = nullptr;
}

QUuid DebugServer::attachedHolderId() const {
    const std::lock_guard<std::mutex> lock(mAttachedMutex);
    return mAttachedHolderId;
}

void DebugServer::forwardToActor(const symbol_t& method, const QJsonObject& params, std::uint64_t pause) {
    // Served here, a pause request is one the running script need not take any more.
    if (pause > mPauseTaken)
        mPauseTaken = pause;
    AppContext* context = mContext.load();
    if (!context)
        return;
    if (attachedHolderId().isNull()) {
        if (const MainWindow* window = context->windowManager().lastActiveMainWindow())
            attachActor(window->currentActorAddress());
    }
    if (const std::shared_ptr<Actor> actor = attachedActor())
        dispatch(actor->context().debugInterface(), method, params, pause);
}

std::shared_ptr<Actor> DebugServer::attachedActor() const {
    AppContext* context = mContext.load();
    if (!context)
        return nullptr;
    const ActorAddress address = context->windowManager().findActorAddress(attachedHolderId());
    if (address.isNull())
        return nullptr;
    std::shared_ptr<Actor> actor = context->actorManager().findSameThreadActor(address);
    return actor && actor->context().hasServices() ? actor : nullptr;
}

void DebugServer::attachActor(const ActorAddress& address) {
    AppContext* context = mContext.load();
    if (address.isNull() || !context)
        return;
    const std::shared_ptr<Actor> actor = context->actorManager().findSameThreadActor(address);
    const BaseWidget* tab = actor ? actor->shell().baseWidget() : nullptr;
    if (!tab)
        return;
    {
        const std::lock_guard<std::mutex> lock(mAttachedMutex);
        mAttachedHolderId = tab->holderId();
        mAttachedSlowRoad = &actor->slowRoad();
    }
    for (const QPointer<MainWindow>& window : context->windowManager().mainWindows()) {
        if (window)
            window->setTabFgColor(address, QColor(255, 30, 30, 255));
    }
    updateAvailability();
}

void DebugServer::detachActor() {
    AppContext* context = mContext.load();
    const QUuid holderId = attachedHolderId();
    if (context && !holderId.isNull()) {
        const ActorAddress address = context->windowManager().findActorAddress(holderId);
        // A tab that is gone needs no colour; a null address would name a tab without actor.
        if (!address.isNull()) {
            for (const QPointer<MainWindow>& window : context->windowManager().mainWindows()) {
                if (window)
                    window->setTabFgColor(address, QColor(Qt::black));
            }
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mAttachedMutex);
        mAttachedHolderId = QUuid();
        mAttachedSlowRoad = nullptr;
    }
    updateAvailability();
}

std::shared_ptr<Actor> DebugServer::currentActor() const {
    AppContext* context = mContext.load();
    if (!context)
        return nullptr;
    const MainWindow* window = context->windowManager().lastActiveMainWindow();
    if (!window)
        return nullptr;
    return context->actorManager().findSameThreadActor(window->currentActorAddress());
}

void DebugServer::postEvent(const symbol_t& event, const QJsonObject& params, const QUuid& holderId) {
    if (QThread::currentThread() == thread()) {
        sendEvent(event, params, holderId);
        return;
    }
    // The socket belongs to the receiver's thread and is used without a lock.
    QMetaObject::invokeMethod(
        this, [this, event, params, holderId] { sendEvent(event, params, holderId); }, Qt::QueuedConnection);
}

void DebugServer::sendEvent(const symbol_t& event, const QJsonObject& params, const QUuid& holderId) {
    if (!mSocket || !mSocket->isValid())
        return;
    // A starting actor's "actorStarted" must reach an IDE that is still logging in: the IDE
    // answers it with the breakpoints, which resume an actor that waits at its start.
    // Until the login is answered, what an actor posted before it (a pause at its start, say)
    // does not go out ahead of the answer either.
    if (!mLoginAnswered && event != name(u"readyToLogin") && event != name(u"loginFailed") &&
        event != name(u"actorStarted") && !(mLoggedIn && event == name(u"loginSucceeded")))
        return;
    if (const QUuid attached = attachedHolderId(); !attached.isNull() && !holderId.isNull() && holderId != attached)
        return;
    mSocket->sendBinaryMessage(debugger::encodeMessage(
        QJsonObject{{QStringLiteral("event"), event.str().q_str()}, {QStringLiteral("params"), params}}));
    mSocket->flush();
    if (event == name(u"loginSucceeded") && !std::exchange(mLoginAnswered, true))
        pumpOutput();
}

void DebugServer::pumpOutput() {
    // Re-entered from a send below (a handler of the events it runs, a line it logs): the
    // running pump takes what came meanwhile.
    if (mPumping)
        return;
    const QScopedValueRollback<bool> pumping(mPumping, true);
    mPumpPosted = false;
    if (!mSocket || !mSocket->isValid() || !mLoginAnswered)
        return;
    if (mServing > 0) {
        const qint64 waited = mServingSince.elapsed();
        if (waited < kAnswerAheadMs) {
            if (!std::exchange(mResumeTimed, true)) {
                QTimer::singleShot(int(kAnswerAheadMs - waited) + 1, this, [this] {
                    mResumeTimed = false;
                    pumpOutput();
                });
            }
            return;
        }
        // The main thread is busy: the output goes on, the answer comes when it comes.
        mServing = 0;
    }
    if (mSocket->bytesToWrite() > 0)
        mSocket->flush();
    bool sent = false;
    while (mSocket && mSocket->isValid() && mSocket->bytesToWrite() < kHandOverBytes) {
        const std::optional<DebugOutputQueue<QByteArray>::Item> item = mOutput.take();
        if (!item)
            break;
        mSocket->sendBinaryMessage(item->leftOut > 0 ? leftOutNote(item->leftOut) : item->line);
        sent = true;
    }
    if (!sent || !mSocket)
        return;
    mSocket->flush();
    // The report of what that wrote reached this pump while it ran, and went unheard: when it
    // made room, the next lines go by a pump after the thread's other events (the IDE's
    // requests among them).
    if (!mOutput.empty() && mSocket->bytesToWrite() < kHandOverBytes && !mPumpPosted.exchange(true))
        QMetaObject::invokeMethod(this, [this] { pumpOutput(); }, Qt::QueuedConnection);
}

bool DebugServer::isWritable(LogLevel, LogType type) const {
    const AppContext* context = mContext.load();
    return context && any(context->defaultOptions(), ContextOptions::DebuggingEnabled) &&
           (type == LogType::DbgLog || type == LogType::Runtime);
}

void DebugServer::write(std::chrono::steady_clock::time_point, LogLevel level, LogType type, const QString& text,
                        const std::vector<void*>*) {
    if (type != LogType::DbgLog && level < LogLevel::Warning)
        return;
    if (!mTakingOutput)
        return;
    QJsonObject params;
    QString event;
    if (type == LogType::DbgLog) {
        event = QStringLiteral("debugPrint");
        params.insert(QStringLiteral("text"), text);
    } else {
        event = QStringLiteral("errorMessage");
        params.insert(QStringLiteral("level"), int(level));
        params.insert(QStringLiteral("message"), text);
    }
    QByteArray message = debugger::encodeMessage({{QStringLiteral("event"), event}, {QStringLiteral("params"), params}});
    const qint64 bytes = message.size();
    mOutput.push(std::move(message), bytes);
    // A line of the receiver's own thread goes out at once; the others by a pump that this
    // thread, which runs no script, runs soon.
    if (QThread::currentThread() == thread()) {
        pumpOutput();
        return;
    }
    if (!mPumpPosted.exchange(true))
        QMetaObject::invokeMethod(this, [this] { pumpOutput(); }, Qt::QueuedConnection);
}

} // namespace jex
