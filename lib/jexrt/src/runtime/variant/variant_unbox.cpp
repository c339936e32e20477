// The value of an object wherever a scalar is needed: its class's default property,
// followed through objects until a scalar results.

#include "default_chain.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/qname.h>

#include <QTextStream>

namespace jex {

namespace variant_detail {

namespace {

// "'<path name>'(<class>)", the path part left out when the object has no path name.
void writeObjectName(QTextStream& s, const IJEXObject& object) {
    const string_t path = object.makePathName(false);
    if (!path.empty())
        s << '\'' << path << '\'';
    s << '(' << object.cls().name().str() << ')';
}

} // namespace

void warnNoDefaultProperty(const IJEXObject& object) {
    Log::w(LogType::Runtime, [&object](QTextStream& s) {
        writeObjectName(s, object);
        s << " has no default property";
    });
}

void warnEndlessDefaultChain(const IJEXObject& object) {
    Log::w(LogType::Runtime, [&object](QTextStream& s) {
        writeObjectName(s, object);
        s << " has a default property that leads back to itself or through more than " << DefaultChain::kLimit
          << " objects; its value is taken as empty";
    });
}

} // namespace variant_detail

Primitive Variant::emptyValue() {
    static const Primitive null = Primitive::Null();
    static const Primitive emptyString = Primitive::String(string_t());
    switch (Primitive::getThreadLocalConvertionMode()) {
    case ConversionMode::Current:
        return null;
    case ConversionMode::CompatV:
        return emptyString;
    }
    assertion_failed(__FILE__, __LINE__, "false");
}

Primitive Variant::toPrimitive(const LocalReference& reference) {
    // The caller's reference keeps the first object alive; a reference read from a default
    // property is held here for as long as its object is being asked.
    const LocalReference* cursor = &reference;
    LocalReference held;
    variant_detail::DefaultChain chain;
    for (;;) {
        IJEXObject* object = cursor->get();
        if (!object)
            return emptyValue();
        if (!chain.enter(object->handleId())) {
            variant_detail::warnEndlessDefaultChain(*object);
            return emptyValue();
        }
        const Property::Accessor accessor = object->property(variant_detail::defaultPropertyName(), -1);
        if (!accessor) {
            variant_detail::warnNoDefaultProperty(*object);
            return emptyValue();
        }
        Variant value = accessor.get();
        if (value.isPrimitive())
            return std::move(value).getPrimitive();
        held = std::move(value).getReference();
        cursor = &held;
    }
}

} // namespace jex
