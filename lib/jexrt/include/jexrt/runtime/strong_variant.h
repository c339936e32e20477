#pragma once

// A value stored inside the object graph (a frame variable, a captured value, a member
// value of an object). An object is kept through a strong reference from the holder that
// stores the value, so it lives as long as the holder is reachable; that edge is what the
// collector traces. Values go in and come out as Variants.

#include <jexrt/runtime/variant.h>

#include <utility>

class QTextStream;

namespace jex {

class StrongVariant {
public:
    using Type = Variant::Type;
    using StrongReference = Reference::Strong<IJEXObject>;

    StrongVariant() noexcept : mType(Type::Primitive) {}
    // `holder` is the handle of the object or frame that stores the value; it must belong
    // to the manager of the value's object.
    StrongVariant(Handle::Id holder, Variant&& value);
    StrongVariant(Handle::Id holder, const Variant& value);
    // Takes the source's strong reference over without touching the reference manager.
    StrongVariant(StrongVariant&& other) noexcept
        : mType(other.mType), mPrimitive(std::move(other.mPrimitive)), mReference(std::move(other.mReference)) {}
    // Releases this value's strong reference, then takes the source's over.
    StrongVariant& operator=(StrongVariant&& other) noexcept {
        if (this != &other) {
            mType = other.mType;
            mPrimitive = std::move(other.mPrimitive);
            mReference = std::move(other.mReference);
        }
        return *this;
    }
    StrongVariant(const StrongVariant&) = delete;
    StrongVariant& operator=(const StrongVariant&) = delete;
    ~StrongVariant() = default;

    // Void and no strong reference; the kind stays.
    void reset() noexcept {
        mPrimitive.reset();
        mReference.reset();
    }

    Type type() const noexcept { return mType; }
    bool isPrimitive() const noexcept { return mType == Type::Primitive; }
    bool isReference() const noexcept { return mType == Type::Reference; }

    const Primitive& getPrimitive() const {
        JEX_ASSERT(mType == Type::Primitive);
        return mPrimitive;
    }
    const StrongReference& getReference() const {
        JEX_ASSERT(mType == Type::Reference);
        return mReference;
    }

    // The value: the primitive, or a new local reference to the target (a null reference
    // when there is no strong reference or its object is gone).
    Variant to_variant() const&;
    Variant to_variant() &&;

    // The same value stored for another holder; an object is cloned (a new object).
    StrongVariant clone(Handle::Id holder) const;

private:
    void take(Handle::Id holder, const Variant::LocalReference& value);

    Type mType;
    Primitive mPrimitive;
    StrongReference mReference;
};

} // namespace jex

// A primitive as its human-readable text; a reference as
// "[<reference id>] - [<serial>] (Strong)".
QTextStream& operator<<(QTextStream& s, const jex::StrongVariant& v);
