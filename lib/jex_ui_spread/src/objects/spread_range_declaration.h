#pragma once

// What the range, cell, row and column classes share in their declarations and bindings: the
// factory that makes an unattached object, and the "not implemented" failure of members whose
// bodies are not built yet.

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/string.h>

namespace jex::objects::spread {

// A factory for Class::make: the new object covers the whole sheet and has no Spread yet.
template <class T>
Class::Factory rangeFactory() {
    return [](ActorContext& context, const Class& cls, const symbol_t& name) {
        return Reference::Local<IJEXObject>(Reference::Local<T>::make(context, cls, name));
    };
}

[[noreturn]] inline void rangeMemberNotImplemented(const char16_t* className, const char16_t* member) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(className) + string_t(u".") + string_t(member));
}

} // namespace jex::objects::spread
