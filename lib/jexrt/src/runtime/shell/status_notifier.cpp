#include <jexrt/runtime/shell.h>

#include <jexrt/runtime/actor_context.h>

namespace jex {

ActorStatusNotifier::ActorStatusNotifier(ActorContext& context, ContextStatus status)
    : ActorStatusNotifier(context.shell(), context.finishFlag(), status) {}

ActorStatusNotifier::ActorStatusNotifier(Shell& shell, Actor::FinishFlag finishFlag, ContextStatus status)
    : mShell(&shell), mFinishFlag(std::move(finishFlag)), mDisposed(false), mId(shell.pushStatus(status)) {}

ActorStatusNotifier::ActorStatusNotifier(ActorStatusNotifier&& other) noexcept
    : mShell(other.mShell), mFinishFlag(std::move(other.mFinishFlag)), mDisposed(other.mDisposed), mId(other.mId) {
    other.mDisposed = true;
}

ActorStatusNotifier& ActorStatusNotifier::operator=(ActorStatusNotifier&& other) {
    if (this != &other) {
        dispose();
        mShell = other.mShell;
        mFinishFlag = std::move(other.mFinishFlag);
        mDisposed = other.mDisposed;
        mId = other.mId;
        other.mDisposed = true;
    }
    return *this;
}

void ActorStatusNotifier::dispose() {
    if (mDisposed)
        return;
    // After the actor has finished its shell may be gone.
    if (mShell != nullptr && mFinishFlag && !mFinishFlag->load())
        mShell->popStatus(mId);
    mDisposed = true;
}

} // namespace jex
