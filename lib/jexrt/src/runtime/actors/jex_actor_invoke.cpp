// Invocations from other actors: a function run in this actor's context whose result, or
// error, goes back through a promise. Script objects never cross actors; a thrown script
// exception travels marshalled in its record.

#include <jexrt/runtime/jexvm_actor.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/vm/exception_keys.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/parcel.h>

#include <any>
#include <exception>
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

    auto function = std::any_cast<InvokeFunction>(std::move(first));
    // Without a function the promise goes with the parcel: the caller sees a broken promise.
    if (!function)
        return;
    InvokePromise promise = std::move(*parcel.read<std::shared_ptr<InvokePromise>>());
    if (parcel.count() != 0) {
        // A task to notify: asynchronous tasks are not built yet, so nothing runs.
        promise.set_exception(std::make_exception_ptr(
            exceptions::SYS::Internal_NotImplemented(string_t(u"task notification of an invocation"))));
        return;
    }

    std::exception_ptr error;
    try {
        promise.set_value(function(*mCtx));
        return;
    } catch (const jex_exception& e) {
        error = crossActorError(*mCtx, e);
    } catch (...) {
        error = std::current_exception();
    }
    promise.set_exception(error);
}

void JEXvmActor::onTaskProgressReceived(Parcel& /*parcel*/) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(u"task progress messages"));
}

void JEXvmActor::onTaskResultReceived(Parcel& /*parcel*/) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(u"task result messages"));
}

} // namespace jex
