#include "runtime/variant/boxed_value.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

namespace jex {

namespace {

using PrimitiveType = Primitive::Type;

// One of the core value classes (Number, String, Date, Fixed, ByteArray) as a single object.
bool namesBoxingClass(const TypeInfo& declared) {
    return declared.isReference() && !declared.isArray() && declared.unboxablePrimitiveType() != PrimitiveType::Void;
}

// The primitive of `kind` that the core library's object of that kind holds for the value.
Primitive converted(Primitive&& value, PrimitiveType kind) {
    switch (kind) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Integer:
    case PrimitiveType::Number:
        return Primitive::Number(value.toNumber());
    case PrimitiveType::Fixed:
        return Primitive::Fixed(value.toFixed());
    case PrimitiveType::Date:
        return Primitive::Date(std::move(value).toDate());
    case PrimitiveType::String:
        return Primitive::String(std::move(value).toString());
    case PrimitiveType::NativeString:
        return Primitive::NativeString(std::move(value).toNativeString());
    case PrimitiveType::Binary:
        return Primitive::Binary(std::move(value).toBinary());
    default:
        return Primitive::Void();
    }
}

// A new object of the core library for the primitive; void and null are never boxed.
Variant::LocalReference box(ActorContext& context, Primitive&& value, const TypeInfo& declared) {
    if (value.isVoid() || value.isNull())
        return {};
    const PrimitiveType kind = namesBoxingClass(declared) ? declared.unboxablePrimitiveType() : value.type();
    Primitive held = converted(std::move(value), kind);
    switch (held.type()) {
    case PrimitiveType::Number:
        return context.makeNumberObject(held.getNumber());
    case PrimitiveType::Fixed:
        return context.makeFixedObject(held.getFixed());
    case PrimitiveType::Date:
        return context.makeDateObject(std::move(held).toDate());
    case PrimitiveType::String:
        return context.makeStringObject(std::move(held).toString());
    case PrimitiveType::NativeString:
        return context.makeNativeStringObject(std::move(held).toNativeString());
    case PrimitiveType::Binary:
        return context.makeBinaryObject(std::move(held).toBinary());
    default:
        return {};
    }
}

// An object of another value class than the declared one is converted through its value. The
// declared type is asked first: mostly it names no value class, and then the object need not
// be looked up.
bool needsReboxing(const Variant::LocalReference& reference, const TypeInfo& declared) {
    if (!namesBoxingClass(declared))
        return false;
    const IJEXObject* object = reference.get();
    return object && !object->cls().inheritsFrom(declared.referenceType());
}

} // namespace

Variant::LocalReference Variant::toReference(ActorContext& context, const TypeInfo& declared) const& {
    if (isPrimitive())
        return box(context, Primitive(mPrimitive), declared);
    if (needsReboxing(mSlot.reference, declared))
        return box(context, toPrimitive(mSlot.reference), declared);
    return mSlot.reference;
}

Variant::LocalReference Variant::toReference(ActorContext& context, const TypeInfo& declared) && {
    if (isPrimitive())
        return box(context, std::move(mPrimitive), declared);
    if (needsReboxing(mSlot.reference, declared))
        return box(context, toPrimitive(mSlot.reference), declared);
    return std::move(mSlot.reference);
}

namespace variant_detail {

Primitive boxedValue(Primitive&& value, PrimitiveType kind) { return converted(std::move(value), kind); }

} // namespace variant_detail

} // namespace jex
