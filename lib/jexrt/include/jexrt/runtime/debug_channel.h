#pragma once

// The IDE's debug client as the runtime's tool panes see it: the events of the process under
// debugging, and the requests the panes make of it. The client itself (WebSockets) is the
// network module's; the panes reach it through `AppContext::debugChannel` without linking
// that module.

#include <jex/types/symbol.h>

#include <QJsonObject>
#include <QObject>
#include <QString>

namespace jex {

class DebugChannel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Each request is dropped while no connection is held.
    virtual void eval(const QString& script) = 0;
    virtual void enableEventLog(bool on) = 0;
    virtual void enableNetworkLog(bool on) = 0;
    virtual void enableProfiling(bool on) = 0;

signals:
    // Every event from the debugged process, and "debuggingEnded" when the connection is gone.
    void fireEvent(const jex::symbol_t& event, const QJsonObject& params);
};

} // namespace jex
