// Format codes: their sections and placeholder counts, the number layout, the choice of the
// section by sign and condition with its colour, dates and times (elapsed counts included),
// text sections, and the Japanese weekday, colour and era forms.

#include <jex_ui_spread/extras/spread_formatter.h>

#include "formatter_support.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace jex::objects::spread {
namespace {

using test::LocaleActor;
using test::kPinnedZone;
using Kind = SpreadFormatter::FormatTokenKind;
using Type = SpreadFormatter::FormatType;

std::string shown(const string_t& s) {
    return s.toUtf8();
}

Primitive at(int y, int m, int d, int h = 0, int min = 0) {
    return Primitive::Date(QDateTime(QDate(y, m, d), QTime(h, min)));
}

class Formats : public ::testing::Test {
protected:
    string_t format(const char16_t* code, const Primitive& value, QColor* color = nullptr, Type* type = nullptr) {
        return SpreadFormatter(string_t(code)).format(value, actor.context(), color, type);
    }
    LocaleActor actor{QLocale::c()};
};

struct Case {
    const char16_t* code;
    Primitive value;
    const char* shows;
};

void expectShows(std::initializer_list<Case> cases, const std::function<string_t(const Case&)>& run) {
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(string_t(c.code)) + " of " + c.value.toString().toUtf8());
        EXPECT_EQ(shown(run(c)), c.shows);
    }
}

