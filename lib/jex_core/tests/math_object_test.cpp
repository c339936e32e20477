// The script class "JEX::Common::Core::Math": its declaration, the functions as scripts call
// them (rounding family, statistics, rank, sign), object arrays as arguments, and the random
// source shared by every actor of the process.

#include <jex_core/objects/math_object.h>

#include "core_script_support.h"
#include "extras/unit_random.h"

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace jex::test {
namespace {

using objects::core::MathObject;

TEST(MathDeclaration, IsAnIndirectClassOfThirtyConstantStaticMethodsAndTheConstants) {
    const ClassSpec& spec = MathObject::spec();
    EXPECT_EQ(&spec, &MathObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Math"));
    EXPECT_EQ(spec.super(), qn(u"__builtin::__Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Indirect);
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.properties(false).empty());
    EXPECT_TRUE(spec.methods(false).empty());
    EXPECT_TRUE(spec.events().empty());

    const std::vector<MethodSpec>& methods = spec.methods(true);
    ASSERT_EQ(methods.size(), 30u);
    for (const MethodSpec& method : methods)
        EXPECT_TRUE(method.isConstant()) << str(method.name().str());
    EXPECT_EQ(methods.front().name(), sym(u"abs"));
    EXPECT_EQ(methods.back().name(), sym(u"sum"));

    ASSERT_EQ(spec.enums().size(), 1u);
    const EnumSpec& constants = spec.enums().front();
    EXPECT_EQ(constants.name(), sym(u"MathConstants"));
    EXPECT_EQ(constants.type(), EnumType::Value);
    ASSERT_EQ(constants.constants().size(), 8u);
    EXPECT_EQ(constants.constants()[5].name(), sym(u"PI"));
    EXPECT_EQ(constants.constants()[5].value().toNumber(), 3.141592653589793);
}

class MathScript : public CoreScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(MathScript, Reports) {
    EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, MathScript,
    ::testing::Values(
        // Halves go toward positive infinity, or away from zero in the JIS mode.
        ExpressionCase{"Math.round(2.5)", "3"}, ExpressionCase{"Math.round(-2.5)", "-2"},
        ExpressionCase{"Math.round(-2.5, 0, true)", "-3"}, ExpressionCase{"Math.round(2.5, 0, true)", "3"},
        ExpressionCase{"Math.round(1234.5678, -2)", "1200"}, ExpressionCase{"Math.round(1.25, 1)", "1.3"},
        ExpressionCase{"Math.round(1.005, 2)", "1"}, ExpressionCase{"Math.round(-1.25, 1, true)", "-1.3"},
        ExpressionCase{"Math.roundup(-1.55, 1)", "-1.5"}, ExpressionCase{"Math.roundup(1.21, 1)", "1.3"},
        ExpressionCase{"Math.roundup(1201, -2)", "1300"},
        // Below zero on the binary value, from zero up on the decimal text.
        ExpressionCase{"Math.rounddown(-1.55, 1)", "-1.6"}, ExpressionCase{"Math.rounddown(0.29, 2)", "0.29"},
        ExpressionCase{"Math.rounddown(1234.5, -2)", "1200"}, ExpressionCase{"Math.rounddown(1.239, 2)", "1.23"},
        ExpressionCase{"Math.rounddown(5, -3)", "0"}, ExpressionCase{"Math.rounddown(7, 2)", "7"},
        ExpressionCase{"Math.rounddown(1.99)", "1"}, ExpressionCase{"Math.rounddown(1.239, 2.9)", "1.23"},
        ExpressionCase{"Math.rounddown(0.1234567890123456, 15)", "0.12345678901235"},
        // Digit counts far beyond the text keep it whole or zero it.
        ExpressionCase{"Math.rounddown(1.5, 1e300)", "1.5"}, ExpressionCase{"Math.rounddown(1234.5, -1e300)", "0"},
        ExpressionCase{"Math.roundm(7, 2)", "8"}, ExpressionCase{"Math.roundm(7, 2, -1)", "6"},
        ExpressionCase{"Math.roundm(7, 2, 1)", "8"}, ExpressionCase{"Math.roundm(7, -2, -1)", "8"},
        ExpressionCase{"Math.roundm(7, 0)", "! SYS-23:5 MethodAccess_InvalidArgs"}));

INSTANTIATE_TEST_SUITE_P(
    Statistics, MathScript,
    ::testing::Values(
        ExpressionCase{"Math.sum()", "0"}, ExpressionCase{"Math.avg()", "0"}, ExpressionCase{"Math.var()", "0"},
        ExpressionCase{"Math.std()", "0"}, ExpressionCase{"Math.vars(5)", "0"}, ExpressionCase{"Math.stds(5)", "0"},
        ExpressionCase{"Math.sum(1, \"2.5\", true)", "4.5"}, ExpressionCase{"Math.avg(1, 2, 3, 4)", "2.5"},
        ExpressionCase{"Math.var(1, 2, 3, 4)", "1.25"}, ExpressionCase{"Math.vars(1, 2, 3, 4)", "1.66666666666667"},
        ExpressionCase{"Math.std(2, 4, 4, 4, 5, 5, 7, 9)", "2"}, ExpressionCase{"Math.max(3, 9, 2)", "9"},
        ExpressionCase{"Math.min(3, 9, 2)", "2"}, ExpressionCase{"Math.max(-5, Math.sqrt(-1), -7)", "-5"},
        // Zero-based rank; equal values share one.
        ExpressionCase{"Math.rank(3, 0, 5, 3, 3, 1)", "1"}, ExpressionCase{"Math.rank(3, 1, 5, 3, 3, 1)", "1"},
        ExpressionCase{"Math.rank(1, 0, 5, 3, 3, 1)", "3"}, ExpressionCase{"Math.rank(5, 0, 5, 3)", "0"},
        ExpressionCase{"Math.rank(4, 0, 5, 3)", "-1"}, ExpressionCase{"Math.rank(3)", "! SYS-23:4 MethodAccess_TooFewArgs(JEX::Common::Core::Math, rank)"}));

INSTANTIATE_TEST_SUITE_P(
    Functions, MathScript,
    ::testing::Values(
        ExpressionCase{"Math.sign(-3)", "-1"}, ExpressionCase{"Math.sign(0.5)", "1"},
        ExpressionCase{"Math.sign(Math.sqrt(-1))", "-1"}, ExpressionCase{"Math.abs(-2.5)", "2.5"},
        ExpressionCase{"Math.atan2(1, 0) * 2 == Math.PI", "true"}, ExpressionCase{"Math.pow(2, 10)", "1024"},
        ExpressionCase{"Math.trunc(-3.7)", "-3"}, ExpressionCase{"Math.floor(-3.2)", "-4"},
        ExpressionCase{"Math.ceil(-3.7)", "-3"}, ExpressionCase{"Math.E", "2.71828182845905"},
        ExpressionCase{"Math.pow(2)", "! SYS-23:4 MethodAccess_TooFewArgs(JEX::Common::Core::Math, pow)"},
        ExpressionCase{"Math.abs(1, 2)", "! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Core::Math, abs)"},
        ExpressionCase{"new Math()", "! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::Math)"}));

// The results whose text would not tell them apart.
using MathValues = CoreScript;

TEST_F(MathValues, EdgeValuesOfSignMaxAndMin) {
    run("out.report(Math.sign(-0.0), Math.max(), Math.min(), Math.max(Math.log(0)), Math.min(-Math.log(0)));\n");
    ASSERT_EQ(values.size(), 1u);
    const std::vector<Variant>& v = values.front();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].toNumber(), 0.0);
    EXPECT_FALSE(std::signbit(v[0].toNumber())) << "sign of -0 is +0";
    EXPECT_EQ(v[1].toNumber(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(v[2].toNumber(), std::numeric_limits<double>::max());
    EXPECT_EQ(v[3].toNumber(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(v[4].toNumber(), std::numeric_limits<double>::max());
}

TEST_F(MathValues, RankIsAnIntegerAndTheRestNumbers) {
    run("out.report(Math.rank(3, 0, 5, 3), Math.round(2.5));\n");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(values.front()[0].isInteger());
    EXPECT_TRUE(values.front()[1].isNumber());
}

TEST_F(MathValues, RandomNumbersLieInTheHalfOpenUnitInterval) {
    run("var i = 0;\nwhile (i < 200) { out.report(Math.random()); i = i + 1; }\n");
    ASSERT_EQ(values.size(), 200u);
    for (const std::vector<Variant>& v : values) {
        ASSERT_TRUE(v.front().isNumber());
        EXPECT_GE(v.front().toNumber(), 0.0);
        EXPECT_LT(v.front().toNumber(), 1.0);
    }
    EXPECT_NE(values[0].front().toNumber(), values[1].front().toNumber());
}

// Object arrays give their elements, one level deep; here cells whose default property holds
// the values 4, 1 and 4.
class MathOverArrays : public CoreScript {
protected:
    MathOverArrays() {
        std::unique_ptr<Class> cls = Class::make(context(),
                                                 mSpec.emplace_back(SpecDraft(u"T::Cell")
                                                                        .base(u"__builtin::__Object")
                                                                        .with(ClassFeature::Cloneable)
                                                                        .property(u"value")
                                                                        .defaultProperty(u"value")
                                                                        .property(u"length", TypeInfo::Integer(),
                                                                                  PropertyModifier::Readable |
                                                                                      PropertyModifier::EnableIfArrayPrototype)
                                                                        .build()),
                                                 &objects::builtin::SimpleObject::factory, {});
        for (std::size_t v = 0; v < Class::kVariants; ++v) {
            if (!cls->specTables().memberProperties[v].count(sym(u"value")))
                continue;
            const NodeType node = v == 1 ? NodeType::ArrayPrototype : v == 2 ? NodeType::ArrayElement : NodeType::Normal;
            cls->registerMemberProperty(
                sym(u"value"), ApiVersion::undefined,
                [](IJEXObject* target) { return cell(target).getSpecialValue(sym(u"stored"), Variant()); },
                [](IJEXObject* target, Variant&& value) { cell(target).setSpecialValue(sym(u"stored"), std::move(value)); },
                TypeInfo::Unspecified(), node);
        }
        cls->registerMemberProperty(
            sym(u"length"), ApiVersion::undefined,
            [](IJEXObject* target) {
                return Variant(Primitive::Integer(static_cast<long long>(target->getArrayHolder()->getArraySize())));
            },
            {}, TypeInfo::Unspecified(), NodeType::ArrayPrototype);
        const Class& cellClass = context().classManager().registerClass(std::move(cls), false);
        const Reference::Local<IJEXArrayHolder> cells = cellClass.instantiationArray(3, symbol_t(), false);
        const double numbers[] = {4, 1, 4};
        for (std::uint64_t i = 0; i < 3; ++i)
            cell(cells->getArrayItemAt(i).get()).setSpecialValue(sym(u"stored"), Variant(Primitive::Number(numbers[i])));
        context().rootObject()->appendChild(cells, sym(u"cells"), Handle::Id());
    }

private:
    static objects::builtin::SimpleObject& cell(IJEXObject* object) {
        return *static_cast<objects::builtin::SimpleObject*>(object);
    }

    std::deque<ClassSpec> mSpec;
};

TEST_F(MathOverArrays, AnArrayArgumentContributesItsElements) {
    EXPECT_EQ(run("out.report(Math.sum(cells), Math.avg(cells, 3), Math.max(cells, 2), Math.min(0.5, cells));\n"
                  "out.report(Math.rank(1, 0, cells, 9), Math.rank(4, 1, cells), Math.var(cells, cells));\n"),
              std::vector<std::string>({"9 3 4 0.5", "3 1 2"}));
}

TEST(MathRandom, TheTopDrawsStayBelowOne) {
    using objects::core::unitIntervalFromDraws;
    EXPECT_EQ(unitIntervalFromDraws(0, 0), 0.0);
    EXPECT_EQ(unitIntervalFromDraws(1, 0), std::ldexp(1.0, -64));
    EXPECT_EQ(unitIntervalFromDraws(0, 1), std::ldexp(1.0, -32));
    EXPECT_EQ(unitIntervalFromDraws(0, 0x80000000u), 0.5);
    // (2^32 - 1) * 2^32 + x rounds to 2^64 for the largest x: never 1.0.
    for (std::uint32_t low : {0xFFFFFFFFu, 0xFFFFFC01u, 0xFFFFFE00u}) {
        const double value = unitIntervalFromDraws(low, 0xFFFFFFFFu);
        EXPECT_LT(value, 1.0) << low;
        EXPECT_EQ(value, std::nextafter(1.0, 0.0)) << low;
    }
}

// Actors on several threads draw at once; every draw is a whole one, in range.
TEST(MathRandom, ConcurrentDrawsStayInRange) {
    constexpr int kThreads = 4;
    constexpr int kDraws = 20000;
    std::vector<int> outOfRange(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &outOfRange] {
            for (int i = 0; i < kDraws; ++i) {
                const double value = objects::core::drawUnitInterval();
                if (!(value >= 0.0 && value < 1.0))
                    ++outOfRange[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(outOfRange[t], 0) << t;
}

} // namespace
} // namespace jex::test
