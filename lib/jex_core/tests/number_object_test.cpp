// The boxed double "JEX::Common::Core::Number": its declaration with the limits of the double,
// numbers boxed for member calls in scripts (radix, format, exponent, precision and locale
// texts, and their refused arguments), the value property and constructor, equivalence,
// cloning and marshalling.

#include <jex_core/objects/fixed_object.h>
#include <jex_core/objects/number_object.h>

#include "class_support.h"
#include "core_script_support.h"
#include "default_locale_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/types/fixed.h>

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::NumberObject;

const char* const kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(NumberDeclaration, IsAConcreteBoxedValueWithTheLimitsOfTheDouble) {
    const ClassSpec& spec = NumberObject::spec();
    EXPECT_EQ(&spec, &NumberObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Number"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Primitive"));
    EXPECT_EQ(std::uint32_t(spec.features()), 0x1000013u);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    EXPECT_TRUE(spec.methods(true).empty());
    EXPECT_TRUE(spec.properties(true).empty());

    ASSERT_EQ(spec.enums().size(), 1u);
    const EnumSpec& limits = spec.enums().front();
    EXPECT_EQ(limits.name(), sym(u"Limits"));
    EXPECT_EQ(limits.type(), EnumType::Value);
    ASSERT_EQ(limits.constants().size(), 2u);
    EXPECT_EQ(limits.constants()[0].name(), sym(u"MAX_VALUE"));
    EXPECT_EQ(bitsOf(limits.constants()[0].value().toNumber()), 0x7FEFFFFFFFFFFFFFu);
    // The smallest normal double, not the smallest subnormal one.
    EXPECT_EQ(limits.constants()[1].name(), sym(u"MIN_VALUE"));
    EXPECT_EQ(bitsOf(limits.constants()[1].value().toNumber()), 0x0010000000000000u);
    EXPECT_TRUE(limits.constants()[1].value().isNumber());

    const std::vector<PropertySpec>& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].name(), sym(u"value"));
    EXPECT_TRUE(properties[0].isReadable() && properties[0].isWritable());
    EXPECT_EQ(properties[0].type(), TypeInfo::Number(false));

    struct Row {
        const char16_t* name;
        bool constant;
        std::size_t signatures;
        std::uint64_t maxArgs;
    };
    const Row rows[] = {{u"<init>", false, 1, 1},      {u"toLocaleString", true, 1, 0}, {u"toExponential", true, 1, 1},
                        {u"toPrecision", true, 1, 1}, {u"toString", true, 2, 1}};
    const std::vector<MethodSpec>& methods = spec.methods(false);
    ASSERT_EQ(methods.size(), std::size(rows));
    for (std::size_t i = 0; i < methods.size(); ++i) {
        SCOPED_TRACE(str(string_t(rows[i].name)));
        EXPECT_EQ(methods[i].name(), sym(rows[i].name));
        EXPECT_EQ(methods[i].isConstant(), rows[i].constant);
        EXPECT_EQ(methods[i].signatures().size(), rows[i].signatures);
        EXPECT_EQ(methods[i].minArgs(), 0u);
        EXPECT_EQ(methods[i].maxArgs(), rows[i].maxArgs);
    }
}

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

// A console actor with the core library in a pinned locale.
class NumberScriptBase : private DefaultLocale, public CoreScript {
protected:
    explicit NumberScriptBase(ContextOptions options = ContextOptions::None)
        : DefaultLocale(kUnitedStates), CoreScript(options) {}
};

class NumberScript : public NumberScriptBase, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(NumberScript, Evaluates) { EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected); }

// A format is never an error: quoted text is copied whatever it holds, a character outside the
// language is echoed followed by "?" (an "M" without its "I" as "?" alone), and a format
// without any template character gives the plain number text. The same for Number and Fixed,
// in both modes (a compatible script's literals box into the compatibility library's classes,
// so the objects are made by name).
struct FormatCase {
    const char* cls;
    const char* value;
    const char* format;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.cls << "(" << c.value << ").toString(" << c.format << ")"; }

