// The seven ways scripts compare values. The ordering and equality of two scalars are
// jex::Primitive's; what is decided here is which scalars are compared, when objects are
// unboxed, and what null values, dead references and objects without a value give.

#include "default_chain.h"

#include <jexrt/interfaces/comparable_interface.h>
#include <jexrt/runtime/variant.h>

namespace jex {

namespace {

// -1, 0 or 1 by handle number: the order of two references.
int compareHandles(const Variant::LocalReference& a, const Variant::LocalReference& b) noexcept {
    const std::uint64_t x = a.handleId().id();
    const std::uint64_t y = b.handleId().id();
    return x == y ? 0 : x < y ? -1 : 1;
}

bool sameHandle(const Variant& a, const Variant& b) noexcept {
    return a.getReference().handleId() == b.getReference().handleId();
}

// A reference whose handle has no live object any more.
bool isDeadReference(const Variant& v) noexcept { return v.isReference() && !v.object(); }

// A live object without a default property. The compatibility forms rely on a reference
// that is not null having an object.
bool lacksDefaultProperty(const Variant& v) {
    if (!v.isReference())
        return false;
    IJEXObject* object = v.object();
    JEX_ASSERT(object != nullptr);
    return !object->property(variant_detail::defaultPropertyName(), -1);
}

// Replaces a live object that has a default property by that property's value, as long
// as the result is such an object again. `held` keeps the values read; the result is
// `value` itself or `held`. A chain without end gives the empty value.
const Variant& followDefaults(const Variant& value, Variant& held) {
    const Variant* current = &value;
    variant_detail::DefaultChain chain;
    for (;;) {
        IJEXObject* object = current->object();
        if (!object)
            return *current;
        const Property::Accessor accessor = object->property(variant_detail::defaultPropertyName(), -1);
        if (!accessor)
            return *current;
        if (!chain.enter(object->handleId())) {
            variant_detail::warnEndlessDefaultChain(*object);
            held = Variant::emptyValue();
            return held;
        }
        held = accessor.get();
        current = &held;
    }
}

const Variant& emptyString() {
    static const Variant empty(Primitive::String(string_t()));
    return empty;
}

} // namespace

int Variant::compareSlack(const Variant& other) const {
    Variant heldThis;
    Variant heldOther;
    const Variant& a = followDefaults(*this, heldThis);
    const Variant& b = followDefaults(other, heldOther);
    const bool aNull = a.isNullReference();
    const bool bNull = b.isNullReference();
    if (aNull && bNull)
        return 0;
    if (a.isPrimitive() && b.isPrimitive())
        return a.mPrimitive.compare(b.mPrimitive);
    if (a.isReference() && b.isReference())
        return compareHandles(a.mSlot.reference, b.mSlot.reference);
    if (aNull)
        return -1;
    if (bNull)
        return 1;
    if (a.isPrimitive())
        return a.mPrimitive.compare(toPrimitive(b.mSlot.reference));
    return toPrimitive(a.mSlot.reference).compare(b.mPrimitive);
}

bool Variant::equalsSlack(const Variant& other) const {
    Variant heldThis;
    Variant heldOther;
    const Variant& a = followDefaults(*this, heldThis);
    const Variant& b = followDefaults(other, heldOther);
    const bool aNull = a.isNullReference();
    const bool bNull = b.isNullReference();
    if (aNull && bNull)
        return true;
    if (a.isPrimitive() && b.isPrimitive())
        return a.mPrimitive == b.mPrimitive;
    if (a.isReference() && b.isReference())
        return sameHandle(a, b);
    if (aNull || bNull)
        return false;
    if (a.isPrimitive())
        return a.mPrimitive == toPrimitive(b.mSlot.reference);
    return toPrimitive(a.mSlot.reference) == b.mPrimitive;
}

std::optional<int> Variant::compareSlack_compatNorvaneV(const Variant& other) const {
    const bool aNull = isNullReference();
    const bool bNull = other.isNullReference();
    if (aNull && bNull)
        return 0;
    // A dead reference stands for the empty string; the replacement is never dead, so
    // this recurses at most twice.
    if (isDeadReference(*this))
        return emptyString().compareSlack_compatNorvaneV(other);
    if (isDeadReference(other))
        return compareSlack_compatNorvaneV(emptyString());
    if (aNull || bNull)
        return std::nullopt;
    if (isPrimitive() && other.isPrimitive())
        return mPrimitive.compare(other.mPrimitive);
    if (isReference() && other.isReference() && sameHandle(*this, other))
        return 0;
    if (lacksDefaultProperty(other))
        return 1;
    if (lacksDefaultProperty(*this))
        return -1;
    if (isReference() && other.isReference())
        return toPrimitive(mSlot.reference).compare(toPrimitive(other.mSlot.reference));
    if (isPrimitive())
        return mPrimitive.compare(toPrimitive(other.mSlot.reference));
    return toPrimitive(mSlot.reference).compare(other.mPrimitive);
}

bool Variant::equalsSlack_compatNorvaneV(const Variant& other) const {
    const bool aVoid = isVoid();
    const bool bVoid = other.isVoid();
    if (aVoid && bVoid)
        return true;
    if ((aVoid && other.isNull()) || (isNull() && bVoid))
        return true;
    // Void and a dead reference stand for the empty string; the replacement is neither,
    // so this recurses at most twice.
    if (aVoid)
        return emptyString().equalsSlack_compatNorvaneV(other);
    if (bVoid)
        return equalsSlack_compatNorvaneV(emptyString());
    const bool aNull = isNullReference();
    const bool bNull = other.isNullReference();
    if (aNull && bNull)
        return true;
    if (isDeadReference(*this))
        return emptyString().equalsSlack_compatNorvaneV(other);
    if (isDeadReference(other))
        return equalsSlack_compatNorvaneV(emptyString());
    if (isPrimitive() && other.isPrimitive())
        return mPrimitive == other.mPrimitive;
    if (isReference() && other.isReference() && sameHandle(*this, other))
        return true;
    if (aNull)
        return false;
    if (lacksDefaultProperty(other))
        return false;
    if (bNull)
        return false;
    if (lacksDefaultProperty(*this))
        return false;
    if (isReference() && other.isReference())
        return toPrimitive(mSlot.reference) == toPrimitive(other.mSlot.reference);
    if (isPrimitive())
        return mPrimitive == toPrimitive(other.mSlot.reference);
    return toPrimitive(mSlot.reference) == other.mPrimitive;
}

int Variant::compareStrict(const Variant& other) const {
    const bool aNull = isNullReference();
    const bool bNull = other.isNullReference();
    if (aNull && bNull)
        return 0;
    if (isPrimitive() && other.isPrimitive()) {
        if (const int order = mPrimitive.compare(other.mPrimitive))
            return order;
        const Primitive::Type x = mPrimitive.type();
        const Primitive::Type y = other.mPrimitive.type();
        return x == y ? 0 : x < y ? -1 : 1;
    }
    if (isReference() && other.isReference())
        return compareHandles(mSlot.reference, other.mSlot.reference);
    if (aNull)
        return -1;
    if (bNull)
        return 1;
    return isPrimitive() ? -1 : 1;
}

bool Variant::equalsStrict(const Variant& other) const {
    if (isNullReference() && other.isNullReference())
        return true;
    if (isReference() && other.isReference())
        return sameHandle(*this, other);
    if (isPrimitive() && other.isPrimitive())
        return mPrimitive.type() == other.mPrimitive.type() && mPrimitive == other.mPrimitive;
    return false;
}

bool Variant::equalsEquivalent(const Variant& other) const {
    if (isNullReference() && other.isNullReference())
        return true;
    if (isPrimitive() && other.isPrimitive())
        return mPrimitive.type() == other.mPrimitive.type() && mPrimitive == other.mPrimitive;
    if (isReference() && other.isReference()) {
        if (sameHandle(*this, other))
            return true;
        const auto* a = dynamic_cast<const IJEXComparableObject*>(object());
        const auto* b = dynamic_cast<const IJEXComparableObject*>(other.object());
        return a && b && a->equalsEquivalent(*b);
    }
    return false;
}

} // namespace jex
