#pragma once

// One actor's connection to its automation host: the host process "vantor4" beside the running
// executable, started on the first request, and the two pipes the library serves for it (the
// host writes into " Read" and reads from " Write").

#include "message_queue.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>

#include <QString>

#include <memory>

class QProcess;

namespace jex {
class ActorContext;
}

namespace jex::objects::windows {

class InvokerManager {
public:
    static constexpr int kConnectTimeoutMs = 10000;

    // Keyed to the actor by its root object; starts nothing.
    explicit InvokerManager(ActorContext& context);
    // Asks a running host to quit, waits up to 5 s, and terminates it otherwise.
    virtual ~InvokerManager();
    InvokerManager(const InvokerManager&) = delete;
    InvokerManager& operator=(const InvokerManager&) = delete;

    // Whether the host runs; the first call starts it. A host that has ended is never started
    // again. Raises Invoker_MessageQueueAlreadyExist after a failed start and
    // Invoker_InvokerStartFailed when the start fails.
    bool ensureRunning();
    bool belongsTo(const ActorContext& context) const;
    void dispose();
    bool isDisposed() const noexcept { return mDisposed; }
    void setSentinel(Reference::Strong<IJEXObject>&& sentinel) { mSentinel = std::move(sentinel); }

    // Ends the host at once: the conversation has broken off in the middle of a reply.
    void kill();
    // Whether the host ends within the time (it has ended when the answer is true).
    bool waitStopped(int ms);

    MessageQueue& readQueue() { return *mReadQueue; }
    MessageQueue& writeQueue() { return *mWriteQueue; }
    // The reply time-out, "app.windows.invoker_timeout" in seconds (30 when unset).
    static int replyTimeoutMs(ActorContext& context);

private:
    bool mDisposed = false;
    // The actor's root object, which keys the connection to the actor.
    const Handle::Id mRootId;
    Reference::Strong<IJEXObject> mSentinel;
    std::unique_ptr<QProcess> mProcess;
    std::unique_ptr<MessageQueue> mReadQueue;
    std::unique_ptr<MessageQueue> mWriteQueue;
    const int mReplyTimeoutMs;
};

} // namespace jex::objects::windows
