#include <jex/types/string.h>
#include <jex/types/strings.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTextCodec>
#include <QtGlobal>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using jex::string_t;
using jex::strings;

namespace {

using Parts = std::vector<std::u16string>;

Parts units(const std::vector<string_t>& parts) {
    Parts out;
    for (const string_t& p : parts)
        out.push_back(p.toStdU16String());
    return out;
}

std::vector<string_t> texts(std::initializer_list<const char16_t*> items) {
    std::vector<string_t> out;
    for (const char16_t* s : items)
        out.emplace_back(s);
    return out;
}

// Switches the C library to a locale whose decimal point is a comma, for one test.
class CommaLocale {
public:
    CommaLocale() {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        saved = previous ? previous : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8",
                                 "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
                active = true;
                return;
            }
        }
        std::setlocale(LC_ALL, saved.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    bool active = false;

private:
    std::string saved;
};

} // namespace

// ---------------------------------------------------------------------------
// strings::from, strings::from_utf8

TEST(StringsFrom, TextKinds) {
    EXPECT_EQ(strings::from(QStringLiteral("abc")), u"abc");
    EXPECT_EQ(strings::from(std::string("abc")), u"abc");
    EXPECT_EQ(strings::from("abc"), u"abc");
    EXPECT_EQ(strings::from("abcdef", 3), u"abc");
    EXPECT_EQ(strings::from(std::u16string(u"x\u00e9")), u"x\u00e9");
    EXPECT_EQ(strings::from(u"x\u00e9"), u"x\u00e9");
    EXPECT_EQ(strings::from(u"abcdef", 2), u"ab");
    // Units outside the Basic Multilingual Plane become surrogate pairs whatever wchar_t's width.
    EXPECT_EQ(strings::from(std::wstring(L"a\U0001F600")), u"a\U0001F600");
    EXPECT_EQ(strings::from(L"a\U0001F600"), u"a\U0001F600");
    EXPECT_EQ(strings::from(L"abc", 2), u"ab");
    // A text with a zero byte inside keeps it when the count says so.
    EXPECT_EQ(strings::from(std::string("a\0b", 3)).size(), 3u);
}

TEST(StringsFrom, NullAndEmptyArguments) {
    EXPECT_TRUE(strings::from(static_cast<const char*>(nullptr))->isNull());
    EXPECT_TRUE(strings::from(static_cast<const char*>(nullptr), 5)->isNull());
    EXPECT_TRUE(strings::from("abc", 0)->isNull());
    EXPECT_TRUE(strings::from(static_cast<const char16_t*>(nullptr))->isNull());
    EXPECT_TRUE(strings::from(static_cast<const char16_t*>(nullptr), 4)->isNull());
    EXPECT_TRUE(strings::from(u"abc", 0)->isNull());
    EXPECT_TRUE(strings::from(static_cast<const wchar_t*>(nullptr))->isNull());
    EXPECT_TRUE(strings::from(L"abc", 0)->isNull());
    EXPECT_TRUE(strings::from(static_cast<const unsigned char*>(nullptr), 3, nullptr)->isNull());
    EXPECT_TRUE(strings::from_utf8(static_cast<const char*>(nullptr))->isNull());
    EXPECT_TRUE(strings::from_utf8(static_cast<const char*>(nullptr), 3)->isNull());
}

TEST(StringsFrom, BytesThroughACodec) {
    const unsigned char bytes[] = {'a', 0xE9, 'b'};
    EXPECT_EQ(strings::from(bytes, 3, QTextCodec::codecForName("ISO-8859-1")), u"a\u00e9b");
    const unsigned char utf8[] = {'a', 0xC3, 0xA9};
    EXPECT_EQ(strings::from(utf8, 3, nullptr), u"a\u00e9") << "a null codec decodes UTF-8";
}

