#pragma once

// The cast of a script object to the generic object, as the name instructions and the frames
// ask it on every lookup that they do not remember.

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_simple_object.h>

#include "runtime/known_cast.h"

namespace jex::vm {

// The object as a simple object, or null.
inline objects::builtin::SimpleObject* asSimpleObject(IJEXObject* object) {
    return knownCast<objects::builtin::SimpleObject>(object);
}

} // namespace jex::vm
