#pragma once

#include <jex/types/assert.h>
#include <jex/types/binary.h>
#include <jex/types/conversion_mode.h>
#include <jex/types/date.h>
#include <jex/types/fixed.h>
#include <jex/types/native_string_ref.h>
#include <jex/types/string.h>

#include <QMetaType>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>

class QDataStream;
class QTextStream;

namespace jex {

// The tagged scalar of the script language: every script value that is not an object
// reference. Holds one of ten payload kinds named by its tag and converts between them on
// demand. Sixteen bytes: the tag, then one word. Scalars live in that word; text, date, native
// text and byte payloads are one shared pointer there, so copies never copy their contents and
// nothing here allocates for a boolean, integer, number or fixed value.
class Primitive {
public:
    enum class Type : std::uint8_t {
        Void = 0,
        Null = 1,
        Boolean = 2,
        Integer = 3,
        Number = 4,
        Fixed = 5,
        Date = 6,
        String = 7,
        NativeString = 8,
        Binary = 9,
    };

    // The thread's choice between the current and the previous generation's text forms.
    using ConversionMode = jex::ConversionMode;
    static ConversionMode getThreadLocalConvertionMode() noexcept { return jex::getThreadLocalConvertionMode(); }
    static void setThreadLocalConvertionMode(ConversionMode mode) noexcept {
        jex::setThreadLocalConvertionMode(mode);
    }

    // --- construction, assignment, destruction ---
    Primitive() noexcept : mType(Type::Void), mInteger(0) {}
    Primitive(const Primitive& other) {
        if (isInline(other.mType))
            copyInline(other);
        else if (other.mType == Type::String)
            copyString(other);
        else
            copyShared(other);
    }
    Primitive(Primitive&& other) noexcept {
        if (isInline(other.mType))
            takeInline(other);
        else if (other.mType == Type::String)
            takeString(other);
        else
            moveShared(std::move(other));
    }
    ~Primitive() {
        if (!isInline(mType))
            release();
    }
    Primitive& operator=(const Primitive& other) {
        if (this != &other) {
            if (isInline(other.mType)) {
                if (!isInline(mType))
                    release();
                copyInline(other);
            } else {
                // Copy first: a failed copy leaves this value as it was.
                Primitive copy(other);
                *this = std::move(copy);
            }
        }
        return *this;
    }
    Primitive& operator=(Primitive&& other) noexcept {
        if (this != &other) {
            if (!isInline(mType))
                release();
            if (isInline(other.mType))
                takeInline(other);
            else if (other.mType == Type::String)
                takeString(other);
            else
                moveShared(std::move(other));
        }
        return *this;
    }

    void reset() noexcept {
        if (!isInline(mType))
            release();
        mType = Type::Void;
        mInteger = 0;
    }

    // Overwrites a scalar that holds no shared payload (void to fixed) with an integer or a
    // boolean: the interpreter's short roads write results in place, with nothing to release.
    [[gnu::always_inline]] void setInteger(long long value) noexcept {
        JEX_ASSERT(isInline(mType));
        mType = Type::Integer;
        mInteger = value;
    }
    [[gnu::always_inline]] void setBoolean(bool value) noexcept {
        JEX_ASSERT(isInline(mType));
        mType = Type::Boolean;
        mInteger = 0;
        mBoolean = value;
    }

