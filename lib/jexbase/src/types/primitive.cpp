#include <jex/types/primitive.h>

#include <jex/types/codepage.h>
#include <jex/types/text_excerpt.h>

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string>

namespace jex {

namespace {

[[noreturn]] __attribute__((cold, noinline)) void unknownType(const char* file, int line, Primitive::Type type) {
    const std::string message = "unknown primitive type " + std::to_string(static_cast<unsigned>(type));
    assertion_failed(file, line, "false", message.c_str());
}

constexpr std::uint64_t FNV_OFFSET = 0xCBF29CE484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001B3ull;

std::uint64_t fnv1a(const unsigned char* bytes, std::size_t length) noexcept {
    std::uint64_t h = FNV_OFFSET;
    for (std::size_t i = 0; i < length; ++i) {
        h ^= bytes[i];
        h *= FNV_PRIME;
    }
    return h;
}

// The eight bytes in little-endian order, whatever the host's order.
std::uint64_t fnv1a(std::uint64_t value) noexcept {
    std::uint64_t h = FNV_OFFSET;
    for (int shift = 0; shift < 64; shift += 8) {
        h ^= (value >> shift) & 0xFFu;
        h *= FNV_PRIME;
    }
    return h;
}

} // namespace

void Primitive::copyShared(const Primitive& other) {
    switch (other.mType) {
    case Type::Date:
        new (&mDate) date_t(other.mDate);
        break;
    case Type::String:
        new (&mString) string_t(other.mString);
        break;
    case Type::NativeString:
        new (&mNativeString) NativeStringRef(other.mNativeString);
        break;
    case Type::Binary:
        new (&mBinary) binary_t(other.mBinary);
        break;
    default:
        unknownType(__FILE__, __LINE__, other.mType);
    }
    mType = other.mType;
}

void Primitive::moveShared(Primitive&& other) noexcept {
    // Values move on every instruction: the emptied source payload is destroyed here rather
    // than through release(), which would switch on the tag a second time.
    switch (other.mType) {
    case Type::Date:
        new (&mDate) date_t(std::move(other.mDate));
        other.mDate.~date_t();
        break;
    case Type::String:
        new (&mString) string_t(std::move(other.mString));
        other.mString.~string_t();
        break;
    case Type::NativeString:
        new (&mNativeString) NativeStringRef(std::move(other.mNativeString));
        other.mNativeString.~NativeStringRef();
        break;
    case Type::Binary:
        new (&mBinary) binary_t(std::move(other.mBinary));
        other.mBinary.~binary_t();
        break;
    default:
        unknownType(__FILE__, __LINE__, other.mType);
    }
    mType = other.mType;
    other.mType = Type::Void;
    other.mInteger = 0;
}

void Primitive::release() noexcept {
    switch (mType) {
    case Type::Date:
        mDate.~date_t();
        break;
    case Type::String:
        mString.~string_t();
        break;
    case Type::NativeString:
        mNativeString.~NativeStringRef();
        break;
    case Type::Binary:
        mBinary.~binary_t();
        break;
    default:
        unknownType(__FILE__, __LINE__, mType);
    }
    // The tag must never name a payload that is gone.
    mType = Type::Void;
    mInteger = 0;
}

Primitive Primitive::String(const char16_t* text) {
    return text ? String(string_t(text)) : String(string_t());
}

Primitive Primitive::String(const char16_t* text, std::size_t length) {
    return text && length ? String(string_t(text, length)) : String(string_t());
}

Primitive Primitive::NativeString(const char* bytes) {
    return bytes ? NativeString(std::string(bytes)) : NativeString(std::string());
}

Primitive Primitive::NativeString(const char* bytes, std::size_t length) {
    return bytes && length ? NativeString(std::string(bytes, length)) : NativeString(std::string());
}

Primitive Primitive::Binary(const void* bytes, std::size_t length) {
    return bytes && length ? Binary(binary_t::fromBytes(bytes, length)) : Binary(binary_t());
}

Primitive Primitive::Empty(Type type) {
    switch (type) {
    case Type::Null:
        return Null();
    case Type::Boolean:
        return False();
    case Type::Integer:
        return Integer(0);
    case Type::Number:
        return Number(0.0);
    case Type::Fixed:
        return Fixed(fixed_t());
    case Type::Date:
        return Date(date_t());
    case Type::String:
        return String(string_t());
    case Type::NativeString:
        return NativeString(std::string());
    case Type::Binary:
        return Binary(binary_t());
    case Type::Void:
    default:
        return Void();
    }
}

std::uint64_t Primitive::hash() const noexcept {
    std::uint64_t payload = 0;
    switch (mType) {
    case Type::Void:
    case Type::Null:
        break;
    case Type::Boolean: {
        const unsigned char byte = mBoolean ? 1 : 0;
        payload = fnv1a(&byte, 1);
        break;
    }
    case Type::Integer:
        payload = fnv1a(static_cast<std::uint64_t>(mInteger));
        break;
    case Type::Number: {
        // 0.0 and -0.0 are equal values, so they must hash alike.
        const double value = mNumber == 0.0 ? 0.0 : mNumber;
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        payload = fnv1a(bits);
        break;
    }
    case Type::Fixed:
        payload = mFixed.hash();
        break;
    case Type::Date:
        payload = mDate.hash();
        break;
    case Type::String:
        payload = qHash(mString.q_str(), 0);
        break;
    case Type::NativeString:
        payload = fnv1a(reinterpret_cast<const unsigned char*>(mNativeString.data()), mNativeString.size());
        break;
    case Type::Binary:
        payload = mBinary.hash();
        break;
    default:
        unknownType(__FILE__, __LINE__, mType);
    }
    return static_cast<std::uint64_t>(mType) * 60899u + payload;
}

string_t Primitive::typeToString(Type type) {
    switch (type) {
    case Type::Void:
        return QStringLiteral("void");
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return QStringLiteral("boolean");
    case Type::Integer:
        return QStringLiteral("integer");
    case Type::Number:
        return QStringLiteral("number");
    case Type::Fixed:
        return QStringLiteral("fixed");
    case Type::Date:
        return QStringLiteral("date");
    case Type::String:
        return QStringLiteral("string");
    case Type::NativeString:
        return QStringLiteral("native_string");
    case Type::Binary:
        return QStringLiteral("binary");
    }
    JEX_ASSERT_X(false, "# unknown primitive type");
}

string_t Primitive::toHRExcerpt(int characters) const {
    string_t text(u"(");
    text.append(typeToString(mType)).append(u")");
    if (mType == Type::Void || mType == Type::Null)
        return text;
    TextExcerpt shown(characters);
    switch (mType) {
    case Type::String:
        shown.append(mString.q_str());
        break;
    case Type::Binary: {
        // Two digits a byte: the bytes shown and one more, which tells that the text goes on.
        const std::size_t bytes = std::min(mBinary.size(), std::size_t(characters) / 2 + 1);
        shown.append(binary_t::fromBytes(*mBinary, 0, bytes).hex_str().q_str());
        break;
    }
    case Type::NativeString: {
        // A character takes at most four bytes: the bytes read hold more characters than shown.
        const std::string& bytes = mNativeString.str();
        const std::size_t read = std::min(bytes.size(), (std::size_t(characters) + 1) * 4);
        shown.append(fromLocal8(bytes.data(), read));
        if (read < bytes.size())
            shown.leaveOut();
        break;
    }
    default:
        shown.append(toString().q_str());
        break;
    }
    return text.append(u"'").append(string_t(shown.text())).append(u"'");
}

string_t Primitive::toHRString() const {
    string_t text(u"(");
    text.append(typeToString(mType)).append(u")");
    if (mType == Type::Void || mType == Type::Null)
        return text;
    text.append(u"'");
    switch (mType) {
    case Type::String:
        text.append(mString);
        break;
    case Type::Binary:
        text.append(mBinary.hex_str());
        break;
    default:
        text.append(toString());
        break;
    }
    return text.append(u"'");
}

} // namespace jex
