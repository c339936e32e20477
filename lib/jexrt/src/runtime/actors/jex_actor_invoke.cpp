// Invocations from other actors: a function run in this actor's context whose result, or
// error, goes back through a promise and, for an asynchronous task, to the task's subscriber.
// Script objects never cross actors; a thrown script exception travels marshalled in its
// record. The subscriber's side turns the task's progress and result into script events.

#include <jexrt/runtime/jexvm_actor.h>

#include "jex_actor_events.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/task.h>
#include <jexrt/vm/exception_keys.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/out_of_memory.h>
#include <jex/types/parcel.h>

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace jex {

namespace {

// The error for the caller: a script exception is made into this actor's exception object,
// which is marshalled into the record so that the caller's actor can rebuild it.
std::exception_ptr crossActorError(ActorContext& ctx, const jex_exception& e) {
    const Reference::Local<IJEXObject> object = ctx.makeExceptionObject(e.info());
    auto* exp_obj = dynamic_cast<IJEXExceptionObject*>(object.get());
    JEX_ASSERT(exp_obj != nullptr);
    std::shared_ptr<jex_exception_info> info = exp_obj->exceptionInfo();
    if (!info)
        info = e.info();
    Parcel marshalled = ctx.objectManager().marshal(object);
    info->extraInfo()[vm::exceptionObjectKey()] = std::move(marshalled);
    return std::make_exception_ptr(jex_exception(info));
}

// The same, or the record alone where its object cannot be made (no memory left for it): the
// receiving side makes one from the record.
std::exception_ptr crossActorErrorOrRecord(ActorContext& ctx, const jex_exception& e) {
    try {
        return crossActorError(ctx, e);
    } catch (...) {
        return std::make_exception_ptr(e);
    }
}

// An invocation of a function as its parcel carries it: the function, the reply promise and the
// task to notify, when there is one.
struct Invocation {
    JEXvmActor::InvokeFunction function;
    std::shared_ptr<JEXvmActor::InvokePromise> promise;
    std::weak_ptr<Task> task;
};

Invocation invocationOf(std::any&& first, Parcel& parcel) {
    Invocation invocation;
    invocation.function = std::any_cast<JEXvmActor::InvokeFunction>(std::move(first));
    invocation.promise = parcel.read<std::shared_ptr<JEXvmActor::InvokePromise>>();
    if (parcel.count() != 0)
        invocation.task = parcel.read<std::weak_ptr<Task>>();
    return invocation;
}

// The caller first, then the task's subscriber, which may have gone meanwhile.
void answer(Invocation& invocation, std::optional<JEXvmActor::InvokeResult>&& result, std::exception_ptr error) {
    if (result) {
        invocation.promise->set_value(*result);
        if (const std::shared_ptr<Task> task = invocation.task.lock())
            task->notifyResult(std::move(*result));
    } else {
        invocation.promise->set_exception(error);
        if (const std::shared_ptr<Task> task = invocation.task.lock())
            task->notifyResult(std::move(error));
    }
}

} // namespace

void JEXvmActor::onInvokeReceived(Parcel& parcel) {
    std::any first = parcel.readAny();

    if (auto* task = std::any_cast<InvokeTask>(&first)) {
        // The task's own rules apply: no shared state or a second run raise std::future_error.
        if (!*task)
            throw std::future_error(std::future_errc::no_state);
        (**task)(*mCtx);
        return;
    }

    Invocation invocation = invocationOf(std::move(first), parcel);
    // Without a function the promise goes with the parcel: the caller sees a broken promise.
    if (!invocation.function)
        return;
    std::optional<InvokeResult> result;
    std::exception_ptr error;
    try {
        result = invocation.function(*mCtx);
    } catch (const jex_exception& e) {
        error = crossActorErrorOrRecord(*mCtx, e);
    } catch (...) {
        // Memory the work could not get, say: a script error for the caller and the subscriber,
        // who would otherwise hear nothing.
        error = crossActorErrorOrRecord(*mCtx, nativeFailure(std::current_exception()));
    }
    answer(invocation, std::move(result), std::move(error));
}

void JEXvmActor::refuseInvocation(Parcel&& parcel, const std::exception_ptr& error) {
    std::any first = parcel.readAny();
    // A packaged task's own future reports that it never ran.
    if (!std::any_cast<InvokeFunction>(&first))
        return;
    Invocation invocation = invocationOf(std::move(first), parcel);
    answer(invocation, std::nullopt, error);
}

void JEXvmActor::onUndelivered(Parcel&& parcel) {
    if (parcel.header() == PH_RT_Invoke)
        refuseInvocation(std::move(parcel),
                         mStartFailure ? mStartFailure : std::make_exception_ptr(exceptions::SYS::Task_Aborted()));
}

namespace {

symbol_t taskName(const char16_t* text) {
    return symbol_t(string_t(text));
}

// Progress and value results name the task weakly, an exception result holds it.
std::shared_ptr<Task> taskOf(std::any&& value) {
    if (auto* held = std::any_cast<std::shared_ptr<Task>>(&value))
        return std::move(*held);
    if (auto* weak = std::any_cast<std::weak_ptr<Task>>(&value))
        return weak->lock();
    ::jex::assertion_failed(__FILE__, __LINE__, "false");
}

} // namespace

void JEXvmActor::onTaskProgressReceived(Parcel& parcel) {
    const std::shared_ptr<Task> task = parcel.read<std::weak_ptr<Task>>().lock();
    Primitive progress = parcel.read<Primitive>();
    if (!task)
        return;
    if (const Reference::Local<IJEXObject> subscriber = task->getSubscriber(*mCtx))
        jex_actor::postScriptEvent(*mCtx, taskName(u"TaskProgress"), subscriber,
                                   {{taskName(u"progress"), Variant(std::move(progress))}});
}

void JEXvmActor::onTaskResultReceived(Parcel& parcel) {
    const std::shared_ptr<Task> task = taskOf(parcel.readAny());
    std::any value = parcel.readAny();
    if (!task)
        return;
    const Reference::Local<IJEXObject> subscriber = task->getSubscriber(*mCtx);
    if (!subscriber)
        return;
    // The result ends what kept the task alive on the subscriber's side.
    mCtx->referenceManager().removeHandleData(subscriber.handleId(), task->makeParmanentKey());

    Variant result(Primitive::Null());
    Variant exp(Primitive::Null());
    if (auto* marshalled = std::any_cast<InvokeResult>(&value)) {
        result = mCtx->objectManager().unmarshal(std::move(*marshalled));
    } else if (auto* error = std::any_cast<std::exception_ptr>(&value)) {
        try {
            std::rethrow_exception(*error);
        } catch (const jex_exception& e) {
            exp = Variant(mCtx->makeExceptionObject(e.info()));
        }
    } else {
        JEX_ASSERT(false);
    }
    jex_actor::postScriptEvent(*mCtx, taskName(u"TaskResult"), subscriber,
                               {{taskName(u"result"), std::move(result)}, {taskName(u"exp"), std::move(exp)}});
}

} // namespace jex
