#include <jex/types/primitive.h>

#include <jex/types/codepage.h>

#include "support/fatal_log.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QTextStream>
#include <QVariant>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using jex::binary_t;
using jex::date_t;
using jex::fixed_t;
using jex::Primitive;
using jex::string_t;
using Type = Primitive::Type;
using Mode = Primitive::ConversionMode;
using jex::test::ModeScope;
using jex::test::sameValue;

const double NaN = std::numeric_limits<double>::quiet_NaN();

binary_t bytes(const char* s, int n = -1) {
    return binary_t(QByteArray(s, n));
}

Primitive fixedUnits(std::int64_t units) {
    return Primitive::Fixed(fixed_t::fromInternalValue(units));
}

// The serialized form, as a reader on another machine sees it.
QByteArray streamed(const Primitive& p) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << p;
    return out;
}

std::uint64_t fnv1a(const void* data, std::size_t n) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<const unsigned char*>(data)[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

TEST(PrimitiveValue, FactoriesAndInspection) {
    const struct {
        Primitive value;
        Type type;
    } cases[] = {
        {Primitive(), Type::Void},
        {Primitive::Void(), Type::Void},
        {Primitive::Null(), Type::Null},
        {Primitive::True(), Type::Boolean},
        {Primitive::False(), Type::Boolean},
        {Primitive::Integer(-3), Type::Integer},
        {Primitive::Number(2.0), Type::Number}, // an integral number stays a number
        {Primitive::Fixed(fixed_t::fromInteger(1)), Type::Fixed},
        {Primitive::Date(date_t::fromNumber(1)), Type::Date},
        {Primitive::String(u"abc"), Type::String},
        {Primitive::NativeString("abc"), Type::NativeString},
        {Primitive::Binary("ab", 2), Type::Binary},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.value.toHRString().toUtf8();
        const bool flags[] = {c.value.isVoid(),   c.value.isNull(),   c.value.isBoolean(), c.value.isInteger(),
                              c.value.isNumber(), c.value.isFixed(),  c.value.isDate(),    c.value.isString(),
                              c.value.isNativeString(), c.value.isBinary()};
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(flags[t], t == static_cast<int>(c.type)) << "type " << t;
    }
    EXPECT_TRUE(Primitive::True().getBoolean());
    EXPECT_FALSE(Primitive::Boolean(false).getBoolean());
    EXPECT_EQ(Primitive::Integer(LLONG_MIN).getInteger(), LLONG_MIN);
    EXPECT_EQ(Primitive::Number(2.0).getNumber(), 2.0);
    EXPECT_EQ(Primitive::Fixed(fixed_t::fromInteger(3)).getFixed(), fixed_t::fromInteger(3));
}

TEST(PrimitiveValue, PointerAndLengthFactoriesTreatNullAsEmpty) {
    EXPECT_EQ(Primitive::String(static_cast<const char16_t*>(nullptr)).getString(), string_t());
    EXPECT_EQ(Primitive::String(nullptr, 5).getString(), string_t());
    EXPECT_EQ(Primitive::String(u"abcdef", 0).getString(), string_t());
    EXPECT_EQ(Primitive::String(u"abcdef", 3).getString(), string_t(u"abc"));
    EXPECT_EQ(Primitive::NativeString(static_cast<const char*>(nullptr)).getNativeString(), "");
    EXPECT_EQ(Primitive::NativeString(nullptr, 4).getNativeString(), "");
    EXPECT_EQ(Primitive::NativeString("a\0b", 3).getNativeString(), std::string("a\0b", 3));
    EXPECT_TRUE(Primitive::Binary(nullptr, 4).getBinary().empty());
    EXPECT_TRUE(Primitive::Binary("abc", 0).getBinary().empty());
    EXPECT_EQ(Primitive::Binary("a\0c", 3).getBinary(), bytes("a\0c", 3));
}

TEST(PrimitiveValue, EmptyValueOfEachType) {
    EXPECT_TRUE(Primitive::Empty(Type::Void).isVoid());
    EXPECT_TRUE(Primitive::Empty(Type::Null).isNull());
    EXPECT_FALSE(Primitive::Empty(Type::Boolean).getBoolean());
    EXPECT_EQ(Primitive::Empty(Type::Integer).getInteger(), 0);
    EXPECT_EQ(Primitive::Empty(Type::Number).getNumber(), 0.0);
    EXPECT_EQ(Primitive::Empty(Type::Fixed).getFixed(), fixed_t());
    EXPECT_TRUE(Primitive::Empty(Type::Date).getDate().empty());
    EXPECT_TRUE(Primitive::Empty(Type::String).getString().empty());
    EXPECT_TRUE(Primitive::Empty(Type::NativeString).getNativeString().empty());
    EXPECT_TRUE(Primitive::Empty(Type::Binary).getBinary().empty());
    EXPECT_TRUE(Primitive::Empty(static_cast<Type>(10)).isVoid());
    EXPECT_TRUE(Primitive::Empty(static_cast<Type>(200)).isVoid());
}

TEST(PrimitiveValue, CopySharesAndMoveLeavesVoid) {
    Primitive s = Primitive::String(u"shared text");
    Primitive copy = s;
    EXPECT_EQ(copy.getString().c_str(), s.getString().c_str()); // one buffer for both
    Primitive n = Primitive::NativeString("bytes");
    Primitive nativeCopy = n;
    EXPECT_EQ(nativeCopy.getNativeString(), "bytes");

    Primitive moved = std::move(s);
    EXPECT_TRUE(s.isVoid());
    EXPECT_EQ(moved.getString(), string_t(u"shared text"));
    Primitive target = Primitive::Binary("x", 1);
    target = std::move(moved);
    EXPECT_TRUE(moved.isVoid());
    EXPECT_EQ(target.getString(), string_t(u"shared text"));

    Primitive i = Primitive::Integer(7);
    Primitive movedInt = std::move(i);
    EXPECT_TRUE(i.isVoid());
    EXPECT_EQ(movedInt.getInteger(), 7);

    // Assignment across kinds releases the old payload and takes the new one.
    Primitive v = Primitive::NativeString("old");
    v = Primitive::Number(1.5);
    EXPECT_EQ(v.getNumber(), 1.5);
    v = copy;
    EXPECT_EQ(v.getString(), string_t(u"shared text"));
    v = Primitive::Date(date_t::fromNumber(2));
    EXPECT_EQ(v.getDate(), date_t::fromNumber(2));

    Primitive& alias = v;
    v = alias; // self-assignment changes nothing
    EXPECT_EQ(v.getDate(), date_t::fromNumber(2));
    v = std::move(alias);
    EXPECT_EQ(v.getDate(), date_t::fromNumber(2));

    v.reset();
    EXPECT_TRUE(v.isVoid());
}

TEST(PrimitiveValue, RvalueAccessMovesThePayloadOut) {
    Primitive s = Primitive::String(u"text");
    const char16_t* buffer = s.getString().c_str();
    string_t taken = std::move(s).getString();
    EXPECT_EQ(taken.c_str(), buffer);
    EXPECT_TRUE(s.isString()); // keeps its tag, with a moved-from payload
    EXPECT_TRUE(s.getString().empty());

    Primitive q = Primitive::String(u"q");
    const QString qs = std::move(q).getQString();
    EXPECT_EQ(qs, QStringLiteral("q"));

    Primitive b = Primitive::Binary("abc", 3);
    const binary_t takenBytes = std::move(b).getBinary();
    EXPECT_EQ(takenBytes, bytes("abc"));
    EXPECT_TRUE(b.getBinary().empty());

    Primitive n = Primitive::NativeString(std::string(100, 'n'));
    const std::string takenNative = std::move(n).getNativeString();
    EXPECT_EQ(takenNative.size(), 100u);

    Primitive d = Primitive::Date(date_t::fromNumber(3));
    EXPECT_EQ(std::move(d).getDate(), date_t::fromNumber(3));
}

TEST(PrimitiveValue, ConversionsToScalars) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        Primitive value;
        bool boolean;
        long long integer;
        double number; // NaN: expect a NaN
        std::int64_t fixedUnits;
    } cases[] = {
        {Primitive::Void(), false, 0, 0.0, 0},
        {Primitive::Null(), false, 0, 0.0, 0},
        {Primitive::True(), true, 1, 1.0, 10000},
        {Primitive::False(), false, 0, 0.0, 0},
        {Primitive::Integer(5), true, 5, 5.0, 50000},
        {Primitive::Integer(0), false, 0, 0.0, 0},
        {Primitive::Integer(-7), true, -7, -7.0, -70000},
        // The 10000-fold wraps in 64 bits.
        {Primitive::Integer(LLONG_MAX), true, LLONG_MAX, 0x1p63,
         static_cast<std::int64_t>(static_cast<std::uint64_t>(LLONG_MAX) * 10000u)},
        {Primitive::Number(-2.7), true, -2, -2.7, -27000},
        {Primitive::Number(2.99999), true, 2, 2.99999, 30000},
        {Primitive::Number(NaN), true, LLONG_MIN, NaN, INT64_MIN},
        {Primitive::Number(1e300), true, LLONG_MIN, 1e300, INT64_MIN},
        {Primitive::Number(-inf), true, LLONG_MIN, -inf, INT64_MIN},
        {Primitive::Number(-0.0), false, 0, -0.0, 0},
        {fixedUnits(12500), true, 1, 1.25, 12500},
        {fixedUnits(-19999), true, -1, -1.9999, -19999},
        {fixedUnits(0), false, 0, 0.0, 0},
        {Primitive::Date(date_t::fromNumber(2.5)), true, 2, 2.5, 25000},
        {Primitive::String(u"false"), true, 0, 0.0, 0},
        {Primitive::String(u"0"), true, 0, 0.0, 0},
        {Primitive::String(u""), false, 0, 0.0, 0},
        {Primitive::String(u"123abc"), true, 123, 123.0, 1230000},
        {Primitive::String(u"-12.5"), true, -12, -12.5, -125000},
        {Primitive::NativeString("123xyz"), true, 123, 123.0, 1230000},
        {Primitive::NativeString(""), false, 0, 0.0, 0},
        {Primitive::Binary("42.75", 5), true, 42, 42.75, 427500},
        {Primitive::Binary("", 0), false, 0, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toHRString().toUtf8());
        EXPECT_EQ(c.value.toBoolean(), c.boolean);
        EXPECT_EQ(c.value.toInteger(), c.integer);
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(c.value.toNumber()));
        } else {
            EXPECT_EQ(c.value.toNumber(), c.number);
        }
        EXPECT_EQ(c.value.toFixed().internalValue(), c.fixedUnits);
    }
    EXPECT_TRUE(std::signbit(Primitive::Number(-0.0).toNumber()));
    EXPECT_FALSE(Primitive::Date(date_t()).toBoolean());
}

