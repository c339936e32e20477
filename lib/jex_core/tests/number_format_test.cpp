// The number format language through its two entry points, NumberObject::format for doubles
// and FixedObject::format for fixed-point decimals: digit places, grouping, signs, currency,
// switches, quoted text, overflow marks, rounding against cutting, the caller's switches, the
// locale's characters and the compatibility mode's leading blank.

#include <jex_core/objects/fixed_object.h>
#include <jex_core/objects/number_object.h>

#include "class_support.h"
#include "default_locale_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/fixed.h>

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace jex::test {
namespace {

using objects::core::FixedObject;
using objects::core::NumberObject;

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

// The caller's switches of the number form.
struct Switches {
    std::int64_t decimals;
    bool hasValue;
    bool negative;
    bool showPlus;
    char16_t literalMask;
    bool keepTrailingZeros;
};

constexpr Switches kPlain{-1, true, false, false, 0, true};
constexpr Switches kDropZeros{-1, true, false, false, 0, false};
constexpr Switches kNoValue{-1, false, false, false, 0, true};
constexpr Switches kNegativeZero{-1, true, true, false, 0, true};
constexpr Switches kShowPlus{-1, true, false, true, 0, true};
constexpr Switches kMasked{-1, true, false, false, u'_', true};
constexpr Switches decimals(std::int64_t count) { return {count, true, false, false, 0, true}; }

struct NumberRow {
    const char16_t* format;
    double value;
    Switches switches;
    const char16_t* expected;
};

struct FixedRow {
    const char16_t* format;
    std::int64_t count; // ten-thousandths
    const char16_t* expected;
};

std::string shown(const string_t& text) { return "\"" + str(text) + "\""; }

// The actor's locale (which the fixed-point form always uses) is pinned, to the United States
// unless said otherwise.
class NumberFormat : private DefaultLocale, public ClassModelTest {
protected:
    explicit NumberFormat(const QLocale& locale = kUnitedStates, ContextOptions options = ContextOptions::None)
        : DefaultLocale(locale), ClassModelTest(options) {}

    std::string number(const QLocale& locale, const NumberRow& row) {
        const Switches& s = row.switches;
        return shown(NumberObject::format(context(), locale, string_t(row.format), row.value, s.decimals, s.hasValue,
                                          s.negative, s.showPlus, s.literalMask, s.keepTrailingZeros));
    }
    std::string fixed(const FixedRow& row) {
        return shown(FixedObject::format(context(), string_t(row.format), fixed_t::fromInternalValue(row.count)));
    }
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

TEST_F(NumberFormat, NumbersFillTheTemplate) {
    const NumberRow rows[] = {
        // Digit places: leading zeros stay at "0", go at "9", become blanks at " ".
        {u"999", 5, kPlain, u"5"},
        {u"   ", 5, kPlain, u"  5"},
        {u"000", 5, kPlain, u"005"},
        {u"990", 0, kPlain, u"0"},
        {u"999", 0, kPlain, u""},
        {u"9 90", 5, kPlain, u" 5"},
        // Grouping, also of digits that stand beyond the declared places.
        {u"9,999,999", 1234567, kPlain, u"1,234,567"},
        {u",", 1234567.5, kPlain, u"1,234,567"},
        {u"  9,999", 1234, kPlain, u"  1,234"},
        // The fraction: rounded to its places, cut without a point, natural after a bare point.
        {u"9,999.99", 1234.567, kPlain, u"1,234.57"},
        {u"99D99", 1.5, kPlain, u"1.50"},
        {u"999", 2.7, kPlain, u"2"},
        {u"999.", 2.75, kPlain, u"2.75"},
        {u"0.99", 0.5, kPlain, u"0.50"},
        {u"0.99", 0.5, kDropZeros, u"0.5"},
        {u"0.90", 0.5, kDropZeros, u"0.50"},
        {u"0.99", 0.996, kPlain, u"1.00"},
        // Signs: "S" shows either sign, "MI" only the negative one; leading or trailing by place.
        {u"S9,990.00", -5, kPlain, u"-5.00"},
        {u"S9,990.00", 5, kPlain, u"+5.00"},
        {u"9,990.00S", -5, kPlain, u"5.00-"},
        {u"9,990.00MI", 5, kPlain, u"5.00 "},
        {u"9,990.00MI", -5, kPlain, u"5.00-"},
        {u"MI9,990.00", 5, kPlain, u"5.00"},
        {u"MI9,990.00", -5, kPlain, u"-5.00"},
        {u"MI   9.00", -5, kPlain, u"-   5.00"},
        {u".99S", -0.5, kPlain, u"0.50-"}, // digits beyond the places keep their zeros
        {u"S.99", -0.5, kPlain, u"-0.50"},
        // A number is never shown without its sign: without a sign element a negative one
        // takes it in front of its digits, on the blank place before them where there is one.
        {u"999", -5, kPlain, u"-5"},
        {u"9,990.00", -10, kPlain, u"-10.00"},
        {u"9,990.00", -1234.5, kPlain, u"-1,234.50"},
        {u"   ", -5, kPlain, u" -5"},
        {u"   ", -123, kPlain, u"-123"},
        {u"$999", -12, kPlain, u"$-12"},
        {u"\"Total \"9,990", -1234, kPlain, u"Total -1,234"},
        {u"9,990.00", 0, kNegativeZero, u"-0.00"},
        {u"MI990", 5, kShowPlus, u"+5"},
        {u"990MI", 5, kShowPlus, u"5+"},
        {u"S990", 0, kNegativeZero, u"-0"},
        {u"S990", 0, kPlain, u"+0"},
        {u"S990", kNaN, kPlain, u"+nan"}, // NaN is not negative
        // Currency: "$" always in front, "L" by place, both in front of a leading sign.
        {u"$999", 12, kPlain, u"$12"},
        {u"L9,990", 1234, kPlain, u"$1,234"},
        {u"9,990L", 1234, kPlain, u"1,234$"},
        {u"LS990", -5, kPlain, u"$-5"},
        // Free form: "@", or no digit place at all; natural digits, no template, no overflow.
        {u"@", -1234.5, kPlain, u"-1234.5"},
        {u"", 1234.5, kPlain, u"1234.5"},
        {u"", -0.25, kPlain, u"-0.25"},
        {u"999.@", 1234.5, kPlain, u"1234.5"},
        {u"S", -5, kPlain, u"-5"},
        {u"$", 12, kPlain, u"$12"},
        {u"@", 1e20, kPlain, u"100000000000000000000"},
        {u"@", 1234567890123456789.0, kPlain, u"1234567890123457000"},
        {u"@", 0.1 + 0.2, kPlain, u"0.3"},
        {u"@", kNaN, kPlain, u"nan"},
        {u"@", -kInfinity, kPlain, u"-inf"},
        // Overflow: digits cut from the left and marked, unless "!", "@" or a fraction ",".
        {u"9,999", 1234567, kPlain, u"4,567 ! "},
        {u"!99", 123, kPlain, u"23"},
        {u"99.9,", 123.4, kPlain, u"23.4"},
        {u"9.99", 9.999, kPlain, u".00 ! "},
        {u"MI999,999,999,999,990.999999999999999", 1e20, kDropZeros, u"0 ! "},
        // The caller's decimals through "*", and the "N" switch.
        {u"9.*", 1, decimals(2), u"1.00"},
        {u"9.9*", 1, decimals(3), u"1.000"},
        {u"9.9*", 1, decimals(0), u"1.0"},
        {u"@*", 1.5, decimals(3), u"1.500"},
        {u"9.*", 1, kPlain, u"1"},
        {u"N999", 5, kNoValue, u""},
        {u"N999", 5, kPlain, u"5"},
        {u"999", 5, kNoValue, u"5"},
        // Quoted text is copied (or masked); other characters are echoed with "?".
        {u"\"Total \"9,990", 1234, kPlain, u"Total 1,234"},
        {u"\"No.\"990", 5, kMasked, u"___5"},
        {u"990\"kg", 5, kPlain, u"5kg"},
        {u"\"only text\"", 5, kPlain, u"5"},
        {u"999-99", 12345, kPlain, u"12345-?"},
        {u"MX999", 5, kPlain, u"?X?5"},
        {u"I9", 5, kPlain, u"I?5"},
        {u"#,##0.00", 1234.5, kPlain, u"#?4.50 ! #?#?"},
    };
    for (const NumberRow& row : rows) {
        SCOPED_TRACE(shown(string_t(row.format)) + " with " + std::to_string(row.value));
        EXPECT_EQ(number(kUnitedStates, row), shown(string_t(row.expected)));
    }
}

// Where a format places the sign itself: at a sign element, or in the free form.
TEST_F(NumberFormat, TellsWhereAFormatPlacesTheSign) {
    const struct { const char16_t* format; bool places; } rows[] = {
        {u"S990", true}, {u"990MI", true}, {u"@", true}, {u"", true}, {u"$", true}, {u"\"kg\"", true},
        {u"999", false}, {u"9,990.00", false}, {u"\"S\"999", false}, {u",", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NumberObject::formatPlacesSign(string_t(row.format)), row.places) << shown(string_t(row.format));
}

// The separators, signs and currency symbol are the locale's own.
TEST_F(NumberFormat, TheLocaleSuppliesSignsSeparatorsAndCurrency) {
    const QLocale germany(QLocale::German, QLocale::Germany);
    const QLocale sweden(QLocale::Swedish, QLocale::Sweden);
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    struct Row {
        const QLocale& locale;
        NumberRow row;
    };
    const Row rows[] = {
        {germany, {u"9,990.00", 1234.5, kPlain, u"1.234,50"}},
        {germany, {u"L9,990", 1234, kPlain, u"€1.234"}},
        {germany, {u"@", -1.5, kPlain, u"-1,5"}},
        {sweden, {u"S9,990", -1234, kPlain, u"\u22121\u00a0234"}},
        {sweden, {u"9,990MI", -5, kPlain, u"5\u2212"}},
        {japan, {u"L9,990", 1234, kPlain, u"\uffe51,234"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(str(string_t(r.locale.name())) + " " + shown(string_t(r.row.format)));
        EXPECT_EQ(number(r.locale, r.row), shown(string_t(r.row.expected)));
    }
}

TEST_F(NumberFormat, FixedPointValuesAreCutNotRounded) {
    const FixedRow rows[] = {
        {u"9,999.99", 12345678, u"1,234.56"},
        {u"9,990.99", 12340000, u"1,234"},
        {u"999", 27500, u"2"},
        {u"999.", 27500, u"2.75"},
        {u"0.00", 5000, u"0.50"},
        {u"0.99", 5000, u"0.5"}, // zeros at "9" places always go
        {u"9.99", 99990, u"9.99"},
        // "*" keeps the point even when no fraction digit remains.
        {u"9.9*", 10000, u"1."},
        {u"@*", 10000, u"1."},
        {u"9*", 10000, u"1"},
        // The leading "MI": a blank in front; the minus sign sits right before the digits.
        {u"MI9990.00", -50000, u"-5.00"},
        {u"MI9990.00", 50000, u" 5.00"},
        {u"MI   9.00", -50000, u"   -5.00"},
        {u"MI99", -5000, u"-"},
        {u"9990.00MI", 50000, u"5.00 "},
        {u"9990.00MI", -50000, u"5.00-"},
        {u"S990", 50000, u"+5"},
        {u"S990", -50000, u"-5"},
        {u"9,990.00", -100000, u"-10.00"},
        {u"  9", -50000, u" -5"},
        // Free form, the whole range, "N" without meaning, overflow as for numbers.
        {u"@", -15000, u"-1.5"},
        {u"", 1, u"0.0001"},
        {u"@", std::numeric_limits<std::int64_t>::min(), u"-922337203685477.5808"},
        {u",", std::numeric_limits<std::int64_t>::max(), u"922,337,203,685,477"},
        {u"N999", 50000, u"5"},
        {u"9,999", 12345670000, u"4,567 ! "},
        {u"\"No.\"990", 50000, u"No.5"},
    };
    for (const FixedRow& row : rows) {
        SCOPED_TRACE(shown(string_t(row.format)) + " with " + std::to_string(row.count));
        EXPECT_EQ(fixed(row), shown(string_t(row.expected)));
    }
}

class GermanNumberFormat : public NumberFormat {
protected:
    GermanNumberFormat() : NumberFormat(QLocale(QLocale::German, QLocale::Germany)) {}
};

// The forms without a locale use the actor's current one.
TEST_F(GermanNumberFormat, TheActorsLocaleServesTheShortForms) {
    const string_t format(u"SL9,990.99");
    EXPECT_EQ(shown(NumberObject::format(context(), format, -1234.5, -1, true, false, false, 0, false)),
              shown(string_t(u"€-1.234,5")));
    EXPECT_EQ(shown(FixedObject::format(context(), format, fixed_t::fromInternalValue(-12345000))),
              shown(string_t(u"€-1.234,5")));
}

class CompatNumberFormat : public NumberFormat {
protected:
    CompatNumberFormat() : NumberFormat(kUnitedStates, ContextOptions::CompatMode) {}
};

// In compatibility mode a leading "MI" leaves a blank for the sign of a value that is not
// negative; the trailing one and the fixed-point form do that in every mode.
TEST_F(CompatNumberFormat, LeadingMinusLeavesABlankForTheSign) {
    EXPECT_EQ(number(kUnitedStates, {u"MI9,990.00", 5, kPlain, nullptr}), "\" 5.00\"");
    EXPECT_EQ(number(kUnitedStates, {u"MI9,990.00", -5, kPlain, nullptr}), "\"-5.00\"");
    EXPECT_EQ(number(kUnitedStates, {u"MI9,990.00", 5, kShowPlus, nullptr}), "\"+5.00\"");
    EXPECT_EQ(number(kUnitedStates, {u"9,990.00MI", 5, kPlain, nullptr}), "\"5.00 \"");
    EXPECT_EQ(fixed({u"MI9990.00", 50000, nullptr}), "\" 5.00\"");
    EXPECT_EQ(fixed({u"MI   9.00", -50000, nullptr}), "\"   -5.00\"");
}

} // namespace
} // namespace jex::test
