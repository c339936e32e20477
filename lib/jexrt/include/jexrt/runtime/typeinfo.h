#pragma once

#include <jexrt/runtime/declaration_text.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>

class QTextStream;

namespace jex {

namespace compiler::spec_signature {
class Lexer;
}

class IJEXObject;
class MethodSignature;
class Variant;
namespace Reference {
template <class T>
class Local;
}

// The declared type of a property, a parameter, a result or a typed script variable.
// A plain value: five fields, copied freely, no behaviour beyond tests and text forms.
class TypeInfo {
public:
    enum class Classification : std::int32_t {
        Unspecified = 0,    // any value
        Primitive = 1,      // one primitive type
        PrimitiveAll = 2,   // any primitive value
        Reference = 3,      // an object of the named class or a class derived from it
        ReferenceAll = 4,   // any object
        Readable = 5,       // an object with a method "read"
        Writable = 6,       // an object with a method "write"
        Table = 7,          // a table object
        ClassInstance = 8,  // an object that stands for a class
        VariableParams = 9, // the rest of an argument list
    };

    // The factory named Primitive hides the class inside this scope.
    using PrimitiveType = ::jex::Primitive::Type;

    TypeInfo() = default;

    static TypeInfo Any() { return TypeInfo(); }
    static TypeInfo Unspecified() { return TypeInfo(); }
    static TypeInfo Void() { return TypeInfo(PrimitiveType::Void, false); }
    static TypeInfo Null() { return TypeInfo(PrimitiveType::Null, false); }
    static TypeInfo Boolean(bool nullable = false) { return TypeInfo(PrimitiveType::Boolean, nullable); }
    static TypeInfo Integer(bool nullable = false) { return TypeInfo(PrimitiveType::Integer, nullable); }
    static TypeInfo Number(bool nullable = false) { return TypeInfo(PrimitiveType::Number, nullable); }
    static TypeInfo Fixed(bool nullable = false) { return TypeInfo(PrimitiveType::Fixed, nullable); }
    static TypeInfo Date(bool nullable = false) { return TypeInfo(PrimitiveType::Date, nullable); }
    static TypeInfo String(bool nullable = false) { return TypeInfo(PrimitiveType::String, nullable); }
    static TypeInfo NativeString(bool nullable = false) { return TypeInfo(PrimitiveType::NativeString, nullable); }
    static TypeInfo Binary(bool nullable = false) { return TypeInfo(PrimitiveType::Binary, nullable); }
    // Any primitive value.
    static TypeInfo Primitive(bool nullable = false) { return TypeInfo(Classification::PrimitiveAll, nullable, false); }
    static TypeInfo ClassInstance(bool nullable = false) {
        return TypeInfo(Classification::ClassInstance, nullable, false);
    }
    static TypeInfo Readable(bool nullable = false) { return TypeInfo(Classification::Readable, nullable, false); }
    static TypeInfo Writable(bool nullable = false) { return TypeInfo(Classification::Writable, nullable, false); }
    static TypeInfo Table(bool nullable = false) { return TypeInfo(Classification::Table, nullable, false); }

    // A reference to the named class; the empty name means any object.
    static TypeInfo NonNullable(const qname_t& name) { return reference(name, false, false); }
    static TypeInfo Nullable(const qname_t& name) { return reference(name, true, false); }
    static TypeInfo NonNullableArray(const qname_t& name) { return reference(name, false, true); }
    static TypeInfo NullableArray(const qname_t& name) { return reference(name, true, true); }

    // Value classes of the UI class library.
    static TypeInfo Border(bool nullable = false);
    static TypeInfo Brush(bool nullable = false);
    static TypeInfo Color(bool nullable = false);
    static TypeInfo Font(bool nullable = false);
    static TypeInfo Gradient(bool nullable = false);

    static TypeInfo fromPrimitiveType(PrimitiveType type) { return TypeInfo(type, false); }
    // The type of what a value holds: the class of a live object (as an array for an array
    // holder), the primitive null for an empty reference, a primitive's own type.
    static TypeInfo fromReference(const Reference::Local<IJEXObject>& reference);
    static TypeInfo fromVariant(const Variant& value);

