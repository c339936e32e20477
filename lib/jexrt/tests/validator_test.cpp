#include "variant_support.h"

#include "support/fatal_log.h"

#include <jexrt/runtime/validator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

Variant integer(long long v) { return Variant(Primitive::Integer(v)); }
Variant number(double v) { return Variant(Primitive::Number(v)); }
Variant text(const char16_t* v) { return Variant(Primitive::String(string_t(v))); }

std::string str(const string_t& s) { return s.q_str().toStdString(); }

class ValidatorTest : public FakeObjectTest {
protected:
    bool passes(const Validator& validator, const Variant& value) { return validator.isValidValue(context(), value); }

    Reference::Local<FakeObject> object(const Variant& defaultValue) {
        auto o = fake();
        o->setDefault(defaultValue);
        return o;
    }
};

struct CheckCase {
    const char* name;
    Validator validator;
    Variant value;
    bool expected;
};

TEST_F(ValidatorTest, ChecksFollowTheBoundAndTheValue) {
    const std::vector<CheckCase> cases = {
        {"always valid", Validator::AlwaysValid(), integer(1), true},
        {"always invalid", Validator::AlwaysInvalid(), integer(1), false},
        {"equal hit", Validator::Equal(std::int64_t{5}), integer(5), true},
        {"equal promotes", Validator::Equal(std::int64_t{5}), number(5.0), true},
        {"equal miss", Validator::Equal(std::int64_t{5}), integer(6), false},
        {"equal number", Validator::Equal(2.5), number(2.5), true},
        {"equal string", Validator::Equal(Primitive::String(string_t(u"a"))), text(u"a"), true},
        {"greater above", Validator::Greater(std::int64_t{5}), integer(6), true},
        {"greater at", Validator::Greater(std::int64_t{5}), integer(5), false},
        {"greater-equal at", Validator::GreaterEqual(std::int64_t{5}), integer(5), true},
        {"greater-equal below", Validator::GreaterEqual(std::int64_t{5}), integer(4), false},
        {"less below", Validator::Less(std::int64_t{5}), integer(4), true},
        {"less at", Validator::Less(std::int64_t{5}), integer(5), false},
        {"less-equal at", Validator::LessEqual(std::int64_t{5}), integer(5), true},
        {"less-equal above", Validator::LessEqual(std::int64_t{5}), integer(6), false},
        {"greater number", Validator::Greater(0.5), number(0.75), true},
        {"range low end", Validator::Range(std::int64_t{1}, std::int64_t{10}), integer(1), true},
        {"range high end", Validator::Range(std::int64_t{1}, std::int64_t{10}), integer(10), true},
        {"range below", Validator::Range(std::int64_t{1}, std::int64_t{10}), integer(0), false},
        {"range above", Validator::Range(std::int64_t{1}, std::int64_t{10}), integer(11), false},
        {"range numbers", Validator::Range(0.0, 1.0), number(0.5), true},
        {"range single point", Validator::Range(std::int64_t{3}, std::int64_t{3}), integer(3), true},
        {"length zero", Validator::Length(), integer(0), true},
        {"length max", Validator::Length(), integer(2147483647), true},
        {"length negative", Validator::Length(), integer(-1), false},
        {"length beyond 32 bits", Validator::Length(), integer(2147483648LL), false},
        {"bit range inside", Validator::BitRange(0x0F), integer(5), true},
        {"bit range zero", Validator::BitRange(0x0F), integer(0), true},
        {"bit range outside", Validator::BitRange(0x0F), integer(16), false},
        {"bit range negative", Validator::BitRange(0x0F), integer(-1), false},
        {"bit range all bits", Validator::BitRange(-1), integer(-1), true},
        {"bit range converts text", Validator::BitRange(0x0F), text(u"3"), true},
        {"select hit", Validator::Select(std::vector<std::int64_t>{1, 2, 2}), integer(2), true},
        {"select miss", Validator::Select(std::vector<std::int64_t>{1, 2, 2}), integer(3), false},
        {"select other type", Validator::Select(std::vector<std::int64_t>{1, 2}), text(u"2"), false},
        // The set matches within one type: the number 2.0 is not the integer 2 here.
        {"select number for integer", Validator::Select(std::vector<std::int64_t>{1, 2}), number(2.0), false},
        {"select number", Validator::Select({Primitive::Number(0.5)}), number(0.5), true},
        {"select empty", Validator::Select(std::vector<Primitive>{}), integer(0), false},
        {"select strings", Validator::Select({Primitive::String(string_t(u"a")), Primitive::String(string_t(u"b"))}),
         text(u"b"), true},
        {"typeof string", Validator::TypeOf(Primitive::Type::String), text(u"x"), true},
        {"typeof other", Validator::TypeOf(Primitive::Type::String), integer(1), false},
        {"typeof exact", Validator::TypeOf(Primitive::Type::Integer), number(1.0), false},
        {"typeof void", Validator::TypeOf(Primitive::Type::Void), Variant(), true},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(passes(c.validator, c.value), c.expected) << c.name;
}

struct TextCase {
    const char* name;
    Validator validator;
    const char* expected;
};

TEST_F(ValidatorTest, TextsShowTheConstraint) {
    std::vector<Validator> twoBounds;
    twoBounds.push_back(Validator::Greater(std::int64_t{1}));
    twoBounds.push_back(Validator());
    std::vector<Validator> orBounds;
    orBounds.push_back(Validator::AlwaysInvalid());
    orBounds.push_back(Validator::Less(std::int64_t{3}));
    const std::vector<TextCase> cases = {
        {"default", Validator(), "true"},
        {"always valid", Validator::AlwaysValid(), "true"},
        {"always invalid", Validator::AlwaysInvalid(), "false"},
        {"equal", Validator::Equal(std::int64_t{5}), "(integer)'5' == x"},
        {"greater", Validator::Greater(std::int64_t{5}), "(integer)'5' < x"},
        {"greater-equal", Validator::GreaterEqual(std::int64_t{5}), "(integer)'5' <= x"},
        {"less", Validator::Less(std::int64_t{5}), "(integer)'5' > x"},
        {"less-equal", Validator::LessEqual(std::int64_t{5}), "(integer)'5' >= x"},
        {"range", Validator::Range(std::int64_t{1}, std::int64_t{10}),
         "((integer)'1' <= x && (integer)'10' >= x)"},
        {"length", Validator::Length(), "((integer)'0' <= x && (integer)'2147483647' >= x)"},
        {"bit range", Validator::BitRange(0x0F), "bitRange(x in 0xf)"},
        {"bit range zero", Validator::BitRange(0), "bitRange(x in 0x0)"},
        {"bit range wide", Validator::BitRange(0x1A00), "bitRange(x in 0x1a00)"},
        {"bit range negative", Validator::BitRange(-1), "bitRange(x in 0xffffffffffffffff)"},
        {"select keeps order and duplicates", Validator::Select(std::vector<std::int64_t>{1, 2, 2}),
         "x in ((integer)'1', (integer)'2', (integer)'2')"},
        {"select empty", Validator::Select(std::vector<Primitive>{}), "x in ()"},
        {"typeof", Validator::TypeOf(Primitive::Type::String), "x typeof string"},
        {"and empty", Validator::And({}), "()"},
        {"or empty", Validator::Or({}), "()"},
        {"and with default", Validator::And(std::move(twoBounds)), "((integer)'1' < x && true)"},
        {"or", Validator::Or(std::move(orBounds)), "(false || (integer)'3' > x)"},
        {"not default", Validator::Not(Validator()), "!(true)"},
        {"not", Validator::Not(Validator::Equal(std::int64_t{0})), "!((integer)'0' == x)"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(str(c.validator.toString()), c.expected) << c.name;
}

TEST_F(ValidatorTest, DefaultValidatorPassesEverything) {
    const Validator v;
    EXPECT_FALSE(static_cast<bool>(v));
    EXPECT_TRUE(passes(v, integer(-1)));
    EXPECT_TRUE(passes(v, Variant()));
    EXPECT_TRUE(static_cast<bool>(Validator::AlwaysInvalid()));
}

TEST_F(ValidatorTest, CombinationsTreatEmptyPartsAsPassing) {
    for (const Variant& value : {integer(0), integer(7), text(u"x")}) {
        EXPECT_TRUE(passes(Validator::And({}), value));
        EXPECT_FALSE(passes(Validator::Or({}), value));
        EXPECT_FALSE(passes(Validator::Not(Validator()), value));

        std::vector<Validator> orParts;
        orParts.push_back(Validator());
        orParts.push_back(Validator::AlwaysInvalid());
        EXPECT_TRUE(passes(Validator::Or(std::move(orParts)), value));

        std::vector<Validator> andParts;
        andParts.push_back(Validator());
        andParts.push_back(Validator::AlwaysInvalid());
        EXPECT_FALSE(passes(Validator::And(std::move(andParts)), value));
    }
    EXPECT_TRUE(passes(Validator::Not(Validator::Equal(std::int64_t{0})), integer(1)));
    EXPECT_FALSE(passes(Validator::Not(Validator::Equal(std::int64_t{0})), integer(0)));
}

TEST_F(ValidatorTest, CopiesShareTheirConstraint) {
    Validator copy;
    {
        std::vector<Validator> parts;
        parts.push_back(Validator::Select(std::vector<std::int64_t>{4, 8}));
        parts.push_back(Validator::BitRange(0x0C));
        const Validator original = Validator::And(std::move(parts));
        copy = original;
    }
    EXPECT_TRUE(passes(copy, integer(8)));
    EXPECT_FALSE(passes(copy, integer(2)));
    EXPECT_EQ(str(copy.toString()), "(x in ((integer)'4', (integer)'8') && bitRange(x in 0xc))");
}

TEST_F(ValidatorTest, ObjectsAreCheckedThroughTheirDefaultValue) {
    auto holdsSix = object(integer(6));
    EXPECT_TRUE(passes(Validator::Greater(std::int64_t{5}), Variant(holdsSix)));
    EXPECT_TRUE(passes(Validator::BitRange(0x06), Variant(holdsSix)));
    EXPECT_TRUE(passes(Validator::Select(std::vector<std::int64_t>{6}), Variant(holdsSix)));

    // Not a primitive, whatever its default value is.
    auto holdsText = object(text(u"s"));
    EXPECT_FALSE(passes(Validator::TypeOf(Primitive::Type::String), Variant(holdsText)));
}

TEST_F(ValidatorTest, FailuresOfTheValueConversionPassThrough) {
    auto failing = object(integer(1));
    failing->throwOnRead = true;
    const Variant value(failing);
    EXPECT_THROW(passes(Validator::Equal(std::int64_t{1}), value), std::runtime_error);
    EXPECT_THROW(passes(Validator::BitRange(1), value), std::runtime_error);
    // A combination stops at the first failure and does not swallow it.
    std::vector<Validator> parts;
    parts.push_back(Validator::Less(std::int64_t{9}));
    EXPECT_THROW(passes(Validator::Or(std::move(parts)), value), std::runtime_error);
    // The type test never converts.
    EXPECT_FALSE(passes(Validator::TypeOf(Primitive::Type::Integer), value));
}

TEST_F(ValidatorTest, RangeWithMinAboveMaxEndsTheProcess) {
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            (void)Validator::Range(std::int64_t{10}, std::int64_t{1});
        },
        "min <= max\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            (void)Validator::Range(1.5, -1.5);
        },
        "min <= max");
}

} // namespace
