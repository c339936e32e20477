#include <jexrt/runtime/engine.h>

#include "objects/invocable_class_members.h"

#include <jexrt/interfaces/interface.h>

#include <jex/types/assert.h>

namespace jex {

Engine::Invocable Engine::findInvocable(const Reference::Local<IJEXObject>& object, const symbol_t& name,
                                         std::int64_t depth) const {
    if (!object)
        assertion_failed(__FILE__, __LINE__, "self");
    if (depth < 0) {
        // A callable child shadows a method of the same name.
        Reference::Local<IJEXObject> child = object->getChild(name);
        if (child) {
            Method::Accessor invoker = child->method(objects::builtin::invocable::invoke(), -1);
            if (invoker)
                return {std::move(invoker), std::move(child)};
        }
    }
    return {object->method(name, depth), Reference::Local<IJEXObject>()};
}

} // namespace jex
