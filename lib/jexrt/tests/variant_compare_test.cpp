#include "variant_support.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

using ObjectRef = Reference::Local<FakeObject>;

// The values of the tables. Objects are made in this order, so their handles ascend
// O1 < O2 < D5 < D5b < Chain < Red1 < Red2 < Blue.
enum class K {
    Void, Null, I0, I1, I5, N1, NaN, S0, Sa,
    Dead,   // a reference whose object was collected
    Empty,  // a reference that names no handle
    O1, O1b, O2,    // objects without a default property; O1b is a second reference to O1
    D5, D5b,        // objects whose default property holds the integer 5
    Chain,          // an object whose default property holds D5
    Red1, Red1b, Red2, Blue,  // value-like objects; Red1 and Red2 have the same content
};

const char* name(K k) {
    static const char* const names[] = {"void", "null", "0",  "1",  "5",  "1.0", "NaN",  "''", "'a'", "dead", "empty",
                                        "O1",   "O1b",  "O2", "D5", "D5b", "Chain", "Red1", "Red1b", "Red2", "Blue"};
    return names[static_cast<int>(k)];
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

class VariantCompareTest : public FakeObjectTest {
protected:
    void SetUp() override {
        Log::setLogLevel(LogType::Runtime, LogLevel::Warning);
        o1 = make();
        o2 = make();
        d5 = make();
        d5->setDefault(integer(5));
        d5b = make();
        d5b->setDefault(integer(5));
        chain = make();
        chain->setDefault(Variant(d5));
        red1 = ObjectRef(Reference::Local<ColourObject>::make(manager, fakeClass(qn(u"Test::Colour")), 0xff0000));
        red2 = ObjectRef(Reference::Local<ColourObject>::make(manager, fakeClass(qn(u"Test::Colour")), 0xff0000));
        blue = ObjectRef(Reference::Local<ColourObject>::make(manager, fakeClass(qn(u"Test::Colour")), 0x0000ff));
        dead = make().handleId();
        manager.fullGC(false);
    }

    ObjectRef make(const char16_t* path = u"") { return fake(path); }

    Variant value(K k) const {
        switch (k) {
        case K::Void: return Variant();
        case K::Null: return Variant(Primitive::Null());
        case K::I0: return integer(0);
        case K::I1: return integer(1);
        case K::I5: return integer(5);
        case K::N1: return Variant(Primitive::Number(1.0));
        case K::NaN: return Variant(Primitive::Number(std::numeric_limits<double>::quiet_NaN()));
        case K::S0: return text(u"");
        case K::Sa: return text(u"a");
        case K::Dead: return Variant(Variant::LocalReference(dead));
        case K::Empty: return Variant(Variant::LocalReference());
        case K::O1:
        case K::O1b: return Variant(o1);
        case K::O2: return Variant(o2);
        case K::D5: return Variant(d5);
        case K::D5b: return Variant(d5b);
        case K::Chain: return Variant(chain);
        case K::Red1:
        case K::Red1b: return Variant(red1);
        case K::Red2: return Variant(red2);
        case K::Blue: return Variant(blue);
        }
        return Variant();
    }

    std::vector<QString> warnings(const QString& part) const {
        return sink.find(LogLevel::Warning, LogType::Runtime, part);
    }

    CaptureSink sink;
    ScopedSink scoped{&sink};
    ObjectRef o1, o2, d5, d5b, chain, red1, red2, blue;
    Handle::Id dead;
};

constexpr std::optional<int> none = std::nullopt;

struct Row {
    K a, b;
    int slack;                 // compareSlack, as a sign
    std::optional<int> compat; // compareSlack_compatNorvaneV, as a sign
    bool equals;               // equalsSlack
    bool equalsCompat;         // equalsSlack_compatNorvaneV
    int strict;                // compareStrict, as a sign
    bool equalsStrict;
    bool equivalent;           // equalsEquivalent
};

// clang-format off
const Row kRows[] = {
    //  a         b          slack compat  eq     eqCompat strict eqStrict equiv
    // null values among themselves: void and null are one null value in every form
    {K::Void,  K::Null,       0,    0,    true,  true,     0,    true,   true},
    {K::Null,  K::Void,       0,    0,    true,  true,     0,    true,   true},
    {K::Dead,  K::Null,       0,    0,    true,  true,     0,    true,   true},
    {K::Dead,  K::Void,       0,    0,    true,  true,     0,    true,   true},
    {K::Empty, K::Dead,       0,    0,    true,  true,     0,    true,   true},
    {K::Empty, K::Void,       0,    0,    true,  true,     0,    true,   true},
    // null against values: first in the loose order, no order at all in the old rules
    {K::Null,  K::I0,        -1,    none, false, false,   -1,    false,  false},
    {K::I0,    K::Null,       1,    none, false, false,    1,    false,  false},
    {K::Void,  K::I0,        -1,    none, false, true,    -1,    false,  false},  // '' == 0
    {K::Null,  K::O1,        -1,    none, false, false,   -1,    false,  false},
    {K::O1,    K::Null,       1,    none, false, false,    1,    false,  false},
    {K::D5,    K::Null,       1,    none, false, false,    1,    false,  false},
    // void and dead references are the empty string in the old equality, null is not
    {K::Void,  K::S0,        -1,    none, false, true,    -1,    false,  false},
    {K::S0,    K::Void,       1,    none, false, true,     1,    false,  false},
    {K::Null,  K::S0,        -1,    none, false, false,   -1,    false,  false},
    {K::Dead,  K::S0,        -1,    0,    false, true,    -1,    false,  false},
    {K::S0,    K::Dead,       1,    0,    false, true,     1,    false,  false},
    {K::Dead,  K::Sa,        -1,   -1,    false, false,   -1,    false,  false},
    {K::Sa,    K::Dead,       1,    1,    false, false,    1,    false,  false},
    {K::Void,  K::O1,        -1,    none, false, false,   -1,    false,  false},
    // primitives: converted for the loose forms, kinds kept apart by the strict ones
    {K::I1,    K::N1,         0,    0,    true,  true,    -1,    false,  false},
    {K::N1,    K::I1,         0,    0,    true,  true,     1,    false,  false},
    {K::I0,    K::I1,        -1,   -1,    false, false,   -1,    false,  false},
    {K::I5,    K::I5,         0,    0,    true,  true,     0,    true,   true},
    {K::Sa,    K::S0,         1,    1,    false, false,    1,    false,  false},
    // the primitive order puts NaN beside NaN, but NaN is never equal
    {K::NaN,   K::NaN,        0,    0,    false, false,    0,    false,  false},
    // objects without default property: identity, handle order in the new rules
    {K::O1,    K::O1b,        0,    0,    true,  true,     0,    true,   true},
    {K::O1,    K::O2,        -1,    1,    false, false,   -1,    false,  false},
    {K::O2,    K::O1,         1,    1,    false, false,    1,    false,  false},
    {K::I0,    K::O1,         1,    1,    false, false,   -1,    false,  false},
    {K::O1,    K::I0,        -1,   -1,    false, false,    1,    false,  false},
    // objects with a default property stand for its value in the loose forms only
    {K::D5,    K::I5,         0,    0,    true,  true,     1,    false,  false},
    {K::I5,    K::D5,         0,    0,    true,  true,    -1,    false,  false},
    {K::D5,    K::D5b,        0,    0,    true,  true,    -1,    false,  false},
    {K::Chain, K::I5,         0,    0,    true,  true,     1,    false,  false},
    {K::Chain, K::D5,         0,    0,    true,  true,     1,    false,  false},
    {K::D5,    K::I1,         1,    1,    false, false,    1,    false,  false},
    {K::D5,    K::O1,         1,    1,    false, false,    1,    false,  false},
    {K::O1,    K::D5,        -1,   -1,    false, false,   -1,    false,  false},
    // value-like objects are equivalent by content
    {K::Red1,  K::Red1b,      0,    0,    true,  true,     0,    true,   true},
    {K::Red1,  K::Red2,      -1,    1,    false, false,   -1,    false,  true},
    {K::Red2,  K::Red1,       1,    1,    false, false,    1,    false,  true},
    {K::Red1,  K::Blue,      -1,    1,    false, false,   -1,    false,  false},
    {K::Red1,  K::O1,         1,    1,    false, false,    1,    false,  false},
    {K::O1,    K::Red1,      -1,    1,    false, false,   -1,    false,  false},
};
// clang-format on

TEST_F(VariantCompareTest, SevenFormsTable) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(name(row.a)) + " vs " + name(row.b));
        const Variant a = value(row.a);
        const Variant b = value(row.b);
        EXPECT_EQ(sign(a.compareSlack(b)), row.slack) << "compareSlack";
        const std::optional<int> compat = a.compareSlack_compatNorvaneV(b);
        EXPECT_EQ(compat.has_value(), row.compat.has_value()) << "compareSlack_compatNorvaneV";
        if (compat && row.compat) {
            EXPECT_EQ(sign(*compat), *row.compat) << "compareSlack_compatNorvaneV";
        }
        EXPECT_EQ(a.equalsSlack(b), row.equals) << "equalsSlack";
        EXPECT_EQ(a.equalsSlack_compatNorvaneV(b), row.equalsCompat) << "equalsSlack_compatNorvaneV";
        EXPECT_EQ(sign(a.compareStrict(b)), row.strict) << "compareStrict";
        EXPECT_EQ(a.equalsStrict(b), row.equalsStrict) << "equalsStrict";
        EXPECT_EQ(a.equalsEquivalent(b), row.equivalent) << "equalsEquivalent";
    }
}

