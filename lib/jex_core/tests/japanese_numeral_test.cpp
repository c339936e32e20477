// Numbers written in Japanese numerals: rounding, signs, the place and group units, the formal
// digits, digit-by-digit writing and the texts for values too large to write; then the
// script's String.suuji with its display types.

#include "extras/japanese_numeral.h"

#include "core_script_support.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>
#include <string>

namespace jex::test {
namespace {

using objects::core::japaneseNumeral;
using objects::core::NumeralStyle;
using objects::core::numeralStyle;

std::string numeral(double value, NumeralStyle style = NumeralStyle::Common) {
    return japaneseNumeral(value, style).q_str().toStdString();
}

struct NumeralCase {
    double value;
    NumeralStyle style;
    const char* expected;
};

TEST(JapaneseNumeral, WritesValues) {
    constexpr NumeralStyle common = NumeralStyle::Common;
    constexpr NumeralStyle formal = NumeralStyle::Formal;
    constexpr NumeralStyle digits = NumeralStyle::Digits;
    const NumeralCase cases[] = {
        // Rounding half up, and the sign.
        {0, common, "〇"},
        {0.4, common, "〇"},
        {-0.4, common, "〇"},
        {-0.5, common, "〇"},
        {0.5, common, "一"},
        {2.5, common, "三"},
        {-1, common, "－一"},
        {-1.5, common, "－一"},
        {-2.5, common, "－二"},
        // Place units: a one before a unit is left out, a lone one is written.
        {10, common, "十"},
        {11, common, "十一"},
        {100, common, "百"},
        {1000, common, "千"},
        {1001, common, "千一"},
        {10000, common, "一万"},
        {10000000, common, "千万"},
        {12345, common, "一万二千三百四十五"},
        // An empty group writes no group unit.
        {100000001, common, "一億一"},
        {100010000, common, "一億一万"},
        {1e20, common, "一垓"},
        {1e24, common, "一杼"},
        {1e30, common, "百穣"},
        {1e68, common, "一無量大数"},
        // Beyond 15 digits the value's text has 16 significant digits and zeros.
        {123456789012345678.0, common, "十二京三千四百五十六兆七千八百九十億千二百三十四万五千七百"},
        // Formal digits and units.
        {12345, formal, "壱萬弐千参百四拾五"},
        {21, formal, "弐拾壱"},
        {10, formal, "拾"},
        {-3, formal, "－参"},
        // Digit by digit.
        {12345, digits, "一二三四五"},
        {100, digits, "一〇〇"},
        {0, digits, "〇"},
        {-7, digits, "－七"},
        // Too large: the message alone, without the sign.
        {1e72, common, "無量大数より大きい"},
        {-1e72, common, "無量大数より大きい"},
        {1e72, digits, "無量大数より大きい"},
        {1e63, digits, "桁数が多すぎる"},
        {-1e63, digits, "桁数が多すぎる"},
        {std::numeric_limits<double>::infinity(), common, "無量大数より大きい"},
        {-std::numeric_limits<double>::infinity(), formal, "無量大数より大きい"},
        // Not a number has no digits: it shows as zero.
        {std::nan(""), common, "〇"},
        {std::nan(""), digits, "〇"},
    };
    for (const NumeralCase& c : cases)
        EXPECT_EQ(numeral(c.value, c.style), c.expected) << c.value << " in style " << static_cast<int>(c.style);
}

TEST(JapaneseNumeral, DigitByDigitUpToSixtyThreeDigits) {
    std::string expected = "一";
    for (int i = 0; i < 62; ++i)
        expected += "〇";
    EXPECT_EQ(numeral(1e62, NumeralStyle::Digits), expected);
}

TEST(JapaneseNumeral, DisplayTypesOtherThanTwoAndThreeWriteLikeOne) {
    EXPECT_EQ(numeralStyle(1), NumeralStyle::Common);
    EXPECT_EQ(numeralStyle(2), NumeralStyle::Formal);
    EXPECT_EQ(numeralStyle(3), NumeralStyle::Digits);
    for (const int other : {0, 4, -1, 1000})
        EXPECT_EQ(numeralStyle(other), NumeralStyle::Common) << other;
}

struct SuujiCase {
    const char* expression;
    const char* expected;
};

void PrintTo(const SuujiCase& c, std::ostream* os) { *os << c.expression; }

class Suuji : public CoreScript, public ::testing::WithParamInterface<SuujiCase> {};

TEST_P(Suuji, Reports) { EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected); }

const SuujiCase kSuuji[] = {
    {"String.suuji(12345)", "\"一万二千三百四十五\""},
    {"String.suuji(12345, 1)", "\"一万二千三百四十五\""},
    {"String.suuji(12345, 2)", "\"壱萬弐千参百四拾五\""},
    {"String.suuji(12345, 3)", "\"一二三四五\""},
    {"String.suuji(12345, 0)", "\"一万二千三百四十五\""},
    {"String.suuji(12345, -1)", "\"一万二千三百四十五\""},
    // The display type is the low 32 bits of the argument: 2^32 + 2 is type 2.
    {"String.suuji(21, 4294967298)", "\"弐拾壱\""},
    {"String.suuji(\"2.5\")", "\"三\""},
    {"String.suuji(-1e72, 3)", "\"無量大数より大きい\""},
};
INSTANTIATE_TEST_SUITE_P(DisplayTypes, Suuji, ::testing::ValuesIn(kSuuji));

} // namespace
} // namespace jex::test