TEST(PrimitiveValue, ConversionsToTextAndBytesInBothModes) {
    const date_t day = date_t::fromNumber(45000.5);
    const string_t japanese = u"日本語";
    const struct {
        Primitive value;
        string_t text0, text1;     // toString in mode 0 and mode 1
        binary_t bytes0, bytes1;   // toBinary in mode 0 and mode 1
    } cases[] = {
        {Primitive::Void(), u"", u"", bytes(""), bytes("")},
        {Primitive::Null(), u"", u"null", bytes(""), bytes("null")},
        {Primitive::True(), u"true", u"1", bytes("true"), bytes("\x01", 1)},
        {Primitive::False(), u"false", u"0", bytes("false"), bytes("\0", 1)},
        {Primitive::Integer(-42), u"-42", u"-42", bytes("-42"), bytes("-42")},
        {Primitive::Number(2.5), u"2.5", u"2.5", bytes("2.5"), bytes("2.5")},
        {Primitive::Number(3.0), u"3", u"3", bytes("3"), bytes("3")},
        {fixedUnits(12500), u"1.25", u"1.25", bytes("1.25"), bytes("1.25")},
        {Primitive::String(japanese), japanese, japanese, binary_t::fromString(japanese),
         binary_t::fromString(japanese)},
        {Primitive::NativeString("abc"), u"abc", u"abc", bytes("abc"), bytes("abc")},
        {Primitive::Binary(binary_t::fromString(japanese)), japanese, japanese, binary_t::fromString(japanese),
         binary_t::fromString(japanese)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toHRString().toUtf8());
        {
            ModeScope mode(Mode::Current);
            EXPECT_EQ(c.value.toString(), c.text0);
            EXPECT_EQ(c.value.toQString(), c.text0.q_str());
            EXPECT_EQ(c.value.toBinary(), c.bytes0);
            if (!c.value.isBinary()) {
                EXPECT_EQ(c.value.toNativeString(), c.text0.toStdString());
            }
        }
        {
            ModeScope mode(Mode::CompatV);
            EXPECT_EQ(c.value.toString(), c.text1);
            EXPECT_EQ(c.value.toBinary(), c.bytes1);
            if (!c.value.isBinary()) {
                EXPECT_EQ(c.value.toNativeString(), c.text1.toStdString());
            }
        }
    }
    // Dates print through the date type, which reads the same mode.
    EXPECT_EQ(Primitive::Date(day).toString(), day.toString());
    EXPECT_EQ(Primitive::Date(day).toBinary(), binary_t::fromString(day.toString()));
    // Native strings and binaries pass their bytes through unchanged.
    const std::string raw("\xE9\xFF\x01", 3);
    EXPECT_EQ(Primitive::NativeString(raw).toBinary(), bytes(raw.data(), 3));
    EXPECT_EQ(Primitive::Binary(raw.data(), 3).toNativeString(), raw);
    // Text and native strings meet through the local code page.
    EXPECT_EQ(Primitive::NativeString(raw).toString().q_str(), jex::fromLocal8(raw));
    EXPECT_EQ(Primitive::String(u"é").toNativeString(), jex::toLocal8(QStringLiteral("é")));
}

