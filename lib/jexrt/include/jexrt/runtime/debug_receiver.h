#pragma once

// What the application asks of its debug receiver (made by the network module, only for a
// start with a debug port): it serves one IDE at a time and, as a sink of the log, forwards
// the scripts' debug output while debugging.

#include <jex/logging/log.h>

#include <QObject>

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

signals:
    // An IDE has logged in.
    void sessionEstablished();
};

} // namespace jex
