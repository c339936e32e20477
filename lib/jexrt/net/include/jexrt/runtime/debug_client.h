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

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>

class QWebSocket;

namespace jex {

class AppContext;

class DebugClient final : public DebugConnection {
    Q_OBJECT

public:
    // The context's receiver serves the local debugger; without a context there is none.
    explicit DebugClient(AppContext* context = nullptr, QObject* parent = nullptr);
    // Aborts a held connection.
    ~DebugClient() override;

    void setLoginKey(const string_t& key) override { mLoginKey = key; }
    // How long `connect` keeps trying; 15 seconds unless set.
    void setConnectTimeout(std::chrono::milliseconds timeout) { mConnectTimeout = timeout; }

    // Opens the connection, retrying until it opens or the time-out has passed, and sends
    // "enable"; the login follows by itself. True when connected (at once when already
    // connected: the breakpoints given are then ignored). The breakpoints object ({breakPoints:
    // [{resourceId, lines}]}) goes out when the actor starts.
    bool connect(const QUrl& url, QJsonObject breakPoints) override;
    bool isConnected() const override;
    // Closes with code 1000; "debuggingEnded" follows when the socket has gone.
    void close() override;

protected:
    void invokeMethod(const char16_t* method, const QJsonObject& params) override;

private:
    void performOnBinaryMessageReceived(const QByteArray& message);
    void performOnDisconnected();
    // The key text of the challenge of the receiver at the URL.
    string_t loginKeyFor(const QUrl& url) const;

    AppContext* mContext;
    QPointer<QWebSocket> mSocket;
    QJsonObject mBreakPoints;
    string_t mLoginKey;
    string_t mConnectedKey;
    std::chrono::milliseconds mConnectTimeout{15000};
};

} // namespace jex
