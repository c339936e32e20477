// The generic script object: construction, life states, mixin parts, monitoring, member
// lookup with hidden and per-object members, and special values.

#include "simple_object_support.h"

#include <jexrt/runtime/reference_manager.h>

namespace jex::test {
namespace {

using ObjectState = SimpleObject::ObjectState;
using SpecialPropertyType = SimpleObject::SpecialPropertyType;

class SimpleObjectStateTest : public SimpleObjectTest {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SimpleObjectStateTest, NewObjectIsConstructingUntilInstanced) {
    const Class& cls = defineTest(SpecDraft(u"T::Plain"));
    const auto object = make(cls);
    TestObject& o = testObject(object);
    EXPECT_EQ(o.stateAtConstruction, ObjectState::Constructing);
    EXPECT_EQ(o.internalState(), ObjectState::Valid);
    EXPECT_TRUE(o.isBeforeFirstSync());
    EXPECT_FALSE(o.isMonitorable());
    EXPECT_EQ(o.nodeType(), NodeType::Normal);
    EXPECT_TRUE(o.rawSubType().empty());
    EXPECT_TRUE(o.name().empty());
    EXPECT_EQ(o.internalStateFlags(), SimpleObject::ObjectStateFlags::None);
    EXPECT_FALSE(o.isRootDirectNode());
    EXPECT_FALSE(o.isClassDirectNode());

    EXPECT_EQ(str(make(cls, u"named", u"Number")->rawSubType().str()), "Number");
}

TEST_F(SimpleObjectStateTest, StateTexts) {
    EXPECT_STREQ(SimpleObject::stateText(ObjectState::Constructing), "<ctor>");
    EXPECT_STREQ(SimpleObject::stateText(ObjectState::Valid), "N");
    EXPECT_STREQ(SimpleObject::stateText(ObjectState::Destroyed), "#");
    EXPECT_STREQ(SimpleObject::stateText(ObjectState::Destructing), "<dtor>");
}

TEST_F(SimpleObjectStateTest, DestroyRemovesChildrenLastFirstThenUnlinksOnce) {
    const Class& cls = defineTest(SpecDraft(u"T::Plain"));
    const auto top = make(cls, u"top");
    const auto middle = make(cls);
    top->appendChild(middle, sym(u"middle"), Handle::Id());
    middle->appendChild(make(cls), sym(u"a"), Handle::Id());
    middle->appendChild(make(cls), sym(u"b"), Handle::Id());
    journal().clear();

    middle->destroy();
    EXPECT_EQ(journal(), (std::vector<std::string>{"destroying:middle", "unlinking:b", "unlinking:a",
                                                    "unlinking:middle", "destroyed:middle"}));
    EXPECT_EQ(testObject(middle).internalState(), ObjectState::Destroyed);
    EXPECT_EQ(middle->getChildrenCount(IJEXObject::EnumChildrenMode::None), 0u);
    EXPECT_FALSE(top->getChild(sym(u"middle")));

    journal().clear();
    middle->destroy();
    EXPECT_TRUE(journal().empty());
}

TEST_F(SimpleObjectStateTest, MixinPartsFollowTheClassChain) {
    const Class& m1 = defineTest(SpecDraft(u"T::M1").with(ClassFeature::Mixin));
    const Class& m2 = defineTest(SpecDraft(u"T::M2").with(ClassFeature::Mixin));
    const Class& m3 = defineTest(SpecDraft(u"T::M3").with(ClassFeature::Mixin));
    const Class& lower = defineTest(SpecDraft(u"T::Lower").mixin(u"T::M3"));
    const Class& upper = defineTest(SpecDraft(u"T::Upper").base(u"T::Lower").mixin(u"T::M1").mixin(u"T::M2"));
    const auto object = make(upper);
    for (const Class* mixin : {&m1, &m2, &m3}) {
        IJEXMixinObject& part = object->mixinedObject(mixin->spec());
        EXPECT_EQ(&part.mixinClass(), mixin);
    }
    EXPECT_EQ(&Class::getMixinObjectFromSpec(*object, m3.spec()).mixinClass(), &m3);

    const auto plain = make(lower);
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            plain->mixinedObject(m1.spec());
        },
        "failed");
}

TEST_F(SimpleObjectStateTest, MonitoringFollowsTheClassFeature) {
    const Class& normal = defineTest(SpecDraft(u"T::Plain"));
    const Class& never = defineTest(SpecDraft(u"T::Volatile").with(ClassFeature::Volatile));
    const auto a = make(normal);
    EXPECT_TRUE(a->setMonitorable());
    EXPECT_TRUE(a->isMonitorable());
    const auto b = make(never);
    EXPECT_FALSE(b->setMonitorable());
    EXPECT_FALSE(b->isMonitorable());
}

