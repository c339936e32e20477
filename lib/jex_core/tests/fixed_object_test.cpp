// The boxed fixed-point decimal "JEX::Common::Core::Fixed": its declaration, the three rounding
// rules (the JIS mode included) and their limits, construction from numbers and from texts,
// template texts, equivalence, cloning and marshalling.

#include <jex_core/objects/fixed_object.h>
#include <jex_core/objects/number_object.h>

#include "class_support.h"
#include "core_script_support.h"
#include "default_locale_support.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/types/fixed.h>

#include <QLocale>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::FixedObject;

const char* const kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";

TEST(FixedDeclaration, IsAConcreteBoxedValueWithThreeStaticRoundings) {
    const ClassSpec& spec = FixedObject::spec();
    EXPECT_EQ(&spec, &FixedObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Fixed"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Primitive"));
    EXPECT_EQ(std::uint32_t(spec.features()), 0x1000013u);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.properties(true).empty());

    const std::vector<PropertySpec>& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].name(), sym(u"value"));
    EXPECT_TRUE(properties[0].isReadable() && properties[0].isWritable());
    EXPECT_EQ(properties[0].type(), TypeInfo::Fixed(false));

    struct Row {
        const char16_t* name;
        bool constant;
        std::uint64_t minArgs;
        std::uint64_t maxArgs;
        const char16_t* returnType;
    };
    const auto check = [](const std::vector<MethodSpec>& methods, std::initializer_list<Row> rows) {
        ASSERT_EQ(methods.size(), rows.size());
        std::size_t i = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(str(string_t(row.name)));
            EXPECT_EQ(methods[i].name(), sym(row.name));
            EXPECT_EQ(methods[i].isConstant(), row.constant);
            EXPECT_EQ(methods[i].minArgs(), row.minArgs);
            EXPECT_EQ(methods[i].maxArgs(), row.maxArgs);
            EXPECT_EQ(methods[i].returnType(), TypeInfo::fromStringLiteral(row.returnType, string_t(row.returnType).size()));
            ++i;
        }
    };
    check(spec.methods(true),
          {{u"round", true, 1, 3, u"fx"}, {u"roundDown", true, 1, 2, u"fx"}, {u"roundUp", true, 1, 2, u"fx"}});
    check(spec.methods(false), {{u"<init>", false, 0, 1, u"void"}, {u"toString", true, 0, 1, u"str"}});
}

