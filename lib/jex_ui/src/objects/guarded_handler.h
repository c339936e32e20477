#pragma once

// A handler of a widget's signal that acts on its script object only while the object lives
// and its actor's context can be entered; otherwise the signal is dropped.

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/reference.h>

namespace jex::objects::ui {

template <class Object, class Action>
auto guardedHandler(Handle::Id id, Action action) {
    return [id, action](auto... args) {
        const Reference::Local<Object> object(id);
        if (!object)
            return;
        const ActorContextScope scope = object->context().enter();
        if (scope)
            action(*object, args...);
    };
}

} // namespace jex::objects::ui
