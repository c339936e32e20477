#pragma once

// A value stored inside the object graph (a frame variable, a captured value, a member
// value of an object). An object is kept through a strong reference from the holder that
// stores the value, so it lives as long as the holder is reachable; that edge is what the
// collector traces. Values go in and come out as Variants.

#include <jexrt/runtime/variant.h>

#include <new>
#include <utility>

class QTextStream;

namespace jex {

class StrongVariant {
public:
    using Type = Variant::Type;
    using StrongReference = Reference::Strong<IJEXObject>;

    StrongVariant() noexcept : mType(Type::Primitive), mPrimitive() {}
    // `holder` is the handle of the object or frame that stores the value; it must belong
    // to the manager of the value's object.
    StrongVariant(Handle::Id holder, Variant&& value);
    StrongVariant(Handle::Id holder, const Variant& value);
    // Takes the source's strong reference over without touching the reference manager; the
    // source keeps its kind and is left void or empty.
    StrongVariant(StrongVariant&& other) noexcept : mType(other.mType) { takeFrom(other); }
    // Releases this value's strong reference, then takes the source's over.
    StrongVariant& operator=(StrongVariant&& other) noexcept {
        if (this != &other) {
            release();
            mType = other.mType;
            takeFrom(other);
        }
        return *this;
    }
    StrongVariant(const StrongVariant&) = delete;
    StrongVariant& operator=(const StrongVariant&) = delete;
    ~StrongVariant() { release(); }

    // Void, or no strong reference; the kind stays.
    void reset() noexcept {
        if (mType == Type::Primitive)
            mPrimitive.reset();
        else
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
    // Constructs the payload of the kind in mType from the source's, which is left void or empty.
    void takeFrom(StrongVariant& other) noexcept {
        if (mType == Type::Primitive)
            new (&mPrimitive) Primitive(std::move(other.mPrimitive));
        else
            new (&mReference) StrongReference(std::move(other.mReference));
    }
    void release() noexcept {
        if (mType == Type::Primitive)
            mPrimitive.~Primitive();
        else
            mReference.~StrongReference();
    }

    Type mType;
    // One payload at a time: arrays, maps and objects keep their values in this form, so its
    // size is that of every stored element.
    union {
        Primitive mPrimitive;
        StrongReference mReference;
    };
};

static_assert(sizeof(StrongVariant) == 4 * sizeof(void*), "every stored value (an array's cell, a member) is one");

} // namespace jex

// A primitive as its human-readable text; a reference as
// "[<reference id>] - [<serial>] (Strong)".
QTextStream& operator<<(QTextStream& s, const jex::StrongVariant& v);
