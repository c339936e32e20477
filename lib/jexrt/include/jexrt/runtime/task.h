#pragma once

// The handle of work that one actor (the subscriber) has handed to another (the publisher).
// The subscriber owns the task through shared pointers and waits for its result or reads its
// progress; the publisher reaches it through a weak pointer and reports progress and the
// result, which arrive at the subscriber as actor messages and become script events on the
// subscriber's object.

#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/symbol.h>
#include <jex/types/uuid_id_base.h>

#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <variant>

namespace jex {

class ActorContext;
class AppContext;
class IJEXObject;

struct _task_id_tag;

class Task : public std::enable_shared_from_this<Task> {
public:
    using Id = uuid_id_base_t<_task_id_tag>;
    // A marshalled value: a primitive, or a parcel for a script object.
    using Result = std::variant<Parcel, Primitive>;

    // The subscriber object may be empty: such a task keeps its progress but reports nothing.
    Task(AppContext& appContext, const ActorAddress& subscriber, const ActorAddress& publisher,
         std::future<Result>&& result, const Reference::Local<IJEXObject>& subscriberObject);
    // Asks the publisher to stop, whether or not the work has finished.
    ~Task();

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    const Id& id() const noexcept { return mId; }
    // "task_{<id>}": the key under which the subscriber's object keeps the task alive.
    symbol_t makeParmanentKey() const;
    // The subscriber object, when the context's reference manager owns it and it lives;
    // else an empty reference.
    Reference::Local<IJEXObject> getSubscriber(const ActorContext& ctx) const;

    // Subscriber's thread. Waits for the result while offering the thread's pending events
    // every 100 ms; Task_Aborted when the actor finishes meanwhile or the result can never
    // come. An exception given as the result is rethrown unchanged. A null primitive for a
    // task without a result state.
    Result get(ActorContext& ctx);
    // The same with a time-out in seconds: a null primitive when it runs out first. A
    // negative time-out waits without limit; 0 polls once.
    Result get(ActorContext& ctx, double seconds);
    bool isBusy() const;
    Primitive getProgress() const;
    // Sends the stop request from the subscriber to the publisher.
    void abort();

    // Publisher's thread. Reports go to the subscriber only when there is a subscriber
    // object; the task must be owned by a shared pointer (std::bad_weak_ptr otherwise).
    void setProgress(Primitive&& value);
    void notifyResult(Result&& value);
    void notifyResult(std::exception_ptr error);

private:
    // The ready result; a broken promise becomes Task_Aborted.
    Result readyValue() const;

    AppContext& mAppContext;
    const Id mId;
    const ActorAddress mSubscriber;
    const ActorAddress mPublisher;
    // Holds no reference: the object may go, which the task learns from its manager.
    const Handle::Id mSubscriberObject;
    std::shared_future<Result> mResult;
    mutable std::mutex mProgressMutex;
    Primitive mProgress = Primitive::Null();
};

} // namespace jex
