#include "support/fatal_log.h"

#include <jexrt/runtime/connection_rule.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace jex;
using jex::ConnectionRule::Rule;
using RuleType = jex::ConnectionRule::Type;

namespace {

qname_t name(const char16_t* text) { return qname_t::fromString(string_t(text)); }

TEST(ConnectionRuleTest, ConstructorsSetTypeAndClass) {
    const qname_t form = name(u"JEX::Common::UI::Form");
    struct Case {
        const char* label;
        Rule rule;
        RuleType type;
        qname_t cls;
    };
    const std::vector<Case> cases = {
        {"default", Rule(), RuleType::Allow, qname_t()},
        {"class only", Rule(form), RuleType::InstanceOf, form},
        {"allow without class", Rule(qname_t(), RuleType::Allow), RuleType::Allow, qname_t()},
        {"not instance of", Rule(form, RuleType::NotInstanceOf), RuleType::NotInstanceOf, form},
        {"array", Rule(form, RuleType::InstanceOfArray), RuleType::InstanceOfArray, form},
        {"non array", Rule(form, RuleType::InstanceOfNonArray), RuleType::InstanceOfNonArray, form},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rule.type, c.type) << c.label;
        EXPECT_TRUE(c.rule.cls == c.cls) << c.label;
        EXPECT_EQ(c.rule.cls.empty(), c.cls.empty()) << c.label;
    }
}

TEST(ConnectionRuleTest, RulesCopyAndMoveMemberWise) {
    const Rule original(name(u"A::B"), RuleType::NotInstanceOf);
    Rule copy = original;
    EXPECT_EQ(copy.type, RuleType::NotInstanceOf);
    EXPECT_TRUE(copy.cls == original.cls);
    const Rule moved = std::move(copy);
    EXPECT_EQ(moved.type, RuleType::NotInstanceOf);
    EXPECT_TRUE(moved.cls == original.cls);
}

TEST(ConnectionRuleTest, EnumValuesAreStable) {
    EXPECT_EQ(static_cast<int>(RuleType::Allow), 0);
    EXPECT_EQ(static_cast<int>(RuleType::InstanceOf), 1);
    EXPECT_EQ(static_cast<int>(RuleType::NotInstanceOf), 2);
    EXPECT_EQ(static_cast<int>(RuleType::InstanceOfArray), 3);
    EXPECT_EQ(static_cast<int>(RuleType::InstanceOfNonArray), 4);
    EXPECT_EQ(static_cast<int>(NodeType::Normal), 0);
    EXPECT_EQ(static_cast<int>(NodeType::ArrayHolder), 1);
    EXPECT_EQ(static_cast<int>(NodeType::ArrayPrototype), 2);
    EXPECT_EQ(static_cast<int>(NodeType::ArrayElement), 3);
}

TEST(ConnectionRuleTest, TypedRuleWithoutClassEndsTheProcess) {
    for (RuleType type : {RuleType::InstanceOf, RuleType::NotInstanceOf, RuleType::InstanceOfArray,
                          RuleType::InstanceOfNonArray}) {
        EXPECT_DEATH(
            {
                jex::test::routeFatalLogToStderr();
                Rule rule(qname_t(), type);
                (void)rule;
            },
            "type == Type::Allow \\|\\| !cls.empty\\(\\)\\) failed\\.")
            << static_cast<int>(type);
    }
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            Rule rule{qname_t()};
            (void)rule;
        },
        "!cls.empty");
}

} // namespace
