#pragma once

// The debug receiver of a runtime process: it listens for one IDE at a time on the debug
// port, checks the IDE's login, chooses the actor under debugging and hands the IDE's requests
// to that actor's debug interface. Events go back to the IDE through `postEvent`, and as a
// sink of the log it forwards the scripts' debug output and runtime warnings.
//
// It listens on the loopback addresses only, unless the per-user setting
// "settings/debug/allow_remote" (bool, default false) opens it to every address. The key text
// of the login challenge is the token that the IDE starting this process handed down in the
// environment, else a random token of this start, kept in a file of the user's runtime folder
// that only the user can read (see debug_protocol.h). Every connection is challenged with a
// UUID of its own. A connection is served nothing but the login until it has logged in; no
// frame or message above 16 MB is taken. While an IDE is logged in, further connections are
// closed with code 1008 ("session already in use"); those that come while the served one has
// not logged in yet wait, up to `kMaxWaiting` of them (any more are closed with code 1008 and a
// log line), and the oldest is served as soon as the served one ends. A waiting connection's
// frames are read and kept from its arrival (up to 16 MB in all) and handled in order when it
// is served, so an IDE that said "enable" once is answered then. The login time-out closes a
// served connection that has not logged in within it of being served; one that sent nothing
// is closed within it of its arrival, whether it was served or waited meanwhile, so idle peers
// do not keep the IDE behind them out for a time-out each.
//
// The sockets live on a thread of the receiver's own, which a script's long loop on the main
// thread does not hold: the IDE's Pause and Stop reach the attached actor's slow road from
// there at once, and the script takes them between two instructions. What needs the main
// thread (the actor's debug interface, the windows' tabs, the application's quit) is handed
// to it in the order the requests came.

#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/debug_output_queue.h>
#include <jexrt/runtime/debug_receiver.h>

#include <jex/types/symbol.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointer>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;
class QWebSocket;
class QWebSocketServer;

namespace jex {

class Actor;
class AppContext;

class DebugServer final : public DebugReceiver {
    Q_OBJECT

public:
    // Not listening, no context, a new session UUID; its thread runs from here on. Made on the
    // main thread.
    DebugServer();
    // Closes the connection (code 1000) and the listening server, and ends the thread.
    ~DebugServer() override;

    // Opens the port and writes the login token's file; false when either fails (the port is
    // then never served). Once per process: a second call is fatal. Port 0 takes a free port.
    bool listen(int port) override;
    // The most connections that wait behind the served one.
    static constexpr std::size_t kMaxWaiting = 8;

    // How long a connection may take to log in; 10 seconds unless set.
    void setLoginTimeout(std::chrono::milliseconds timeout) { mLoginTimeoutMs = timeout.count(); }
    // The port listened on; 0 when not listening.
    int serverPort() const override;
    // Null at shut-down. Main thread.
    void setContext(AppContext* context) override;
    string_t loginToken() const override { return mToken; }
    void endWithSession() override { mEndsWithSession = true; }
    // A logged-in IDE with an attached actor. Any thread.
    bool isAvailable() const noexcept override { return mAvailable.load(); }
    // Sends the event to the IDE, from any thread: posts from other threads reach the socket
    // on the receiver's thread later. Before the login only the login handshake and
    // "actorStarted" go out; events of actors other than the attached one (a holder id that
    // is not null and not the attached one) never do.
    void postEvent(const symbol_t& event, const QJsonObject& params, const QUuid& holderId) override;
    DebugInterrupt takeInterrupt(bool paused) override;
    void forgetSlowRoad(const SlowRoad* slowRoad) override;

    // The log sink: the scripts' debug output and runtime warnings, while an IDE is logged in.
    // A line logged on the receiver's thread is written to the IDE at once, one from another
    // thread when the receiver's thread next runs its events (soon: it runs no script). The
    // lines go out through a queue of their own (see DebugOutputQueue), handed to the connection
    // only while less than
    // `kHandOverBytes` of it waits there: every other event (an answer, a pause) goes out
    // at once, behind that much output at most. The queue keeps `kMaxQueuedLogBytes` of the
    // newest lines; the IDE is told how many it missed in their place.
    static constexpr qint64 kHandOverBytes = qint64(64) << 10;
    // While the main thread serves a request, for this long at most, the output waits: the
    // request's answer goes ahead of it.
    static constexpr qint64 kAnswerAheadMs = 2000;
    static constexpr qint64 kMaxQueuedLogBytes = qint64(4) << 20;
    bool isWritable(LogLevel level, LogType type) const override;
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override;
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

private:
    // A connection that came while one was served, with the frames it sent meanwhile.
    struct Waiting {
        QPointer<QWebSocket> socket;
        std::vector<QByteArray> frames;
        quint64 bytes = 0;
    };