    // --- factories ---
    static Primitive Void() noexcept { return Primitive(); }
    static Primitive Null() noexcept { return Primitive(Type::Null); }
    static Primitive True() noexcept { return Boolean(true); }
    static Primitive False() noexcept { return Boolean(false); }
    static Primitive Boolean(bool value) noexcept {
        Primitive p(Type::Boolean);
        p.mBoolean = value;
        return p;
    }
    static Primitive Integer(long long value) noexcept {
        Primitive p(Type::Integer);
        p.mInteger = value;
        return p;
    }
    // Stored unchanged: an integral number stays a number.
    static Primitive Number(double value) noexcept {
        Primitive p(Type::Number);
        p.mNumber = value;
        return p;
    }
    static Primitive Fixed(fixed_t value) noexcept {
        Primitive p(Type::Fixed);
        new (&p.mFixed) fixed_t(value);
        return p;
    }
    static Primitive Date(const date_t& value) { return Primitive(Type::Date, value); }
    static Primitive Date(date_t&& value) noexcept { return Primitive(Type::Date, std::move(value)); }
    static Primitive String(const string_t& value) { return Primitive(Type::String, value); }
    static Primitive String(string_t&& value) noexcept { return Primitive(Type::String, std::move(value)); }
    static Primitive String(const char16_t* text);                     // null: the empty string
    static Primitive String(const char16_t* text, std::size_t length); // null or 0: the empty string
    static Primitive NativeString(const std::string& value) { return Primitive(Type::NativeString, value); }
    static Primitive NativeString(std::string&& value) { return Primitive(Type::NativeString, std::move(value)); }
    static Primitive NativeString(const char* bytes);                     // null: the empty string
    static Primitive NativeString(const char* bytes, std::size_t length); // null or 0: the empty string
    // The text in the local 8-bit code page, as every text becomes a native string: read back
    // (toString) it is the same text wherever the code page holds its characters.
    static Primitive NativeString(const string_t& text) { return NativeString(text.toStdString()); }
    static Primitive Binary(const binary_t& value) { return Primitive(Type::Binary, value); }
    static Primitive Binary(binary_t&& value) noexcept { return Primitive(Type::Binary, std::move(value)); }
    static Primitive Binary(const void* bytes, std::size_t length); // null or 0: no bytes
    // false, 0, 0.0, the default date, empty text or bytes; a number above 9 gives void.
    static Primitive Empty(Type type);

    // --- inspection ---
    Type type() const noexcept { return mType; }
    // Where a value keeps its type tag, one byte (Type): at its start. A holder that keeps
    // its own kind byte right before a primitive tests both with one comparison.
    static constexpr std::size_t typeTagOffset() noexcept;

    bool isVoid() const noexcept { return mType == Type::Void; }
    bool isNull() const noexcept { return mType == Type::Null; }
    bool isBoolean() const noexcept { return mType == Type::Boolean; }
    bool isInteger() const noexcept { return mType == Type::Integer; }
    bool isNumber() const noexcept { return mType == Type::Number; }
    bool isFixed() const noexcept { return mType == Type::Fixed; }
    bool isDate() const noexcept { return mType == Type::Date; }
    bool isString() const noexcept { return mType == Type::String; }
    bool isNativeString() const noexcept { return mType == Type::NativeString; }
    bool isBinary() const noexcept { return mType == Type::Binary; }

    // --- typed access without conversion; the caller must know the type ---
    bool getBoolean() const {
        JEX_ASSERT(isBoolean());
        return mBoolean;
    }
    [[gnu::always_inline]] long long getInteger() const {
        JEX_ASSERT(isInteger());
        return mInteger;
    }
    double getNumber() const {
        JEX_ASSERT(isNumber());
        return mNumber;
    }
    fixed_t getFixed() const {
        JEX_ASSERT(isFixed());
        return mFixed;
    }
    const date_t& getDate() const& {
        JEX_ASSERT(isDate());
        return mDate;
    }
    date_t&& getDate() && {
        JEX_ASSERT(isDate());
        return std::move(mDate);
    }
    const string_t& getString() const& {
        JEX_ASSERT(isString());
        return mString;
    }
    string_t&& getString() && {
        JEX_ASSERT(isString());
        return std::move(mString);
    }
    const QString& getQString() const& {
        JEX_ASSERT(isString());
        return mString.q_str();
    }
    QString&& getQString() && {
        JEX_ASSERT(isString());
        return std::move(mString.q_str());
    }
    const std::string& getNativeString() const& {
        JEX_ASSERT(isNativeString());
        return mNativeString.str();
    }
    // Moved out when no other value shares the text (this one keeps its tag, with empty
    // text), copied otherwise.
    std::string getNativeString() && {
        JEX_ASSERT(isNativeString());
        return mNativeString.take();
    }
    const binary_t& getBinary() const& {
        JEX_ASSERT(isBinary());
        return mBinary;
    }
    binary_t&& getBinary() && {
        JEX_ASSERT(isBinary());
        return std::move(mBinary);
    }

