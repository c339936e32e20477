#pragma once

// The test of a remembered name, inline for the name instructions and for the calls that take
// a remembered callee.

#include <jexrt/vm/interpreter.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::vm {

// Whether the site holds an answer for this object that no change has made stale.
inline bool Interpreter::remembers(const NameSite* site, const ObjectRef& object) const noexcept {
    return site && site->generation == context.nameCache().generation() && site->holder == object.handleId();
}

} // namespace jex::vm