TEST_F(SimpleObjectStateTest, MonitoringReachesTheArrayHolder) {
    const Class& cls = defineTest(SpecDraft(u"T::Plain"));
    const auto holder = holderOf(cls);
    const auto element = make(cls);
    holder->add(element);
    EXPECT_TRUE(element->setMonitorable());
    EXPECT_TRUE(holder->monitored);
}

TEST_F(SimpleObjectStateTest, TemporaryObjects) {
    const Class& cls = defineTest(SpecDraft(u"T::Plain"));
    const Class& accessor = defineTest(SpecDraft(u"T::Accessor").with(ClassFeature::AccessorClass));
    const auto lone = make(cls);
    EXPECT_TRUE(lone->isTemporaryObject());
    EXPECT_FALSE(make(accessor)->isTemporaryObject());

    const auto parent = make(cls);
    parent->appendChild(lone, sym(u"kept"), Handle::Id());
    EXPECT_FALSE(lone->isTemporaryObject());
}

TEST_F(SimpleObjectStateTest, NamespaceInstance) {
    const auto object = make(defineTest(SpecDraft(u"T::Plain")));
    auto& o = testObject(object);
    EXPECT_FALSE(o.isNamespaceInstance());
    EXPECT_TRUE(o._getInstanceNamespace().empty());
    o._setNamespaceInstance(namespace_t::fromString(string_t(u"A::B")));
    EXPECT_TRUE(o.isNamespaceInstance());
    EXPECT_EQ(str(o._getInstanceNamespace().str()), "A::B");
}

TEST_F(SimpleObjectStateTest, BrokenInvariantsAreFatal) {
    const Class& cls = defineTest(SpecDraft(u"T::Plain"));
    const Class& abstract = defineTest(SpecDraft(u"T::Abstract").with(ClassFeature::Abstract));
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            new TestObject(context(), abstract, symbol_t());
        },
        "assert\\(instantable != ClassFeature::Abstract\\) failed \\[Instantiating abstract classes\\]");

    const auto object = make(cls, u"obj");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            delete object.get();
        },
        "assert\\(false\\) failed \\[Object : invalid state 'N' -> '<dtor>' <[0-9]+>obj : T::Plain\\]");

    const auto parent = make(cls, u"p");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            object->_setParent(parent);
            object->_setParent(parent);
        },
        "assert\\(!flagged\\(mStateFlags&ObjectStateFlags::HasParent\\)\\) failed \\[Object : invalid state flag  "
        "\\+'\\[P\\]' <[0-9]+>p\\.<[0-9]+>obj : T::Plain\\]");
}

class SimpleObjectMembersTest : public SimpleObjectTest {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    const Class& lower() { return defineTest(SpecDraft(u"T::Lower").property(u"caption").method(u"run")); }
};

TEST_F(SimpleObjectMembersTest, HiddenMembersDisappear) {
    lower();
    const auto object = make(defineTest(SpecDraft(u"T::Upper").base(u"T::Lower")));
    auto& o = testObject(object);
    ASSERT_TRUE(o.property(sym(u"caption"), -1));
    ASSERT_TRUE(o.method(sym(u"run"), -1));
    EXPECT_EQ(o.enumVisibleProperties().count(sym(u"caption")), 1u);
    EXPECT_EQ(o.enumVisibleMethods().count(sym(u"run")), 1u);
    EXPECT_EQ(o.enumVisibleProperties().count(sym(u"_objectPath")), 1u);
    EXPECT_FALSE(o.hasSpecialProperty(sym(u"caption")));

    o.hideProperty(sym(u"caption"));
    o.hideMethod(sym(u"run"));
    EXPECT_FALSE(o.property(sym(u"caption"), -1));
    EXPECT_FALSE(o.method(sym(u"run"), -1));
    EXPECT_EQ(o.enumVisibleProperties().count(sym(u"caption")), 0u);
    EXPECT_EQ(o.enumVisibleMethods().count(sym(u"run")), 0u);
    EXPECT_TRUE(o.hasSpecialProperty(sym(u"caption")));
    EXPECT_TRUE(o.getAllSpecialProperties().empty());
    // Other objects of the class keep them.
    EXPECT_TRUE(make(o.cls())->property(sym(u"caption"), -1));
}

TEST_F(SimpleObjectMembersTest, SpecialPropertiesLiveInSpecialValues) {
    const auto object = make(lower());
    auto& o = testObject(object);
    o.addSpecialProperty(sym(u"onClick"), SpecialPropertyType::Event, Primitive::Integer(3), true);
    o.addSpecialProperty(sym(u"fixed"), SpecialPropertyType(7), Primitive::Integer(4), false);

    const Property::Accessor onClick = o.property(sym(u"onClick"), -1);
    ASSERT_TRUE(onClick);
    EXPECT_EQ(onClick.get().toInteger(), 3);
    onClick.set(Primitive::Integer(5), false);
    EXPECT_EQ(o.getSpecialValue(sym(u"onClick"), Variant()).toInteger(), 5);
    EXPECT_TRUE(onClick.spec().isWritable());
    EXPECT_FALSE(o.property(sym(u"fixed"), -1).spec().isWritable());

    EXPECT_EQ(o.getSpecialProperties(SpecialPropertyType::Event).size(), 1u);
    EXPECT_EQ(o.getSpecialProperties(SpecialPropertyType(7)).count(sym(u"fixed")), 1u);
    EXPECT_EQ(o.getAllSpecialProperties().size(), 2u);
    EXPECT_EQ(o.enumVisibleProperties().count(sym(u"onClick")), 1u);

    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            o.addSpecialProperty(sym(u"onClick"), SpecialPropertyType::Event, Variant(), true);
        },
        "assert\\(mSpecialInfo->props.find\\(propName\\) == mSpecialInfo->props.end\\(\\)\\) failed");
}

