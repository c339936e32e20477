// The operand promotion and the arithmetic operators of the script language.

#include <jex/types/primitive.h>

#include <jex/types/out_of_memory.h>

#include "arithmetic_error.h"
#include "primitive_operands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace jex {

namespace {

// Two texts: no copy of the tail (QString appends a text to itself correctly). A left text
// that others share (a constant, a variable's value: the common "prefix" + text) is replaced
// by one of exactly the joined size, which spares the growth reserve and its computation;
// a text of this value's own grows in place, as repeated += builds it.
void appendText(QString& text, const QString& tail) {
    if (text.isDetached() || text.isEmpty() || tail.isEmpty()) {
        text.append(tail);
        return;
    }
    QString joined(text.size() + tail.size(), Qt::Uninitialized);
    QChar* out = joined.data();
    std::copy_n(text.constData(), text.size(), out);
    std::copy_n(tail.constData(), tail.size(), out + text.size());
    text = std::move(joined);
}

// Runs `join`, which makes a text or byte string of `size` units: past what Qt holds, or what
// memory gives, the script error that names the size instead (the operands stay as they were).
template <class Join>
auto grown(std::uint64_t size, std::uint64_t limit, MemoryUnit unit, Join&& join) -> decltype(join()) {
    if (size > limit)
        throw outOfMemory(size, unit);
    try {
        return join();
    } catch (const std::bad_alloc&) {
        throw outOfMemory(size, unit);
    }
}

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

constexpr Primitive::Type NL = Primitive::Type::Null;
constexpr Primitive::Type BO = Primitive::Type::Boolean;
constexpr Primitive::Type IN = Primitive::Type::Integer;
constexpr Primitive::Type NU = Primitive::Type::Number;
constexpr Primitive::Type FX = Primitive::Type::Fixed;
constexpr Primitive::Type DT = Primitive::Type::Date;
constexpr Primitive::Type ST = Primitive::Type::String;
constexpr Primitive::Type NS = Primitive::Type::NativeString;
constexpr Primitive::Type BI = Primitive::Type::Binary;
} // namespace

// Void counts as null. Equal types keep their type. For arithmetic a null side takes the
// other side's type; for comparison a null side makes the comparison one of nulls. Between
// a boolean and a numeric type the right operand's type wins; between text and bytes the
// left one's; a date with text gives date.
const Primitive::Type Primitive::sOperandTypes[2][10][10] = {
    {
        // arithmetic; right: void null boolean integer number fixed date string native binary
        /* void    */ {NL, NL, BO, IN, NU, FX, DT, ST, NS, BI},
        /* null    */ {NL, NL, BO, IN, NU, FX, DT, ST, NS, BI},
        /* boolean */ {BO, BO, BO, IN, NU, FX, NU, NU, NU, NU},
        /* integer */ {IN, IN, BO, IN, NU, FX, NU, NU, NU, NU},
        /* number  */ {NU, NU, BO, NU, NU, NU, NU, NU, NU, NU},
        /* fixed   */ {FX, FX, BO, FX, NU, FX, NU, NU, NU, NU},
        /* date    */ {DT, DT, NU, NU, NU, NU, DT, DT, DT, NU},
        /* string  */ {ST, ST, NU, NU, NU, NU, DT, ST, ST, ST},
        /* native  */ {NS, NS, NU, NU, NU, NU, DT, ST, NS, NS},
        /* binary  */ {BI, BI, NU, NU, NU, NU, NU, BI, BI, BI},
    },
    {
        // comparison
        /* void    */ {NL, NL, NL, NL, NL, NL, NL, NL, NL, NL},
        /* null    */ {NL, NL, NL, NL, NL, NL, NL, NL, NL, NL},
        /* boolean */ {NL, NL, BO, IN, NU, FX, NU, NU, NU, NU},
        /* integer */ {NL, NL, BO, IN, NU, FX, NU, NU, NU, NU},
        /* number  */ {NL, NL, BO, NU, NU, NU, NU, NU, NU, NU},
        /* fixed   */ {NL, NL, BO, FX, NU, FX, NU, NU, NU, NU},
        /* date    */ {NL, NL, NU, NU, NU, NU, DT, DT, DT, NU},
        /* string  */ {NL, NL, NU, NU, NU, NU, DT, ST, ST, ST},
        /* native  */ {NL, NL, NU, NU, NU, NU, DT, ST, NS, NS},
        /* binary  */ {NL, NL, NU, NU, NU, NU, NU, BI, BI, BI},
    },
};

