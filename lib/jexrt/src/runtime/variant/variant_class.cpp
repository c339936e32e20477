// Class tests of a value: only a live object has a class.

#include <jexrt/runtime/variant.h>

#include <jexrt/runtime/class.h>

namespace jex {

bool Variant::inheritsFrom(const ClassSpec& cls) const {
    const IJEXObject* target = object();
    return target && target->cls().inheritsFrom(cls);
}

bool Variant::inheritsFrom(const qname_t& cls) const {
    const IJEXObject* target = object();
    return target && target->cls().inheritsFrom(cls);
}

} // namespace jex
