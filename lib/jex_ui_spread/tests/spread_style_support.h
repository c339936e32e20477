#pragma once

// A style object held by the actor's root, as a sheet object holds the styles of its cells.

#include <jex_ui_spread/extras/spread_style.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <functional>

namespace jex::test {

inline objects::spread::SpreadStyleObject::CStrongRef heldStyle(
    ActorContext& context, const std::function<void(objects::spread::SpreadStyle&)>& set) {
    using objects::spread::SpreadStyleObject;
    const Reference::Local<SpreadStyleObject> style = Class::getClassFromSpec(context, SpreadStyleObject::spec())
                                                          .instantiation({}, symbol_t(), symbol_t(), false)
                                                          .cast<SpreadStyleObject>();
    set(style->style());
    return SpreadStyleObject::CStrongRef(*context.rootObject(), style);
}

} // namespace jex::test
