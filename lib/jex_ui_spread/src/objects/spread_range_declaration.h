#pragma once

// What the range, cell, row and column classes share in their declarations and bindings: the
// factory that makes an unattached object.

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

} // namespace jex::objects::spread
