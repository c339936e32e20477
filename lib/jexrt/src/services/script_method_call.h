#pragma once

// The call of a script class's instance method, inline for the interpreter's call road: every
// call of such a method passes here.

#include "services/script_method.h"
#include "services/section_call.h"
#include "vm/call_record.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>

#include <utility>

namespace jex {

[[gnu::always_inline]] inline Variant ScriptMethod::call(Reference::Local<IJEXObject> object,
                                                         vm::CallArguments arguments) const {
    ActorContext& context = object->context();
    const script_member::Caption caption{*mBinding, object.get(), u"()"};
    return context.engine().runSectionCall(mBinding->executable, mBinding->section, std::move(object),
                                           mBinding->cls.ns(), arguments, &script_member::Caption::make, &caption,
                                           nullptr, nullptr);
}

[[gnu::always_inline]] inline vm::CallRecord* ScriptMethod::enter(const Reference::Local<IJEXObject>& object,
                                                                   vm::CallArguments arguments) const {
    Engine& engine = object->context().engine();
    // The caption lives in the record, as long as the frame.
    vm::CallRecord& record = engine.nextCallRecord();
    record.caption.emplace(script_member::Caption{*mBinding, object.get(), u"()"});
    vm::CallRecord* entered = engine.enterSectionCall(record, mBinding->executable, mBinding->section,
                                                      Reference::Local<IJEXObject>(object), mBinding->cls.ns(),
                                                      arguments, &script_member::Caption::make, &*record.caption,
                                                      nullptr, nullptr);
    if (!entered)
        record.caption.reset();
    return entered;
}

} // namespace jex
