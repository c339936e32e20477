// The mock object of the IDE's class view: identity, unfound members, refused copies, the
// children it keeps (replacement by name, order, removal) and its weak parent.

#include "class_support.h"

#include <jexrt/objects/builtin_mock_object.h>
#include <jexrt/runtime/reference_manager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;
using jex::objects::builtin::MockObject;

namespace {

using ObjectRef = Reference::Local<IJEXObject>;

template <typename Call>
bool throwsSys(Call&& call, bool (*test)(const jex_exception&)) {
    try {
        call();
    } catch (const jex_exception& e) {
        return test(e);
    }
    return false;
}

class MockObjectTest : public ClassModelTest {
protected:
    MockObjectTest()
        : widget(define(SpecDraft(u"Test::Widget").property(u"caption").method(u"show"))),
          virtualObject(define(SpecDraft(u"JEX::IDE::__virtual::__Object"))),
          virtualClass(define(SpecDraft(u"JEX::IDE::__virtual::__Class").base(u"JEX::IDE::__virtual::__Object"))) {}

    ObjectRef mock(const char16_t* subType = u"") { return MockObject::makeMock(context(), widget, sym(subType)); }

    // Names of the children that enumChildren reports, in its order.
    static std::vector<std::string> childNames(const ObjectRef& object, IJEXObject::EnumChildrenMode mode) {
        std::vector<std::string> names;
        object->enumChildren([&names](ObjectRef&& child) { names.push_back(str(child->name().str())); }, mode);
        return names;
    }
    static std::vector<std::string> childNames(const ObjectRef& object) {
        return childNames(object, IJEXObject::EnumChildrenMode::None);
    }

    ReferenceManager& references() { return context().referenceManager(); }

    const Class& widget;
    const Class& virtualObject;
    const Class& virtualClass;
};

TEST_F(MockObjectTest, NewMockStandsForItsClassAndNothingElse) {
    struct Case {
        const char16_t* subType;
    };
    for (const Case& c : {Case{u""}, Case{u"int"}}) {
        SCOPED_TRACE(str(string_t(c.subType)));
        const ObjectRef m = mock(c.subType);
        ASSERT_TRUE(m);
        EXPECT_EQ(references().getLocalReferencedCount(m.handleId()), 1u) << "makeMock gives the only reference";
        EXPECT_EQ(&m->cls(), &widget);
        EXPECT_EQ(m->rawSubType(), sym(c.subType));
        EXPECT_TRUE(m->name().empty());
        EXPECT_EQ(str(m->toHRString()), "(Test::Widget)''[" + std::to_string(m.handleId().id()) + "]");
        EXPECT_TRUE(m->isMockInstance());
        EXPECT_EQ(m->nodeType(), NodeType::Normal);
        EXPECT_EQ(m->getArrayElementIndex(), -1);
        EXPECT_TRUE(m->getArrayHolder().empty());
        EXPECT_TRUE(m->getArrayHolderId().empty());
        EXPECT_TRUE(m->getParent().empty());
        EXPECT_TRUE(m->getChild(sym(u"anything")).empty());
        EXPECT_TRUE(childNames(m).empty());
        EXPECT_FALSE(m->setMonitorable());
        EXPECT_FALSE(m->isMonitorable());
        EXPECT_TRUE(m->enumVisibleProperties().empty()) << "the class declares a property, the mock has none";
        EXPECT_TRUE(m->enumVisibleMethods().empty());
    }
}

TEST_F(MockObjectTest, MembersOfItsClassAreNotFound) {
    const ObjectRef m = mock();
    // Declared by the class, and unknown to it: both unfound, and where the search failed.
    for (const char16_t* name : {u"caption", u"missing"}) {
        SCOPED_TRACE(str(string_t(name)));
        const Property::Accessor property = m->property(sym(name), -1);
        EXPECT_FALSE(property);
        EXPECT_FALSE(property.hasTarget());
        EXPECT_EQ(property.unfoundClass(), &widget);
        EXPECT_EQ(property.unfoundName(), sym(name));
        EXPECT_EQ(property.depth(), -1);
    }
    for (const char16_t* name : {u"show", u"missing"}) {
        SCOPED_TRACE(str(string_t(name)));
        const Method::Accessor method = m->method(sym(name), -1);
        EXPECT_FALSE(method);
        EXPECT_FALSE(method.hasTarget());
        EXPECT_EQ(method.unfoundClass(), &widget);
        EXPECT_EQ(method.unfoundName(), sym(name));
    }
}

TEST_F(MockObjectTest, CloneAndMarshalAreRefusedEveryTime) {
    const ObjectRef m = mock(u"int");
    m->_setName(sym(u"kept"));
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(throwsSys([&] { (void)m->clone(); }, &exceptions::SYS::is_ObjectAccess_NonClonableObject));
        EXPECT_TRUE(throwsSys([&] { (void)m->marshal(); }, &exceptions::SYS::is_ObjectAccess_NonMarshallableObject));
        Parcel parcel(0);
        parcel.writeAny(sym(u"unread"));
        EXPECT_TRUE(throwsSys([&] { m->unmarshal(parcel); }, &exceptions::SYS::is_ObjectAccess_NonMarshallableObject));
    }
    EXPECT_EQ(str(m->name().str()), "kept");
    EXPECT_EQ(m->rawSubType(), sym(u"int"));
}

