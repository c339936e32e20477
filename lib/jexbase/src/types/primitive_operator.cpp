// Conversions between the primitive types and the cast built on them.

#include <jex/types/primitive.h>

#include "primitive_operands.h"

#include <jex/types/strings.h>

#include <utility>

namespace jex {

namespace {

bool compatMode() noexcept {
    return getThreadLocalConvertionMode() == ConversionMode::CompatV;
}

// Truncation toward zero; NaN and values outside the 64-bit range give -2^63, as every
// double-to-integer conversion of the system does.
long long truncate(double value) noexcept {
    return value >= -0x1p63 && value < 0x1p63 ? static_cast<long long>(value) : INT64_MIN;
}

string_t decoded(const std::string& bytes) {
    return strings::from(bytes);
}

string_t booleanText(bool value) {
    if (compatMode())
        return value ? string_t(u"1") : string_t(u"0");
    return value ? string_t(u"true") : string_t(u"false");
}

} // namespace

bool Primitive::toBoolean() const {
    switch (mType) {
    case Type::Void:
    case Type::Null:
        return false;
    case Type::Boolean:
        return mBoolean;
    case Type::Integer:
        return mInteger != 0;
    case Type::Number:
        return mNumber != 0.0; // also true for NaN
    case Type::Fixed:
        return !mFixed.empty();
    case Type::Date:
        return !mDate.empty();
    case Type::String:
        return !mString.empty();
    case Type::NativeString:
        return !mNativeString.empty();
    case Type::Binary:
        return !mBinary.empty();
    }
    JEX_ASSERT_X(false, "# unknown primitive type");
}

long long Primitive::toIntegerOther() const {
    switch (mType) {
    case Type::Void:
    case Type::Null:
        return 0;
    case Type::Boolean:
        return mBoolean ? 1 : 0;
    case Type::Integer:
        return mInteger;
    case Type::Number:
        return truncate(mNumber);
    case Type::Fixed:
        return mFixed.toInteger();
    case Type::Date:
        return truncate(mDate.toNumber());
    case Type::String:
        return mString.toInteger();
    case Type::NativeString:
        return decoded(mNativeString.str()).toInteger();
    case Type::Binary:
        return mBinary.str().toInteger();
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

double Primitive::toNumberOther() const {
    switch (mType) {
    case Type::Void:
    case Type::Null:
        return 0.0;
    case Type::Boolean:
        return mBoolean ? 1.0 : 0.0;
    case Type::Integer:
        return static_cast<double>(mInteger);
    case Type::Number:
        return mNumber;
    case Type::Fixed:
        return mFixed.toNumber();
    case Type::Date:
        return mDate.toNumber();
    case Type::String:
        return mString.toNumber();
    case Type::NativeString:
        return decoded(mNativeString.str()).toNumber();
    case Type::Binary:
        return mBinary.str().toNumber();
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

fixed_t Primitive::toFixed() const {
    switch (mType) {
    case Type::Void:
    case Type::Null:
        return fixed_t();
    case Type::Boolean:
        return fixed_t::fromInteger(mBoolean ? 1 : 0);
    case Type::Integer:
        return fixed_t::fromInteger(mInteger);
    case Type::Number:
        return fixed_t::fromNumber(mNumber);
    case Type::Fixed:
        return mFixed;
    case Type::Date:
        return fixed_t::fromNumber(mDate.toNumber());
    case Type::String:
        return fixed_t::fromString(mString);
    case Type::NativeString:
        return fixed_t::fromString(decoded(mNativeString.str()));
    case Type::Binary:
        return fixed_t::fromString(mBinary.str());
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

date_t Primitive::toDate() const& {
    switch (mType) {
    case Type::Void:
    case Type::Null:
        return date_t();
    case Type::Boolean:
        return date_t::fromNumber(mBoolean ? 1.0 : 0.0);
    case Type::Integer:
        return date_t::fromNumber(static_cast<double>(mInteger));
    case Type::Number:
        return date_t::fromNumber(mNumber);
    case Type::Fixed:
        return date_t::fromNumber(mFixed.toNumber());
    case Type::Date:
        return mDate;
    case Type::String:
        return date_t::fromString(mString);
    case Type::NativeString:
        return date_t::fromString(decoded(mNativeString.str()));
    case Type::Binary:
        return date_t::fromString(mBinary.str());
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

date_t Primitive::toDate() && {
    return isDate() ? std::move(mDate) : std::as_const(*this).toDate();
}

string_t Primitive::toString() const& {
    switch (mType) {
    case Type::Void:
        return string_t();
    case Type::Null:
        return compatMode() ? string_t(u"null") : string_t();
    case Type::Boolean:
        return booleanText(mBoolean);
    case Type::Integer:
        return strings::from(mInteger);
    case Type::Number:
        return strings::from(mNumber);
    case Type::Fixed:
        return mFixed.toString();
    case Type::Date:
        return mDate.toString();
    case Type::String:
        return mString;
    case Type::NativeString:
        return decoded(mNativeString.str());
    case Type::Binary:
        return mBinary.str();
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

string_t Primitive::toString() && {
    return isString() ? std::move(mString) : std::as_const(*this).toString();
}

std::string Primitive::toNativeString() const& {
    switch (mType) {
    case Type::Void:
        return std::string();
    case Type::Null:
        return compatMode() ? std::string("null") : std::string();
    case Type::Boolean:
    case Type::Integer:
    case Type::Number:
    case Type::Fixed:
    case Type::Date:
        return toString().toStdString();
    case Type::String:
        return mString.toStdString();
    case Type::NativeString:
        return mNativeString.str();
    case Type::Binary:
        return mBinary.native_str();
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

std::string Primitive::toNativeString() && {
    return isNativeString() ? mNativeString.take() : std::as_const(*this).toNativeString();
}

binary_t Primitive::toBinary() const& {
    switch (mType) {
    case Type::Void:
        return binary_t();
    case Type::Null:
        return compatMode() ? binary_t(QByteArray("null", 4)) : binary_t();
    case Type::Boolean:
        if (compatMode()) {
            const unsigned char byte = mBoolean ? 1 : 0;
            return binary_t::fromBytes(&byte, 1);
        }
        return binary_t::fromString(booleanText(mBoolean));
    case Type::Integer:
    case Type::Number:
    case Type::Fixed:
    case Type::Date:
        return binary_t::fromString(toString());
    case Type::String:
        return binary_t::fromString(mString);
    case Type::NativeString:
        return binary_t::fromBytes(mNativeString.data(), mNativeString.size());
    case Type::Binary:
        return mBinary;
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

binary_t Primitive::toBinary() && {
    return isBinary() ? std::move(mBinary) : std::as_const(*this).toBinary();
}

Primitive Primitive::cast(Type type) && {
    if (type == mType)
        return std::move(*this);
    switch (type) {
    case Type::Void:
        return Void();
    case Type::Null:
        return Null();
    case Type::Boolean:
        return Boolean(toBoolean());
    case Type::Integer:
        return Integer(toInteger());
    case Type::Number:
        return Number(toNumber());
    case Type::Fixed:
        return Fixed(toFixed());
    case Type::Date:
        return Date(std::move(*this).toDate());
    case Type::String:
        return String(std::move(*this).toString());
    case Type::NativeString:
        return NativeString(std::move(*this).toNativeString());
    case Type::Binary:
        return Binary(std::move(*this).toBinary());
    }
    JEX_UNKNOWN_PRIMITIVE_TYPE();
}

} // namespace jex
