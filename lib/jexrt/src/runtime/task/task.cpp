#include <jexrt/runtime/task.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/interfaces/interface.h>

#include <QString>

#include <chrono>
#include <utility>

namespace jex {

namespace {

using Clock = std::chrono::steady_clock;

// The longest the waiting thread goes without offering its pending events.
constexpr std::chrono::milliseconds kEventStep{100};

// Between two waits: the waiting actor's own events, and the end of the wait when it finishes.
void offerEvents(ActorContext& ctx) {
    ctx.processEventIfNecessary();
    if (ctx.isFinishing())
        throw exceptions::SYS::Task_Aborted();
}

} // namespace

Task::Task(AppContext& appContext, const ActorAddress& subscriber, const ActorAddress& publisher,
           std::future<Result>&& result, const Reference::Local<IJEXObject>& subscriberObject)
    : mAppContext(appContext), mId(Id::create()), mSubscriber(subscriber), mPublisher(publisher),
      mSubscriberObject(subscriberObject.handleId()), mResult(result.share()) {}

Task::~Task() {
    abort();
}

symbol_t Task::makeParmanentKey() const {
    return symbol_t(string_t(QStringLiteral("task_") + mId.toString()));
}

Reference::Local<IJEXObject> Task::getSubscriber(const ActorContext& ctx) const {
    // Only the owning manager may resolve the handle: other actors' objects are not theirs.
    if (mSubscriberObject.empty() || mSubscriberObject.tag() != ctx.referenceManager().id())
        return Reference::Local<IJEXObject>();
    Reference::Local<IJEXObject> object(mSubscriberObject);
    return object ? object : Reference::Local<IJEXObject>();
}

Task::Result Task::readyValue() const {
    try {
        return mResult.get();
    } catch (const std::future_error&) {
        throw exceptions::SYS::Task_Aborted();
    }
}

Task::Result Task::get(ActorContext& ctx) {
    if (!mResult.valid())
        return Primitive::Null();
    while (mResult.wait_until(Clock::now() + kEventStep) == std::future_status::timeout)
        offerEvents(ctx);
    return readyValue();
}

Task::Result Task::get(ActorContext& ctx, double seconds) {
    if (!mResult.valid())
        return Primitive::Null();
    // A negative time-out (or none at all) waits without limit, and so does one beyond the
    // clock's range.
    const Clock::time_point start = Clock::now();
    const double nanoseconds = seconds * 1e9;
    if (!(seconds >= 0) || nanoseconds >= double((Clock::time_point::max() - start).count()))
        return get(ctx);
    const Clock::time_point deadline = start + std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
    for (;;) {
        const Clock::time_point step = Clock::now() + kEventStep;
        const bool last = deadline <= step;
        if (mResult.wait_until(last ? deadline : step) != std::future_status::timeout)
            return readyValue();
        if (last)
            return Primitive::Null();
        offerEvents(ctx);
    }
}

bool Task::isBusy() const {
    return mResult.valid() && mResult.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
}

Primitive Task::getProgress() const {
    const std::lock_guard<std::mutex> lock(mProgressMutex);
    return mProgress;
}

void Task::abort() {
    // An actor that is gone receives nothing.
    mAppContext.actorManager().unicast(mSubscriber, mPublisher, Parcel(Actor::PH_Actor_Stop));
}

void Task::setProgress(Primitive&& value) {
    if (mSubscriberObject.empty()) {
        const std::lock_guard<std::mutex> lock(mProgressMutex);
        mProgress = std::move(value);
        return;
    }
    const std::weak_ptr<Task> self = shared_from_this();
    {
        const std::lock_guard<std::mutex> lock(mProgressMutex);
        mProgress = value;
    }
    Parcel parcel(Actor::PH_RT_TaskProgress);
    parcel.writeAny(self);
    parcel.writeAny(std::move(value));
    mAppContext.actorManager().unicast(mPublisher, mSubscriber, std::move(parcel));
}

void Task::notifyResult(Result&& value) {
    if (mSubscriberObject.empty())
        return;
    Parcel parcel(Actor::PH_RT_TaskResult);
    parcel.writeAny(std::weak_ptr<Task>(shared_from_this()));
    parcel.writeAny(std::move(value));
    mAppContext.actorManager().unicast(mPublisher, mSubscriber, std::move(parcel));
}

void Task::notifyResult(std::exception_ptr error) {
    if (mSubscriberObject.empty())
        return;
    // The exception keeps the task alive until the subscriber has handled it.
    Parcel parcel(Actor::PH_RT_TaskResult);
    parcel.writeAny(shared_from_this());
    parcel.writeAny(std::move(error));
    mAppContext.actorManager().unicast(mPublisher, mSubscriber, std::move(parcel));
}

} // namespace jex