    // --- conversions; the rvalue forms move the payload out when it already has the kind ---
    bool toBoolean() const;
    long long toInteger() const { return mType == Type::Integer ? mInteger : toIntegerOther(); }
    double toNumber() const {
        return mType == Type::Number ? mNumber
                                     : mType == Type::Integer ? static_cast<double>(mInteger) : toNumberOther();
    }
    fixed_t toFixed() const;
    date_t toDate() const&;
    date_t toDate() &&;
    string_t toString() const&;
    string_t toString() &&;
    QString toQString() const& { return std::move(toString().q_str()); }
    QString toQString() && { return std::move(std::move(*this).toString().q_str()); }
    std::string toNativeString() const&;
    std::string toNativeString() &&;
    binary_t toBinary() const&;
    binary_t toBinary() &&;

    // A value of the given type; its own type gives the value itself, moved.
    Primitive cast(Type type) &&;

    // The tag mixed with a hash of the payload: equal values of different types hash apart.
    std::uint64_t hash() const noexcept;
    // "(type)" or "(type)'text'", for logs and dumps.
    string_t toHRString() const;
    // toHRString's form with at most `characters` characters of the text (then "..."): only
    // the part shown is converted, so that showing a large value costs what is shown.
    string_t toHRExcerpt(int characters) const;
    static string_t typeToString(Type type);

    // --- script operators; every binary one first promotes both operands to one type ---
    Primitive operator+(const Primitive& rhs) const;
    Primitive operator-(const Primitive& rhs) const;
    Primitive operator*(const Primitive& rhs) const;
    Primitive operator/(const Primitive& rhs) const; // raises SYS::Arithmetic_DividedByZero
    Primitive operator%(const Primitive& rhs) const; // raises it for a fixed zero divisor only
    Primitive& operator+=(const Primitive& rhs);
    Primitive& operator-=(const Primitive& rhs) { return *this = *this - rhs; }
    Primitive& operator*=(const Primitive& rhs) { return *this = *this * rhs; }
    Primitive& operator/=(const Primitive& rhs) { return *this = *this / rhs; }
    Primitive& operator%=(const Primitive& rhs) { return *this = *this % rhs; }
    Primitive operator-() const;
    Primitive operator+() const { return *this; }
    Primitive operator!() const { return Boolean(!toBoolean()); }

    bool operator==(const Primitive& rhs) const;
    bool operator!=(const Primitive& rhs) const { return !(*this == rhs); }
    // Negative, 0 or positive. A total preorder, so it can drive a sort: null first, NaN after
    // every other number, a boolean among numbers as 0 or 1.
    int compare(const Primitive& rhs) const;
    bool operator<(const Primitive& rhs) const { return compare(rhs) < 0; }
    bool operator<=(const Primitive& rhs) const { return compare(rhs) <= 0; }
    bool operator>(const Primitive& rhs) const { return compare(rhs) > 0; }
    bool operator>=(const Primitive& rhs) const { return compare(rhs) >= 0; }

private:
    explicit Primitive(Type type) noexcept : mType(type), mInteger(0) {}
    Primitive(Type type, const date_t& v) : mType(type), mDate(v) {}
    Primitive(Type type, date_t&& v) noexcept : mType(type), mDate(std::move(v)) {}
    Primitive(Type type, const string_t& v) : mType(type), mString(v) {}
    Primitive(Type type, string_t&& v) noexcept : mType(type), mString(std::move(v)) {}
    Primitive(Type type, const std::string& v) : mType(type), mNativeString(v) {}
    Primitive(Type type, std::string&& v) : mType(type), mNativeString(std::move(v)) {}
    Primitive(Type type, const binary_t& v) : mType(type), mBinary(v) {}
    Primitive(Type type, binary_t&& v) noexcept : mType(type), mBinary(std::move(v)) {}

