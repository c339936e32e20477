#pragma once

// The call of a script class's method, inline for the interpreter's call road: every call of
// such a method passes here.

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

[[gnu::always_inline]] inline Variant ScriptMethod::run(Engine& engine, Reference::Local<IJEXObject> target,
                                                        const IJEXObject* captionObject,
                                                        vm::CallArguments arguments) const {
    const script_member::Caption caption{*mBinding, captionObject, u"()"};
    return engine.callSection(mBinding->executable, mBinding->section, std::move(target), mBinding->cls.ns(),
                              arguments, &script_member::Caption::make, &caption, nullptr, nullptr);
}

[[gnu::always_inline]] inline vm::CallRecord* ScriptMethod::enterOn(Engine& engine, Reference::Local<IJEXObject> target,
                                                                     const IJEXObject* captionObject,
                                                                     vm::CallArguments arguments) const {
    // The caption lives in the record, as long as the frame.
    vm::CallRecord& record = engine.nextCallRecord();
    const script_member::Caption* const caption = record.makeCaption(*mBinding, captionObject, u"()");
    return engine.enterSectionCall(record, mBinding->executable, mBinding->section, *mBody, std::move(target),
                                   mBinding->cls.ns(), arguments, &script_member::Caption::make, caption, nullptr,
                                   nullptr);
}

[[gnu::always_inline]] inline Variant ScriptMethod::call(Reference::Local<IJEXObject> object,
                                                         vm::CallArguments arguments) const {
    Engine& engine = object->context().engine();
    const IJEXObject* const named = object.get();
    return run(engine, std::move(object), named, arguments);
}

[[gnu::always_inline]] inline vm::CallRecord* ScriptMethod::enter(Engine& engine, const Reference::Local<IJEXObject>& object,
                                                                   vm::CallArguments arguments) const {
    return enterOn(engine, Reference::Local<IJEXObject>(object), object.get(), arguments);
}

[[gnu::always_inline]] inline Reference::Local<IJEXObject> ScriptMethod::classObject() const {
    Reference::Local<IJEXObject> object(mClassObject, nullptr);
    return object ? object : findClassObject();
}

// Without its class's object the section runs on none, as the frame allows.
[[gnu::always_inline]] inline Variant ScriptMethod::callStatic(vm::CallArguments arguments) const {
    return run(mStaticContext->engine(), classObject(), nullptr, arguments);
}

[[gnu::always_inline]] inline vm::CallRecord* ScriptMethod::enterStatic(Engine& engine, vm::CallArguments arguments) const {
    Reference::Local<IJEXObject> target = classObject();
    // Without one, the call nests (callStatic).
    return target ? enterOn(engine, std::move(target), nullptr, arguments) : nullptr;
}

} // namespace jex
