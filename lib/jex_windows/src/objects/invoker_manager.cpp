// Start, liveness and shutdown of an automation host.

#include "invoker_manager.h"

#include <jex_windows/exceptions/windows_errors.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/setting_table.h>
#include <jexrt/runtime/reference_manager.h>

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

namespace jex::objects::windows {

InvokerManager::InvokerManager(ActorContext& context)
    : mRootId(context.rootObjectId()), mReplyTimeoutMs(replyTimeoutMs(context)) {}

InvokerManager::~InvokerManager() {
    if (mProcess && mProcess->state() != QProcess::NotRunning) {
        try {
            FrameWriter quit;
            quit.writeString(string_t(u"#QUIT"));
            mWriteQueue->setReplyTimeout(5000);
            mReadQueue->setReplyTimeout(5000);
            mWriteQueue->send(quit.bytes());
            mReadQueue->readInt();
            mReadQueue->readString();
            if (!mProcess->waitForFinished(5000))
                kill();
        } catch (const QueueFailure&) {
            kill();
        } catch (const QueueProtocolFailure&) {
            kill();
        }
    }
    mProcess.reset();
    mWriteQueue.reset();
    mReadQueue.reset();
    // At the library's unload an actor may have gone without its objects' teardown: a
    // reference into its reference manager is then left as it is, never followed. The
    // sentinel belongs to the manager of the actor's root, whose id the root's handle keeps
    // (a strong reference asks its manager, which may be gone).
    if (!mSentinel.empty() && !ReferenceManager::isValidReferenceManagerId(mRootId.tag()))
        new Reference::Strong<IJEXObject>(std::move(mSentinel));
    mSentinel.reset();
}

int InvokerManager::replyTimeoutMs(ActorContext& context) {
    static const qname_t key = qname_t::fromString(string_t(u"app.windows.invoker_timeout"));
    // Within its range: the runtime's settings judged the value where a file gave it.
    return static_cast<int>(context.property().get(key, setting_table::fallbackOf(key)).toNumber() * 1000);
}

bool InvokerManager::ensureRunning() {
    if (mProcess) {
        // Polls the process's end without waiting: a host that has ended shows as not running.
        if (mProcess->state() != QProcess::NotRunning)
            mProcess->waitForFinished(0);
        return mProcess->state() != QProcess::NotRunning;
    }
    if (mReadQueue || mWriteQueue)
        throw exceptions::Windows::Invoker_MessageQueueAlreadyExist();
    const QString queueName = QStringLiteral("Norvane") + QUuid::createUuid().toString(QUuid::WithBraces);
    mReadQueue = std::make_unique<MessageQueue>(queueName + QStringLiteral(" Read"), kConnectTimeoutMs);
    mWriteQueue = std::make_unique<MessageQueue>(queueName + QStringLiteral(" Write"), kConnectTimeoutMs);
    mReadQueue->setReplyTimeout(mReplyTimeoutMs);
    mWriteQueue->setReplyTimeout(mReplyTimeoutMs);
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/vantor4"),
                   {QStringLiteral("/queueName:") + queueName});
    if (!process->waitForStarted(kConnectTimeoutMs))
        throw exceptions::Windows::Invoker_InvokerStartFailed();
    mProcess = std::move(process);
    return true;
}

bool InvokerManager::belongsTo(const ActorContext& context) const {
    // Compared by the root's handle alone: other actors' threads walk the table too, and an
    // actor's objects are touched on its own thread only. An actor that has gone has disposed
    // of its connection.
    return !mDisposed && mRootId == context.rootObjectId();
}

void InvokerManager::dispose() {
    mDisposed = true;
    mSentinel.reset();
}

void InvokerManager::kill() {
    if (!mProcess || mProcess->state() == QProcess::NotRunning)
        return;
    mProcess->kill();
    mProcess->waitForFinished(5000);
}

bool InvokerManager::waitStopped(int ms) {
    if (!mProcess || mProcess->state() == QProcess::NotRunning)
        return true;
    return mProcess->waitForFinished(ms);
}

} // namespace jex::objects::windows
