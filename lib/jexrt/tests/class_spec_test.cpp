#include <jexrt/runtime/class_spec.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

using namespace jex;

namespace {

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }
qname_t name(const char16_t* text) { return qname_t::fromString(string_t(text)); }

MethodSpec method(const char16_t* methodName) {
    return MethodSpec(ApiInfo(1), sym(methodName), MethodModifier::None, TypeInfo::Void(), 0, 0, {});
}

PropertySpec property(const char16_t* propertyName) {
    return PropertySpec(ApiInfo(1), sym(propertyName), PropertyModifier::Readable, TypeInfo::Integer(), Validator(),
                        {});
}

ClassSpec makeClass(ClassFeature features, std::vector<MethodSpec> memberMethods = {},
                    ClassSpec::Metadata metadata = {}) {
    return ClassSpec(ApiInfo(1), name(u"JEX::Test::Item"), name(u"JEX::Common::Core::Object"), {}, features, {},
                     {property(u"count")}, {method(u"create")}, {property(u"value"), property(u"text")},
                     memberMethods, {EventSpec(ApiInfo(1), sym(u"onChange"), EventModel::Send)}, sym(u"value"),
                     metadata);
}

std::vector<std::string> names(const std::vector<const MethodSpec*>& specs) {
    std::vector<std::string> out;
    for (const MethodSpec* spec : specs)
        out.push_back(spec->name().str().toUtf8());
    return out;
}

} // namespace

TEST(ClassSpec, FirstConstructorHasNoRuleSets) {
    const ClassSpec spec = makeClass(ClassFeature::Cloneable | ClassFeature::Marshallable);
    EXPECT_TRUE(spec.parentRuleSets().empty());
    EXPECT_TRUE(spec.childrenRuleSets().empty());
    EXPECT_EQ(spec.name(), name(u"JEX::Test::Item"));
    EXPECT_EQ(spec.super(), name(u"JEX::Common::Core::Object"));
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    EXPECT_TRUE(spec.defaultSubType().empty());
    EXPECT_TRUE(spec.definedSourceUrl().isEmpty());
    EXPECT_EQ(spec.events().size(), 1u);
}

TEST(ClassSpec, SecondConstructorKeepsRuleSets) {
    using namespace ConnectionRule;
    const ClassSpec spec(ApiInfo(1), name(u"JEX::Test::Grid"), qname_t(), {}, ClassFeature::None,
                         {ParentRuleSet(Condition(), Rule(name(u"JEX::Common::UI::Form")))},
                         {ChildrenRuleSet(Condition::isArray()), ChildrenRuleSet(Condition(), 1, Rule(name(u"X")))},
                         {}, {}, {}, {}, {}, {}, symbol_t(), {});
    ASSERT_EQ(spec.parentRuleSets().size(), 1u);
    ASSERT_EQ(spec.childrenRuleSets().size(), 2u);
    EXPECT_EQ(spec.childrenRuleSets()[0].maxCount, ChildrenRuleSet::kNoLimit);
    EXPECT_EQ(spec.childrenRuleSets()[1].maxCount, 1u);
    EXPECT_EQ(spec.parentRuleSets()[0].rules.at(0).type, Type::InstanceOf);
    EXPECT_TRUE(spec.super().empty());
}

TEST(ClassSpec, FeatureMasks) {
    const struct {
        std::uint32_t features;
        ClassFeature kind;
    } cases[] = {
        {0x244, ClassFeature::Indirect},
        {0x144, ClassFeature::Abstract},
        {0x400, ClassFeature::Mixin},
        {0x23, ClassFeature::None},
    };
    for (const auto& c : cases) {
        const ClassSpec spec = makeClass(static_cast<ClassFeature>(c.features));
        EXPECT_EQ(spec.features(ClassFeature::KindMask), c.kind) << c.features;
        EXPECT_EQ(spec.features(), static_cast<ClassFeature>(c.features));
    }
}

