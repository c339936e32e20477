#pragma once

// The call of a script function's body, inline for the interpreter's call road: every call of
// a script function passes here.

#include <jexrt/objects/builtin_function_object.h>

#include "services/section_call.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_frame.h>

#include <utility>

namespace jex::objects::builtin {

[[gnu::always_inline]] inline Variant FunctionObject::callBody(vm::CallArguments arguments, bool keepAlive,
                                                                const LocalReference* parentHint) {
    // The body's captured variables point into this object: it must outlive the call even
    // when the body drops the last other reference to it. The object's own reference manager
    // exists while the object runs, so references into it need not check for that.
    const Handle::Id own = handleId();
    const LocalReference kept = keepAlive ? LocalReference(own, nullptr) : LocalReference();
    // Only a closure's section captures variables.
    const bool captures = mSection->captured_num != 0;

    return context().engine().callSection(mExecutable, mSectionId, callTarget(parentHint), mDefinedNamespace,
                                          arguments, &callCaption, this, captures ? &bindCaptures : nullptr, this);
}

[[gnu::always_inline]] inline FunctionObject::LocalReference
FunctionObject::callTarget(const LocalReference* parentHint) const {
    // A reference the caller holds to the parent, when it has one, is copied without finding
    // the parent's entry again.
    const Handle::Id own = handleId();
    const Handle::Id parent = mParent.handleId();
    return parentHint && !parent.empty() && parentHint->handleId() == parent ? *parentHint
           : !parent.empty() && parent.tag() == own.tag() ? LocalReference(parent, nullptr)
                                                          : mParent.toLocal();
}

[[gnu::always_inline]] inline vm::CallRecord* FunctionObject::enterHeld(Engine& engine, vm::CallArguments arguments,
                                                                         const LocalReference* parentHint) {
    const bool captures = mSection->captured_num != 0;
    // The calling frame's target that is the parent stays held by that frame while the call
    // runs in place: the call's frame refers to it without counting it again.
    const Handle::Id parent = mParent.handleId();
    const bool held = parentHint && !parent.empty() && parentHint->handleId() == parent;
    return engine.enterSectionCall(engine.nextCallRecord(), mExecutable, mSectionId, *mBody,
                                   held ? LocalReference() : callTarget(nullptr), mDefinedNamespace, arguments,
                                   &callCaption, this, captures ? &bindCaptures : nullptr, this,
                                   held ? parentHint : nullptr);
}

[[gnu::always_inline]] inline Variant FunctionObject::runHeld(vm::CallArguments arguments,
                                                               const LocalReference* parentHint) {
    return callBody(arguments, false, parentHint);
}

} // namespace jex::objects::builtin
