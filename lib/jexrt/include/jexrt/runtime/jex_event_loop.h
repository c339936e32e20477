#pragma once

#include <jexrt/runtime/actor_address.h>

#include <QEventLoop>
#include <QObject>

namespace jex {

class ActorContext;
class AppContext;

// A nested Qt event loop for one actor, for script calls that wait while events keep coming
// (modal dialogs, synchronous network calls, debugger pauses). It keeps only the actor's
// address, never the actor; when the loop returns, an exception held for the actor while
// the loop ran is thrown on the actor's own stack. Created, run and ended on the actor's
// looper thread, and the actor must stay registered until the loop has returned.
class JEXEventLoop : public QObject {
    Q_OBJECT

public:
    explicit JEXEventLoop(const ActorContext& context);
    ~JEXEventLoop() override;

    // The code given to `exit` (0 after `quit`); throws the actor's held exception instead.
    int exec(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    void exit(int code);
    bool isRunning() const;

public slots:
    void quit();

private:
    AppContext* mAppContext;
    ActorAddress mAddress;
    QEventLoop mLoop;
};

} // namespace jex
