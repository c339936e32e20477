#include "simple_object_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/reference_manager.h>

#include <gtest/gtest.h>

using namespace jex;
using namespace jex::test;

namespace {

// Exposes the cloning hook, so that its invariants can be driven directly.
class CloneProbe : public TestObject {
public:
    using TestObject::TestObject;
    using SimpleObject::onCloning;
};

Variant integer(long long value) { return Variant(Primitive::Integer(value)); }

long long specialInteger(const Reference::Local<IJEXObject>& object, const char16_t* name) {
    return testObject(object).getSpecialValue(sym(name), Variant()).getInteger();
}

class SimpleObjectClone : public SimpleObjectTest {
protected:
    SimpleObjectClone()
        : item(defineTest(SpecDraft(u"T::Item").with(ClassFeature::Cloneable))),
          plain(defineTest(SpecDraft(u"T::Plain"))),
          form(defineWith(SpecDraft(u"T::Form").with(ClassFeature::Cloneable), formFactory(item))) {}

    const Class& defineWith(SpecDraft draft, Class::Factory factory) {
        draft.base(u"__builtin::__Object");
        return manager().registerClass(Class::make(context(), keep(draft), std::move(factory), {}), false);
    }

    // Every new form already has the child "panel" (made by its class) and the special value
    // "fixed" = 1.
    static Class::Factory formFactory(const Class& panelClass) {
        return [&panelClass](ActorContext& context, const Class& cls, const symbol_t& subType) {
            Reference::Local<IJEXObject> form(Reference::Local<TestObject>::make(context, cls, subType));
            Reference::Local<IJEXObject> panel = panelClass.allocate(sym(u"panel"), symbol_t());
            panel->_addClassDirectNodeFlag();
            form->appendChild(panel, sym(u"panel"), Handle::Id());
            testObject(form).setSpecialValue(sym(u"fixed"), integer(1));
            return form;
        };
    }

    Reference::Local<IJEXObject> appendNew(const Reference::Local<IJEXObject>& parent, const Class& cls,
                                           const char16_t* name) {
        Reference::Local<IJEXObject> child = make(cls, name);
        parent->appendChild(child, sym(name), Handle::Id());
        return child;
    }

    const Class& item;
    const Class& plain;
    const Class& form;
};

TEST_F(SimpleObjectClone, ClassWithoutCloneableFeatureIsRefused) {
    const auto source = make(plain, u"p");
    try {
        source->clone();
        FAIL() << "cloned";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonClonableObject(e)) << e.what();
    }
}

TEST_F(SimpleObjectClone, CopiesNameSubTypeAndChildrenInOrder) {
    const auto source = make(item, u"src", u"Number");
    const auto a = appendNew(source, item, u"a");
    const auto b = appendNew(source, item, u"b");
    appendNew(b, item, u"c");
    appendNew(source, item, u"");

    const auto copy = source->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.handleId(), source.handleId());
    EXPECT_EQ(&copy->cls(), &item);
    EXPECT_EQ(str(copy->name().str()), "src");
    EXPECT_EQ(str(copy->rawSubType().str()), "Number");
    EXPECT_FALSE(copy->getParent()) << "a clone starts unlinked";
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_NE(copy->getChild(sym(u"a")).handleId(), a.handleId()) << "children are copies";
    EXPECT_EQ(childNames(copy->getChild(sym(u"b"))), std::vector<std::string>{"c"}) << "the subtree is copied";
    EXPECT_EQ(childNames(source), (std::vector<std::string>{"a", "b", ""})) << "the source is unchanged";
}

TEST_F(SimpleObjectClone, ChildThatTheClassCreatesIsUpdatedInPlace) {
    const auto source = make(form, u"f");
    const auto panel = source->getChild(sym(u"panel"));
    ASSERT_TRUE(panel);
    appendNew(panel, item, u"inner");
    testObject(panel).setSpecialValue(sym(u"v"), integer(7));
    appendNew(source, item, u"extra");

    const auto copy = source->clone();
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"panel", "extra"}))
        << "the class's own child is not duplicated; the others follow it";
    const auto copiedPanel = copy->getChild(sym(u"panel"));
    ASSERT_TRUE(copiedPanel);
    EXPECT_NE(copiedPanel.handleId(), panel.handleId());
    EXPECT_TRUE(copiedPanel->isClassDirectNode());
    EXPECT_EQ(specialInteger(copiedPanel, u"v"), 7) << "the counterpart takes the source child's state";
    EXPECT_EQ(childNames(copiedPanel), std::vector<std::string>{"inner"}) << "and its children";
}

TEST_F(SimpleObjectClone, ClassDirectChildWithoutCounterpartIsClonedAndAppended) {
    const auto source = make(item, u"s");
    const auto marked = appendNew(source, item, u"marked");
    marked->_addClassDirectNodeFlag();

    const auto copy = source->clone();
    const auto copied = copy->getChild(sym(u"marked"));
    ASSERT_TRUE(copied);
    EXPECT_NE(copied.handleId(), marked.handleId());
}