TEST(PrimitiveValue, ConversionsToDate) {
    const date_t day = jex::date_t::fromString(string_t(u"2024/01/02 03:04:05"));
    ASSERT_TRUE(day.valid());
    EXPECT_TRUE(Primitive::Void().toDate().empty());
    EXPECT_TRUE(Primitive::Null().toDate().empty());
    EXPECT_EQ(Primitive::True().toDate(), date_t::fromNumber(1));
    EXPECT_EQ(Primitive::False().toDate(), date_t::fromNumber(0));
    EXPECT_EQ(Primitive::Integer(2).toDate(), date_t::fromNumber(2));
    EXPECT_EQ(Primitive::Number(2.25).toDate(), date_t::fromNumber(2.25));
    EXPECT_EQ(fixedUnits(15000).toDate(), date_t::fromNumber(1.5));
    EXPECT_EQ(Primitive::Date(day).toDate(), day);
    EXPECT_EQ(Primitive::String(u"2024/01/02 03:04:05").toDate(), day);
    EXPECT_EQ(Primitive::NativeString("2024/01/02 03:04:05").toDate(), day);
    EXPECT_EQ(Primitive::Binary("2024/01/02 03:04:05", 19).toDate(), day);
    EXPECT_TRUE(Primitive::String(u"not a date").toDate().empty());
}

