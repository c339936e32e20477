#pragma once

// The IDE's connection to a debug receiver as the runtime's widgets see it: the requests they
// send and the events that come back. The debug client of the network module implements it
// (debug_client.h); the application context makes the one of the process on first use. Every
// request made while no connection is held is dropped. `open` connects without holding its
// caller up; `connect` waits for the answer.

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

namespace jex {

class DebugConnection : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // How the attempts of an `open` ended: `connectEnded` tells it once.
    enum class ConnectOutcome { Connected, Failed, GivenUp };
    Q_ENUM(ConnectOutcome)
    // How long `open` keeps trying: the client's time-out, or until `close` gives the attempts
    // up (a program the IDE started may take long to listen on a loaded machine; its end or
    // the user's Stop ends the attempts).
    enum class Patience { TimeOut, UntilClosed };

    // The key text of the login challenge to answer with; empty: the client finds it.
    virtual void setLoginKey(const string_t& key) = 0;
    // Starts connecting and returns at once: the attempts repeat until the receiver takes the
    // connection ("enable" is sent on it, the login follows by itself) or the patience runs
    // out, and `connectEnded` says how they ended. The breakpoints object ({breakPoints:
    // [{resourceId, lines}]}) goes out when the actor starts. Already connected, it says so at
    // once and the breakpoints given are ignored; while connecting, the attempts under way go
    // on and this call is ignored.
    virtual void open(const QUrl& url, QJsonObject breakPoints, Patience patience = Patience::TimeOut) = 0;
    // Opens as `open` does and waits for the outcome in a local event loop that takes no user
    // input; true when connected. An application that quits meanwhile gives the attempts up.
    // False at once while connecting already (another caller's attempts).
    bool connect(const QUrl& url, QJsonObject breakPoints);
    // Replaces the breakpoints object that goes out when the actor starts (changes made while
    // connecting).
    virtual void setStartBreakPoints(QJsonObject breakPoints) = 0;
    virtual bool isConnecting() const = 0;
    virtual bool isConnected() const = 0;
    // While connecting: gives the attempts up (`connectEnded` says so; no session follows).
    // Connected: "debuggingEnded" follows when the connection has gone.
    virtual void close() = 0;

    void addBreakPoint(const symbol_t& resourceId, int line);
    void removeBreakPoint(const symbol_t& resourceId, int line);
    void clearBreakPoints(const symbol_t& resourceId);
    void pauseOrResume() { invokeMethod(u"pauseOrResume", {}); }
    void stepIn() { invokeMethod(u"stepIn", {}); }
    void stepOut() { invokeMethod(u"stepOut", {}); }
    void stepOver() { invokeMethod(u"stepOver", {}); }
    void terminate() { invokeMethod(u"terminate", {}); }
    // The answer ("evalSuccess" or "evalFailed") carries the same `id`.
    void eval(const QString& script, int id = 0) {
        invokeMethod(u"eval", {{QStringLiteral("script"), script}, {QStringLiteral("id"), id}});
    }
    void enableEventLog(bool on) { invokeMethod(u"enableEventLog", {{QStringLiteral("enable"), on}}); }
    void enableNetworkLog(bool on) { invokeMethod(u"enableNetworkLog", {{QStringLiteral("enable"), on}}); }
    void enableProfiling(bool on) { invokeMethod(u"enableProfiling", {{QStringLiteral("enable"), on}}); }
    void enableTraceExternal(bool on) { invokeMethod(u"enableTraceExternal", {{QStringLiteral("enable"), on}}); }
    void requestContent(const string_t& handleId, int widgetId);
    void requestLocalVariables(const string_t& frameId);
    void requestObjectList(const string_t& handleId, const string_t& nodeId);
    void requestProperties(const string_t& handleId, int widgetId, const string_t& nodeId);
    void requestWatchInfo(const string_t& frameId, const QJsonArray& symbols);
    void setLocalVariable(const string_t& frameId, const string_t& name, const string_t& value);
    void setProperty(const string_t& handleId, const string_t& name, const string_t& value);

signals:
    // Every event from the receiver, and "debuggingEnded".
    void fireEvent(const jex::symbol_t& event, const QJsonObject& params);
    // The attempts of an `open` ended; `failure` says why when they failed.
    void connectEnded(jex::DebugConnection::ConnectOutcome outcome, const QString& failure);

protected:
    // Sends the request; dropped while not connected.
    virtual void invokeMethod(const char16_t* method, const QJsonObject& params) = 0;
};

} // namespace jex