TEST_F(MockObjectTest, AppendingUnderANameInUseReplacesTheChild) {
    const ObjectRef m = mock();
    const ObjectRef a = mock();
    const ObjectRef b = object(virtualClass);
    m->appendChild(a, sym(u"x"), Handle::Id());
    m->appendChild(b, sym(u"x"), Handle::Id());

    EXPECT_EQ(m->getChild(sym(u"x")).handleId(), b.handleId());
    EXPECT_EQ(childNames(m), (std::vector<std::string>{"x"}));
    EXPECT_EQ(references().getStrongReferencedCount(a.handleId()), 0u) << "the replaced child is let go";
    EXPECT_EQ(references().getStrongReferencedCount(b.handleId()), 1u);
    EXPECT_TRUE(b->getParent().empty()) << "the mock leaves the child's parent to the tree's builder";
}

TEST_F(MockObjectTest, ChildrenKeepTheOrderOfAppending) {
    const ObjectRef m = mock();
    const ObjectRef a = object(virtualObject);
    const ObjectRef b = mock();
    m->appendChild(a, sym(u"a"), Handle::Id());
    m->appendChild(b, sym(u"b"), Handle::Id());
    EXPECT_EQ(childNames(m), (std::vector<std::string>{"a", "b"}));
    // The mode is not looked at: no array parts or hidden names to leave out.
    const auto all = IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements |
                     IJEXObject::EnumChildrenMode::SkipHiddenNames;
    EXPECT_EQ(childNames(m, all), (std::vector<std::string>{"a", "b"}));

    EXPECT_TRUE(m->removeChild(sym(u"a")));
    EXPECT_FALSE(m->removeChild(sym(u"a")));
    EXPECT_EQ(str(a->name().str()), "a") << "a removed child keeps its name";
    m->appendChild(a, sym(u"a"), Handle::Id());
    EXPECT_EQ(childNames(m), (std::vector<std::string>{"b", "a"}));
    m->enumChildren(IJEXObject::ChildVisitor(), IJEXObject::EnumChildrenMode::None);
}

TEST_F(MockObjectTest, ChildrenLiveAsLongAsTheMock) {
    const ObjectRef m = mock();
    Handle::Id childId;
    {
        const ObjectRef child = mock();
        childId = child.handleId();
        m->appendChild(child, sym(u"c"), Handle::Id());
    }
    references().fullGC(false);
    EXPECT_TRUE(m->getChild(sym(u"c"))) << "held by the mock's strong reference";

    m->removeAllChildren();
    EXPECT_TRUE(childNames(m).empty());
    references().fullGC(false);
    EXPECT_FALSE(references().isValidHandle(childId)) << "nothing keeps the former child";
}

TEST_F(MockObjectTest, RemoveAllChildrenLeavesTheirNames) {
    const ObjectRef m = mock();
    const ObjectRef a = mock();
    const ObjectRef b = object(virtualClass);
    m->appendChild(a, sym(u"a"), Handle::Id());
    m->appendChild(b, sym(u"b"), Handle::Id());
    m->removeAllChildren();
    EXPECT_TRUE(childNames(m).empty());
    EXPECT_EQ(str(a->name().str()), "a");
    EXPECT_EQ(str(b->name().str()), "b");
}

TEST_F(MockObjectTest, RemovalByHandleFindsAChildThatIsGone) {
    const ObjectRef m = mock();
    ObjectRef gone = mock();
    const Handle::Id goneId = gone.handleId();
    m->appendChild(gone, sym(u"gone"), Handle::Id());
    m->appendChild(mock(), sym(u"kept"), Handle::Id());

    // Deleted behind the mock's back: its strong reference now points at no object.
    IJEXObject* raw = gone.get();
    gone.reset();
    delete raw;

    EXPECT_TRUE(m->getChild(sym(u"gone")).empty());
    EXPECT_EQ(childNames(m), (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(m->removeChild(sym(u"gone"))) << "a name is read from the object, which is gone";
    EXPECT_TRUE(m->removeChild(goneId)) << "the serial is compared, the object is not needed";
    EXPECT_FALSE(m->removeChild(goneId));
    EXPECT_EQ(childNames(m), (std::vector<std::string>{"kept"}));
}

TEST_F(MockObjectTest, ParentIsAWeakReference) {
    const ObjectRef m = mock();
    ObjectRef parent = mock();
    const Handle::Id parentId = parent.handleId();

    m->_setParent(parent);
    m->_setParent(parent);
    EXPECT_EQ(references().getWeakReferencedCount(parentId), 1u) << "the same parent twice keeps one reference";
    EXPECT_EQ(m->getParent().handleId(), parentId);

    m->_setParent(ObjectRef());
    EXPECT_TRUE(m->getParent().empty());
    EXPECT_EQ(references().getWeakReferencedCount(parentId), 0u);

    m->_setParent(parent);
    parent.reset();
    references().fullGC(false);
    EXPECT_FALSE(references().isValidHandle(parentId)) << "the child does not keep its parent alive";
    const ObjectRef after = m->getParent();
    EXPECT_FALSE(after.empty());
    EXPECT_FALSE(after) << "a parent that is gone gives a reference without object";
}

using MockObjectDeathTest = MockObjectTest;

TEST_F(MockObjectDeathTest, BrokenAppendInvariantsAreFatal) {
    const ObjectRef m = mock();
    const ObjectRef plain = object(widget);
    const ObjectRef child = mock();
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            m->appendChild(ObjectRef(), sym(u"x"), Handle::Id());
        },
        "assert\\(child\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            m->appendChild(plain, sym(u"x"), Handle::Id());
        },
        "assert\\(dynamic_cast<MockObject\\*>\\(child\\.ptr\\(\\)\\) != nullptr \\|\\| "
        "child->cls\\(\\)\\.inheritsFrom\\(u\"JEX::IDE::__virtual::__Object\"_qname\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            m->appendChild(child, sym(u"x"), child.handleId());
        },
        "assert\\(insertBefore\\.empty\\(\\)\\) failed\\.");
}

} // namespace