TEST_F(SimpleObjectClone, ChildThatGivesNoCopyIsLeftOut) {
    const auto source = make(item, u"s");
    const Reference::Local<IJEXObject> holder = holderOf(item, u"items");
    source->appendChild(holder, sym(u"items"), Handle::Id());
    appendNew(source, item, u"after");

    const auto copy = source->clone();
    EXPECT_EQ(childNames(copy), std::vector<std::string>{"after"});
}

TEST_F(SimpleObjectClone, SpecialValuesOfTheTargetsConstructorWin) {
    const auto source = make(form, u"f");
    testObject(source).setSpecialValue(sym(u"fixed"), integer(2));
    testObject(source).setSpecialValue(sym(u"only"), integer(3));

    const auto copy = source->clone();
    EXPECT_EQ(specialInteger(copy, u"fixed"), 1);
    EXPECT_EQ(specialInteger(copy, u"only"), 3);
}

TEST_F(SimpleObjectClone, SpecialPropertiesAreCopiedHiddenMarkersAreNot) {
    const auto source = make(item, u"s");
    testObject(source).addSpecialProperty(sym(u"sp"), SimpleObject::SpecialPropertyType(5), integer(9), true);
    testObject(source).hideProperty(sym(u"gone"));

    const auto copy = source->clone();
    const Property::Accessor copied = copy->property(sym(u"sp"), -1);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied.get().getInteger(), 9);
    copied.set(integer(10), true);
    EXPECT_EQ(specialInteger(copy, u"sp"), 10) << "the copy reads and writes the clone's own value";
    EXPECT_EQ(specialInteger(source, u"sp"), 9);
    EXPECT_EQ(testObject(copy).getSpecialProperties(SimpleObject::SpecialPropertyType(5)).size(), 1u) << "same kind";
    EXPECT_FALSE(testObject(copy).hasSpecialProperty(sym(u"gone")));
}

TEST_F(SimpleObjectClone, ObjectValueIsHeldByTheClone) {
    const auto source = make(item, u"s");
    testObject(source).setSpecialValue(sym(u"ref"), Variant(make(item, u"held")));
    const auto copy = source->clone();
    EXPECT_EQ(testObject(copy).getSpecialValueReferenceTarget(sym(u"ref")),
              testObject(source).getSpecialValueReferenceTarget(sym(u"ref")));
    EXPECT_EQ(context().referenceManager().getStrongReferencedCount(
                  testObject(copy).getSpecialValueReferenceTarget(sym(u"ref"))),
              2u);
}

TEST_F(SimpleObjectClone, MixinPartsCarryOver) {
    const Class& mix = defineTest(SpecDraft(u"T::Mix").with(ClassFeature::Mixin));
    const Class& mixed = defineTest(SpecDraft(u"T::Mixed").mixin(u"T::Mix").with(ClassFeature::Cloneable));
    const auto copy = make(mixed, u"m")->clone();
    EXPECT_EQ(&copy->mixinedObject(mix.spec()).mixinClass(), &mix);
}

TEST_F(SimpleObjectClone, UncloneableChildFailsTheWholeCloneAndLeavesNothingBehind) {
    const auto source = make(item, u"s");
    appendNew(source, item, u"fine");
    appendNew(source, plain, u"stuck");
    context().referenceManager().fullGC(false);
    const std::uint64_t before = context().referenceManager().getHandleCount();
    try {
        source->clone();
        FAIL() << "cloned";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonClonableObject(e)) << e.what();
    }
    context().referenceManager().fullGC(false);
    EXPECT_EQ(context().referenceManager().getHandleCount(), before) << "the partial clone is collectable";
}

class SimpleObjectCloneHook : public SimpleObjectClone {
protected:
    SimpleObjectCloneHook()
        : probe(defineWith(SpecDraft(u"T::Probe").with(ClassFeature::Cloneable),
                           [](ActorContext& context, const Class& cls, const symbol_t& subType) {
                               return Reference::Local<IJEXObject>(
                                   Reference::Local<CloneProbe>::make(context, cls, subType));
                           })) {}

    static const CloneProbe& probeOf(const Reference::Local<IJEXObject>& object) {
        return dynamic_cast<const CloneProbe&>(*object);
    }

    const Class& probe;
};

TEST_F(SimpleObjectCloneHook, RenamesAnUnlinkedTarget) {
    const auto source = make(probe, u"x");
    const auto target = make(probe, u"y");
    probeOf(source).onCloning(*target);
    EXPECT_EQ(str(target->name().str()), "x");
}

TEST_F(SimpleObjectCloneHook, RenamingALinkedTargetIsABrokenInvariant) {
    const auto source = make(probe, u"x");
    const auto parent = make(probe, u"p");
    const auto target = appendNew(parent, probe, u"y");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            probeOf(source).onCloning(*target);
        },
        "assert\\(!linked\\(\\)\\) failed");
}

TEST_F(SimpleObjectCloneHook, DifferentSubTypesAreABrokenInvariant) {
    const auto source = make(probe, u"x", u"Number");
    const auto target = make(probe, u"x", u"Date");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            probeOf(source).onCloning(*target);
        },
        "d.rawSubType\\(\\) == rawSubType\\(\\)");
}

} // namespace