    // The type written in a class library's declaration literal. Parsed once per thread
    // and literal; a malformed text is a defect of the class library and ends the process.
    static TypeInfo fromStringLiteral(const char16_t* text, std::size_t length);
    // The same grammar for texts of any origin: a malformed text gives no value and, when
    // asked, where it went wrong. Nothing is cached.
    static std::optional<TypeInfo> parse(const string_t& text, DeclarationTextError* error = nullptr);

    Classification classification() const noexcept { return mClassification; }
    PrimitiveType primitiveType() const {
        JEX_ASSERT(isPrimitive() == true);
        return mPrimitiveType;
    }
    const qname_t& referenceType() const {
        JEX_ASSERT(isReference() == true);
        return mReferenceType;
    }
    bool isNullable() const noexcept { return mNullable; }
    bool isArray() const noexcept { return mArray; }

    bool isUnspecified() const noexcept { return mClassification == Classification::Unspecified; }
    bool isPrimitive() const noexcept { return mClassification == Classification::Primitive; }
    bool isPrimitiveAll() const noexcept { return mClassification == Classification::PrimitiveAll; }
    bool isReference() const noexcept { return mClassification == Classification::Reference; }
    bool isReferenceAll() const noexcept { return mClassification == Classification::ReferenceAll; }
    bool isReadable() const noexcept { return mClassification == Classification::Readable; }
    bool isWritable() const noexcept { return mClassification == Classification::Writable; }
    bool isTable() const noexcept { return mClassification == Classification::Table; }
    bool isVariableParams() const noexcept { return mClassification == Classification::VariableParams; }
    bool isVoid() const noexcept { return isPrimitive() && mPrimitiveType == PrimitiveType::Void; }

    // The primitive type that the named core value class unboxes to; void for any other
    // class (the name decides, so derived classes give void).
    PrimitiveType unboxablePrimitiveType() const;

    bool equals(const TypeInfo& other) const noexcept {
        return mClassification == other.mClassification && mPrimitiveType == other.mPrimitiveType &&
               mNullable == other.mNullable && mArray == other.mArray && mReferenceType == other.mReferenceType;
    }
    bool operator==(const TypeInfo& other) const noexcept { return equals(other); }
    bool operator!=(const TypeInfo& other) const noexcept { return !equals(other); }

    // The compact form of the declaration grammar ("int?", "Number[]?", "_ref").
    string_t toSignature() const;
    // The readable form for messages and listings ("integer", "reference"); no nullable mark.
    string_t toString() const;

protected:
    friend class MethodSignature;

    static TypeInfo VariableParams() { return TypeInfo(Classification::VariableParams, false, false); }

    // Reads one type; with wholeText the text must end after it. No value means a
    // malformed text, and the lexer's current token is the offending one.
    static std::optional<TypeInfo> stageTypeInfo(compiler::spec_signature::Lexer& lexer, bool wholeText);

private:
    TypeInfo(const qname_t& name, bool nullable, bool array)
        : mClassification(Classification::Reference), mReferenceType(name), mNullable(nullable), mArray(array) {}
    TypeInfo(Classification classification, bool nullable, bool array)
        : mClassification(classification), mNullable(nullable), mArray(array) {}
    TypeInfo(PrimitiveType type, bool nullable)
        : mClassification(Classification::Primitive), mPrimitiveType(type), mNullable(nullable) {}

    static TypeInfo reference(const qname_t& name, bool nullable, bool array) {
        return name.empty() ? TypeInfo(Classification::ReferenceAll, nullable, array) : TypeInfo(name, nullable, array);
    }

    Classification mClassification = Classification::Unspecified;
    PrimitiveType mPrimitiveType = PrimitiveType::Void;
    qname_t mReferenceType;
    bool mNullable = false;
    bool mArray = false;
};

QTextStream& operator<<(QTextStream& stream, const TypeInfo& type);

} // namespace jex