const FormatCase kFormatsOutsideTheLanguage[] = {
    {"Number", "5", "\"\\\"#\\\" 990\"", "\"# 5\""},
    {"Number", "12345", "\"999-99\"", "\"12345-?\""},
    {"Number", "5", "\"9I9\"", "\"5I?\""},
    {"Number", "5", "\"MX999\"", "\"?X?5\""},
    {"Number", "1234.5", "\"#,##0.00\"", "\"#?4.50 ! #?#?\""},
    {"Number", "10", "\"16\"", "\"10\""},
    {"Number", "-2.5", "\"kg\"", "\"-2.5\""},
    {"Fixed", "12345", "\"999-99\"", "\"12345-?\""},
    {"Fixed", "1234.5", "\"#,##0.00\"", "\"#?4.50 ! #?#?\""},
    {"Fixed", "5", "\"9.9m\"", "\"5m?\""},
    {"Fixed", "10", "16", "\"10\""},
};

std::string formatted(const FormatCase& c) {
    return std::string("(new JEX::Common::Core::") + c.cls + "(" + c.value + ")).toString(" + c.format + ")";
}

class FormatScript : public NumberScriptBase, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatScript, GivesTheTextOfTheFormatLanguage) { EXPECT_EQ(evaluate(formatted(GetParam())), GetParam().expected); }

class CompatFormatScript : public NumberScriptBase, public ::testing::WithParamInterface<FormatCase> {
protected:
    CompatFormatScript() : NumberScriptBase(ContextOptions::CompatMode) {}
};

TEST_P(CompatFormatScript, GivesTheTextOfTheFormatLanguage) {
    EXPECT_EQ(evaluate(formatted(GetParam())), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(OutsideTheLanguage, FormatScript, ::testing::ValuesIn(kFormatsOutsideTheLanguage));
INSTANTIATE_TEST_SUITE_P(OutsideTheLanguage, CompatFormatScript, ::testing::ValuesIn(kFormatsOutsideTheLanguage));

// Compatible scripts were written for a runtime that echoed such characters silently.
TEST_F(CompatFormatScript, AFormatOutsideTheLanguageIsNotWarnedOf) {
    LogRecorder log;
    EXPECT_EQ(evaluate(formatted({"Number", "5", "\"99 compat\"", nullptr}) + " + " +
                       formatted({"Fixed", "5", "\"99 compat\"", nullptr})),
              "\"5c?o?m?p?a?t?5c?o?m?p?a?t?\"");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("the format")), std::vector<QString>());
}

const ExpressionCase kMembers[] = {
    // Radix texts: digits above 9 in lower case, at most 15 fraction digits, cut.
    {"(255).toString(16)", "\"ff\""},
    {"(255.5).toString(16)", "\"ff.8\""},
    {"(-10.25).toString(2)", "\"-1010.01\""},
    {"(0.1).toString(2)", "\"0.000110011001100\""},
    {"(35).toString(36)", "\"z\""},
    {"(-255).toString(16)", "\"-ff\""},
    {"(1e20).toString(16)", "\"56bc75e2d63100000\""},
    {"(true).toString(2)", "\"1\""},
    {"(2.5).toString(10)", "\"2.5\""},
    {"(2.5).toString()", "\"2.5\""},
    {"(0.1 + 0.2).toString()", "\"0.3\""},
    // A text argument is a number format.
    {"(1234567.891).toString(\"9,999,999.99\")", "\"1,234,567.89\""},
    {"(1234).toString(\"9,999\")", "\"1,234\""},
    {"(5).toString(\"S990\")", "\"+5\""},
    {"(0.5).toString(\"0.99\")", "\"0.50\""},
    {"(1234.5).toString(\"MI9,990.00\")", "\"1,234.50\""},
    {"(-1234.5).toString(\"9,990.00\")", "\"-1,234.50\""}, // never without its sign
    // Exponent and precision texts.
    {"(1234.5).toExponential()", "\"1.234500000000000e+03\""},
    {"(1234.5).toExponential(2)", "\"1.23e+03\""},
    {"(1.5).toPrecision(3)", "\"1.50\""},
    {"(-1.5).toPrecision(3)", "\"-1.5\""},
    {"(0.05).toPrecision(3)", "\"0.05\""},
    {"(1).toPrecision(3)", "\"1\""},
    {"(123456).toPrecision(3)", "\"1.23e+05\""},
    {"(0.1).toPrecision(15)", "\"0.10000000000000\""}, // 16 characters, the leading 0 counted
    {"(1.5).toPrecision()", "\"1.5\""},
    // The locale's text: grouping, at most 15 significant digits, the overflow mark.
    {"(1234.5).toLocaleString()", "\"1,234.5\""},
    {"(-0.25).toLocaleString()", "\"-0.25\""},
    {"(0).toLocaleString()", "\"0\""},
    {"(1234567.125).toLocaleString()", "\"1,234,567.125\""},
    {"(1e20).toLocaleString()", "\"0 ! \""},
    // The limits, through the class.
    {"JEX::Common::Core::Number.MAX_VALUE.toExponential(16)", "\"1.7976931348623157e+308\""},
    {"JEX::Common::Core::Number.MIN_VALUE.toExponential(16)", "\"2.2250738585072014e-308\""},
    // Refused arguments.
    {"(255).toString(1)", kInvalidArgs},
    {"(255).toString(37)", kInvalidArgs},
    {"(1).toPrecision(0)", kInvalidArgs},
    {"(1).toPrecision(16)", kInvalidArgs},
    {"(1).toExponential(767)", kInvalidArgs},
};

