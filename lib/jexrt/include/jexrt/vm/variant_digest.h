#pragma once

// A snapshot of one value as the debugger, stack traces and core dumps show it: its kind and
// type, the primitive or the referred object's handle, and two texts. A digest keeps no object
// alive (the object is held by handle) and never lets an error out: a failure while reading
// or printing the value becomes the digest of void whose human-readable text tells the error.
//
// Every exception takes a digest of each variable on the stack, and scripts throw in loops,
// with values of any size in scope: a digest keeps the value (a primitive shares its payload)
// and makes a primitive's texts only when they are read. An object may change or go once the
// digest is made, so its value is read and its own text written then, that text cut to
// what a person reads.

#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/conversion_mode.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <exception>
#include <optional>

namespace jex {
class jex_exception;
}

namespace jex::vm {

class VariantDigest {
public:
    // The characters of a value's text that hr_str shows at most; a longer one is cut there
    // and ends in "...".
    static constexpr int kShownCharacters = 1000;

    // The digest of void.
    VariantDigest();
    explicit VariantDigest(const Primitive& value);
    explicit VariantDigest(Primitive&& value);

    static VariantDigest fromVariant(const Variant& value);
    static VariantDigest fromVariant(Variant&& value);
    static VariantDigest fromReference(const Reference::Local<IJEXObject>& reference);
    // The property's current value read through the accessor; void for an unbound accessor.
    static VariantDigest fromProperty(const Property::Accessor& accessor);
    // The digest that stands for a failure while digesting.
    static VariantDigest fromException(const jex_exception& error);
    static VariantDigest fromException(const std::exception_ptr& error);

    Variant::Type type() const noexcept { return mType; }
    const TypeInfo& typeInfo() const noexcept { return mTypeInfo; }
    // The value; void for an object.
    const Primitive& getPrimitive() const noexcept { return mPrimitive; }
    const Handle::Id& getReference() const noexcept { return mReference; }
    // The value's whole text (an object's: that of the value read when the digest was made),
    // in the conversion mode of the thread that made the digest.
    string_t str() const;
    // "(type)'text'" of a primitive with at most kShownCharacters of its text, the object's
    // own text cut as far, or the text of the failure.
    string_t hr_str() const;

    bool isPrimitive() const noexcept { return mType == Variant::Type::Primitive; }
    bool isReference() const noexcept { return mType == Variant::Type::Reference; }
    // Null or void; for a reference, a zero handle (an object destroyed after the digest was
    // made still counts as referred).
    bool isNullReference() const noexcept;

private:
    Variant::Type mType = Variant::Type::Primitive;
    ConversionMode mMode;
    TypeInfo mTypeInfo;
    Primitive mPrimitive;
    Primitive mObjectValue; // an object's value, read when the digest was made
    Handle::Id mReference;
    std::optional<string_t> mHrText; // an object's or a failure's, written when the digest was made
};

} // namespace jex::vm
