#pragma once

// The compatibility classes that carry only their declaration: name, base and mixins. A value
// class is made on its base's native object, so the values the runtime boxes in the
// compatibility mode keep working with the base's members; a mixin adds nothing to its hosts.
// Every other class has a native class of its own. A value class whose base cannot make objects
// refuses with the runtime's not-implemented error rather than pretend.

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/reference.h>

#include <memory>
#include <vector>

namespace jex {
class ActorContext;
class Class;
class IJEXObject;
} // namespace jex

namespace jex::objects::compatible {

enum class Making {
    Mixin,   // the mixin part is the runtime's plain one
    OnBase,  // the object is the base class's native object
    Own,     // the class's own native class makes its objects
};

// The declaration of a class named `name` on `base` (its static declaration gives the
// features the derived class must share; null for the runtime's root object), or of a mixin
// when `making` is Mixin (no base).
ClassSpec declaredSpec(const char16_t* name, const char16_t* base, const ClassSpec* baseSpec,
                       const std::vector<const char16_t*>& mixins, Making making);

// Makes the declared class for an actor, unregistered; the class-definition errors of
// Class::make (a missing base or mixin, a name already taken) pass out.
std::unique_ptr<Class> makeDeclared(ActorContext& context, const ClassSpec& spec, Making making);

} // namespace jex::objects::compatible