INSTANTIATE_TEST_SUITE_P(Members, NumberScript, ::testing::ValuesIn(kMembers));

using NumberObjectScript = NumberScriptBase;

// Made without arguments the value is 0 and the constructor does not run; the constructor and
// the value property convert what they get; clear resets to 0.
TEST_F(NumberObjectScript, ConstructorValueAndClearConvertAndReset) {
    EXPECT_EQ(run("var n = new JEX::Common::Core::Number(\"12.5\");\n"
                  "var z = new JEX::Common::Core::Number();\n"
                  "out.report(n.value, z.value, n.toString(), n);\n"
                  "n.value = \"7.25\";\n"
                  "out.report(n.value, n.toFixed(), n.toInteger());\n"
                  "out.report(n.clear(), n.value);\n"),
              std::vector<std::string>({"12.5 0 \"12.5\" <JEX::Common::Core::Number>", "7.25 7.25 7", "null 0"}));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_TRUE(values[0][0].isNumber());
    EXPECT_TRUE(values[1][1].isFixed());
}

// Direct calls of the members, for arguments and values that scripts cannot write literally.
class NumberMembers : public NumberScriptBase {
protected:
    std::string call(double value, const char16_t* member, std::vector<Variant> args = {}) {
        const Reference::Local<IJEXObject> object = context().makeNumberObject(value);
        const Variant result = object->method(sym(member), -1).invoke(std::move(args), false);
        return str(result.toString());
    }
};

// Such a format may be meant in another format language: the first use of each format text
// says so in one warning naming the character; good formats and compatible scripts are not
// warned of.
TEST_F(NumberObjectScript, AFormatOutsideTheLanguageIsWarnedOfOncePerText) {
    LogRecorder log;
    EXPECT_EQ(run("for (var i = 0; i < 3; i++)\n"
                  "    out.report((1234.5).toString(\"#,##0.0 once\"), (3f).toString(\"99 kg\"),\n"
                  "               (7).toString(\"16times\"), (8).toString(\"MX9\"), (9).toString(\"9.99\"));\n"),
              std::vector<std::string>(3, "\"#?4.5 ! #?#?o?n?c?e?\" \"3k?g?\" \"7\" \"?X?8\" \"9.00\""));
    const QString start = QStringLiteral(" : the format \"");
    const QString unknown = QStringLiteral(", which is no character of the number format language; ");
    const std::vector<QString> expected = {
        QStringLiteral("Number.toString") + start + QStringLiteral("#,##0.0 once\" holds \"#\" at position 1") + unknown +
            QStringLiteral("it is written as \"#?\""),
        QStringLiteral("Fixed.toString") + start + QStringLiteral("99 kg\" holds \"k\" at position 4") + unknown +
            QStringLiteral("it is written as \"k?\""),
        QStringLiteral("Number.toString") + start + QStringLiteral("16times\" holds \"1\" at position 1") + unknown +
            QStringLiteral("with no template character the format gives the plain number text"),
        QStringLiteral("Number.toString") + start + QStringLiteral("MX9\" holds \"M\" at position 1") + unknown +
            QStringLiteral("it is written as \"?\""),
    };
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, start), expected);
}

