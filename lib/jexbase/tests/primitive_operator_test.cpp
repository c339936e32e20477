#include <jex/types/primitive.h>

#include <jex/types/out_of_memory.h>
#include <jex/types/qname.h>
#include <jex/types/sys_errors.h>

#include "support/fatal_log.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

// Counts every allocation of the process, so tests can prove a path allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using jex::binary_t;
using jex::date_t;
using jex::fixed_t;
using jex::Primitive;
using jex::string_t;
using Type = Primitive::Type;
using jex::test::sameValue;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

Primitive fixedOf(double value) {
    return Primitive::Fixed(fixed_t::fromNumber(value));
}

Primitive bytesOf(const char* s) {
    return Primitive::Binary(s, std::strlen(s));
}

bool isVoidOrNull(const Primitive& p) {
    return p.isVoid() || p.isNull();
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// --- the language's rules, written out independently of the implementation ---

enum class Op { Add, Sub, Mul, Div, Mod };
const char* opName(Op op) {
    static const char* names[] = {"+", "-", "*", "/", "%"};
    return names[static_cast<int>(op)];
}

// Operand types of the arithmetic operators (rows: left, columns: right).
constexpr Type V = Type::Void, N = Type::Null, B = Type::Boolean, I = Type::Integer, R = Type::Number,
               F = Type::Fixed, D = Type::Date, S = Type::String, A = Type::NativeString, Y = Type::Binary;
const Type ARITHMETIC_OPERAND[10][10] = {
    //         void null bool int num fixed date str native bin
    /* void */ {N, N, B, I, R, F, D, S, A, Y},
    /* null */ {N, N, B, I, R, F, D, S, A, Y},
    /* bool */ {B, B, B, I, R, F, R, R, R, R},
    /* int  */ {I, I, B, I, R, F, R, R, R, R},
    /* num  */ {R, R, B, R, R, R, R, R, R, R},
    /* fixed*/ {F, F, B, F, R, F, R, R, R, R},
    /* date */ {D, D, R, R, R, R, D, D, D, R},
    /* str  */ {S, S, R, R, R, R, D, S, S, S},
    /* nat  */ {A, A, R, R, R, R, D, S, A, A},
    /* bin  */ {Y, Y, R, R, R, R, R, Y, Y, Y},
};

// Comparisons: the same table, except that a void or null side makes it a null comparison.
Type comparisonOperand(Type l, Type r) {
    if (l <= N || r <= N)
        return N;
    return ARITHMETIC_OPERAND[static_cast<int>(l)][static_cast<int>(r)];
}

Primitive numberResult(double d) {
    if (d >= -0x1p63 && d < 0x1p63 && std::trunc(d) == d)
        return Primitive::Integer(static_cast<long long>(d));
    return Primitive::Number(d);
}

Primitive integerResult(__int128 exact, double inDoubles) {
    if (exact >= LLONG_MIN && exact <= LLONG_MAX)
        return Primitive::Integer(static_cast<long long>(exact));
    return Primitive::Number(inDoubles);
}

// nullopt: the operation raises Arithmetic_DividedByZero.
std::optional<Primitive> expectedArithmetic(Op op, const Primitive& a, const Primitive& b) {
    const Type t = ARITHMETIC_OPERAND[static_cast<int>(a.type())][static_cast<int>(b.type())];
    if (t == N)
        return Primitive::Void();
    if (op == Op::Add || op == Op::Sub) {
        if (isVoidOrNull(b))
            return a;
        if (isVoidOrNull(a))
            return op == Op::Add ? b : -b;
    }
    const __int128 ia = a.toInteger(), ib = b.toInteger();
    const double da = a.toNumber(), db = b.toNumber();
    switch (op) {
    case Op::Add:
        switch (t) {
        case B:
        case I:
            return integerResult(ia + ib, da + db);
        case F:
            return Primitive::Fixed(a.toFixed() + b.toFixed());
        case D: {
            date_t d = a.toDate();
            d.addMSec(b.toDate().msecsSinceOrigin());
            return Primitive::Date(d);
        }
        case S:
            return Primitive::String(a.toString() + b.toString());
        case A:
            return Primitive::NativeString(a.toNativeString() + b.toNativeString());
        case Y:
            return Primitive::Binary(a.toBinary() + b.toBinary());
        default:
            return numberResult(da + db);
        }
    case Op::Sub:
        switch (t) {
        case B:
        case I:
            return integerResult(ia - ib, da - db);
        case F:
            return Primitive::Fixed(a.toFixed() - b.toFixed());
        case D: {
            date_t d = a.toDate();
            d.addMSec(-b.toDate().msecsSinceOrigin());
            return Primitive::Date(d);
        }
        default:
            return numberResult(da - db);
        }
    case Op::Mul:
        if (t == B || t == I)
            return integerResult(ia * ib, da * db);
        if (t == F)
            return Primitive::Fixed(a.toFixed() * b.toFixed());
        return numberResult(da * db);
    case Op::Div:
        if (t == F) {
            if (b.toFixed().empty())
                return std::nullopt;
            return Primitive::Fixed(a.toFixed() / b.toFixed());
        }
        if (db == 0.0)
            return std::nullopt;
        return numberResult(da / db);
    case Op::Mod:
        if (t == F) {
            if (b.toFixed().empty())
                return std::nullopt;
            return Primitive::Fixed(a.toFixed() % b.toFixed());
        }
        return numberResult(std::fmod(da, db));
    }
    return std::nullopt;
}

bool expectedEqual(const Primitive& a, const Primitive& b) {
    switch (comparisonOperand(a.type(), b.type())) {
    case N:
        return isVoidOrNull(a) && isVoidOrNull(b);
    case B:
        return a.toBoolean() == b.toBoolean();
    case I:
        return a.toInteger() == b.toInteger();
    case R:
        return a.toNumber() == b.toNumber();
    case F:
        return a.toFixed() == b.toFixed();
    case D:
        return a.toDate() == b.toDate();
    case S:
        return a.toString() == b.toString();
    case A:
        return a.toNativeString() == b.toNativeString();
    default:
        return a.toBinary() == b.toBinary();
    }
}

template <class T>
int threeWay(const T& x, const T& y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}

int expectedCompare(const Primitive& a, const Primitive& b) {
    Type t = comparisonOperand(a.type(), b.type());
    // A boolean meets a numeric type as 0 or 1 in either order, so the order is the same
    // seen from both sides.
    if (t == B && a.type() != b.type())
        t = a.isBoolean() ? b.type() : a.type();
    switch (t) {
    case N:
        return isVoidOrNull(a) == isVoidOrNull(b) ? 0 : (isVoidOrNull(a) ? -1 : 1);
    case B:
        return threeWay(a.toBoolean(), b.toBoolean());
    case I:
        return threeWay(a.toInteger(), b.toInteger());
    case R: {
        const double x = a.toNumber(), y = b.toNumber();
        if (std::isnan(x) || std::isnan(y)) // NaN last
            return std::isnan(x) == std::isnan(y) ? 0 : (std::isnan(x) ? 1 : -1);
        return threeWay(x, y);
    }
    case F:
        return threeWay(a.toFixed().internalValue(), b.toFixed().internalValue());
    case D:
        return a.toDate() == b.toDate() ? 0 : (a.toDate() < b.toDate() ? -1 : 1);
    case S:
        return sign(a.toString().compare(b.toString()));
    case A:
        return sign(a.toNativeString().compare(b.toNativeString()));
    default:
        return a.toBinary().compare(b.toBinary());
    }
}

std::optional<Primitive> actual(Op op, const Primitive& a, const Primitive& b, bool compound) {
    try {
        if (!compound) {
            switch (op) {
            case Op::Add:
                return a + b;
            case Op::Sub:
                return a - b;
            case Op::Mul:
                return a * b;
            case Op::Div:
                return a / b;
            case Op::Mod:
                return a % b;
            }
        }
        Primitive left = a;
        try {
            switch (op) {
            case Op::Add:
                left += b;
                break;
            case Op::Sub:
                left -= b;
                break;
            case Op::Mul:
                left *= b;
                break;
            case Op::Div:
                left /= b;
                break;
            case Op::Mod:
                left %= b;
                break;
            }
        } catch (...) {
            EXPECT_TRUE(sameValue(left, a)) << "a failed compound assignment changed its left operand";
            throw;
        }
        return left;
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(jex::exceptions::SYS::is_Arithmetic_DividedByZero(e)) << e.what();
        const auto& extra = e.info()->extraInfo();
        EXPECT_EQ(extra.size(), 1u);
        const auto it = extra.find(jex::qname_t::fromString(string_t(u"spread.errno")));
        EXPECT_TRUE(it != extra.end() && it->second.type() == typeid(std::int64_t) &&
                    std::any_cast<std::int64_t>(it->second) == 4);
        return std::nullopt;
    }
}

std::string describe(const Primitive& v) {
    return v.toHRString().toUtf8();
}

// One value of each type, chosen so that computing in a different operand type would give a
// different result or result type.
std::vector<Primitive> oneOfEachType() {
    return {
        Primitive::Void(),
        Primitive::Null(),
        Primitive::True(),
        Primitive::Integer(7),
        Primitive::Number(2.5),
        fixedOf(1.25),
        Primitive::Date(date_t::fromNumber(3.5)),
        Primitive::String(u"12"),
        Primitive::NativeString("5"),
        bytesOf("3"),
    };
}

TEST(PrimitiveOperators, PromotionTableForEveryTypePairAndOperator) {
    const Op ops[] = {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Mod};
    const std::vector<Primitive> values = oneOfEachType();
    for (const Primitive& a : values) {
        for (const Primitive& b : values) {
            for (Op op : ops) {
                const auto expected = expectedArithmetic(op, a, b);
                for (bool compound : {false, true}) {
                    const auto got = actual(op, a, b, compound);
                    const std::string what =
                        describe(a) + (compound ? std::string(" ") + opName(op) + "= " : std::string(" ") + opName(op) + " ") +
                        describe(b);
                    ASSERT_EQ(got.has_value(), expected.has_value()) << what;
                    if (expected) {
                        EXPECT_TRUE(sameValue(*got, *expected))
                            << what << " gave " << describe(*got) << ", expected " << describe(*expected);
                    }
                }
            }
            const std::string pair = describe(a) + " vs " + describe(b);
            EXPECT_EQ(a == b, expectedEqual(a, b)) << pair;
            EXPECT_EQ(a != b, !expectedEqual(a, b)) << pair;
            const int c = a.compare(b);
            EXPECT_EQ(sign(c), expectedCompare(a, b)) << pair;
            EXPECT_EQ(a < b, c < 0) << pair;
            EXPECT_EQ(a <= b, c <= 0) << pair;
            EXPECT_EQ(a > b, c > 0) << pair;
            EXPECT_EQ(a >= b, c >= 0) << pair;
            EXPECT_EQ(jex::primitive_slack_equal_to()(a, b), a == b) << pair;
            EXPECT_EQ(jex::primitive_strict_equal_to()(a, b), a.type() == b.type() && a == b) << pair;
        }
    }
}

TEST(PrimitiveOperators, ArithmeticEdgeCases) {
    const long long m = INT32_MAX, n = INT32_MIN;
    const auto I_ = [](long long v) { return Primitive::Integer(v); };
    const auto N_ = [](double v) { return Primitive::Number(v); };
    const auto S_ = [](const char16_t* v) { return Primitive::String(v); };
    const Primitive null = Primitive::Null(), none = Primitive::Void();
    const struct {
        Primitive a;
        Op op;
        Primitive b;
        std::optional<Primitive> expected; // nullopt: division by zero
    } cases[] = {
        // No 32-bit wrap-around anywhere.
        {I_(m), Op::Add, I_(m), I_(4294967294)},
        {I_(n), Op::Add, I_(n), I_(-4294967296)},
        {I_(m), Op::Sub, I_(n), I_(4294967295)},
        {I_(n), Op::Sub, I_(m), I_(-4294967295)},
        {I_(m), Op::Mul, I_(m), I_(m * m)},
        {I_(n), Op::Mul, I_(n), I_(4611686018427387904)},
        // 64-bit overflow is computed again in doubles and stays a number.
        {I_(LLONG_MAX), Op::Add, I_(1), N_(0x1p63)},
        {I_(LLONG_MIN), Op::Sub, I_(1), N_(-0x1p63)},
        {I_(LLONG_MAX), Op::Mul, I_(2), N_(0x1p64)},
        {I_(LLONG_MIN), Op::Mul, I_(-1), N_(0x1p63)},
        {Primitive::True(), Op::Add, I_(LLONG_MAX), N_(0x1p63)},
        // Doubles that hold integers come back as integers.
        {N_(0.5), Op::Add, N_(0.5), I_(1)},
        {N_(2.5), Op::Add, N_(0.5), I_(3)},
        {I_(7), Op::Div, I_(2), N_(3.5)},
        {I_(6), Op::Div, I_(3), I_(2)},
        {N_(-0.5), Op::Mul, N_(0.0), I_(0)},
        {N_(1e300), Op::Mul, N_(1e300), N_(inf)},
        {N_(0x1p63), Op::Sub, N_(0.0), N_(0x1p63)},
        {I_(5), Op::Mod, I_(3), I_(2)},
        {N_(-5.5), Op::Mod, I_(2), N_(-1.5)},
        // Void and null.
        {I_(5), Op::Add, null, I_(5)},
        {null, Op::Add, I_(5), I_(5)},
        {I_(5), Op::Sub, null, I_(5)},
        {null, Op::Sub, I_(5), I_(-5)},
        {none, Op::Sub, S_(u"abc"), I_(0)},
        {I_(5), Op::Mul, null, I_(0)},
        {null, Op::Mul, S_(u"abc"), I_(0)},
        {null, Op::Add, null, none},
        {none, Op::Add, none, none},
        {none, Op::Mul, null, none},
        {null, Op::Div, none, none},
        {null, Op::Div, I_(5), I_(0)},
        // Division by zero raises in every type; remainder only in the fixed type.
        {I_(5), Op::Div, I_(0), std::nullopt},
        {I_(5), Op::Div, N_(0.0), std::nullopt},
        {I_(5), Op::Div, N_(-0.0), std::nullopt},
        {I_(5), Op::Div, null, std::nullopt},
        {S_(u"5"), Op::Div, S_(u"abc"), std::nullopt},
        {fixedOf(5), Op::Div, fixedOf(0), std::nullopt},
        {I_(5), Op::Mod, I_(0), N_(NaN)},
        {I_(5), Op::Mod, null, N_(NaN)},
        {fixedOf(5), Op::Mod, fixedOf(0), std::nullopt},
        {fixedOf(5.5), Op::Mod, I_(2), fixedOf(1.5)},
        // A right-hand boolean makes the computation boolean (in integers).
        {N_(1.5), Op::Add, Primitive::True(), I_(2)},
        {Primitive::True(), Op::Add, N_(1.5), N_(2.5)},
        {fixedOf(1.25), Op::Add, I_(2), fixedOf(3.25)},
        // Text computes in numbers against numbers; text and bytes join.
        {S_(u"12"), Op::Add, I_(1), I_(13)},
        {S_(u"abc"), Op::Add, I_(1), I_(1)},
        {S_(u"10"), Op::Sub, S_(u"4"), I_(6)},
        {S_(u"ab"), Op::Add, S_(u"cd"), S_(u"abcd")},
        {S_(u"ab"), Op::Add, bytesOf("cd"), S_(u"abcd")},
        {bytesOf("ab"), Op::Add, S_(u"cd"), bytesOf("abcd")},
        {Primitive::NativeString("ab"), Op::Add, S_(u"cd"), S_(u"abcd")},
        {Primitive::NativeString("ab"), Op::Add, bytesOf("cd"), Primitive::NativeString("abcd")},
        {bytesOf("8"), Op::Sub, bytesOf("3"), I_(5)},
        // Dates move by another date's milliseconds since the origin.
        {Primitive::Date(date_t::fromNumber(2.5)), Op::Sub, Primitive::Date(date_t::fromNumber(1)),
         Primitive::Date(date_t::fromNumber(1.5))},
        {Primitive::Date(date_t::fromNumber(2.5)), Op::Add, S_(u"1900/01/01"),
         Primitive::Date(date_t::fromNumber(3.5))},
        {Primitive::Date(date_t::fromNumber(1.5)), Op::Add, I_(1), N_(2.5)},
    };
    for (const auto& c : cases) {
        for (bool compound : {false, true}) {
            const std::string what = describe(c.a) + " " + opName(c.op) + (compound ? "= " : " ") + describe(c.b);
            const auto got = actual(c.op, c.a, c.b, compound);
            ASSERT_EQ(got.has_value(), c.expected.has_value()) << what;
            if (c.expected) {
                EXPECT_TRUE(sameValue(*got, *c.expected))
                    << what << " gave " << describe(*got) << ", expected " << describe(*c.expected);
            }
        }
    }
    EXPECT_EQ((Primitive::Date(date_t::fromNumber(2.5)) - Primitive::Date(date_t::fromNumber(1))).toNumber(), 1.5);
}

TEST(PrimitiveOperators, CompoundAdditionAppendsInPlace) {
    Primitive s = Primitive::String(u"ab");
    s += Primitive::NativeString("12");
    EXPECT_TRUE(sameValue(s, Primitive::String(u"ab12")));
    s += s;
    EXPECT_TRUE(sameValue(s, Primitive::String(u"ab12ab12")));

    // A left operand of another type is cast first.
    Primitive n = Primitive::NativeString("x");
    n += Primitive::Binary("yz", 2);
    EXPECT_TRUE(sameValue(n, Primitive::NativeString("xyz")));
    Primitive b = Primitive::Binary("1", 1);
    b += Primitive::String(u"é");
    EXPECT_TRUE(sameValue(b, Primitive::Binary(binary_t::fromString(string_t(u"1é")))));
    Primitive self = Primitive::NativeString("q");
    self += self;
    EXPECT_TRUE(sameValue(self, Primitive::NativeString("qq")));

    // Shared payloads detach: the other holder keeps its value.
    Primitive original = Primitive::String(u"base");
    Primitive grown = original;
    grown += Primitive::String(u"+");
    EXPECT_TRUE(sameValue(original, Primitive::String(u"base")));
    EXPECT_TRUE(sameValue(grown, Primitive::String(u"base+")));

    Primitive v;
    v += Primitive::String(u"t");
    EXPECT_TRUE(sameValue(v, Primitive::String(u"t")));
    v += Primitive::Null();
    EXPECT_TRUE(sameValue(v, Primitive::String(u"t")));
    Primitive nn = Primitive::Null();
    nn += Primitive::Void();
    EXPECT_TRUE(nn.isVoid());
}

// A text or byte string joined past what Qt can hold is a script error naming the size, not
// the end of the process; the operands keep their values. The large operands are allocated
// but never written, so they take no memory.
TEST(PrimitiveOperators, JoiningPastTheLargestSizeRaisesAnErrorNamingIt) {
    struct Case {
        const char* what;
        Primitive big;
        Primitive tail;
        const char* message;
    };
    const Case cases[] = {
        {"text", Primitive::String(string_t(QString(int(jex::kMaxTextSize - 4), Qt::Uninitialized))),
         Primitive::String(u"0123456789"), "General_UnknownError(out of memory for a text of 1073741816 characters)"},
        {"bytes", Primitive::Binary(binary_t(QByteArray(int(jex::kMaxBinarySize - 4), Qt::Uninitialized))),
         Primitive::Binary("0123456789", 10), "General_UnknownError(out of memory for 2147483628 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expectError = [&](auto&& join) {
            try {
                join();
                ADD_FAILURE() << "no error";
            } catch (const jex::jex_exception& e) {
                EXPECT_TRUE(jex::exceptions::SYS::is_General_UnknownError(e));
                EXPECT_EQ(e.message().q_str().toStdString(), c.message);
            }
        };
        expectError([&] { (void)(c.big + c.tail); });
        Primitive own = c.big;  // shares the payload
        expectError([&] { own += c.tail; });
        EXPECT_EQ(c.big.isString() ? own.getString().size() : own.getBinary().size(),
                  c.big.isString() ? jex::kMaxTextSize - 4 : jex::kMaxBinarySize - 4);
    }
}

TEST(PrimitiveOperators, UnaryOperators) {
    const struct {
        Primitive value;
        Primitive negated;
    } cases[] = {
        {Primitive::Void(), Primitive::Void()},
        {Primitive::Null(), Primitive::Void()},
        {Primitive::True(), Primitive::Integer(-1)},
        {Primitive::Integer(LLONG_MAX), Primitive::Integer(-LLONG_MAX)},
        {Primitive::Integer(-LLONG_MAX), Primitive::Integer(LLONG_MAX)},
        {Primitive::Integer(LLONG_MIN), Primitive::Number(0x1p63)},
        {fixedOf(1.25), fixedOf(-1.25)},
        {Primitive::Number(2.5), Primitive::Number(-2.5)},
        {Primitive::Number(3.0), Primitive::Integer(-3)},
        {Primitive::Number(-0.0), Primitive::Integer(0)},
        {Primitive::Number(NaN), Primitive::Number(NaN)},
        {Primitive::String(u"12"), Primitive::Integer(-12)},
        {Primitive::NativeString("0.5"), Primitive::Number(-0.5)},
        {bytesOf("x"), Primitive::Integer(0)},
    };
    for (const auto& c : cases) {
        const Primitive got = -c.value;
        EXPECT_TRUE(sameValue(got, c.negated)) << "-" << describe(c.value) << " gave " << describe(got);
        EXPECT_TRUE(sameValue(+c.value, c.value)) << describe(c.value); // unconverted copy
        EXPECT_TRUE(sameValue(!c.value, Primitive::Boolean(!c.value.toBoolean()))) << describe(c.value);
    }
    EXPECT_TRUE((+Primitive::Number(2.0)).isNumber());
}

TEST(PrimitiveComparison, EqualityAndOrderOfOrdinaryValues) {
    const auto I_ = [](long long v) { return Primitive::Integer(v); };
    const auto N_ = [](double v) { return Primitive::Number(v); };
    const auto S_ = [](const char16_t* v) { return Primitive::String(v); };
    const struct {
        Primitive a, b;
        bool equal;
        int order;
    } cases[] = {
        {I_(1), I_(2), false, -1},
        {I_(2), N_(2.0), true, 0},
        {N_(0.0), N_(-0.0), true, 0},
        {I_(0), Primitive::False(), true, 0},
        {I_(0), N_(0), true, 0},
        {I_(0), S_(u""), true, 0},
        {I_(0), Primitive::NativeString(""), true, 0},
        {I_(0), Primitive::Null(), false, 1},
        {Primitive::Null(), Primitive::Void(), true, 0},
        {Primitive::Null(), N_(-inf), false, -1},
        {Primitive::Void(), S_(u""), false, -1},
        // A right-hand boolean makes equality boolean; a left-hand one makes it numeric.
        {I_(2), Primitive::True(), true, 1},
        {Primitive::True(), I_(2), false, -1},
        {Primitive::True(), I_(1), true, 0},
        {N_(0.5), Primitive::True(), true, -1},
        {S_(u"B"), S_(u"a"), false, -1},
        {S_(u"ab"), S_(u"abc"), false, -1},
        {S_(u"abc"), S_(u"ab"), false, 1},
        {S_(u"12"), I_(12), true, 0},
        {S_(u"12"), I_(9), false, 1},
        {Primitive::NativeString("\xff"), Primitive::NativeString("a"), false, 1},
        {Primitive::NativeString("a"), Primitive::NativeString("ab"), false, -1},
        {Primitive::NativeString("ab"), S_(u"ab"), true, 0},
        {bytesOf("\x01\x02"), bytesOf("\x01\x80"), false, -1},
        {Primitive::Date(date_t::fromNumber(1)), Primitive::Date(date_t::fromNumber(2)), false, -1},
        {Primitive::Date(date_t::fromNumber(1)), I_(1), true, 0},
        {fixedOf(1.5), N_(1.5), true, 0},
        {fixedOf(5), I_(5), true, 0},
        // Mended: integers meet fixed values without the 10000-fold wrapping (2^62 is 0 wrapped).
        {I_(4611686018427387904), fixedOf(0), false, 1},
        {fixedOf(-1), I_(LLONG_MIN), false, 1},
        // NaN equals nothing; it orders after every number and level with itself.
        {N_(NaN), N_(NaN), false, 0},
        {N_(NaN), N_(inf), false, 1},
        {I_(1), N_(NaN), false, -1},
    };
    for (const auto& c : cases) {
        const std::string what = describe(c.a) + " vs " + describe(c.b);
        EXPECT_EQ(c.a == c.b, c.equal) << what;
        EXPECT_EQ(sign(c.a.compare(c.b)), c.order) << what;
        EXPECT_EQ(sign(c.b.compare(c.a)), -c.order) << what;
    }
}

// A sort needs a strict weak order: antisymmetric, and transitive in both "before" and
// "level with". Values of the numeric line: null, booleans, integers, numbers (NaN among
// them) and fixed values.
TEST(PrimitiveComparison, CompareIsAConsistentOrderForSorting) {
    std::vector<Primitive> values = {
        Primitive::Void(),        Primitive::Null(),         Primitive::True(),          Primitive::False(),
        Primitive::Integer(0),    Primitive::Integer(1),     Primitive::Integer(2),      Primitive::Integer(-3),
        Primitive::Number(NaN),   Primitive::Number(-NaN),   Primitive::Number(0.5),     Primitive::Number(1.0),
        Primitive::Number(-0.0),  Primitive::Number(inf),    Primitive::Number(-inf),    Primitive::Number(2.0),
        fixedOf(1),               fixedOf(0.5),              fixedOf(-3),                fixedOf(2.5),
        Primitive::Integer(4611686018427387904), Primitive::Integer(LLONG_MIN),
    };
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(values[i].compare(values[i]), 0) << describe(values[i]);
        for (std::size_t j = 0; j < count; ++j) {
            const int ij = sign(values[i].compare(values[j]));
            ASSERT_EQ(ij, -sign(values[j].compare(values[i]))) << describe(values[i]) << " vs " << describe(values[j]);
            for (std::size_t k = 0; k < count; ++k) {
                const int jk = sign(values[j].compare(values[k]));
                const int ik = sign(values[i].compare(values[k]));
                const std::string triple =
                    describe(values[i]) + " " + describe(values[j]) + " " + describe(values[k]);
                if (ij <= 0 && jk <= 0) {
                    ASSERT_LE(ik, 0) << triple;
                }
                if (ij == 0 && jk == 0) {
                    ASSERT_EQ(ik, 0) << triple;
                }
            }
        }
    }
    // Repeated many times over, so that a broken order has room to show in the sort.
    std::vector<Primitive> many;
    for (int r = 0; r < 40; ++r)
        many.insert(many.end(), values.begin(), values.end());
    std::shuffle(many.begin(), many.end(), std::mt19937(7));
    std::sort(many.begin(), many.end(), [](const Primitive& a, const Primitive& b) { return a < b; });
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end(),
                               [](const Primitive& a, const Primitive& b) { return a.compare(b) < 0; }));
    EXPECT_TRUE(isVoidOrNull(many.front()));
    EXPECT_TRUE(many.back().isNumber() && std::isnan(many.back().getNumber()));
}