// The interpreter's relational operators: greater is above 0, at-least 0 or more, less
// below 0, at-most below 1; in compatibility mode a missing result makes all four false.
struct Relations {
    bool gt, gte, lt, lte;
};

Relations relations(std::optional<int> order) {
    if (!order)
        return {false, false, false, false};
    return {*order > 0, *order >= 0, *order < 0, *order < 1};
}

struct CompatRow {
    K a, b;
    Relations old;      // compatibility mode
    Relations current;  // normal mode, for contrast
};

// clang-format off
const CompatRow kCompatRows[] = {
    //  a         b          old: >      >=     <      <=       current: >   >=     <      <=
    {K::I0,    K::Null,   {false, false, false, false},      {true,  true,  false, false}},
    {K::Null,  K::I0,     {false, false, false, false},      {false, false, true,  true }},
    {K::I0,    K::Void,   {false, false, false, false},      {true,  true,  false, false}},
    {K::Void,  K::I0,     {false, false, false, false},      {false, false, true,  true }},
    {K::S0,    K::Null,   {false, false, false, false},      {true,  true,  false, false}},
    {K::Null,  K::Null,   {false, true,  false, true },      {false, true,  false, true }},
    {K::Void,  K::Null,   {false, true,  false, true },      {false, true,  false, true }},
    {K::Dead,  K::Null,   {false, true,  false, true },      {false, true,  false, true }},
    {K::Dead,  K::S0,     {false, true,  false, true },      {false, false, true,  true }},
    {K::Dead,  K::Sa,     {false, false, true,  true },      {false, false, true,  true }},
    {K::Empty, K::Sa,     {false, false, true,  true },      {false, false, true,  true }},
    {K::D5,    K::Null,   {false, false, false, false},      {true,  true,  false, false}},
    {K::Null,  K::D5,     {false, false, false, false},      {false, false, true,  true }},
    {K::O1,    K::Void,   {false, false, false, false},      {true,  true,  false, false}},
};
// clang-format on