TEST(FormatCodes, SectionsGetTheirTokensAndPlaceholderCounts) {
    const SpreadFormatter money(string_t(u"#,##0.00;[赤]-#,##0.00"));
    ASSERT_EQ(money.getFormatParameters().size(), 2u);
    const SpreadFormatter::FormatParameter& first = money.getFormatParameters()[0];
    EXPECT_EQ(first.integerDigits, 4);
    EXPECT_EQ(first.decimalDigits, 2);
    EXPECT_TRUE(first.thousandsSeparator);
    EXPECT_EQ(first.type, Type::Number);
    ASSERT_EQ(first.tokens.size(), 3u);
    EXPECT_EQ(first.tokens[0].kind, Kind::Digits);
    EXPECT_EQ(first.tokens[0].text, u"###0");
    EXPECT_EQ(money.getFormatParameters()[1].name, u"赤");
    EXPECT_EQ(money.getFormatParameters()[1].tokens[0].kind, Kind::Literal);

    struct Counts {
        const char16_t* code;
        int integer, decimal, scale, exponent, numerator, denominator;
    };
    for (const Counts& c : {Counts{u"0.00E+00", 1, 2, 0, 2, 0, 0}, Counts{u"# ?/???", 1, 0, 0, 0, 1, 3},
                            Counts{u"0.0,,", 1, 1, 6, 0, 0, 0}, Counts{u"0%", 1, 0, -2, 0, 0, 0},
                            Counts{u"##0.0E+0", 3, 1, 0, 1, 0, 0}, Counts{u"yyyy/mm/dd", 0, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(shown(string_t(c.code)));
        const SpreadFormatter formatter(string_t(c.code));
        const SpreadFormatter::FormatParameter& s = formatter.getFormatParameters()[0];
        EXPECT_EQ(s.integerDigits, c.integer);
        EXPECT_EQ(s.decimalDigits, c.decimal);
        EXPECT_EQ(s.scale, c.scale);
        EXPECT_EQ(s.exponentDigits, c.exponent);
        EXPECT_EQ(s.numeratorDigits, c.numerator);
        EXPECT_EQ(s.denominatorDigits, c.denominator);
    }
    // Digits after a numerator's slash are its fixed denominator, zeros among them too; after
    // any other slash they stay literals.
    struct Fixed {
        const char16_t* code;
        int denominator;
    };
    for (const Fixed& c : {Fixed{u"# ?/16", 16}, Fixed{u"?/10", 10}, Fixed{u"# ?\?/100 \"kg\"", 100},
                           Fixed{u"0 ?/8;-0 ?/8", 8}, Fixed{u"# ?/?", 0}, Fixed{u"d/10", 0}, Fixed{u"# ?/0", 0},
                           Fixed{u"# ?/1234567890", 0}}) {
        SCOPED_TRACE(shown(string_t(c.code)));
        const SpreadFormatter formatter(string_t(c.code));
        const SpreadFormatter::FormatParameter& s = formatter.getFormatParameters()[0];
        EXPECT_EQ(s.fixedDenominator, c.denominator);
        if (c.denominator > 0) {
            EXPECT_EQ(s.denominatorDigits, 0);
            EXPECT_EQ(s.tokens.back().kind == Kind::Literal ? s.tokens.back().text.q_str().left(QString::number(c.denominator).size()) : QString(),
                      QString::number(c.denominator));
        }
    }
    // Counts beyond the 8-bit fields keep the largest they hold.
    const SpreadFormatter wide(string_t(QString(200, QLatin1Char('0')) + QString(60, QLatin1Char(','))));
    EXPECT_EQ(wide.getFormatParameters()[0].integerDigits, 127);
    EXPECT_EQ(wide.getFormatParameters()[0].scale, 127);
}

TEST(FormatCodes, TypesAndQueries) {
    struct Typed {
        const char16_t* code;
        Type type;
    };
    for (const Typed& t : {Typed{u"0;-0", Type::Mixed}, Typed{u"@", Type::Text}, Typed{u"0.00", Type::Number},
                           Typed{u"yyyy", Type::DateTime}, Typed{u"0.0 ?/?", Type::Mixed}, Typed{u"", Type::None},
                           Typed{u"\"only\"", Type::None}, Typed{u"[h]:mm", Type::DateTime}}) {
        SCOPED_TRACE(shown(string_t(t.code)));
        EXPECT_EQ(SpreadFormatter(string_t(t.code)).formatType(), t.type);
    }
    EXPECT_FALSE(SpreadFormatter(string_t(u"yyyy/mm")).hasDate());
    EXPECT_TRUE(SpreadFormatter(string_t(u"0;yyyy/mm/dd")).hasDate());
    EXPECT_FALSE(SpreadFormatter(string_t(u"[h]:mm")).hasTime());
    EXPECT_TRUE(SpreadFormatter(string_t(u"h:mm")).hasTime());
    EXPECT_EQ(SpreadFormatter(string_t(u"0.0;0.000;0")).numberDigitsDecimal(), 3);
    EXPECT_EQ(SpreadFormatter().getFormatParameters().size(), 1u);
    EXPECT_EQ(SpreadFormatter(string_t(u"0.0")), SpreadFormatter(string_t(u"0.0")));
    EXPECT_NE(SpreadFormatter(string_t(u"0.0")), SpreadFormatter(string_t(u"0.00")));
    EXPECT_LT(SpreadFormatter(string_t(u"0.0")), SpreadFormatter(string_t(u"0.00")));
    SpreadFormatter reused(string_t(u"0;0;0;@"));
    reused.parse(string_t(u"0"));
    EXPECT_EQ(reused, SpreadFormatter(string_t(u"0")));
}

TEST_F(Formats, NumberLayout) {
    expectShows({{u"#,##0", Primitive::Number(1234567), "1,234,567"},
                 {u"#,##0", Primitive::Number(-1234.5), "-1,235"},
                 {u"#,##0,", Primitive::Number(1234567), "1,235"},
                 {u"0.0,,", Primitive::Number(12345678), "12.3"},
                 {u"0.00", Primitive::Number(1.235), "1.24"},
                 {u"0", Primitive::Number(2.5), "3"},
                 {u"0.0", Primitive::Number(9.96), "10.0"},
                 {u"0%", Primitive::Number(0.256), "26%"},
                 {u"0.0%", Primitive::Number(0.0005), "0.1%"},
                 {u"0.00E+00", Primitive::Number(12345), "1.23E+04"},
                 {u"0.00E+00", Primitive::Number(0.000123), "1.23E-04"},
                 {u"##0.0E+0", Primitive::Number(12345), "12.3E+3"},
                 {u"##0.0E+0", Primitive::Number(0.000123), "123.0E-6"},
                 {u"0.00E-00", Primitive::Number(12345), "1.23E04"},
                 {u"0.00E+00", Primitive::Number(0), "0.00E+00"},
                 {u"# ?/?", Primitive::Number(3.5), "3 1/2"},
                 {u"?/?", Primitive::Number(3.5), "7/2"},
                 {u"?/?", Primitive::Number(-3.5), "-7/2"},
                 {u"?/?", Primitive::Number(2), "2/1"},
                 {u"# ?\?/??", Primitive::Number(0.3333), "  1/ 3"},
                 {u"# ?/???", Primitive::Number(3.14159265358979), "3 16/113"},
                 {u"???.??", Primitive::Number(1.5), "  1.5 "},
                 {u"#.##", Primitive::Number(0.5), "0.5"},
                 {u"000-0000", Primitive::Number(1234567), "123-4567"},
                 {u"$#,##0", Primitive::Number(-5), "-$5"},
                 {u"0,000", Primitive::Integer(5), "0,005"},
                 {u".00", Primitive::Number(12.5), "12.50"},
                 {u"0.00", Primitive::Fixed(fixed_t::fromNumber(2.125)), "2.13"},
                 {u"#,##0", Primitive::Number(1e20), "100,000,000,000,000,000,000"}},
                [this](const Case& c) { return format(c.code, c.value); });
}

// Faults of the layout that are mended: each case failed before.
TEST_F(Formats, CarriesRoundingZerosAndLongFractionsSoundly) {
    expectShows({// A carry out of the mantissa moves the exponent on.
                 {u"0.0E+0", Primitive::Number(9.96), "1.0E+1"},
                 {u"0.0E+0", Primitive::Number(99999.5), "1.0E+5"},
                 {u"0.00E+00", Primitive::Number(0.099999), "1.00E-01"},
                 {u"##0.0E+0", Primitive::Number(999.96), "1.0E+3"},
                 // A percentage below one keeps no leading zeros.
                 {u"0%", Primitive::Number(0.5), "50%"},
                 {u"0.0%", Primitive::Number(0.05), "5.0%"},
                 // The nearest fraction whose denominator has as many places as the code gives.
                 {u"?/??????????", Primitive::Number(0.3333), "3333/     10000"},
                 {u"?/????", Primitive::Number(3.14159265358979), "355/ 113"},
                 {u"?/??????????", Primitive::Number(3.14159265358979), "28340180703/9020959694"}},
                [this](const Case& c) { return format(c.code, c.value); });
    const QString manyDigits = QStringLiteral("# ?/") + QString(120, QLatin1Char('?'));
    EXPECT_EQ(shown(format(reinterpret_cast<const char16_t*>(manyDigits.utf16()), Primitive::Number(0.1234567))).substr(0, 2),
              " 1");
}

TEST_F(Formats, SectionsBySignAndCondition) {
    expectShows({{u"0;(0)", Primitive::Number(-5), "(5)"},
                 {u"0;(0)", Primitive::Number(0), "0"},
                 {u"[<0]0;0", Primitive::Number(-3), "3"},
                 {u"[>100]0;[<=-100]0.0", Primitive::Number(50), "##########"},
                 {u"[>100]0;[<=-100]0.0", Primitive::Number(-150), "150.0"},
                 {u"[>=10]0.0", Primitive::Number(5), "5"},
                 // A section of literals only shows them, as Calc does.
                 {u"0;-0;\"zero\"", Primitive::Number(0), "zero"},
                 {u"0;-0;0.0", Primitive::Number(0), "0.0"},
                 {u"0;-0;0.0", Primitive::Number(-2), "-2"},
                 {u"[=1]\"one\";0", Primitive::Number(1), "one"},
                 {u"@!!", Primitive::String(u"abc"), "abc!"},
                 {u"0;0;0;\"[\"@\"]\"", Primitive::String(u"abc"), "[abc]"},
                 {u"0.00", Primitive::String(u"abc"), "abc"},
                 {u"0", Primitive::True(), "TRUE"},
                 {u"", Primitive::Number(2.5), "2.5"},
                 {u"G/標準", Primitive::Number(2.5), "2.5"},
                 {u"General", Primitive::Number(2.5), "2.5"},
                 {u"@", Primitive::Number(2.5), "2.5"},
                 {u"general", Primitive::Number(5), "?0n0ral"},
                 {u"0", Primitive::Number(std::nan("")), "nan"}},
                [this](const Case& c) { return format(c.code, c.value); });
}

TEST_F(Formats, ColourAndTypeOfTheSectionUsed) {
    QColor color(Qt::blue);
    Type type = Type::Mixed;
    EXPECT_EQ(shown(format(u"0.00;[赤]-0.00", Primitive::Number(-2.5), &color, &type)), "-2.50");
    EXPECT_EQ(color, QColor(255, 0, 0));
    EXPECT_EQ(type, Type::Number);
    format(u"0.00;[赤]-0.00", Primitive::Number(2.5), &color, &type);
    EXPECT_FALSE(color.isValid());
    struct Named {
        const char16_t* code;
        QColor color;
    };
    for (const Named& n : {Named{u"[色3]0", QColor(255, 0, 0)}, Named{u"[色17]0", QColor(0x99, 0x99, 0xFF)},
                           Named{u"[色56]0", QColor(0x33, 0x33, 0x33)}, Named{u"[青]0", QColor(0, 0, 255)},
                           Named{u"[色57]0", QColor()}, Named{u"[色0]0", QColor()}, Named{u"[Red]0", QColor()}}) {
        SCOPED_TRACE(shown(string_t(n.code)));
        format(n.code, Primitive::Number(1), &color);
        EXPECT_EQ(color, n.color);
    }
    // Void leaves both outputs as they were.
    color = QColor(Qt::green);
    type = Type::Mixed;
    EXPECT_EQ(shown(format(u"[赤]0", Primitive::Void(), &color, &type)), "");
    EXPECT_EQ(color, QColor(Qt::green));
    EXPECT_EQ(type, Type::Mixed);
    format(u"yyyy", Primitive::Number(45356), &color, &type);
    EXPECT_EQ(type, Type::DateTime);
    format(u"@", Primitive::String(u"x"), &color, &type);
    EXPECT_EQ(type, Type::Text);
}

TEST_F(Formats, DatesAndTimes) {
    ASSERT_TRUE(kPinnedZone);
    expectShows({{u"yyyy/mm/dd", at(2024, 3, 5), "2024/03/05"},
                 {u"yy-m-d", at(2024, 3, 5), "24-3-5"},
                 {u"mmm mmmm mmmmm", at(2024, 3, 5), "Mar March M"},
                 {u"mmmmmm", at(2024, 3, 5), ""},
                 {u"ddd dddd", at(2024, 3, 4), "Mon Monday"},
                 {u"h:mm", at(2024, 3, 5, 7, 9), "7:09"},
                 {u"hh:mm AM/PM", at(2024, 3, 5, 13, 5), "01:05 PM"},
                 {u"h:mm a/p", at(2024, 3, 5, 0, 30), "12:30 a"},
                 {u"mm:ss", Primitive::Number(1.5 / 1440), "01:30"},
                 {u"yyyy/mm/dd", Primitive::Number(45356), "2024/03/05"},
                 {u"yyyy", Primitive::Number(1e300), "Error"},
                 // Elapsed counts run from serial 0: one and a half days are 36 hours.
                 {u"[h]", Primitive::Number(1.5), "36"},
                 {u"[h]:mm", Primitive::Number(1.75 + 5.0 / 1440), "42:05"},
                 {u"[h]:mm:ss", Primitive::Number(1.5), "36:00:00"},
                 {u"[m]", Primitive::Number(785.0 / 1440), "785"},
                 {u"[s]", Primitive::Number(2.25), "194400"},
                 {u"[h]", at(1900, 1, 1, 6), "54"},
                 // A serial shows its time to the nearest millisecond, not cut short of it.
                 {u"hh:mm", Primitive::Number(45356.00347222222), "00:05"}},
                [this](const Case& c) { return format(c.code, c.value); });
}

// Codes of every meaningful character in any order parse and format every kind of value:
// each is a text, none fails, none runs away.
TEST_F(Formats, AnyCodeFormatsAnyValue) {
    const QString alphabet = QStringLiteral("0#?,.;%/Ee+-\"!_*@[]<>=hmsdyagHMS$ 9\\G/標準赤色3");
    const Primitive values[] = {Primitive::Number(0), Primitive::Number(-1234.5678), Primitive::Number(1e300),
                                Primitive::Number(-1e-300), Primitive::Number(0.999999), Primitive::Integer(42),
                                Primitive::String(u"text"), at(2024, 3, 5, 13, 5), Primitive::True()};
    std::uint32_t seed = 12345;
    for (int n = 0; n < 3000; ++n) {
        QString code;
        const int length = 1 + int(seed % 24);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            code += alphabet[int((seed >> 16) % std::uint32_t(alphabet.size()))];
        }
        const SpreadFormatter formatter{string_t(code)};
        ASSERT_FALSE(formatter.getFormatParameters().empty());
        for (const Primitive& value : values)
            formatter.format(value, actor.context());
    }
}

TEST(JapaneseFormats, WeekdaysColoursAndEras) {
    ASSERT_TRUE(kPinnedZone);
    LocaleActor actor(QLocale(QLocale::Japanese, QLocale::Japan));
    struct Era {
        const char16_t* code;
        Primitive value;
        const char* shows;
    };
    for (const Era& e : {Era{u"aaaa", at(2024, 3, 4), "月曜日"}, Era{u"aaa", at(2024, 3, 4), "月"},
                         Era{u"aaaa", at(2024, 3, 10), "日曜日"},
                         Era{u"ggge\"年\"m\"月\"d\"日\"", at(2019, 5, 1), "令和1年5月1日"},
                         Era{u"gee.mm.dd", at(1989, 1, 7), "S64.01.07"}, Era{u"gg", at(1989, 1, 8), "平"},
                         Era{u"ge", Primitive::Number(5), "M33"}, Era{u"ge", at(1800, 1, 1), "?0"},
                         Era{u"G/標準", Primitive::Number(1.25), "1.25"},
                         Era{u"G/標準;[赤]-0", Primitive::Number(-1.25), "-1"}}) {
        SCOPED_TRACE(shown(string_t(e.code)));
        EXPECT_EQ(shown(SpreadFormatter(string_t(e.code)).format(e.value, actor.context())), e.shows);
    }
    QColor color;
    EXPECT_EQ(shown(SpreadFormatter(string_t(u"0.00;[赤]-0.00")).format(Primitive::Number(-2.5), actor.context(), &color)),
              "-2.50");
    EXPECT_EQ(color, QColor(255, 0, 0));
}

} // namespace
} // namespace jex::objects::spread
