// The tagged scalar of the script language: every kind's tag and payload, the conversions
// between the kinds, integer and date arithmetic, equality across kinds and the stream form.

#include "test/unit_test.h"

#include <jex/logging/log.h>
#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/fixed.h>
#include <jex/types/primitive.h>

#include <QByteArray>
#include <QDataStream>

#include <string>

namespace jex::unit_test {

namespace {

// "123abcあいう①②③" in code page 932.
const std::string kNativeSample("\x31\x32\x33\x61\x62\x63\x82\xA0\x82\xA2\x82\xA4\x87\x40\x87\x41\x87\x42", 18);
constexpr char16_t kTextSample[] = u"123abcあいう①②③";


void testPrimitiveBase() {
    Log::v(LogType::Other, u"primitive - base : void");
    JEX_ASSERT(Primitive::Void().type() == Primitive::Type::Void);
    Log::v(LogType::Other, u"primitive - base : null");
    JEX_ASSERT(Primitive::Null().type() == Primitive::Type::Null);

    Log::v(LogType::Other, u"primitive - base : boolean");
    for (const bool value : {true, false}) {
        const Primitive p = Primitive::Boolean(value);
        JEX_ASSERT(p.type() == Primitive::Type::Boolean);
        JEX_ASSERT(p.getBoolean() == value);
    }
    Log::v(LogType::Other, u"primitive - base : integer");
    for (const long long value : {100LL, 0LL}) {
        const Primitive p = Primitive::Integer(value);
        JEX_ASSERT(p.type() == Primitive::Type::Integer);
        JEX_ASSERT(p.getInteger() == value);
    }
    Log::v(LogType::Other, u"primitive - base : number");
    for (const double value : {100.0, 0.0}) {
        const Primitive p = Primitive::Number(value);
        JEX_ASSERT(p.type() == Primitive::Type::Number);
        JEX_ASSERT(p.getNumber() == value);
    }
    Log::v(LogType::Other, u"primitive - base : fixed");
    {
        const Primitive p = Primitive::Fixed(fixed_t::fromInteger(100));
        JEX_ASSERT(p.type() == Primitive::Type::Fixed);
        JEX_ASSERT(p.getFixed() == fixed_t::fromNumber(100.0));
        const Primitive zero = Primitive::Fixed(fixed_t());
        JEX_ASSERT(zero.type() == Primitive::Type::Fixed);
        JEX_ASSERT(zero.getFixed() == fixed_t());
    }
    Log::v(LogType::Other, u"primitive - base : date");
    {
        const Primitive p = Primitive::Date(date_t::fromNumber(100.0));
        JEX_ASSERT(p.type() == Primitive::Type::Date);
        JEX_ASSERT(p.getDate() == date_t::fromNumber(100.0));
        const Primitive none = Primitive::Date(date_t());
        JEX_ASSERT(none.type() == Primitive::Type::Date);
        JEX_ASSERT(none.getDate() == date_t());
    }
    Log::v(LogType::Other, u"primitive - base : string");
    {
        const Primitive p = Primitive::String(u"abc");
        JEX_ASSERT(p.type() == Primitive::Type::String);
        JEX_ASSERT(p.getString() == u"abc");
        const Primitive empty = Primitive::String(u"");
        JEX_ASSERT(empty.type() == Primitive::Type::String);
        JEX_ASSERT(empty.getString() == u"");
    }
    Log::v(LogType::Other, u"primitive - base : native_string");
    {
        const Primitive p = Primitive::NativeString("abc");
        JEX_ASSERT(p.type() == Primitive::Type::NativeString);
        JEX_ASSERT(p.getNativeString() == std::string("abc", 3));
        const Primitive empty = Primitive::NativeString("");
        JEX_ASSERT(empty.type() == Primitive::Type::NativeString);
        JEX_ASSERT(empty.getNativeString().empty());
    }
    Log::v(LogType::Other, u"primitive - base : binary");
    {
        const Primitive p = Primitive::Binary(binary_t::fromString(u"abc"));
        JEX_ASSERT(p.type() == Primitive::Type::Binary);
        JEX_ASSERT(p.getBinary() == binary_t::fromString(u"abc"));
        const Primitive empty = Primitive::Binary(binary_t::fromString(u""));
        JEX_ASSERT(empty.type() == Primitive::Type::Binary);
        JEX_ASSERT(empty.getBinary() == binary_t::fromString(u""));
    }
}

// The expected results of the eight conversions of one value; `checkBoolean` false for the
// date, which has no boolean row.
struct Conversions {
    bool checkBoolean;
    bool boolean;
    long long integer;
    double number;
    fixed_t fixed;
    date_t date;
    const char16_t* text;
    std::string native;
    binary_t bytes;
    // Rows that hold only where the local code page is 932: the text and bytes of a native
    // string, the native string of a text.
    bool localText = false;
    bool localNative = false;
};

void checkConversions(const Primitive& value, const Conversions& expected) {
    if (expected.checkBoolean)
        JEX_ASSERT(value.toBoolean() == expected.boolean);
    JEX_ASSERT(value.toInteger() == expected.integer);
    JEX_ASSERT(value.toNumber() == expected.number);
    JEX_ASSERT(value.toFixed() == expected.fixed);
    JEX_ASSERT(value.toDate() == expected.date);
    const bool cp932 = localCodePageIs932();
    if (!expected.localText || cp932)
        JEX_ASSERT(value.toString() == expected.text);
    if (!expected.localNative || cp932) {
        const std::string native = value.toNativeString();
        JEX_ASSERT(native.size() == expected.native.size() && native == expected.native);
    }
    if (!expected.localText || cp932)
        JEX_ASSERT(value.toBinary() == expected.bytes);
}

void testPrimitiveCast() {
    const auto textBytes = [](const char16_t* text) { return binary_t::fromString(text); };

    Log::v(LogType::Other, u"primitive - cast : void");
    checkConversions(Primitive::Void(), {true, false, 0, 0.0, fixed_t(), date_t(), u"", "", textBytes(u"")});
    Log::v(LogType::Other, u"primitive - cast : null");
    checkConversions(Primitive::Null(), {true, false, 0, 0.0, fixed_t(), date_t(), u"", "", textBytes(u"")});
    Log::v(LogType::Other, u"primitive - cast : boolean");
    checkConversions(Primitive::Boolean(false), {true, false, 0, 0.0, fixed_t::fromNumber(0), date_t::fromNumber(0),
                                                 u"false", "false", textBytes(u"false")});
    Log::v(LogType::Other, u"primitive - cast : integer");
    checkConversions(Primitive::Integer(123456),
                     {true, true, 123456, 123456.0, fixed_t::fromNumber(123456), date_t::fromNumber(123456),
                      u"123456", "123456", textBytes(u"123456")});
    const Conversions decimal{true,         true,      123, 123.456, fixed_t::fromNumber(123.456),
                              date_t::fromNumber(123.456), u"123.456", "123.456", textBytes(u"123.456")};
    Log::v(LogType::Other, u"primitive - cast : number");
    checkConversions(Primitive::Number(123.456), decimal);
    Log::v(LogType::Other, u"primitive - cast : fixed");
    checkConversions(Primitive::Fixed(fixed_t::fromString(u"123.456")), decimal);
    Log::v(LogType::Other, u"primitive - cast : date");
    checkConversions(Primitive::Date(date_t::fromString(u"1900/01/01 00:00:00")),
                     {false, false, 1, 1.0, fixed_t::fromNumber(1), date_t::fromNumber(1), u"1900/01/01 00:00:00",
                      "1900/01/01 00:00:00", textBytes(u"1900/01/01 00:00:00")});
    Log::v(LogType::Other, u"primitive - cast : string");
    checkConversions(Primitive::String(kTextSample), {true, true, 123, 123.0, fixed_t::fromNumber(123), date_t(),
                                                      kTextSample, kNativeSample, textBytes(kTextSample), false, true});
    Log::v(LogType::Other, u"primitive - cast : native_string");
    checkConversions(Primitive::NativeString(kNativeSample),
                     {true, true, 123, 123.0, fixed_t::fromNumber(123), date_t(), kTextSample, kNativeSample,
                      binary_t::fromString(kTextSample, localCodec()), true, false});
}

void testPrimitiveArithmetic() {
    Log::v(LogType::Other, u"test : arithmetic");
    {
        const Primitive low = Primitive::Integer(-9223372036854775807LL);
        const Primitive high = Primitive::Integer(9223372036854775807LL);
        JEX_ASSERT(low == -high);
        JEX_ASSERT(-low == high);
    }
    {
        const Primitive sum1 = Primitive::Integer(2147483647) + Primitive::Integer(2147483647);
        const Primitive sum2 = Primitive::Integer(-2147483648LL) + Primitive::Integer(-2147483648LL);
        JEX_ASSERT(sum1.getInteger() == 4294967294LL);
        JEX_ASSERT(sum2.getInteger() == -4294967296LL);
    }
    {
        const Primitive diff1 = Primitive::Integer(2147483647) - Primitive::Integer(-2147483648LL);
        const Primitive diff2 = Primitive::Integer(-2147483648LL) - Primitive::Integer(2147483647);
        JEX_ASSERT(diff1.getInteger() == 4294967295LL);
        JEX_ASSERT(diff2.getInteger() == -4294967295LL);
    }
    {
        const Primitive product1 = Primitive::Integer(2147483647) * Primitive::Integer(2147483647);
        const Primitive product2 = Primitive::Integer(-2147483648LL) * Primitive::Integer(-2147483648LL);
        JEX_ASSERT(product1.getInteger() == 4611686014132420609LL);
        JEX_ASSERT(product2.getInteger() == 4611686018427387904LL);
    }
    const Primitive days = Primitive::Date(date_t::fromNumber(2.5)) - Primitive::Date(date_t::fromNumber(1.0));
    JEX_ASSERT(days.toNumber() == 1.5);
}

void testPrimitiveCompare() {
    Log::v(LogType::Other, u"test : cast");
    JEX_ASSERT(Primitive::Null() == Primitive::Void());
    JEX_ASSERT(Primitive::Integer(0) == Primitive::Boolean(false));
    JEX_ASSERT(Primitive::Integer(0) == Primitive::Number(0.0));
    JEX_ASSERT(Primitive::Integer(0) == Primitive::String(u""));
    JEX_ASSERT(Primitive::Integer(0) != Primitive::Null());
}

void testPrimitiveSerial() {
    Log::v(LogType::Other, u"primitive - serial : write");
    const Primitive values[] = {
        Primitive::Void(),
        Primitive::Null(),
        Primitive::Boolean(true),
        Primitive::Boolean(false),
        Primitive::Integer(0),
        Primitive::Integer(100),
        Primitive::Number(0.0),
        Primitive::Number(123.45),
        Primitive::Fixed(fixed_t::fromNumber(0.0)),
        Primitive::Fixed(fixed_t::fromNumber(234.5678)),
        Primitive::Date(date_t::fromNumber(0.0)),
        Primitive::Date(date_t::fromNumber(345.6)),
        Primitive::String(u""),
        Primitive::String(u"abcあいう123"),
        Primitive::Binary(binary_t::fromString(u"")),
        Primitive::Binary(binary_t::fromString(u"abcあいう123")),
    };
    QByteArray bytes;
    {
        QDataStream writer(&bytes, QIODevice::WriteOnly);
        for (const Primitive& value : values)
            writer << value;
    }
    QDataStream reader(&bytes, QIODevice::ReadOnly);
    Primitive read;
    for (const Primitive& value : values) {
        reader >> read;
        JEX_ASSERT(read == value);
    }
    JEX_ASSERT(reader.atEnd());
}

} // namespace

void testPrimitive() {
    Log::d(LogType::Other, u"Unit Test : primitive ...");
    testPrimitiveBase();
    testPrimitiveCast();
    testPrimitiveArithmetic();
    testPrimitiveCompare();
    testPrimitiveSerial();
}

} // namespace jex::unit_test
