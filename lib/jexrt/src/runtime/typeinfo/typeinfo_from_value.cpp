#include <jexrt/runtime/class.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

namespace jex {

TypeInfo TypeInfo::fromReference(const Reference::Local<IJEXObject>& reference) {
    const IJEXObject* object = reference.get();
    if (!object)
        return TypeInfo::Null();
    return TypeInfo(object->cls().spec().name(), false, object->nodeType() == NodeType::ArrayHolder);
}

TypeInfo TypeInfo::fromVariant(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Primitive:
        return fromPrimitiveType(value.getPrimitive().type());
    case Variant::Type::Reference:
        return fromReference(value.getReference());
    }
    JEX_ASSERT(false);
}

} // namespace jex