TEST(PrimitiveComparison, StrictAndSlackEqualityKeyHashTables) {
    const jex::primitive_slack_equal_to slack;
    const jex::primitive_strict_equal_to strict;
    EXPECT_TRUE(slack(Primitive::Integer(1), Primitive::Number(1.0)));
    EXPECT_FALSE(strict(Primitive::Integer(1), Primitive::Number(1.0)));
    EXPECT_TRUE(strict(Primitive::Integer(1), Primitive::Integer(1)));
    EXPECT_FALSE(strict(Primitive::Null(), Primitive::Void()));
    EXPECT_TRUE(slack(Primitive::Null(), Primitive::Void()));

    std::unordered_set<Primitive, std::hash<Primitive>, jex::primitive_strict_equal_to> constants;
    for (const Primitive& p : {Primitive::Integer(1), Primitive::Number(1.0), Primitive::Integer(1),
                               Primitive::String(u"1"), Primitive::String(u"1"), Primitive::Number(-0.0),
                               Primitive::Number(0.0), Primitive::Null(), Primitive::Void()})
        constants.insert(p);
    EXPECT_EQ(constants.size(), 6u); // 1, 1.0, "1", 0.0 (with -0.0), null, void

    jex::primitive_strict_equal_to other;
    other = strict; // the function objects assign
    jex::primitive_slack_equal_to moved;
    moved = slack;
    EXPECT_TRUE(other(Primitive::True(), Primitive::True()));
}