namespace {

bool isVoidOrNull(const Primitive& p) noexcept {
    return p.type() <= Primitive::Type::Null;
}

// Void and null operands are handled before any computing, except for null operand types.
bool hasValueOperandType(Primitive::Type t) noexcept {
    return t > Primitive::Type::Null && t <= Primitive::Type::Binary;
}

// A double that is a 64-bit integer comes back as an integer: 2.5 + 0.5 is the integer 3.
Primitive numberResult(double value) noexcept {
    if (value >= -0x1p63 && value < 0x1p63) {
        const auto i = static_cast<long long>(value);
        if (static_cast<double>(i) == value)
            return Primitive::Integer(i);
    }
    return Primitive::Number(value);
}

// On 64-bit overflow the operation is repeated in doubles and stays a number.
Primitive integerSum(long long a, long long b) noexcept {
    long long r;
    if (__builtin_add_overflow(a, b, &r))
        return Primitive::Number(static_cast<double>(a) + static_cast<double>(b));
    return Primitive::Integer(r);
}

Primitive integerDifference(long long a, long long b) noexcept {
    long long r;
    if (__builtin_sub_overflow(a, b, &r))
        return Primitive::Number(static_cast<double>(a) - static_cast<double>(b));
    return Primitive::Integer(r);
}

Primitive integerProduct(long long a, long long b) noexcept {
    long long r;
    if (__builtin_mul_overflow(a, b, &r))
        return Primitive::Number(static_cast<double>(a) * static_cast<double>(b));
    return Primitive::Integer(r);
}

// A date moved by another date taken as milliseconds since the origin; forward or back.
Primitive shiftedDate(const Primitive& base, const Primitive& by, bool back) {
    date_t result = base.toDate();
    const std::int64_t msecs = by.toDate().msecsSinceOrigin();
    if (!back)
        result.addMSec(msecs);
    else if (msecs != INT64_MIN)
        result.addMSec(-msecs);
    else // -(-2^63) does not fit: move by 2^63 - 1 and one more
        result.addMSec(INT64_MAX).addMSec(1);
    return Primitive::Date(std::move(result));
}

} // namespace