TEST(ClassSpec, StaticAndMemberSelection) {
    const ClassSpec spec = makeClass(ClassFeature::None, {method(u"run")});
    ASSERT_EQ(spec.properties(true).size(), 1u);
    EXPECT_EQ(spec.properties(true)[0].name(), sym(u"count"));
    ASSERT_EQ(spec.properties(false).size(), 2u);
    EXPECT_EQ(spec.properties(false)[0].name(), sym(u"value"));
    ASSERT_EQ(spec.methods(true).size(), 1u);
    EXPECT_EQ(spec.methods(true)[0].name(), sym(u"create"));
    ASSERT_EQ(spec.methods(false).size(), 1u);
    EXPECT_EQ(spec.methods(false)[0].name(), sym(u"run"));
}

TEST(ClassSpec, SortedMembers) {
    const ClassSpec spec = makeClass(ClassFeature::None, {method(u"b"), method(u"A"), method(u"a")});
    const std::vector<std::string> sorted = names(spec.sortedMethods(false));
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[2], "b");
    EXPECT_TRUE((sorted[0] == "A" && sorted[1] == "a") || (sorted[0] == "a" && sorted[1] == "A"));
    EXPECT_TRUE(makeClass(ClassFeature::None).sortedMethods(false).empty());

    const std::vector<const PropertySpec*> properties = spec.sortedProperties(false);
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]->name(), sym(u"text"));
    EXPECT_EQ(properties[1]->name(), sym(u"value"));
    // The views point into this ClassSpec itself.
    EXPECT_EQ(properties[1], &spec.properties(false)[0]);
}

TEST(ClassSpec, IdePlaceable) {
    EXPECT_FALSE(makeClass(ClassFeature::None).isIdePlaceable());
    EXPECT_TRUE(makeClass(ClassFeature::None, {}, {{name(u"ide.placeable"), std::any(true)}}).isIdePlaceable());
    EXPECT_FALSE(makeClass(ClassFeature::None, {}, {{name(u"ide.placeable"), std::any(false)}}).isIdePlaceable());
    const ClassSpec wrongType = makeClass(ClassFeature::None, {}, {{name(u"ide.placeable"), std::any(1)}});
    EXPECT_THROW(wrongType.isIdePlaceable(), std::bad_any_cast);
}

TEST(ClassSpec, SettersAndCopies) {
    ClassSpec spec = makeClass(ClassFeature::None);
    spec.setDefaultSubType(sym(u"sub"));
    spec.setDefinedSourceUrl(QUrl(QStringLiteral("file:///a.jex")));
    const ClassSpec copy = spec;
    EXPECT_EQ(copy.defaultSubType(), sym(u"sub"));
    EXPECT_EQ(copy.definedSourceUrl(), QUrl(QStringLiteral("file:///a.jex")));
    EXPECT_EQ(copy.methods(true).size(), 1u);
}

TEST(ConnectionRuleCondition, Check) {
    using namespace ConnectionRule;
    const Condition notAccessor(ClassFeature::AccessorClass, false);
    EXPECT_TRUE(notAccessor.check(ClassFeature::Cloneable, NodeType::Normal));
    EXPECT_FALSE(notAccessor.check(static_cast<ClassFeature>(0x244), NodeType::Normal));
    EXPECT_TRUE(Condition::isArray().check(ClassFeature::None, NodeType::ArrayElement));
    EXPECT_FALSE(Condition::isArray().check(ClassFeature::None, NodeType::Normal));
    EXPECT_TRUE(Condition::isNotArray().check(ClassFeature::None, NodeType::Normal));
    EXPECT_TRUE(Condition().check(ClassFeature::None, NodeType::ArrayHolder));
}

class ClassSpecDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ClassSpecDeathTest, EmptyNameIsFatal) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            ClassSpec(ApiInfo(1), qname_t(), qname_t(), {}, ClassFeature::None, {}, {}, {}, {}, {}, {}, symbol_t(),
                      {});
        },
        "assert\\(!name\\.empty\\(\\)\\) failed\\.");
}