TEST(PrimitiveOperators, ScalarOperationsDoNotAllocate) {
    const Primitive a = Primitive::Integer(1234567), b = Primitive::Integer(89);
    const Primitive x = Primitive::Number(2.5), f = fixedOf(1.5), t = Primitive::True();
    long long sink = 0;
    const long before = g_allocations.load();
    for (int i = 0; i < 100; ++i) {
        Primitive r = a + b;
        r += b;
        r -= a;
        r *= b;
        r = r / b;
        r %= a;
        r = -r;
        r = r + x;
        r = r * f;
        r = r - t;
        r = Primitive::Integer(LLONG_MAX) + b; // overflow into a number
        Primitive copy = r;
        Primitive moved = std::move(copy);
        sink += (a == b) + a.compare(b) + (x < a) + (f >= t) + static_cast<long long>(moved.hash() & 1);
    }
    const long after = g_allocations.load();
    EXPECT_EQ(after, before);
    EXPECT_NE(sink, 0);
}

class PrimitiveOperatorDeathTest : public testing::Test {
protected:
    void SetUp() override { jex::test::routeFatalLogToStderr(); }
};

TEST_F(PrimitiveOperatorDeathTest, BrokenTagIsFatal) {
    EXPECT_DEATH(
        {
            Primitive p;
            const unsigned char tag = 10;
            std::memcpy(static_cast<void*>(&p), &tag, 1);
            (void)(p + Primitive::Integer(1));
        },
        "primitive_operator_arith\\.cpp:[0-9]+ - assert\\(false\\) failed \\[# unknown primitive_type\\]\\.");
    EXPECT_DEATH(
        {
            Primitive p;
            const unsigned char tag = 11;
            std::memcpy(static_cast<void*>(&p), &tag, 1);
            (void)(Primitive::Integer(1).compare(p));
        },
        "assert\\(false\\) failed \\[# unknown primitive_type\\]\\.");
}

} // namespace