namespace {

// Addition in an operand type other than null, once void and null operands are dealt with.
Primitive sum(const Primitive& a, const Primitive& b, Primitive::Type t) {
    switch (t) {
    case Primitive::Type::Boolean:
    case Primitive::Type::Integer:
        return integerSum(a.toInteger(), b.toInteger());
    case Primitive::Type::Number:
        return numberResult(a.toNumber() + b.toNumber());
    case Primitive::Type::Fixed:
        return Primitive::Fixed(a.toFixed() + b.toFixed());
    case Primitive::Type::Date:
        return shiftedDate(a, b, false);
    case Primitive::Type::String: {
        const string_t left = a.toString();
        const string_t right = b.toString();
        return grown(left.size() + right.size(), kMaxTextSize, MemoryUnit::TextUnits,
                     [&] { return Primitive::String(left + right); });
    }
    case Primitive::Type::NativeString: {
        const std::string left = a.toNativeString();
        const std::string right = b.toNativeString();
        return grown(left.size() + right.size(), kNoLimit, MemoryUnit::Bytes,
                     [&] { return Primitive::NativeString(left + right); });
    }
    case Primitive::Type::Binary: {
        const binary_t left = a.toBinary();
        const binary_t right = b.toBinary();
        return grown(left.size() + right.size(), kMaxBinarySize, MemoryUnit::Bytes,
                     [&] { return Primitive::Binary(left + right); });
    }
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

} // namespace

Primitive Primitive::operator+(const Primitive& rhs) const {
    const Type t = calcOperandTypeForBinaryOperation(mType, rhs.mType, false);
    if (t == Type::Null)
        return Void();
    if (hasValueOperandType(t)) {
        if (isVoidOrNull(rhs))
            return *this;
        if (isVoidOrNull(*this))
            return rhs;
    }
    return sum(*this, rhs, t);
}

Primitive Primitive::operator-(const Primitive& rhs) const {
    const Type t = calcOperandTypeForBinaryOperation(mType, rhs.mType, false);
    if (hasValueOperandType(t)) {
        if (isVoidOrNull(rhs))
            return *this;
        if (isVoidOrNull(*this))
            return -rhs;
    }
    switch (t) {
    case Type::Null:
        return Void();
    case Type::Boolean:
    case Type::Integer:
        return integerDifference(toInteger(), rhs.toInteger());
    case Type::Fixed:
        return Fixed(toFixed() - rhs.toFixed());
    case Type::Date:
        return shiftedDate(*this, rhs, true);
    case Type::Number:
    case Type::String:
    case Type::NativeString:
    case Type::Binary:
        return numberResult(toNumber() - rhs.toNumber());
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

Primitive Primitive::operator*(const Primitive& rhs) const {
    switch (calcOperandTypeForBinaryOperation(mType, rhs.mType, false)) {
    case Type::Null:
        return Void();
    case Type::Boolean:
    case Type::Integer:
        return integerProduct(toInteger(), rhs.toInteger());
    case Type::Fixed:
        return Fixed(toFixed() * rhs.toFixed());
    case Type::Number:
    case Type::Date:
    case Type::String:
    case Type::NativeString:
    case Type::Binary:
        return numberResult(toNumber() * rhs.toNumber());
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

Primitive Primitive::operator/(const Primitive& rhs) const {
    switch (calcOperandTypeForBinaryOperation(mType, rhs.mType, false)) {
    case Type::Null:
        return Void();
    case Type::Fixed:
        return Fixed(toFixed() / rhs.toFixed());
    case Type::Boolean:
    case Type::Integer:
    case Type::Number:
    case Type::Date:
    case Type::String:
    case Type::NativeString:
    case Type::Binary: {
        const double dividend = toNumber();
        const double divisor = rhs.toNumber();
        if (divisor == 0.0) // also -0.0
            detail::raiseDividedByZero();
        return numberResult(dividend / divisor);
    }
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

Primitive Primitive::operator%(const Primitive& rhs) const {
    switch (calcOperandTypeForBinaryOperation(mType, rhs.mType, false)) {
    case Type::Null:
        return Void();
    case Type::Fixed:
        return Fixed(toFixed() % rhs.toFixed());
    case Type::Boolean:
    case Type::Integer:
    case Type::Number:
    case Type::Date:
    case Type::String:
    case Type::NativeString:
    case Type::Binary:
        // A zero divisor gives NaN here, as fmod does; only the fixed type raises.
        return numberResult(std::fmod(toNumber(), rhs.toNumber()));
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

Primitive& Primitive::operator+=(const Primitive& rhs) {
    // The interpreter's counting loops: add in place unless the sum overflows.
    if (mType == Type::Integer && rhs.mType == Type::Integer) {
        long long r;
        if (!__builtin_add_overflow(mInteger, rhs.mInteger, &r)) {
            mInteger = r;
            return *this;
        }
    }
    const Type t = calcOperandTypeForBinaryOperation(mType, rhs.mType, false);
    if (t == Type::Null)
        return *this = Void();
    if (hasValueOperandType(t)) {
        if (isVoidOrNull(rhs))
            return *this;
        if (isVoidOrNull(*this))
            return *this = rhs;
    }
    // Text and bytes grow in place: the interpreter builds strings with repeated +=.
    switch (t) {
    case Type::String: {
        if (mType == Type::String && rhs.mType == Type::String) {
            grown(mString.size() + rhs.mString.size(), kMaxTextSize, MemoryUnit::TextUnits,
                  [&] { appendText(mString.q_str(), rhs.mString.q_str()); });
            return *this;
        }
        const string_t tail = rhs.toString(); // shares the text of a string operand
        if (mType != Type::String)
            *this = std::move(*this).cast(Type::String);
        grown(mString.size() + tail.size(), kMaxTextSize, MemoryUnit::TextUnits, [&] { mString.append(tail); });
        return *this;
    }
    case Type::NativeString: {
        // Taken before the cast, which changes rhs when rhs is this value.
        std::string scratch;
        const std::string& tail = detail::nativeOperand(rhs, scratch);
        if (mType != Type::NativeString)
            *this = std::move(*this).cast(Type::NativeString);
        // A text shared with other values is copied first, with room for the tail; the tail
        // may be the shared text itself, which the other holders keep alive.
        const std::size_t size = mNativeString.size() + tail.size();
        grown(size, kNoLimit, MemoryUnit::Bytes, [&] { mNativeString.mutableText(size).append(tail); });
        return *this;
    }
    case Type::Binary: {
        const binary_t tail = rhs.toBinary(); // shares the bytes of a binary operand
        if (mType != Type::Binary)
            *this = std::move(*this).cast(Type::Binary);
        grown(mBinary.size() + tail.size(), kMaxBinarySize, MemoryUnit::Bytes, [&] { mBinary.append(tail); });
        return *this;
    }
    default:
        return *this = sum(*this, rhs, t);
    }
}

Primitive Primitive::operator-() const {
    switch (mType) {
    case Type::Void:
    case Type::Null:
        return Void();
    case Type::Boolean:
    case Type::Integer: {
        const long long v = toInteger();
        if (v == INT64_MIN)
            return Number(0x1p63);
        return Integer(-v);
    }
    case Type::Fixed:
        return Fixed(-mFixed);
    case Type::Number:
    case Type::Date:
    case Type::String:
    case Type::NativeString:
    case Type::Binary:
        return numberResult(-toNumber());
    default:
        JEX_UNKNOWN_PRIMITIVE_TYPE();
    }
}

} // namespace jex
