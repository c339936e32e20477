#include "simple_object_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/object_manager_impl.h>

#include <gtest/gtest.h>

#include <any>

using namespace jex;
using namespace jex::test;

namespace {

class SimpleObjectMarshal : public SimpleObjectTest {
protected:
    SimpleObjectMarshal()
        : movable(defineTest(SpecDraft(u"T::Movable").with(ClassFeature::Marshallable))),
          fixed(defineTest(SpecDraft(u"T::Fixed"))) {}

    Reference::Local<IJEXObject> appendNew(const Reference::Local<IJEXObject>& parent, const Class& cls,
                                           const char16_t* name, const char16_t* subType = u"") {
        Reference::Local<IJEXObject> child = make(cls, name, subType);
        parent->appendChild(child, sym(name), Handle::Id());
        return child;
    }

    ObjectManager& objects() { return context().objectManager(); }

    const Class& movable;
    const Class& fixed;
};

template <typename Body>
void expectNonMarshallable(Body&& body) {
    try {
        body();
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e)) << e.what();
    }
}

TEST_F(SimpleObjectMarshal, ParcelHoldsACheckPointAndTheName) {
    for (const char16_t* name : {u"", u"button1"}) {
        Parcel parcel = make(movable, name)->marshal();
        ASSERT_EQ(parcel.count(), 2u);
        parcel.resetCheckPoint();
        parcel.readCheckPoint();
        EXPECT_EQ(parcel.read<symbol_t>(), sym(name));
    }
}

TEST_F(SimpleObjectMarshal, UnmarshalRenamesAnUnlinkedObject) {
    const auto target = make(movable, u"old");
    Parcel named = make(movable, u"new")->marshal();
    named.resetCheckPoint();
    target->unmarshal(named);
    EXPECT_EQ(str(target->name().str()), "new");
    EXPECT_EQ(named.count(), 0u);

    Parcel unnamed = make(movable)->marshal();
    unnamed.resetCheckPoint();
    target->unmarshal(unnamed);
    EXPECT_TRUE(target->name().empty()) << "an unnamed parcel clears the name";
}

TEST_F(SimpleObjectMarshal, ClassWithoutMarshallableFeatureIsRefusedBothWays) {
    const auto object = make(fixed, u"keep");
    expectNonMarshallable([&] { object->marshal(); });
    Parcel parcel = make(movable, u"other")->marshal();
    expectNonMarshallable([&] { object->unmarshal(parcel); });
    EXPECT_EQ(parcel.count(), 2u) << "nothing was read";
    EXPECT_EQ(str(object->name().str()), "keep");
}

TEST_F(SimpleObjectMarshal, UnmarshalIntoALinkedObjectIsABrokenInvariant) {
    const auto parent = make(movable, u"p");
    const auto child = appendNew(parent, movable, u"c");
    Parcel parcel = make(movable, u"other")->marshal();
    parcel.resetCheckPoint();
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            child->unmarshal(parcel);
        },
        "assert\\(!linked\\(\\)\\) failed");
}

TEST_F(SimpleObjectMarshal, UnreadValuesAreABrokenInvariant) {
    const auto object = make(movable, u"o");
    Parcel parcel = make(movable, u"x")->marshal();
    parcel.writeAny(std::any(42));
    parcel.resetCheckPoint();
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            object->unmarshal(parcel);
        },
        "m.count\\(\\) == 0");
}

TEST_F(SimpleObjectMarshal, NameOfAnotherTypeIsTheParcelsBadCast) {
    const auto object = make(movable, u"o");
    Parcel parcel;
    parcel.writeCheckPoint();
    parcel.writeAny(std::any(42));
    parcel.resetCheckPoint();
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            object->unmarshal(parcel);
        },
        "Parcel : bad any cast");
}

TEST_F(SimpleObjectMarshal, TreeTravelsThroughTheObjectManager) {
    const auto top = make(movable, u"top", u"Number");
    const auto a = appendNew(top, movable, u"a", u"Date");
    appendNew(a, movable, u"a1");
    appendNew(top, movable, u"b");

    const auto rebuilt = objects().unmarshal(objects().marshal(top));
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt.handleId(), top.handleId());
    EXPECT_EQ(&rebuilt->cls(), &movable);
    EXPECT_EQ(str(rebuilt->name().str()), "top");
    EXPECT_EQ(str(rebuilt->rawSubType().str()), "Number");
    EXPECT_FALSE(rebuilt->getParent());
    EXPECT_EQ(childNames(rebuilt), (std::vector<std::string>{"a", "b"}));
    const auto rebuiltA = rebuilt->getChild(sym(u"a"));
    EXPECT_EQ(str(rebuiltA->rawSubType().str()), "Date");
    EXPECT_EQ(childNames(rebuiltA), std::vector<std::string>{"a1"});
}

TEST_F(SimpleObjectMarshal, MarshalledObjectLayout) {
    const auto top = make(movable, u"top");
    appendNew(top, movable, u"a");
    Parcel parcel = objects().marshal(top);
    parcel.resetCheckPoint();
    EXPECT_EQ(parcel.read<qname_t>(), qn(u"T::Movable"));
    EXPECT_TRUE(parcel.read<symbol_t>().empty());
    Parcel own = parcel.read<Parcel>();
    EXPECT_EQ(own.count(), 2u);
    parcel.readCheckPoint();
    Parcel child = parcel.read<Parcel>();
    EXPECT_EQ(child.read<qname_t>(), qn(u"T::Movable"));
    parcel.read<ObjectManager::Impl::_marshaling_sentinel>();
    parcel.readCheckPoint();
    EXPECT_EQ(parcel.count(), 0u);
}

TEST_F(SimpleObjectMarshal, UnmarshallableChildFailsTheMarshalling) {
    const auto top = make(movable, u"top");
    appendNew(top, fixed, u"stuck");
    expectNonMarshallable([&] { objects().marshal(top); });
}

TEST_F(SimpleObjectMarshal, UnknownClassIsNotFound) {
    Parcel parcel(0);
    parcel.writeAny(qn(u"No::Such"));
    parcel.writeAny(symbol_t());
    parcel.writeAny(Parcel());
    parcel.writeCheckPoint();
    try {
        objects().unmarshal(std::move(parcel));
        FAIL() << "unmarshalled";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e)) << e.what();
    }
}

TEST_F(SimpleObjectMarshal, ChildSlotOfAnotherTypeIsABadCast) {
    Parcel parcel = objects().marshal(make(movable, u"top"));
    // Rebuild the same parcel with a stray value where the children go.
    parcel.resetCheckPoint();
    Parcel broken(0);
    broken.writeAny(parcel.read<qname_t>());
    broken.writeAny(parcel.read<symbol_t>());
    broken.writeAny(parcel.read<Parcel>());
    broken.writeCheckPoint();
    broken.writeAny(std::any(42));
    EXPECT_THROW(objects().unmarshal(std::move(broken)), std::bad_any_cast);
}

} // namespace