TEST(StringsFrom, Utf8Forms) {
    const std::string e = "\xC3\xA9";
    EXPECT_EQ(strings::from_utf8(e), u"\u00e9");
    EXPECT_EQ(strings::from_utf8(e.c_str()), u"\u00e9");
    EXPECT_EQ(strings::from_utf8("\xC3\xA9xyz", 2), u"\u00e9");
    EXPECT_EQ(strings::from_utf8(reinterpret_cast<const unsigned char*>("\xC3\xA9"), 2), u"\u00e9");
    // Every byte counts, also past a zero byte.
    EXPECT_EQ(strings::from_utf8(QByteArray("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(strings::from_utf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(StringsFrom, Integers) {
    EXPECT_EQ(strings::from(0), u"0");
    EXPECT_EQ(strings::from(-1), u"-1");
    EXPECT_EQ(strings::from(1234567890), u"1234567890");
    EXPECT_EQ(strings::from(std::numeric_limits<int>::min()), u"-2147483648");
    EXPECT_EQ(strings::from(std::numeric_limits<unsigned int>::max()), u"4294967295");
    EXPECT_EQ(strings::from(-42L), u"-42");
    EXPECT_EQ(strings::from(std::numeric_limits<unsigned long>::max()), u"18446744073709551615");
    EXPECT_EQ(strings::from(std::numeric_limits<long long>::min()), u"-9223372036854775808");
    EXPECT_EQ(strings::from(std::numeric_limits<long long>::max()), u"9223372036854775807");
    EXPECT_EQ(strings::from(std::numeric_limits<unsigned long long>::max()), u"18446744073709551615");
    EXPECT_EQ(strings::from(100u), u"100");
    EXPECT_EQ(strings::from(7), u"7");
    EXPECT_EQ(strings::from(-10203LL), u"-10203");
}

TEST(StringsFrom, Doubles) {
    struct Case {
        double value;
        const char16_t* text;
    };
    const Case cases[] = {
        {0.1, u"0.1"},
        {1.0 / 3.0, u"0.33333333333333"},
        {2.0 / 3.0, u"0.66666666666667"},
        {100.0, u"100"},
        {-12.5, u"-12.5"},
        {1e-20, u"0"},
        {0.0, u"0"},
        {-0.0, u"0"},
        {123456789012345678.0, u"123456789012345700"},
        {9.999999999999998, u"10"},
        {123456789012345.0, u"123456789012345"}, // 15 integer digits: no decimals left
        {12345678901234.56, u"12345678901234.6"},
        {1234567890123456.0, u"1234567890123456"},
        {-1234567890123456789.0, u"-1234567890123457000"},
        {0.000001, u"0.000001"},
        {1e-15, u"0"},
        {-3.0, u"-3"},
        {1e15, u"1000000000000000"},
        // Integer parts of 2^63 and more keep 16 leading digits as well.
        {-9223372036854775808.0, u"-9223372036854776000"},
        {1e19, u"10000000000000000000"},
        {1.2345678901234567e25, u"12345678901234570000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strings::from(c.value), c.text) << c.value;

    const string_t huge = strings::from(1e300);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.q_str().left(2), QStringLiteral("10"));
    EXPECT_EQ(huge.find_first_not_of(u'0', 1), string_t::npos);
}

TEST(StringsFrom, NonFiniteNumbersReadBack) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(strings::from(std::numeric_limits<double>::quiet_NaN()), u"nan");
    EXPECT_EQ(strings::from(inf), u"inf");
    EXPECT_EQ(strings::from(-inf), u"-inf");
    EXPECT_EQ(strings::from(-inf).toNumber(), -inf);
    EXPECT_TRUE(std::isnan(strings::from(std::numeric_limits<float>::quiet_NaN()).toNumber()));
}

TEST(StringsFrom, Floats) {
    struct Case {
        float value;
        const char16_t* text;
    };
    const Case cases[] = {
        {123456.7f, u"123457"}, {12345678.0f, u"12345680"}, {0.1f, u"0.1"}, {1.5f, u"1.5"},
        {-0.25f, u"-0.25"},     {1e-7f, u"0"},              {3.0f, u"3"},   {1e20f, u"100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strings::from(c.value), c.text) << c.value;
}

// ---------------------------------------------------------------------------
// Numeric readers

TEST(NumericText, ParseFullForm) {
    struct Case {
        const char16_t* text;
        int sign;
        const char16_t* integer;
        std::optional<const char16_t*> fraction;
        std::optional<const char16_t*> exponent;
        int exponentSign;
        std::size_t end;
    };
    const Case cases[] = {
        {u"-12.50e+3x", -1, u"12", u"50", u"3", +1, 9},
        {u".5", 0, u"", u"5", std::nullopt, 0, 2},
        {u"7e", 0, u"7", std::nullopt, u"", 0, 2},
        {u"+7E-", +1, u"7", std::nullopt, u"", -1, 4},
        {u"1.", 0, u"1", u"", std::nullopt, 0, 2},
        {u"1.2.3", 0, u"1", u"2", std::nullopt, 0, 3},
        {u"e5", 0, u"", std::nullopt, u"5", 0, 2},
        {u"", 0, u"", std::nullopt, std::nullopt, 0, 0},
        {u"-", -1, u"", std::nullopt, std::nullopt, 0, 1},
        {u" 1", 0, u"", std::nullopt, std::nullopt, 0, 0},
        {u"1 000", 0, u"1", std::nullopt, std::nullopt, 0, 1},
        {u"0x1F", 0, u"0", std::nullopt, std::nullopt, 0, 1},
        {u"1e+-5", 0, u"1", std::nullopt, u"", +1, 3},
        {u"\uff11\uff12", 0, u"", std::nullopt, std::nullopt, 0, 0}, // full-width digits are no digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text #" << (&c - cases));
        const std::size_t len = std::char_traits<char16_t>::length(c.text);
        int sign = 9, exponentSign = 9;
        bool hasFraction = false, hasExponent = false;
        string_t::span_t integer, fraction{c.text, 99}, exponent{c.text, 99};
        const auto end = string_t::parseNumericalString(c.text, len, sign, integer, hasFraction, fraction,
                                                        hasExponent, exponentSign, exponent);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(sign, c.sign);
        EXPECT_EQ(std::u16string(integer.first, integer.second), c.integer);
        EXPECT_GE(integer.first, c.text) << "spans point into the caller's text";
        EXPECT_EQ(hasFraction, c.fraction.has_value());
        if (c.fraction) {
            EXPECT_EQ(std::u16string(fraction.first, fraction.second), *c.fraction);
        } else {
            EXPECT_EQ(fraction, string_t::span_t(nullptr, 0));
        }
        EXPECT_EQ(hasExponent, c.exponent.has_value());
        EXPECT_EQ(exponentSign, c.exponentSign);
        if (c.exponent) {
            EXPECT_EQ(std::u16string(exponent.first, exponent.second), *c.exponent);
        } else {
            EXPECT_EQ(exponent, string_t::span_t(nullptr, 0));
        }
    }
}

TEST(NumericText, ParseShortFormStopsAfterTheInteger) {
    const char16_t* text = u"-12.5e3";
    int sign = 0;
    string_t::span_t integer;
    EXPECT_EQ(string_t::parseNumericalString(text, 7, sign, integer), 3u);
    EXPECT_EQ(sign, -1);
    EXPECT_EQ(integer.first, text + 1);
    EXPECT_EQ(integer.second, 2u);
    // The length bounds the scan even when the text goes on.
    EXPECT_EQ(string_t::parseNumericalString(u"12345", 2, sign, integer), 2u);
    EXPECT_EQ(integer.second, 2u);
}

TEST(NumericText, ToIntegerWithOverflowFlag) {
    struct Case {
        const char16_t* text;
        std::int64_t value;
        bool overflow;
    };
    const Case cases[] = {
        {u"123abc", 123, false},
        {u"-42", -42, false},
        {u"+7", 7, false},
        {u" 1", 0, false},
        {u"", 0, false},
        {u"-", 0, false},
        {u"-0", 0, false},
        {u"000123", 123, false},
        {u"12.9", 12, false},
        {u"9223372036854775807", 9223372036854775807, false},
        {u"-9223372036854775807", -9223372036854775807, false},
        {u"9223372036854775808", 9223372036854775800, true},
        {u"-9223372036854775808", -9223372036854775800, true},
        {u"92233720368547758070", -10, true},
        {u"\uff11", 0, false},
    };
    for (const Case& c : cases) {
        const std::size_t len = std::char_traits<char16_t>::length(c.text);
        bool overflow = !c.overflow; // the reader must set the flag either way
        EXPECT_EQ(string_t::toInteger(c.text, len, &overflow), c.value) << string_t(c.text).toUtf8();
        EXPECT_EQ(overflow, c.overflow) << string_t(c.text).toUtf8();
        EXPECT_EQ(string_t::toInteger(c.text, len, nullptr), c.value);
        EXPECT_EQ(string_t::toInteger(c.text), c.value);
        EXPECT_EQ(string_t(c.text).toInteger(), c.value);
        EXPECT_EQ(string_t::toInteger(QString::fromUtf16(c.text)), c.value);
    }
}

TEST(NumericText, ToIntegerOfASplitNumber) {
    bool overflow = true;
    const char16_t* digits = u"1x2";
    EXPECT_EQ(string_t::toInteger(-1, {digits, 3}, &overflow), -12) << "units that are no digits are skipped";
    EXPECT_FALSE(overflow);
    EXPECT_EQ(string_t::toInteger(+1, {nullptr, 0}, &overflow), 0);
    const char16_t* max = u"9223372036854775808";
    EXPECT_EQ(string_t::toInteger(-1, {max, 19}, &overflow), -9223372036854775800);
    EXPECT_TRUE(overflow);
}

TEST(NumericText, ToNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::u16string text;
        double value;
    };
    const Case cases[] = {
        {u"", 0.0},
        {u"abc", 0.0},
        {u"12abc", 12.0},
        {u" 12", 12.0},
        {u"\t\n-2.5e3xyz", -2500.0},
        {u"1,5", 1.0},
        {u"1.5", 1.5},
        {u".5", 0.5},
        {u"+.5e1", 5.0},
        {u"1e999", nan},
        {u"-1e999", nan},
        {u"0x10", 16.0},
        {u"INF", inf},
        {u"-Infinity", -inf},
        {u"nan", nan},
        {u"\uff11\uff12", 0.0},
        {u"\u00a012", 0.0}, // a no-break space is not white space for the reader
        {std::u16string(u"12\0" u"34", 5), 12.0},
        {u"1" + std::u16string(99, u'0'), 1e99},
        {u"0." + std::u16string(200, u'0') + u"1", 1e-201},
    };
    for (const Case& c : cases) {
        const double got = string_t::toNumber(c.text.data(), c.text.size());
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got)) << string_t(c.text).toUtf8();
        else
            EXPECT_EQ(got, c.value) << string_t(c.text).toUtf8();
        EXPECT_EQ(std::isnan(string_t(c.text).toNumber()), std::isnan(got));
    }
    EXPECT_EQ(string_t::toNumber(u"2.25"), 2.25);
    EXPECT_EQ(string_t::toNumber(QStringLiteral("2.25")), 2.25);
    EXPECT_EQ(string_t::toNumber(static_cast<const char16_t*>(nullptr)), 0.0);
    EXPECT_EQ(string_t::toNumber(nullptr, 10), 0.0);
}

TEST(NumericText, UnderflowIsASmallNumberNotNaN) {
    const double subnormal = string_t::toNumber(u"1e-310");
    EXPECT_FALSE(std::isnan(subnormal));
    EXPECT_GT(subnormal, 0.0);
    EXPECT_LT(subnormal, std::numeric_limits<double>::min());
    EXPECT_NEAR(subnormal, 1e-310, 1e-320);

    const double zero = string_t::toNumber(u"1e-400");
    EXPECT_EQ(zero, 0.0);
    const double negativeZero = string_t::toNumber(u"-1e-400");
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(NumericText, DecimalPointIgnoresTheProcessLocale) {
    CommaLocale locale;
    if (!locale.active)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(string_t::toNumber(u"1.5"), 1.5);
    EXPECT_EQ(string_t::toNumber(u"1,5"), 1.0);
    EXPECT_EQ(string_t::toNumber(u"-2.5e-3"), -0.0025);
    EXPECT_EQ(strings::from(1.5), u"1.5");
    EXPECT_EQ(strings::from(-1234.0625), u"-1234.0625");
    EXPECT_EQ(strings::from(0.5f), u"0.5");
    EXPECT_EQ(strings::from(1234567), u"1234567") << "no thousands separators either";
}

// Every reader answers malformed text with its fallback: 0, NaN or a partial value, never a
// crash, a hang or a read past the given length.
TEST(NumericText, MalformedTextGetsTheFallback) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::u16string text;
        std::int64_t integer;
        double number;
    };
    const Case cases[] = {
        {u"+", 0, 0.0},
        {u"--1", 0, 0.0},
        {u"+-1", 0, 0.0},
        {u"++1", 0, 0.0},
        {u".", 0, 0.0},
        {u"..1", 0, 0.0},
        {u"-.e", 0, 0.0},
        {u"e", 0, 0.0},
        {u"1e", 1, 1.0},
        {u"1e+", 1, 1.0},
        {u"0x", 0, 0.0},
        {u"0xZ", 0, 0.0},
        {u"nan(", 0, nan},
        {u"infinit", 0, std::numeric_limits<double>::infinity()},
        {u"\xd800", 0, 0.0},                     // a lone surrogate
        {u"\xdc00" u"5", 0, 0.0},
        {u"\xffff", 0, 0.0},
        {std::u16string(1, u'\0'), 0, 0.0},
        {std::u16string(u"\0" u"5", 2), 0, 0.0},
        {std::u16string(5000, u'9'), 0, nan},    // integer: wraps with the flag; number: too large
        {std::u16string(5000, u'-'), 0, 0.0},
        {u"1" + std::u16string(5000, u'.'), 1, 1.0},
        {u"0." + std::u16string(5000, u'0'), 0, 0.0},
        {u"1e99999999999999999999", 1, nan},
        {u"1e-99999999999999999999", 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        const char16_t* text = c.text.data();
        const std::size_t len = c.text.size();

        int sign, exponentSign;
        bool hasFraction, hasExponent;
        string_t::span_t integer, fraction, exponent;
        const auto end = string_t::parseNumericalString(text, len, sign, integer, hasFraction, fraction,
                                                        hasExponent, exponentSign, exponent);
        EXPECT_LE(end, len);
        for (const string_t::span_t& span : {integer, fraction, exponent}) {
            if (span.first) {
                EXPECT_GE(span.first, text);
                EXPECT_LE(span.first + span.second, text + len);
            }
        }

        bool overflow = false;
        const std::int64_t value = string_t::toInteger(text, len, &overflow);
        if (len == 5000 && c.text[0] == u'9')
            EXPECT_TRUE(overflow);
        else
            EXPECT_EQ(value, c.integer);

        const double number = string_t::toNumber(text, len);
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(number));
        else
            EXPECT_EQ(number, c.number);
    }
    // A null text with a length is an empty text.
    int sign;
    string_t::span_t integer;
    EXPECT_EQ(string_t::parseNumericalString(nullptr, 8, sign, integer), 0u);
    EXPECT_EQ(string_t::toInteger(nullptr, 8, nullptr), 0);
    EXPECT_EQ(string_t::toInteger(static_cast<const char16_t*>(nullptr)), 0);
}

// ---------------------------------------------------------------------------
// Text utilities

TEST(TextUtilities, Split) {
    struct Case {
        const char16_t* text;
        const char16_t* separator;
        bool skipEmpty;
        Parts parts;
    };
    const Case cases[] = {
        {u"a,,b", u",", false, {u"a", u"", u"b"}},
        {u"a,,b", u",", true, {u"a", u"b"}},
        {u"a,", u",", false, {u"a", u""}},
        {u",a", u",", false, {u"", u"a"}},
        {u"abc", u",", false, {u"abc"}},
        {u"", u",", false, {u""}},
        {u"", u",", true, {}},
        {u"a::b::", u"::", false, {u"a", u"b", u""}},
        {u"a:::b", u"::", false, {u"a", u":b"}},
        {u"aXb", u"x", false, {u"aXb"}}, // case-sensitive
        // An empty separator matches nowhere: the whole text is the one part.
        {u"abc", u"", false, {u"abc"}},
        {u"", u"", false, {u""}},
        {u"", u"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        const string_t text(c.text);
        EXPECT_EQ(units(text.split(string_t(c.separator), c.skipEmpty)), c.parts);
        if (std::char_traits<char16_t>::length(c.separator) == 1) {
            EXPECT_EQ(units(text.split(c.separator[0], c.skipEmpty)), c.parts);
        }
    }
    EXPECT_EQ(string_t(u"a,b").split(u','), texts({u"a", u"b"})) << "skipping empty parts is off by default";
}

TEST(TextUtilities, Join) {
    const auto items = texts({u"a", u"b", u"c"});
    EXPECT_EQ(string_t::join(u", ", items), u"a, b, c");
    EXPECT_EQ(string_t::join(u"-", items.begin() + 1, items.end()), u"b-c");
    EXPECT_EQ(string_t::join(u"-", texts({u"", u""})), u"-");
    EXPECT_TRUE(string_t::join(u",", {})->isNull());
    EXPECT_TRUE(string_t::join(u",", items.begin(), items.begin())->isNull());

    EXPECT_EQ(string_t::join(u",", u"[", u"]", items, false), u"[a,b,c]");
    EXPECT_EQ(string_t::join(u",", u"[", u"]", items, true), u"[a,b,c]");
    EXPECT_EQ(string_t::join(u",", u"[", u"]", {}, false), u"[]");
    const string_t none = string_t::join(u",", u"[", u"]", {}, true);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none->isNull()) << "the empty text, not the null text";
}

TEST(TextUtilities, ReplaceAllText) {
    struct Case {
        const char16_t* text;
        const char16_t* before;
        const char16_t* after;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"aba", u"a", u"aa", u"aabaa"}, // inserted text is never searched again
        {u"aaa", u"aa", u"b", u"ba"},
        {u"abc", u"x", u"y", u"abc"},
        {u"abcabc", u"bc", u"", u"aa"},
        {u"Abc", u"a", u"x", u"Abc"},
        {u"", u"a", u"b", u""},
        {u"abc", u"", u"x", u"abc"}, // an empty text to find matches nowhere
    };
    for (const Case& c : cases) {
        string_t member(c.text);
        EXPECT_EQ(member.replace_all(string_t(c.before), string_t(c.after)), c.result);
        EXPECT_EQ(member, c.result);
        string_t target(c.text);
        EXPECT_EQ(&string_t::replace_all(target, string_t(c.before), string_t(c.after)), &target);
        EXPECT_EQ(target, c.result);

        std::string bytes = string_t(c.text).toUtf8();
        EXPECT_EQ(string_t::replace_all(bytes, string_t(c.before).toUtf8(), string_t(c.after).toUtf8()),
                  string_t(c.result).toUtf8());
    }
}

