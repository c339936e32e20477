#pragma once

// What the application asks of its debug receiver (made by the network module, only for a
// start with a debug port): it serves one IDE at a time, on a thread of its own so that a busy
// script does not keep the IDE's requests from it, and, as a sink of the log, forwards the
// scripts' debug output while debugging.

#include <jex/logging/log.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QJsonObject>
#include <QObject>
#include <QUuid>

#include <cstdint>

namespace jex {

class AppContext;
class SlowRoad;

// What the IDE asked of the attached actor's running script: a stop, and the number of a pause
// request not taken yet (0 for none). The receiver raises the debugger's bit of the actor's
// slow road when it is asked, on its own thread; the script takes the request between two
// instructions.
struct DebugInterrupt {
    bool stop = false;
    std::uint64_t pause = 0;
};

class DebugReceiver : public QObject, public ILogger {
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the port; false when it cannot be opened (the port is then never served). Once per
    // process. Port 0 takes a free port.
    virtual bool listen(int port) = 0;
    // The port listened on; 0 when not listening.
    virtual int serverPort() const = 0;
    // Null at shut-down. Main thread.
    virtual void setContext(AppContext* context) = 0;
    // The key text of the login challenge: what the IDE of this very process answers with.
    virtual string_t loginToken() const = 0;
    // The program lives for the IDE's session (an IDE started it to debug it): once a logged-in
    // session closes, however it closed, the program ends as the IDE's stop ends it. Main
    // thread, before the first session.
    virtual void endWithSession() = 0;
    // A logged-in IDE with an attached actor. Any thread.
    virtual bool isAvailable() const noexcept = 0;
    // Sends the event to the logged-in IDE, from any thread; `holderId` names the tab of the
    // actor it belongs to (null for none): events of actors other than the attached one are
    // dropped.
    virtual void postEvent(const symbol_t& event, const QJsonObject& params, const QUuid& holderId) = 0;

    // The requests that reached the attached actor's slow road. A stop stays asked; a pause is
    // taken once, and not while the actor is paused (the Resume that asks it then is served
    // among the IDE's requests). The attached actor's thread.
    virtual DebugInterrupt takeInterrupt(bool paused) = 0;
    // The actor of the slow road ends: it is raised no more. The actor's thread.
    virtual void forgetSlowRoad(const SlowRoad* slowRoad) = 0;

signals:
    // An IDE has logged in.
    void sessionEstablished();
};

} // namespace jex