TEST(PrimitiveValue, RvalueConversionsMoveOnlyTheSameKind) {
    Primitive s = Primitive::String(u"payload");
    const char16_t* buffer = s.getString().c_str();
    const string_t text = std::move(s).toString();
    EXPECT_EQ(text.c_str(), buffer);
    EXPECT_TRUE(s.isString());

    Primitive b = Primitive::Binary("abc", 3);
    const unsigned char* data = b.getBinary().data();
    EXPECT_EQ(std::move(b).toBinary().data(), data);
    EXPECT_TRUE(b.isBinary());

    Primitive n = Primitive::NativeString(std::string(64, 'x'));
    const char* nativeData = n.getNativeString().data();
    const std::string native = std::move(n).toNativeString();
    EXPECT_EQ(native.data(), nativeData);

    // Another kind converts and leaves the source alone.
    Primitive i = Primitive::Integer(12);
    EXPECT_EQ(std::move(i).toString(), string_t(u"12"));
    EXPECT_EQ(i.getInteger(), 12);
    EXPECT_EQ(std::move(i).toQString(), QStringLiteral("12"));
    Primitive d = Primitive::Date(date_t::fromNumber(4));
    EXPECT_EQ(std::move(d).toDate(), date_t::fromNumber(4));
    Primitive s2 = Primitive::String(u"7");
    EXPECT_EQ(std::move(s2).toBinary(), bytes("7"));
    EXPECT_EQ(s2.getString(), string_t(u"7"));
}