TEST(TextUtilities, ReplaceAllUnits) {
    string_t text(u"a.b.c");
    EXPECT_EQ(text.replace_all(u'.', u'/'), u"a/b/c");
    EXPECT_EQ(string_t::replace_all(text, u'/', u'/'), u"a/b/c");
    std::string bytes = "a.b.c";
    EXPECT_EQ(string_t::replace_all(bytes, '.', '-'), "a-b-c");
    EXPECT_EQ(bytes, "a-b-c");
}

TEST(TextUtilities, Ellipsize) {
    struct Case {
        const char16_t* text;
        std::size_t max;
        const char16_t* ellipsis;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"abcdefgh", 5, u"...", u"ab..."}, {u"abcdefgh", 2, u"...", u"..."}, {u"abcdefgh", 3, u"...", u"..."},
        {u"abcdefgh", 8, u"...", u"abcdefgh"}, {u"abc", 100, u"...", u"abc"}, {u"abcdefgh", 0, u"", u""},
        {u"abcdefgh", 4, u"", u"abcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(string_t(c.text).ellipsize(c.max, c.ellipsis), c.result) << string_t(c.text).toUtf8();
}

TEST(TextUtilities, ExpandEnvironmentVariable) {
    qputenv("JEX_STRINGS_TEST_VAR", "value");
    qputenv("JEX_STRINGS_TEST_EMPTY", "");
    qunsetenv("JEX_STRINGS_TEST_UNSET");
    struct Case {
        std::u16string text;
        std::u16string result;
    };
    const Case cases[] = {
        {u"x%JEX_STRINGS_TEST_VAR%y", u"xvaluey"},
        {u"%JEX_STRINGS_TEST_VAR%%JEX_STRINGS_TEST_VAR%", u"valuevalue"},
        {u"[%JEX_STRINGS_TEST_EMPTY%]", u"[]"},
        {u"x%^PATH%y", u"x%PATH%y"},
        {u"100%%", u"100%%"},
        {u"%JEX_STRINGS_TEST_UNSET%", u"%JEX_STRINGS_TEST_UNSET%"},
        {u"50%", u"50%"},
        {u"a%b%c%d", u"a%b%c%d"},
        {u"%", u"%"},
        {u"plain", u"plain"},
        {std::u16string(u"ab\0%JEX_STRINGS_TEST_VAR%", 25), u"ab"}, // the walk ends at a zero unit
    };
    for (const Case& c : cases)
        EXPECT_EQ(string_t(c.text).expandEnvironmentVariable(), c.result) << string_t(c.text).toUtf8();

    // The environment is read anew on every call.
    qputenv("JEX_STRINGS_TEST_VAR", "other");
    EXPECT_EQ(string_t(u"%JEX_STRINGS_TEST_VAR%").expandEnvironmentVariable(), u"other");
    qunsetenv("JEX_STRINGS_TEST_VAR");
    qunsetenv("JEX_STRINGS_TEST_EMPTY");
}
