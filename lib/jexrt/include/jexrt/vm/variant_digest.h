#pragma once

// A snapshot of one value as the debugger, stack traces and core dumps show it: its kind and
// type, the primitive or the referred object's handle, and two texts. A digest keeps no object
// alive (the object is held by handle) and never lets an error out: a failure while reading
// or printing the value becomes the digest of void whose human-readable text tells the error.

#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <exception>

namespace jex {
class jex_exception;
}

namespace jex::vm {

class VariantDigest {
public:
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

    Variant::Type type() const noexcept { return valueType; }
    const TypeInfo& typeInfo() const noexcept { return valueTypeInfo; }
    const Primitive& getPrimitive() const noexcept { return primitive; }
    const Handle::Id& getReference() const noexcept { return reference; }
    const string_t& str() const noexcept { return text; }
    const string_t& hr_str() const noexcept { return hrText; }

    bool isPrimitive() const noexcept { return valueType == Variant::Type::Primitive; }
    bool isReference() const noexcept { return valueType == Variant::Type::Reference; }
    // Null or void; for a reference, a zero handle (an object destroyed after the digest was
    // made still counts as referred).
    bool isNullReference() const noexcept;

    Variant::Type valueType = Variant::Type::Primitive;
    TypeInfo valueTypeInfo;
    Primitive primitive;
    Handle::Id reference;
    string_t text;
    string_t hrText;
};

} // namespace jex::vm
