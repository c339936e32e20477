#pragma once

// The IDE's side of the debugger: it connects to the debug receiver of the process under
// debugging (or of its own process), answers the login challenge by itself, sends the IDE's
// breakpoints when the debugged actor starts and hands every event that arrives to its
// listeners through `fireEvent`, plus "debuggingEnded" when the connection is gone. Requests
// made while no connection is held are dropped.
//
// The key text of the challenge is the one given with `setLoginKey` (the token the IDE handed
// to a process it started), else, for the local debugger (the loopback address and the port
// of this process's own receiver), the receiver's token, else the token file that a process
// started by hand keeps for its port.

#include <jexrt/runtime/debug_connection.h>
#include <jexrt/runtime/debug_output_queue.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class QWebSocket;

namespace jex {

class AppContext;

class DebugClient final : public DebugConnection {
    Q_OBJECT

public:
    // The lines of output ("debugPrint", "errorMessage") are read at once and handed out in
    // turns of `kTurnMs` at most, while every other event is handed out as it comes: a flood
    // of output neither holds the GUI thread nor delays an answer or a pause. What waits is
    // bounded by `kMaxWaitingOutputBytes` (see DebugOutputQueue); "debuggingEnded" comes after
    // the output that came before the end.
    static constexpr int kTurnMs = 20;
    static constexpr qint64 kMaxWaitingOutputBytes = qint64(2) << 20;
    // The most of the connection read in one turn; also the largest frame taken, since a frame
    // is taken only whole (the receiver's frames are at most half of it).
    static constexpr qint64 kReadBufferBytes = qint64(256) << 10;

    // The context's receiver serves the local debugger; without a context there is none.
    explicit DebugClient(AppContext* context = nullptr, QObject* parent = nullptr);
    // Aborts a held connection.
    ~DebugClient() override;

    void setLoginKey(const string_t& key) override { mLoginKey = key; }
    // How long `open` keeps trying with the patience of a time-out; 15 seconds unless set.
    void setConnectTimeout(std::chrono::milliseconds timeout) { mConnectTimeout = timeout; }

    // One attempt after the other, `kRetryMs` apart, each lasting until its socket connects or
    // fails; the time-out bounds an attempt that hangs too (a peer that never answers the
    // handshake).
    void open(const QUrl& url, QJsonObject breakPoints, Patience patience = Patience::TimeOut) override;
    void setStartBreakPoints(QJsonObject breakPoints) override { mBreakPoints = std::move(breakPoints); }
    bool isConnecting() const override { return mConnecting; }
    bool isConnected() const override;
    // Connected: closes with code 1000; "debuggingEnded" follows when the socket has gone. A
    // connection that ends otherwise than by this close or by the receiver's normal close (its
    // process ending) was lost: its "debuggingEnded" carries `lost` true and the `reason`, and
    // is logged as a warning. Connecting: the attempt under way is aborted.
    void close() override;

    // The pause between two attempts: a program's receiver that is not listening yet refuses
    // at once, and attempts without a pause would keep the GUI thread busy meanwhile.
    static constexpr int kRetryMs = 50;

protected:
    void invokeMethod(const char16_t* method, const QJsonObject& params) override;

private:
    struct Line {
        symbol_t event;
        QJsonObject params;
    };

    void attempt();
    void onAttemptConnected();
    void onAttemptFailed(QWebSocket* socket);
    // The attempts end: the one under way is dropped and `connectEnded` says how.
    void endConnecting(ConnectOutcome outcome, const QString& failure);
    void performOnBinaryMessageReceived(const QByteArray& message);
    void performOnDisconnected();
    // A turn lasts from the first line of output handed out until the thread's events have
    // run again; true while the turn has time left.
    bool withinTurn();
    void endTurnLater();
    void startTurn();
    // Hands out waiting output while the turn has time left; the rest goes in the next turn.
    void handOutOutput();
    // The key text of the challenge of the receiver at the URL.
    string_t loginKeyFor(const QUrl& url) const;

    AppContext* mContext;
    // The connection held once an attempt connected.
    QPointer<QWebSocket> mSocket;
    // The socket of the attempt under way.
    QPointer<QWebSocket> mAttempt;
    QUrl mUrl;
    bool mConnecting = false;
    // What made the last attempt fail, for the failure at the time-out.
    QString mLastFailure;
    QTimer mRetry;
    QTimer mGiveUp;
    QJsonObject mBreakPoints;
    string_t mLoginKey;
    string_t mConnectedKey;
    // A connection was made (the attempts of `connect` are over) and is held.
    bool mEstablished = false;
    // `close` was asked for.
    bool mClosing = false;
    // The closing handshake began, from either side.
    bool mHandshaken = false;
    DebugOutputQueue<Line> mOutput{kMaxWaitingOutputBytes};
    QElapsedTimer mTurn;
    bool mTurnEnding = false;
    // The end of the session, while its output is still handed out.
    std::optional<QJsonObject> mEnding;
    std::chrono::milliseconds mConnectTimeout{15000};
};

} // namespace jex