    // Void to fixed keep at most eight trivially copyable bytes in place.
    static constexpr bool isInline(Type type) noexcept { return type <= Type::Fixed; }
    void copyInline(const Primitive& other) noexcept {
        mType = other.mType;
        mInteger = other.mInteger;
    }
    // A move leaves the source void, whatever it held.
    void takeInline(Primitive& other) noexcept {
        copyInline(other);
        other.mType = Type::Void;
        other.mInteger = 0;
    }
    // Text is the shared payload that values carry most: its copy and move (one reference
    // count or one pointer) stay inline rather than going through the switch of the others.
    void copyString(const Primitive& other) noexcept {
        new (&mString) string_t(other.mString);
        mType = Type::String;
    }
    void takeString(Primitive& other) noexcept {
        new (&mString) string_t(std::move(other.mString));
        other.mString.~string_t();
        mType = Type::String;
        other.mType = Type::Void;
        other.mInteger = 0;
    }
    void copyShared(const Primitive& other);
    void moveShared(Primitive&& other) noexcept;
    void release() noexcept;

    long long toIntegerOther() const;
    double toNumberOther() const;

    // The one type both operands of a binary operator are converted to. A broken tag comes
    // back unchanged, so that the operator's switch reaches its broken-invariant branch.
    static Type calcOperandTypeForBinaryOperation(Type lhs, Type rhs, bool comparison) noexcept {
        if (lhs > Type::Binary || rhs > Type::Binary)
            return lhs > Type::Binary ? lhs : rhs;
        return sOperandTypes[comparison][static_cast<unsigned>(lhs)][static_cast<unsigned>(rhs)];
    }
    // [comparison][left][right]
    static const Type sOperandTypes[2][10][10];

    Type mType;
    union {
        bool mBoolean;
        long long mInteger;
        double mNumber;
        fixed_t mFixed;
        date_t mDate;
        string_t mString;
        NativeStringRef mNativeString;
        binary_t mBinary;
    };
};

constexpr std::size_t Primitive::typeTagOffset() noexcept { return offsetof(Primitive, mType); }
static_assert(sizeof(Primitive::Type) == 1);
// The tag and one word: every payload is a scalar or a single counted pointer.
static_assert(sizeof(fixed_t) == 8 && sizeof(date_t) == 8 && sizeof(string_t) == 8 && sizeof(binary_t) == 8 &&
              sizeof(NativeStringRef) == 8);
static_assert(sizeof(Primitive) == 16 && alignof(Primitive) == 8);

// Equality after promotion (the integer 1 equals the number 1.0).
struct primitive_slack_equal_to {
    bool operator()(const Primitive& a, const Primitive& b) const { return a == b; }
};

// Equality of values of the same type only (the integer 1 differs from the number 1.0); with
// Primitive::hash it keys tables of distinct constants.
struct primitive_strict_equal_to {
    bool operator()(const Primitive& a, const Primitive& b) const { return a.type() == b.type() && a == b; }
};

} // namespace jex

namespace std {
template <>
struct hash<jex::Primitive> {
    size_t operator()(const jex::Primitive& p) const noexcept { return static_cast<size_t>(p.hash()); }
};
} // namespace std

// Values travel inside QVariant; the stream operators below are registered under the type
// name "jex::Primitive", so a streamed variant (a settings file's value) holds the binary form.
Q_DECLARE_METATYPE(jex::Primitive)

namespace jex {
// Registers the type and its stream operators once; the type's id. Call before reading
// settings that hold such values.
int primitiveMetaType();
} // namespace jex

QDataStream& operator<<(QDataStream& s, const jex::Primitive& p);
QDataStream& operator>>(QDataStream& s, jex::Primitive& p);
QDataStream& operator<<(QDataStream& s, jex::Primitive::Type type);
QDataStream& operator>>(QDataStream& s, jex::Primitive::Type& type);
QTextStream& operator<<(QTextStream& s, const jex::Primitive& p);
QTextStream& operator<<(QTextStream& s, jex::Primitive::Type type);
