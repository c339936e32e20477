#pragma once

// The direct form (Method::Direct) of an object class's member function that takes its
// arguments where the caller keeps them:
//     cls->registerMemberMethod(name, since, &directMember<ArrayObject, &ArrayObject::fncPush>, node);
// The runtime calls a class's member methods only on objects of that class.

#include <jexrt/runtime/variant.h>
#include <jexrt/vm/call_arguments.h>

namespace jex {

class ActorContext;
class IJEXObject;

template <class T, Variant (T::*Handler)(vm::CallArguments)>
Variant directMember(ActorContext&, IJEXObject* target, vm::CallArguments arguments) {
    return (static_cast<T*>(target)->*Handler)(arguments);
}

template <class T, Variant (T::*Handler)(vm::CallArguments) const>
Variant directConstMember(ActorContext&, IJEXObject* target, vm::CallArguments arguments) {
    return (static_cast<const T*>(target)->*Handler)(arguments);
}

} // namespace jex