TEST_F(VariantCompareTest, RelationalOperatorsOnNullValuesInCompatibilityMode) {
    for (const CompatRow& row : kCompatRows) {
        SCOPED_TRACE(std::string(name(row.a)) + " vs " + name(row.b));
        const Variant a = value(row.a);
        const Variant b = value(row.b);
        const Relations old = relations(a.compareSlack_compatNorvaneV(b));
        EXPECT_EQ(old.gt, row.old.gt) << ">";
        EXPECT_EQ(old.gte, row.old.gte) << ">=";
        EXPECT_EQ(old.lt, row.old.lt) << "<";
        EXPECT_EQ(old.lte, row.old.lte) << "<=";
        const Relations current = relations(a.compareSlack(b));
        EXPECT_EQ(current.gt, row.current.gt) << "> (current)";
        EXPECT_EQ(current.gte, row.current.gte) << ">= (current)";
        EXPECT_EQ(current.lt, row.current.lt) << "< (current)";
        EXPECT_EQ(current.lte, row.current.lte) << "<= (current)";
    }
}

TEST_F(VariantCompareTest, OldRulesNeverReadAPropertyOfAnObjectWithoutOne) {
    const std::optional<int> order = integer(3).compareSlack_compatNorvaneV(Variant(o1));
    ASSERT_TRUE(order.has_value());
    EXPECT_GT(*order, 0);
    EXPECT_FALSE(integer(3).equalsSlack_compatNorvaneV(Variant(o1)));
    EXPECT_TRUE(warnings("").empty());
}