    // `listen` and the destructor's work, on the receiver's thread.
    bool listenHere(int port);
    void closeAll();
    void performOnNewConnection();
    // Serves the connection: the frames it sent while it waited, then its later messages,
    // reach `invokeMethod`.
    void serve(Waiting waiting);
    // A message of the served connection is handled; one of a waiting connection is kept.
    void performOnFrame(QWebSocket* socket, const QByteArray& message);
    // Drops the entries of connections that are gone.
    void forgetClosedWaiting();
    // The entry of a waiting connection, else the end.
    std::deque<Waiting>::iterator findWaiting(const QWebSocket* socket);
    // Serves the oldest waiting connection that is still open, when none is served.
    void serveNextWaiting();
    // Closes the connection unless it has logged in, or waits with frames kept (it is given
    // the whole time-out once served).
    void performOnLoginTimeout(QWebSocket* socket);
    void performOnBinaryMessageReceived(const QByteArray& message);
    void performOnDisconnected();
    void invokeMethod(const symbol_t& method, const QJsonObject& params);
    // Runs the work on the main thread, after what was handed to it before. Receiver's thread.
    void onMainThread(std::function<void()> work);
    // Runs the work on the receiver's thread and waits for it. Main thread.
    void onOwnThread(const std::function<void()>& work);
    // Raises the debugger's bit of the attached actor's slow road. Any thread.
    void interruptAttached();
    // The login found good: attaches the current actor and answers. Main thread.
    void completeLogin();
    // Hands an actor request to the debug interface of the attached actor; `pause` numbers a
    // pause request. Main thread.
    void forwardToActor(const symbol_t& method, const QJsonObject& params, std::uint64_t pause);
    // Main thread, as are the two below.
    void attachActor(const ActorAddress& address);
    void detachActor();
    // The actor of the current tab of the last active main window, when it runs on this thread.
    std::shared_ptr<Actor> currentActor() const;
    // The attached actor with its services, when it runs on this thread.
    std::shared_ptr<Actor> attachedActor() const;
    QUuid attachedHolderId() const;
    // `postEvent` on the receiver's thread.
    void sendEvent(const symbol_t& event, const QJsonObject& params, const QUuid& holderId);
    // Hands waiting lines of output to the connection while little of it waits there.
    // Receiver's thread.
    void pumpOutput();
    // Says why the logged-in connection ended, and how many lines of output it never got.
    void logEnding(int linesNeverTold) const;
    // Stops the running script where it stands and quits the application once it has: the
    // IDE's stop, and the end of a session the program lives for. Receiver's thread.
    void endProgram();
    void updateAvailability() { mAvailable = mLoggedIn && !attachedHolderId().isNull(); }

    // The receiver's thread, and the object through which work reaches the main thread (its
    // work is dropped with it).
    std::unique_ptr<QThread> mThread;
    std::unique_ptr<QObject> mMain;
    // Read by the log sink on any thread.
    std::atomic<AppContext*> mContext{nullptr};
    QPointer<QWebSocketServer> mServer;
    // The IPv6 loopback companion of a loopback-only server.
    QPointer<QWebSocketServer> mServerIPv6;
    QPointer<QWebSocket> mSocket;
    // Oldest first, taken from the listening server at once so that the frame limits bind
    // them too.
    std::deque<Waiting> mWaiting;
    // The challenge of the served connection, made anew for each one.
    QUuid mUuid;
    string_t mToken;
    int mTokenPort = 0;
    std::atomic<int> mPort{0};
    std::atomic<long long> mLoginTimeoutMs{10000};
    // Written on the receiver's thread; the login is answered once the main thread has
    // attached the actor.
    std::atomic<bool> mLoggedIn{false};
    bool mLoginAnswered = false;
    // The attached actor's tab and slow road: set on the main thread, read on both.
    mutable std::mutex mAttachedMutex;
    QUuid mAttachedHolderId;
    SlowRoad* mAttachedSlowRoad = nullptr;
    std::atomic<bool> mAvailable{false};
    // Requests for the running script: a stop, and the number of the last pause request
    // (asked on the receiver's thread, taken on the main thread).
    std::atomic<bool> mStopAsked{false};
    // See `endWithSession`.
    std::atomic<bool> mEndsWithSession{false};
    std::atomic<std::uint64_t> mPauseAsked{0};
    std::uint64_t mPauseTaken = 0;
    // Lines of output are taken while an IDE is logged in. Read by the log sink on any thread.
    std::atomic<bool> mTakingOutput{false};
    DebugOutputQueue<QByteArray> mOutput{kMaxQueuedLogBytes};
    // True while `pumpOutput` runs: a line logged meanwhile on this thread waits for it.
    bool mPumping = false;
    // Requests handed to the main thread and not served yet, since when.
    int mServing = 0;
    QElapsedTimer mServingSince;
    // A pump waits to run once the output has waited long enough.
    bool mResumeTimed = false;
    std::atomic<bool> mPumpPosted{false};
};

} // namespace jex
