#pragma once

// How the print document's renderers read a control's script properties: by name, for any API
// version, a property the control lacks reading as void.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/property.h>

namespace jex::objects::compatible {

inline Variant controlProperty(IJEXObject& object, const char16_t* name) {
    const Property::Accessor accessor = object.property(symbol_t(string_t(name)), -1);
    return accessor ? accessor.get() : Variant();
}

} // namespace jex::objects::compatible