TEST_F(VariantCompareTest, LooseFormsWarnEachTimeTheyUnboxAnObjectWithoutValue) {
    EXPECT_FALSE(integer(0).equalsSlack(Variant(o1)));
    EXPECT_GT(integer(0).compareSlack(Variant(o1)), 0);
    EXPECT_EQ(warnings("has no default property").size(), 2u);
}

TEST_F(VariantCompareTest, StrictFormsReadNoDefaultProperty) {
    EXPECT_FALSE(Variant(d5).equalsStrict(integer(5)));
    EXPECT_NE(Variant(d5).compareStrict(integer(5)), 0);
    EXPECT_FALSE(Variant(d5).equalsEquivalent(integer(5)));
    EXPECT_EQ(d5->defaultReads, 0);
}

TEST_F(VariantCompareTest, UnboxedValuesFollowTheConversionMode) {
    // Without a default property an object is null (mode 0) or the empty string (mode 1).
    EXPECT_FALSE(text(u"").equalsSlack(Variant(o1)));
    ScopedConversionMode compat(ConversionMode::CompatV);
    EXPECT_TRUE(text(u"").equalsSlack(Variant(o1)));
}

TEST_F(VariantCompareTest, GetterExceptionsLeaveTheComparison) {
    d5->throwOnRead = true;
    EXPECT_THROW((void)Variant(d5).compareSlack(integer(5)), std::runtime_error);
    EXPECT_THROW((void)integer(5).equalsSlack(Variant(d5)), std::runtime_error);
    EXPECT_THROW((void)Variant(d5).equalsSlack_compatNorvaneV(integer(5)), std::runtime_error);
}

// Mended fault: objects whose default values lead back to themselves made the loose forms
// recurse without end. Such a value now counts as the empty value.
TEST_F(VariantCompareTest, DefaultPropertyCyclesEndInEveryForm) {
    auto self = make(u"self");
    self->setDefault(Variant(self));
    auto a = make(u"a");
    auto b = make(u"b");
    a->setDefault(Variant(b));
    b->setDefault(Variant(a));
    const Variant loopSelf(self), loopA(a), loopB(b);

    EXPECT_EQ(loopSelf.compareSlack(Variant(Primitive::Null())), 0);
    EXPECT_TRUE(loopA.equalsSlack(loopB));
    EXPECT_TRUE(loopA.equalsSlack(Variant()));
    EXPECT_LT(loopA.compareSlack(integer(0)), 0);
    EXPECT_GT(integer(0).compareSlack(loopB), 0);
    EXPECT_EQ(loopA.compareSlack_compatNorvaneV(integer(0)), std::optional<int>(-1));
    EXPECT_FALSE(loopB.equalsSlack_compatNorvaneV(integer(0)));
    EXPECT_TRUE(loopSelf.equalsStrict(loopSelf));
    EXPECT_FALSE(loopA.equalsStrict(loopB));
    EXPECT_FALSE(warnings("leads back").empty());
    EXPECT_LE(self->defaultReads + a->defaultReads + b->defaultReads, 20);

    ScopedConversionMode compat(ConversionMode::CompatV);
    EXPECT_TRUE(loopA.equalsSlack_compatNorvaneV(text(u"")));
    EXPECT_EQ(loopSelf.compareSlack_compatNorvaneV(text(u"")), std::optional<int>(0));
}

} // namespace