TEST(PrimitiveValue, CastToEveryType) {
    const Primitive sources[] = {
        Primitive::Void(), Primitive::Null(), Primitive::True(), Primitive::Integer(12), Primitive::Number(2.5),
        fixedUnits(12500), Primitive::Date(date_t::fromNumber(3)), Primitive::String(u"34"),
        Primitive::NativeString("56"), Primitive::Binary("78", 2),
    };
    for (const Primitive& source : sources) {
        for (int t = 0; t < 10; ++t) {
            const Type type = static_cast<Type>(t);
            SCOPED_TRACE(source.toHRString().toUtf8() + " to " + Primitive::typeToString(type).toUtf8());
            Primitive temp = source;
            const Primitive cast = std::move(temp).cast(type);
            ASSERT_EQ(cast.type(), type);
            switch (type) {
            case Type::Void:
            case Type::Null:
                break;
            case Type::Boolean:
                EXPECT_EQ(cast.getBoolean(), source.toBoolean());
                break;
            case Type::Integer:
                EXPECT_EQ(cast.getInteger(), source.toInteger());
                break;
            case Type::Number:
                EXPECT_EQ(cast.getNumber(), source.toNumber());
                break;
            case Type::Fixed:
                EXPECT_EQ(cast.getFixed(), source.toFixed());
                break;
            case Type::Date:
                EXPECT_EQ(cast.getDate(), source.toDate());
                break;
            case Type::String:
                EXPECT_EQ(cast.getString(), source.toString());
                break;
            case Type::NativeString:
                EXPECT_EQ(cast.getNativeString(), source.toNativeString());
                break;
            case Type::Binary:
                EXPECT_EQ(cast.getBinary(), source.toBinary());
                break;
            }
            if (type == source.type()) {
                EXPECT_TRUE(temp.isVoid()); // cast to its own type moves the value
                EXPECT_TRUE(cast == source);
            }
        }
    }
}

TEST(PrimitiveValue, HashMixesTheTypeIn) {
    EXPECT_EQ(Primitive::Void().hash(), 0u);
    EXPECT_EQ(Primitive::Null().hash(), 60899u);
    const unsigned char one = 1;
    EXPECT_EQ(Primitive::True().hash(), 2u * 60899u + fnv1a(&one, 1));
    const unsigned char fiveLE[8] = {5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Primitive::Integer(5).hash(), 3u * 60899u + fnv1a(fiveLE, 8));
    const double half = 0.5;
    EXPECT_EQ(Primitive::Number(0.5).hash(), 4u * 60899u + fnv1a(&half, 8)); // x86-64 is little-endian
    EXPECT_EQ(fixedUnits(12500).hash(), 5u * 60899u + fixed_t::fromInternalValue(12500).hash());
    const date_t day = date_t::fromNumber(9);
    EXPECT_EQ(Primitive::Date(day).hash(), 6u * 60899u + day.hash());
    EXPECT_EQ(Primitive::String(u"abc").hash(), 7u * 60899u + qHash(QStringLiteral("abc"), 0));
    EXPECT_EQ(Primitive::NativeString("abc").hash(), 8u * 60899u + fnv1a("abc", 3));
    EXPECT_EQ(Primitive::Binary("abc", 3).hash(), 9u * 60899u + bytes("abc").hash());

    EXPECT_EQ(Primitive::Number(0.0).hash(), Primitive::Number(-0.0).hash());
    EXPECT_NE(Primitive::Integer(1).hash(), Primitive::Number(1.0).hash());
    EXPECT_EQ(std::hash<Primitive>()(Primitive::String(u"x")), Primitive::String(u"x").hash());
}

TEST(PrimitiveValue, HumanReadableFormAndTypeNames) {
    const char* names[] = {"void",   "null", "boolean", "integer",       "number",
                           "fixed",  "date", "string",  "native_string", "binary"};
    for (int t = 0; t < 10; ++t)
        EXPECT_EQ(Primitive::typeToString(static_cast<Type>(t)).toUtf8(), names[t]);

    EXPECT_EQ(Primitive::Void().toHRString(), string_t(u"(void)"));
    EXPECT_EQ(Primitive::Null().toHRString(), string_t(u"(null)"));
    EXPECT_EQ(Primitive::Integer(-5).toHRString(), string_t(u"(integer)'-5'"));
    EXPECT_EQ(Primitive::String(u"a'b").toHRString(), string_t(u"(string)'a'b'"));
    EXPECT_EQ(Primitive::NativeString("xyz").toHRString(), string_t(u"(native_string)'xyz'"));
    EXPECT_EQ(Primitive::Binary("\x0a\xff", 2).toHRString(), string_t(u"(binary)'0AFF'"));
    {
        ModeScope mode(Mode::Current);
        EXPECT_EQ(Primitive::True().toHRString(), string_t(u"(boolean)'true'"));
    }
    {
        ModeScope mode(Mode::CompatV);
        EXPECT_EQ(Primitive::True().toHRString(), string_t(u"(boolean)'1'"));
        EXPECT_EQ(Primitive::Null().toHRString(), string_t(u"(null)"));
    }

    QString out;
    QTextStream ts(&out);
    ts << Primitive::Number(1.5) << ' ' << Type::NativeString;
    ts.flush();
    EXPECT_EQ(out, QStringLiteral("(number)'1.5' native_string"));
}

