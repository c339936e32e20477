#pragma once

// The cast of a script object to a script function, as every call and the name sites that
// remember a callee ask it.

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_function_object.h>

#include <typeinfo>

namespace jex::vm {

// The object as a script function, or null. The two function classes are final, so comparing
// the dynamic type spares a dynamic_cast per call; both are this library's own, so their type
// information has one address: comparing addresses spares the name comparison that an unequal
// std::type_info comparison makes.
[[gnu::always_inline]] inline objects::builtin::FunctionObject* asScriptFunction(IJEXObject* target) {
    if (!target)
        return nullptr;
    const std::type_info* type = &typeid(*target);
    if (type == &typeid(objects::builtin::SimpleFunctionObject) ||
        type == &typeid(objects::builtin::CapturableFunctionObject))
        return static_cast<objects::builtin::FunctionObject*>(target);
    return nullptr;
}

} // namespace jex::vm
