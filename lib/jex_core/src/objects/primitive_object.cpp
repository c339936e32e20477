// The shared behaviour of the boxed values: the script conversions go through the value's
// own primitive conversions and add no rules of their own.

#include <jex_core/objects/primitive_object.h>

#include <jex/types/assert.h>

namespace jex::objects::core {

PrimitiveObject::PrimitiveObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType), IJEXComparableObject() {}

PrimitiveObject::~PrimitiveObject() = default;

string_t PrimitiveObject::toHRString() { return toPrimitive().toHRString(); }

string_t PrimitiveObject::toHRExcerpt(int characters) { return toPrimitive().toHRExcerpt(characters); }

void PrimitiveObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    // The runtime clones into a fresh instance of the source's own class.
    JEX_ASSERT_X(dynamic_cast<const PrimitiveObject*>(&target) != nullptr,
                 "the clone of a Primitive is a Primitive");
}

Parcel PrimitiveObject::onMarshalling() {
    Parcel parcel = Object::onMarshalling();
    parcel.writeCheckPoint();
    return parcel;
}

void PrimitiveObject::onUnmarshalling(Parcel& parcel) {
    Object::onUnmarshalling(parcel);
    parcel.readCheckPoint();
}

Variant PrimitiveObject::fncToBoolean(std::vector<Variant>&&) const {
    return Variant(Primitive::Boolean(toPrimitive().toBoolean()));
}

Variant PrimitiveObject::fncToInteger(std::vector<Variant>&&) const {
    return Variant(Primitive::Integer(toPrimitive().toInteger()));
}

Variant PrimitiveObject::fncToNumber(std::vector<Variant>&&) const {
    return Variant(Primitive::Number(toPrimitive().toNumber()));
}

Variant PrimitiveObject::fncToFixed(std::vector<Variant>&&) const {
    return Variant(Primitive::Fixed(toPrimitive().toFixed()));
}

Variant PrimitiveObject::fncToDate(std::vector<Variant>&&) const {
    return Variant(Primitive::Date(toPrimitive().toDate()));
}

Variant PrimitiveObject::fncToString(std::vector<Variant>&&) const {
    return Variant(Primitive::String(toPrimitive().toString()));
}

Variant PrimitiveObject::fncToNativeString(std::vector<Variant>&&) const {
    return Variant(Primitive::NativeString(toPrimitive().toNativeString()));
}

Variant PrimitiveObject::fncToByteArray(std::vector<Variant>&&) const {
    return Variant(Primitive::Binary(toPrimitive().toBinary()));
}

Variant PrimitiveObject::fncValueOf(std::vector<Variant>&&) const { return Variant(toPrimitive()); }

Variant PrimitiveObject::fncClear(std::vector<Variant>&&) {
    clear();
    return Variant();
}

} // namespace jex::objects::core