// The readable form a person is shown: at most so many characters of the value's text (a
// surrogate pair being one), then "...", whatever the kind; the whole form when it fits.
TEST(PrimitiveValue, HumanReadableExcerptShowsTheStartOfTheText) {
    const struct {
        Primitive value;
        int characters;
        const char16_t* expected;
    } cases[] = {
        {Primitive::Void(), 0, u"(void)"},
        {Primitive::Null(), 3, u"(null)"},
        {Primitive::Integer(-12345), 3, u"(integer)'-12...'"},
        {Primitive::Integer(-12345), 6, u"(integer)'-12345'"},
        {Primitive::String(u"abcdef"), 6, u"(string)'abcdef'"},
        {Primitive::String(u"abcdefg"), 6, u"(string)'abcdef...'"},
        {Primitive::String(u"a\U0001F600b"), 2, u"(string)'a\U0001F600...'"},
        {Primitive::String(u"a\U0001F600"), 2, u"(string)'a\U0001F600'"},
        {Primitive::Binary("\x0a\xff\x10", 3), 3, u"(binary)'0AF...'"},
        {Primitive::Binary("\x0a\xff\x10", 3), 4, u"(binary)'0AFF...'"},
        {Primitive::Binary("\x0a\xff\x10", 3), 6, u"(binary)'0AFF10'"},
        {Primitive::NativeString("xyz"), 2, u"(native_string)'xy...'"},
        {Primitive::NativeString("xyz"), 3, u"(native_string)'xyz'"},
        {Primitive::NativeString(std::string(100, 'n')), 10, u"(native_string)'nnnnnnnnnn...'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toHRExcerpt(c.characters), string_t(c.expected)) << c.value.toHRString().toUtf8();
        EXPECT_EQ(c.value.toHRExcerpt(1000), c.value.toHRString());
    }
}

TEST(PrimitiveValue, ConversionModeIsPerThread) {
    ModeScope mode(Mode::CompatV);
    EXPECT_EQ(Primitive::getThreadLocalConvertionMode(), Mode::CompatV);
    EXPECT_EQ(Primitive::True().toString(), string_t(u"1"));
    string_t elsewhere;
    Mode otherMode = Mode::CompatV;
    std::thread([&] {
        otherMode = Primitive::getThreadLocalConvertionMode();
        elsewhere = Primitive::True().toString();
    }).join();
    EXPECT_EQ(otherMode, Mode::Current);
    EXPECT_EQ(elsewhere, string_t(u"true"));
}

TEST(PrimitiveStream, BinaryFormIsOneTagByteAndThePayload) {
    const struct {
        Primitive value;
        QByteArray expected;
    } cases[] = {
        {Primitive::Void(), QByteArray("\x00", 1)},
        {Primitive::Null(), QByteArray("\x01", 1)},
        {Primitive::True(), QByteArray("\x02\x01", 2)},
        {Primitive::False(), QByteArray("\x02\x00", 2)},
        {Primitive::Integer(5), QByteArray("\x03\0\0\0\0\0\0\0\x05", 9)},
        {Primitive::Integer(-1), QByteArray("\x03\xff\xff\xff\xff\xff\xff\xff\xff", 9)},
        {Primitive::Number(2.0), QByteArray("\x04\x40\0\0\0\0\0\0\0", 9)},
        {fixedUnits(12500), QByteArray("\x05\0\0\0\0\0\0\x30\xd4", 9)},
        {Primitive::String(u"ab"), QByteArray("\x07\0\0\0\x04\0a\0b", 9)},
        {Primitive::NativeString("ab"), QByteArray("\x08\0\0\0\x04\0a\0b", 9)},
        {Primitive::Binary("ab", 2), QByteArray("\x09\0\0\0\x02" "ab", 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(streamed(c.value).toHex(), c.expected.toHex()) << c.value.toHRString().toUtf8();

    // A date is Qt's own QDateTime form after the tag.
    const date_t day = date_t::fromNumber(45000.25);
    QByteArray dateForm;
    {
        QDataStream s(&dateForm, QIODevice::WriteOnly);
        s << qint8(6) << *day;
    }
    EXPECT_EQ(streamed(Primitive::Date(day)), dateForm);
}

TEST(PrimitiveStream, RoundTripInOrder) {
    const std::vector<Primitive> values = {
        Primitive::Void(),
        Primitive::Null(),
        Primitive::True(),
        Primitive::False(),
        Primitive::Integer(LLONG_MIN),
        Primitive::Integer(1234567890123),
        Primitive::Number(-2.5e-300),
        Primitive::Number(std::numeric_limits<double>::infinity()),
        fixedUnits(-987654321),
        Primitive::Date(date_t::fromNumber(45000.123)),
        Primitive::String(u""),
        Primitive::String(u"日本語のテキスト"),
        Primitive::NativeString(string_t(u"caf\u00e9 \u682a \U0001F600")), // in the local encoding
        Primitive::Binary("\0\x01\xff", 3),
        Primitive::Binary(nullptr, 0),
    };
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        for (const Primitive& v : values)
            out << v;
    }
    QDataStream in(data);
    for (const Primitive& expected : values) {
        Primitive read = Primitive::Integer(99);
        in >> read;
        ASSERT_EQ(in.status(), QDataStream::Ok);
        EXPECT_EQ(read.type(), expected.type()) << expected.toHRString().toUtf8();
        EXPECT_TRUE(read == expected) << expected.toHRString().toUtf8();
    }
    EXPECT_TRUE(in.atEnd());
}

TEST(PrimitiveStream, UnknownTagOrCutPayloadLeavesTheTargetAlone) {
    {
        const QByteArray data("\xC8\x03", 2); // 200, then a byte that must stay unread
        QDataStream in(data);
        Primitive target = Primitive::String(u"kept");
        in >> target;
        EXPECT_EQ(target.getString(), string_t(u"kept"));
        EXPECT_EQ(in.device()->pos(), 1);
        EXPECT_EQ(in.status(), QDataStream::Ok);
    }
    // Mended: a payload cut short used to be assigned as whatever the stream produced.
    const QByteArray cuts[] = {
        QByteArray("\x03\0\0\0", 4),          // integer short of 4 bytes
        QByteArray("\x07\0\0\0\x08\0a", 7),   // string claiming 4 units
        QByteArray("\x09\0\0\0\x05" "ab", 7), // binary claiming 5 bytes
        QByteArray(),                          // nothing at all
    };
    for (const QByteArray& data : cuts) {
        QDataStream in(data);
        Primitive target = Primitive::Integer(42);
        in >> target;
        EXPECT_NE(in.status(), QDataStream::Ok);
        EXPECT_EQ(target.getInteger(), 42) << data.toHex().constData();
    }
}

TEST(PrimitiveStream, VariantCarriesTheBinaryForm) {
    qRegisterMetaTypeStreamOperators<Primitive>("jex::Primitive");
    const Primitive value = Primitive::String(u"in a variant");
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out << QVariant::fromValue(value);
    }
    EXPECT_TRUE(data.endsWith(streamed(value)));
    QDataStream in(data);
    QVariant read;
    in >> read;
    ASSERT_TRUE(read.canConvert<Primitive>());
    EXPECT_TRUE(sameValue(read.value<Primitive>(), value));
}

TEST(PrimitiveStream, TypeTagAlone) {
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out << Type::Binary << Type::Void;
    }
    EXPECT_EQ(data, QByteArray("\x09\x00", 2));
    QDataStream in(data);
    Type a = Type::Null, b = Type::Null;
    in >> a >> b;
    EXPECT_EQ(a, Type::Binary);
    EXPECT_EQ(b, Type::Void);
}

TEST(PrimitiveValue, ByteArrayConstructorParam) {
    const struct {
        Primitive value;
        QByteArray expected;
    } cases[] = {
        {Primitive::Integer(0), QByteArray("\x00", 1)},
        {Primitive::Integer(1), QByteArray("\x01", 1)},
        {Primitive::Integer(255), QByteArray("\xff", 1)},
        {Primitive::Integer(256), QByteArray("\x00\x01", 2)},
        {Primitive::Integer(258), QByteArray("\x02\x01", 2)},
        {Primitive::Integer(65535), QByteArray("\xff\xff", 2)},
        {Primitive::Integer(65536), QByteArray("\x00\x00\x01\x00", 4)},
        {Primitive::Integer(4294967295), QByteArray("\xff\xff\xff\xff", 4)},
        {Primitive::Integer(4294967296), QByteArray("\0\0\0\0\x01\0\0\0", 8)},
        {Primitive::Integer(-1), QByteArray(8, '\xff')},
        {Primitive::Number(3.9), QByteArray("\x03", 1)},
        {Primitive::Number(-0.0), QByteArray("\x00", 1)},
        {Primitive::Number(18446744073709549568.0), QByteArray("\0\xf8\xff\xff\xff\xff\xff\xff", 8)},
        // Negative, non-finite and too large numbers, and every other kind, convert to bytes.
        {Primitive::Number(-1.5), QByteArray("-1.5")},
        {Primitive::Number(0x1p64), *Primitive::Number(0x1p64).toBinary()},
        {Primitive::Number(NaN), *Primitive::Number(NaN).toBinary()},
        {Primitive::Number(std::numeric_limits<double>::infinity()), QByteArray("inf")},
        {Primitive::String(u"text"), QByteArray("text")},
        {Primitive::Binary("\x01\x02", 2), QByteArray("\x01\x02", 2)},
        {fixedUnits(10000), QByteArray("1")},
        {Primitive::Null(), QByteArray()},
    };
    for (const auto& c : cases) {
        Primitive arg = c.value;
        EXPECT_EQ(binary_t::fromByteArrayConstructorParam(std::move(arg))->toHex(), c.expected.toHex())
            << c.value.toHRString().toUtf8();
    }
    // A boolean becomes its text, or in the previous generation's mode the integer's one byte.
    EXPECT_EQ(*binary_t::fromByteArrayConstructorParam(Primitive::True()), QByteArray("true"));
    ModeScope mode(Mode::CompatV);
    EXPECT_EQ(*binary_t::fromByteArrayConstructorParam(Primitive::True()), QByteArray("\x01", 1));
    EXPECT_EQ(*binary_t::fromByteArrayConstructorParam(Primitive::Integer(1)),
              *Primitive::True().toBinary());
}

// Overwrites the tag of a value, as only memory corruption could.
void breakTag(Primitive& p, unsigned char tag) {
    std::memcpy(static_cast<void*>(&p), &tag, 1);
}

class PrimitiveDeathTest : public testing::Test {
protected:
    void SetUp() override { jex::test::routeFatalLogToStderr(); }
};

TEST_F(PrimitiveDeathTest, TypedAccessToAnotherTypeIsFatal) {
    EXPECT_DEATH((void)Primitive::Integer(1).getBoolean(),
                 "primitive\\.h:[0-9]+ - assert\\(isBoolean\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::Number(1).getInteger(), "assert\\(isInteger\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::Integer(1).getNumber(), "assert\\(isNumber\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::Integer(1).getFixed(), "assert\\(isFixed\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::Null().getDate(), "assert\\(isDate\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::NativeString("a").getString(), "assert\\(isString\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::NativeString("a").getQString(), "assert\\(isString\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::String(u"a").getNativeString(), "assert\\(isNativeString\\(\\)\\) failed\\.");
    EXPECT_DEATH((void)Primitive::String(u"a").getBinary(), "assert\\(isBinary\\(\\)\\) failed\\.");
}

TEST_F(PrimitiveDeathTest, UnknownTypesAreFatal) {
    EXPECT_DEATH((void)Primitive::typeToString(static_cast<Type>(10)),
                 "primitive\\.cpp:[0-9]+ - assert\\(false\\) failed \\[# unknown primitive type\\]\\.");
    EXPECT_DEATH(
        {
            Primitive p = Primitive::String(u"x");
            breakTag(p, 12);
            Primitive copy(p);
        },
        "assert\\(false\\) failed \\[unknown primitive type 12\\]\\.");
    EXPECT_DEATH(
        {
            Primitive p;
            breakTag(p, 10);
            Primitive moved(std::move(p));
        },
        "assert\\(false\\) failed \\[unknown primitive type 10\\]\\.");
    EXPECT_DEATH(
        {
            Primitive p;
            breakTag(p, 11);
            (void)p.toBoolean();
        },
        "assert\\(false\\) failed \\[# unknown primitive type\\]\\.");
    EXPECT_DEATH(
        {
            Primitive p;
            breakTag(p, 11);
            (void)p.toString();
        },
        "assert\\(false\\) failed \\[# unknown primitive_type\\]\\.");
    EXPECT_DEATH((void)Primitive::Integer(1).cast(static_cast<Type>(10)),
                 "assert\\(false\\) failed \\[# unknown primitive_type\\]\\.");
}

} // namespace