// A console actor with the core library in a pinned locale.
class FixedScriptBase : private DefaultLocale, public CoreScript {
protected:
    FixedScriptBase() : DefaultLocale(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

class FixedScript : public FixedScriptBase, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(FixedScript, Evaluates) { EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected); }

#define FX "JEX::Common::Core::Fixed."

const ExpressionCase kRoundings[] = {
    // Halves up: away from zero when positive, toward zero when negative ...
    {FX "round(2.5f)", "3"},
    {FX "round(-2.5f)", "-2"},
    {FX "round(-2.6f)", "-3"},
    {FX "round(1.2345f, 3)", "1.235"},
    {FX "round(-1.2345f, 3)", "-1.234"},
    // ... and with the JIS mode away from zero for negative values as well.
    {FX "round(-2.5f, 0, true)", "-3"},
    {FX "round(-2.4f, 0, true)", "-2"},
    {FX "round(-1.2345f, 3, true)", "-1.235"},
    {FX "round(2.5f, 0, true)", "3"},
    // Places to the left of the point, down to 10^14.
    {FX "round(1234.5f, -2)", "1200"},
    {FX "round(1250f, -2)", "1300"},
    {FX "round(49999999999999.9999f, -14)", "0"},
    {FX "round(50000000000000f, -14)", "100000000000000"},
    // A number argument becomes ten-thousandths first (2.49995 is 2.5).
    {FX "round(2.49995)", "3"},
    {FX "round(\"2.49995\")", "2"},
    {FX "round(7)", "7"},
    {FX "roundDown(-1.29f, 1)", "-1.2"},
    {FX "roundDown(1.29f, 1)", "1.2"},
    {FX "roundDown(1.2999f, 3)", "1.299"},
    {FX "roundUp(-1.21f, 1)", "-1.3"},
    {FX "roundUp(1.21f, 1)", "1.3"},
    {FX "roundUp(1.2f, 1)", "1.2"},
    {FX "roundUp(0f)", "0"},
    // At the ends of the range the result keeps the largest multiple that fits instead of
    // wrapping around.
    {FX "round(922337203685477.5807f)", "922337203685477"},
    {FX "roundUp(922337203685477.5807f)", "922337203685477"},
    {FX "round(-922337203685477.5807f)", "-922337203685477"},
    {FX "round(-922337203685477.5807f, 0, true)", "-922337203685477"},
    {FX "roundUp(-922337203685477.5807f, -14)", "-900000000000000"},
    // The places kept run from 3 down to -14.
    {FX "round(1.5f, 4)", kInvalidArgs},
    {FX "roundDown(1.5f, -15)", kInvalidArgs},
    {FX "roundUp(1.5f, 4)", kInvalidArgs},
    {FX "round(1.5555f, 3)", "1.556"},
    {FX "roundDown(123456789f, -14)", "0"},
};

INSTANTIATE_TEST_SUITE_P(Roundings, FixedScript, ::testing::ValuesIn(kRoundings));

const ExpressionCase kMembers[] = {
    // Numbers are rounded to four places, texts cut after the fourth.
    {"(new JEX::Common::Core::Fixed(1.23456)).value", "1.2346"},
    {"(new JEX::Common::Core::Fixed(\"1.23456\")).value", "1.2345"},
    {"(new JEX::Common::Core::Fixed()).value", "0"},
    // Template texts are cut, not rounded; any argument is taken as its text.
    {"(1234.5678f).toString(\"9,999.99\")", "\"1,234.56\""},
    {"(1234.5678f).toString()", "\"1234.5678\""},
    {"(-0.25f).toString()", "\"-0.25\""},
    {"(2f).toString()", "\"2\""},
    {"(-5f).toString(\"MI9990.00\")", "\"-5.00\""},
    {"(5f).toString(\"MI9990.00\")", "\" 5.00\""},
    {"(5f).toString(990)", "\"5\""},
};

INSTANTIATE_TEST_SUITE_P(Members, FixedScript, ::testing::ValuesIn(kMembers));

#undef FX

using FixedObjectScript = FixedScriptBase;

TEST_F(FixedObjectScript, RoundingsGiveFixedValuesAndTheValuePropertyConverts) {
    EXPECT_EQ(run("var f = new JEX::Common::Core::Fixed();\n"
                  "f.value = \"3.14159\";\n"
                  "out.report(JEX::Common::Core::Fixed.round(2.5), f.value, f.toNumber());\n"
                  "f.value = 2.71828;\n"
                  "out.report(f.value, f.clear(), f.value);\n"),
              std::vector<std::string>({"3 3.1415 3.1415", "2.7183 null 0"}));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values[0][0].isFixed());
    EXPECT_TRUE(values[0][1].isFixed());
    EXPECT_TRUE(values[1][0].isFixed());
}

using FixedMembers = FixedScriptBase;

// Only a Fixed of the same class with an equal value is equivalent.
TEST_F(FixedMembers, EquivalenceIsTheSameClassAndAnEqualValue) {
    const auto fixed = [this](std::int64_t count) {
        return Variant(context().makeFixedObject(fixed_t::fromInternalValue(count)));
    };
    EXPECT_TRUE(fixed(10000).equalsEquivalent(fixed(10000)));
    EXPECT_FALSE(fixed(10000).equalsEquivalent(fixed(10001)));
    EXPECT_FALSE(fixed(10000).equalsEquivalent(Variant(context().makeNumberObject(1))));
    EXPECT_FALSE(fixed(10000).equalsEquivalent(Variant(Primitive::Fixed(fixed_t::fromInteger(1)))));
}

TEST_F(FixedMembers, ClonesAndMarshalledCopiesKeepTheValue) {
    const Reference::Local<IJEXObject> source = context().makeFixedObject(fixed_t::fromInternalValue(-123456));
    const Reference::Local<FixedObject> clone = source->clone().cast<FixedObject>();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone.get(), source.get());
    EXPECT_EQ(clone->toPrimitive(), Primitive::Fixed(fixed_t::fromInternalValue(-123456)));
    EXPECT_TRUE(Variant(clone).equalsEquivalent(Variant(source)));

    Parcel parcel = source->marshal();
    EXPECT_EQ(parcel.count(), 6u);
    ObjectManager& objects = context().objectManager();
    const Reference::Local<FixedObject> copy = objects.unmarshal(objects.marshal(source)).cast<FixedObject>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->toPrimitive(), Primitive::Fixed(fixed_t::fromInternalValue(-123456)));
}

} // namespace
} // namespace jex::test