TEST_F(SimpleObjectMembersTest, RemovedSpecialPropertyCanBeAddedAgain) {
    const auto object = make(lower());
    auto& o = testObject(object);
    o.addSpecialProperty(sym(u"x"), SpecialPropertyType::Event, Primitive::Integer(1), true);
    o.hideProperty(sym(u"gone"));
    o.removeSpecialProperty(sym(u"x"));
    o.removeSpecialProperty(sym(u"gone"));
    o.removeSpecialProperty(sym(u"never"));
    EXPECT_FALSE(o.hasSpecialProperty(sym(u"x")));
    EXPECT_FALSE(o.hasSpecialProperty(sym(u"gone")));
    EXPECT_FALSE(o.property(sym(u"x"), -1)) << "the class has no such member";
    EXPECT_EQ(o.getSpecialValue(sym(u"x"), Variant()).toInteger(), 1) << "the value stays";

    o.addSpecialProperty(sym(u"x"), SpecialPropertyType(7), Primitive::Integer(2), false);
    const Property::Accessor x = o.property(sym(u"x"), -1);
    ASSERT_TRUE(x);
    EXPECT_EQ(x.get().toInteger(), 2);
    EXPECT_FALSE(x.spec().isWritable());
    EXPECT_TRUE(o.getSpecialProperties(SpecialPropertyType::Event).empty());
    EXPECT_EQ(o.getSpecialProperties(SpecialPropertyType(7)).size(), 1u);
}

TEST_F(SimpleObjectMembersTest, PerObjectPropertyBelowTheDepthLimitOnly) {
    lower();
    const Class& upper = defineTest(SpecDraft(u"T::Upper").base(u"T::Lower"));
    const auto object = make(upper);
    auto& o = testObject(object);
    const Property* declared = o.property(sym(u"caption"), -1).member();
    o.addSpecialProperty(sym(u"caption"), SpecialPropertyType::Event, Variant(), true);

    const Property* own = o.property(sym(u"caption"), -1).member();
    EXPECT_NE(own, declared);
    EXPECT_EQ(o.property(sym(u"caption"), upper.depth() + 1).member(), own);
    // Not below the limit: the class answers.
    EXPECT_EQ(o.property(sym(u"caption"), upper.depth()).member(), declared);
}

TEST_F(SimpleObjectMembersTest, SpecialValues) {
    const Class& cls = lower();
    const auto object = make(cls);
    auto& o = testObject(object);
    EXPECT_EQ(o.getSpecialValue(sym(u"x"), Primitive::Integer(9)).toInteger(), 9);
    EXPECT_FALSE(o.hasSpecialValue(sym(u"x")));
    o.deleteSpecialValue(sym(u"x"));

    o.setSpecialValue(sym(u"x"), Primitive::Integer(1));
    o.setSpecialValue(sym(u"x"), Primitive::Integer(2));
    EXPECT_TRUE(o.hasSpecialValue(sym(u"x")));
    EXPECT_EQ(o.getSpecialValue(sym(u"x"), Variant()).toInteger(), 2);
    EXPECT_TRUE(o.getSpecialValueReferenceTarget(sym(u"x")).empty());
    EXPECT_TRUE(o.getSpecialValueReferenceTarget(sym(u"missing")).empty());

    // A stored object is held strongly on the object's behalf.
    const auto held = make(cls);
    ReferenceManager& manager = context().referenceManager();
    o.setSpecialValue(sym(u"ref"), Variant(held));
    EXPECT_EQ(o.getSpecialValueReferenceTarget(sym(u"ref")), held.handleId());
    EXPECT_EQ(manager.getStrongReferencedCount(held.handleId()), 1u);
    o.deleteSpecialValue(sym(u"ref"));
    EXPECT_FALSE(o.hasSpecialValue(sym(u"ref")));
    EXPECT_EQ(manager.getStrongReferencedCount(held.handleId()), 0u);
}

TEST_F(SimpleObjectMembersTest, SpecialKeyForPropertyValue) {
    EXPECT_EQ(str(SimpleObject::makeSpecialKeyForPropertyValue(qn(u"A::B"), sym(u"m"), sym(u"p")).str()),
              "__property:var:A::B.m.p");
}

} // namespace
} // namespace jex::test
