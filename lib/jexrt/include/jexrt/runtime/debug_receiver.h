#pragma once

// What the application asks of its debug receiver (made by the network module, only for a
// start with a debug port): it serves one IDE at a time and, as a sink of the log, forwards
// the scripts' debug output while debugging.

#include <jex/logging/log.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QJsonObject>
#include <QObject>
#include <QUuid>

namespace jex {

class AppContext;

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
    // A logged-in IDE with an attached actor. Any thread.
    virtual bool isAvailable() const noexcept = 0;
    // Sends the event to the logged-in IDE, from any thread; `holderId` names the tab of the
    // actor it belongs to (null for none): events of actors other than the attached one are
    // dropped.
    virtual void postEvent(const symbol_t& event, const QJsonObject& params, const QUuid& holderId) = 0;

signals:
    // An IDE has logged in.
    void sessionEstablished();
};

} // namespace jex