// A format is read by characters: one beyond the first plane (two UTF-16 units) is echoed once
// with "?", and the warning names it and counts positions by characters; a NUL cuts neither
// the text nor the warning, which names it by its code; a long format is quoted by its first
// hundred characters, and formatting it takes a single pass.
TEST_F(NumberMembers, FormatsAreReadByCharacters) {
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const QString nul(QChar(0));
    const QString high(QChar(0xD800));
    const QString nines(199999, QLatin1Char('9'));
    struct Case {
        const char* cls;
        QString format;
        QString text;
        QString warned; // what follows "the format \"", empty for no warning
    };
    const QString unknown = QStringLiteral(", which is no character of the number format language; ");
    const Case cases[] = {
        {"Number", QStringLiteral("9") + emoji + QStringLiteral("9"), QStringLiteral("5") + emoji + QStringLiteral("?"),
         QStringLiteral("9") + emoji + QStringLiteral("9\" holds \"") + emoji + QStringLiteral("\" at position 2") +
             unknown + QStringLiteral("it is written as \"") + emoji + QStringLiteral("?\"")},
        {"Fixed", emoji + emoji + QStringLiteral("99"), emoji + QStringLiteral("?") + emoji + QStringLiteral("?5"),
         emoji + emoji + QStringLiteral("99\" holds \"") + emoji + QStringLiteral("\" at position 1") + unknown +
             QStringLiteral("it is written as \"") + emoji + QStringLiteral("?\"")},
        {"Number", QStringLiteral("9") + emoji + QStringLiteral("k9"),
         QStringLiteral("5") + emoji + QStringLiteral("?k?"),
         QStringLiteral("9") + emoji + QStringLiteral("k9\" holds \"") + emoji + QStringLiteral("\" at position 2") +
             unknown + QStringLiteral("it is written as \"") + emoji + QStringLiteral("?\"")},
        {"Number", QStringLiteral("99") + nul + QStringLiteral("kg"), QStringLiteral("5") + nul + QStringLiteral("?k?g?"),
         QStringLiteral("99") + nul + QStringLiteral("kg\" holds U+0000 at position 3") + unknown +
             QStringLiteral("it is written as U+0000 followed by \"?\"")},
        // Half of a pair alone is a character of its own, named by its code.
        {"Number", QStringLiteral("9") + high, QStringLiteral("5") + high + QStringLiteral("?"),
         QStringLiteral("9") + high + QStringLiteral("\" holds U+D800 at position 2") + unknown +
             QStringLiteral("it is written as U+D800 followed by \"?\"")},
        {"Number", QStringLiteral("\"") + emoji + QStringLiteral("\"99"), emoji + QStringLiteral("5"), QString()},
        {"Number", nines + QStringLiteral("#"), QStringLiteral("5#?"),
         QString(100, QLatin1Char('9')) + QStringLiteral("...\" holds \"#\" at position 200000") + unknown +
             QStringLiteral("it is written as \"#?\"")},
        {"Number", emoji + nines, emoji + QStringLiteral("?5"),
         emoji + QString(99, QLatin1Char('9')) + QStringLiteral("...\" holds \"") + emoji +
             QStringLiteral("\" at position 1") + unknown + QStringLiteral("it is written as \"") + emoji +
             QStringLiteral("?\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.left(20).toStdString());
        LogRecorder log;
        const Reference::Local<IJEXObject> object = std::string(c.cls) == "Fixed"
                                                        ? context().makeFixedObject(fixed_t::fromInteger(5))
                                                        : context().makeNumberObject(5);
        const Variant result = object->method(sym(u"toString"), -1)
                                   .invoke({Variant(Primitive::String(string_t(c.format)))}, false);
        EXPECT_EQ(result.toString().q_str(), c.text);
        const QString start = QStringLiteral(" : the format \"");
        const std::vector<QString> warned = log.find(LogLevel::Warning, LogType::ClsLib, start);
        if (c.warned.isEmpty()) {
            EXPECT_TRUE(warned.empty());
        } else {
            ASSERT_EQ(warned.size(), 1u);
            EXPECT_EQ(warned.front(), QLatin1String(c.cls) + QStringLiteral(".toString") + start + c.warned);
        }
    }
}

TEST_F(NumberMembers, NativeStringArgumentsAreFormatsToo) {
    EXPECT_EQ(call(1234.5, u"toString", {Variant(Primitive::NativeString("9,990.00"))}), "1,234.50");
    EXPECT_EQ(call(255, u"toString", {Variant(Primitive::Integer(16))}), "ff");
}

// What is left open for values without digits: each member writes Qt's plain texts.
TEST_F(NumberMembers, NotANumberAndInfinitiesKeepTheirPlainTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(call(nan, u"toString"), "nan");
    EXPECT_EQ(call(nan, u"toString", {Variant(Primitive::Integer(16))}), "nan");
    EXPECT_EQ(call(-infinity, u"toString", {Variant(Primitive::Integer(2))}), "-inf");
    EXPECT_EQ(call(nan, u"toLocaleString"), "nan");
    EXPECT_EQ(call(-infinity, u"toLocaleString"), "-inf");
    EXPECT_EQ(call(infinity, u"toExponential"), "inf");
    EXPECT_EQ(call(nan, u"toPrecision", {Variant(Primitive::Integer(3))}), "nan");
    // Whole values beyond 64 bits are written exactly in a radix.
    EXPECT_EQ(call(std::ldexp(1.0, 70) + std::ldexp(1.0, 20), u"toString", {Variant(Primitive::Integer(2))}),
              "1" + std::string(49, '0') + "1" + std::string(20, '0'));
    EXPECT_EQ(call(-std::ldexp(1.0, 64), u"toString", {Variant(Primitive::Integer(16))}), "-10000000000000000");
}

// Only a Number of the same class with an equal value is equivalent; NaN never is.
TEST_F(NumberMembers, EquivalenceIsTheSameClassAndAnEqualValue) {
    const auto number = [this](double value) { return Variant(context().makeNumberObject(value)); };
    EXPECT_TRUE(number(1).equalsEquivalent(number(1)));
    EXPECT_TRUE(number(0.0).equalsEquivalent(number(-0.0)));
    EXPECT_FALSE(number(1).equalsEquivalent(number(2)));
    const Variant nan = number(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan.equalsEquivalent(number(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_FALSE(number(1).equalsEquivalent(Variant(context().makeFixedObject(fixed_t::fromInteger(1)))));
    EXPECT_FALSE(number(1).equalsEquivalent(Variant(Primitive::Number(1))));
}

TEST_F(NumberMembers, ClonesAndMarshalledCopiesKeepTheValue) {
    const Reference::Local<IJEXObject> source = context().makeNumberObject(-12.75);
    const Reference::Local<IJEXObject> clone = source->clone();
    ASSERT_TRUE(clone.cast<NumberObject>());
    EXPECT_NE(clone.get(), source.get());
    EXPECT_EQ(clone.cast<NumberObject>()->toPrimitive(), Primitive::Number(-12.75));
    EXPECT_TRUE(Variant(clone).equalsEquivalent(Variant(source)));

    // The object layers, the Primitive check point, then the Number's check point and value.
    Parcel parcel = source->marshal();
    EXPECT_EQ(parcel.count(), 6u);
    ObjectManager& objects = context().objectManager();
    const Reference::Local<NumberObject> copy = objects.unmarshal(objects.marshal(source)).cast<NumberObject>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->toPrimitive(), Primitive::Number(-12.75));
}

} // namespace
} // namespace jex::test
