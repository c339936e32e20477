#include "simple_object_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <functional>
#include <variant>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

using Kind = PermanentReferenceType;

class ObjectManagerTest : public SimpleObjectTest {
protected:
    ObjectManagerTest()
        : movable(defineTest(SpecDraft(u"T::Movable").with(ClassFeature::Marshallable))),
          plain(defineTest(SpecDraft(u"T::Plain"))) {}

    ObjectManager& objects() { return context().objectManager(); }
    TestActor& actor() { return static_cast<TestActor&>(context().actor()); }

    // Whether the object behind the handle survives a full collection.
    bool survivesCollection(const Handle::Id& id) {
        context().referenceManager().fullGC(false);
        return static_cast<bool>(Reference::Local<IJEXObject>(id));
    }

    const Class& movable;
    const Class& plain;
};

TEST_F(ObjectManagerTest, LookupOfAnUnknownKindCreatesNothing) {
    EXPECT_FALSE(objects().findPermanentReference(Kind::GlobalObject, qn(u"App")));
    EXPECT_FALSE(objects().findPermanentReference(Kind::GlobalFunction, qn(u"f")));
    EXPECT_TRUE(objects().getAllGlobalInstances().empty());
}

TEST_F(ObjectManagerTest, PermanentReferenceKeepsTheObjectAliveUntilUnregistered) {
    LogRecorder log;
    Handle::Id id;
    {
        const auto object = make(plain, u"app");
        id = object.handleId();
        objects().registerPermanentReference(Kind::GlobalObject, qn(u"App"), object);
    }
    EXPECT_TRUE(log.mentions(QStringLiteral("RegPerm - h[%1]3:'App'").arg(id.id())));
    EXPECT_TRUE(survivesCollection(id));
    EXPECT_EQ(objects().findPermanentReference(Kind::GlobalObject, qn(u"App")).handleId(), id);
    EXPECT_EQ(objects().getAllGlobalInstances().size(), 1u);

    objects().unregisterPermanentReference(Kind::GlobalObject, qn(u"App"));
    EXPECT_TRUE(log.mentions(QStringLiteral("UnregPerm - h[%1]3:'App'").arg(id.id())));
    EXPECT_FALSE(objects().findPermanentReference(Kind::GlobalObject, qn(u"App")));
    EXPECT_FALSE(survivesCollection(id));
}

TEST_F(ObjectManagerTest, KindsAreSeparateTables) {
    const auto object = make(plain, u"x");
    objects().registerPermanentReference(Kind::GlobalFunction, qn(u"N::x"), object);
    EXPECT_FALSE(objects().findPermanentReference(Kind::GlobalObject, qn(u"N::x")));
    EXPECT_TRUE(objects().findPermanentReference(Kind::GlobalFunction, qn(u"N::x")));
    objects().registerPermanentReference(Kind::GlobalObject, qn(u"N::x"), object);
    EXPECT_TRUE(objects().findPermanentReference(Kind::GlobalObject, qn(u"N::x")));
}

TEST_F(ObjectManagerTest, DuplicateGlobalNamesThrowAndKeepTheFirst) {
    struct Case {
        Kind kind;
        bool (*is)(const jex_exception&);
    };
    for (const Case& c : {Case{Kind::GlobalObject, &exceptions::SYS::is_ObjectAccess_DuplicatedGlobalObjectName},
                          Case{Kind::GlobalFunction, &exceptions::SYS::is_ObjectAccess_DuplicatedGlobalFunctionName}}) {
        const auto first = make(plain, u"first");
        const auto second = make(plain, u"second");
        objects().registerPermanentReference(c.kind, qn(u"G::name"), first);
        try {
            objects().registerPermanentReference(c.kind, qn(u"G::name"), second);
            ADD_FAILURE() << "no error for kind " << int(c.kind);
        } catch (const jex_exception& e) {
            EXPECT_TRUE(c.is(e)) << e.what();
        }
        EXPECT_EQ(objects().findPermanentReference(c.kind, qn(u"G::name")).handleId(), first.handleId());
        objects().unregisterPermanentReference(c.kind, qn(u"G::name"));
        EXPECT_FALSE(objects().findPermanentReference(c.kind, qn(u"G::name")));
    }
}

TEST_F(ObjectManagerTest, DuplicateNamespaceInstanceEndsTheProcess) {
    const auto first = make(plain);
    const auto second = make(plain);
    objects().registerPermanentReference(Kind::NamespaceInstance, qn(u"N"), first);
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            Log::setLogLevel(LogType::Runtime, LogLevel::Fatal);
            objects().registerPermanentReference(Kind::NamespaceInstance, qn(u"N"), second);
        },
        "duplicated permanent reference caption 'N'");
}

TEST_F(ObjectManagerTest, BrokenInvariantsEndTheProcess) {
    const auto object = make(plain);
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            objects().registerPermanentReference(Kind::ClassInstance, qn(u"T::Plain2"), object);
        },
        "isClassInstance");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            objects().registerPermanentReference(Kind::GlobalObject, qn(u"E"), Reference::Local<IJEXObject>());
        },
        "object.empty");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            objects().unregisterPermanentReference(Kind::GlobalObject, qn(u"never"));
        },
        "assert");
}

TEST_F(ObjectManagerTest, ClassInstancesAreRegisteredWithTheirClasses) {
    const auto found = objects().findPermanentReference(Kind::ClassInstance, qn(u"T::Plain"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isClassInstance());
}

TEST_F(ObjectManagerTest, DisposeReleasesPermanentReferences) {
    Handle::Id id;
    {
        const auto object = make(plain);
        id = object.handleId();
        objects().registerPermanentReference(Kind::GlobalObject, qn(u"Kept"), object);
    }
    objects().dispose();
    EXPECT_FALSE(objects().findPermanentReference(Kind::GlobalObject, qn(u"Kept")));
    EXPECT_FALSE(Reference::Local<IJEXObject>(id));
}

TEST_F(ObjectManagerTest, SetGCPostsAReservationToTheOwnActor) {
    actor().posted.clear();
    objects().setGC(false, 0);
    objects().setGC(true, 250);
    ASSERT_EQ(actor().posted.size(), 2u);
    for (const auto& posted : actor().posted) {
        EXPECT_EQ(posted.header, Actor::PH_RT_ReserveGC);
        EXPECT_EQ(posted.sender, context().address());
    }
    EXPECT_EQ(actor().posted[0].delayMs, 0);
    EXPECT_EQ(actor().posted[1].delayMs, 250);
}

// A fast step reserved at once stands for the next one while it waits in the actor's queue
// and nothing the collector follows has changed: the newer would replace it with the same step.
TEST_F(ObjectManagerTest, AFastReservationAtOnceStandsForTheNextWhileItWaitsAndNothingChanged) {
    struct Case {
        const char* name;
        std::function<void()> between;
        std::size_t posts;
    };
    Reference::Local<IJEXObject> made;
    const LogLevel refLevel = Log::getLogLevel(LogType::Ref);
    const std::vector<Case> cases = {
        {"nothing between", [] {}, 1},
        {"an object made between", [&] { made = make(plain, u"p"); }, 2},
        {"an object let go between", [&] { made.reset(); }, 2},
        {"the first taken by the actor between", [&] { objects().reservationTaken(); }, 2},
        {"a later incremental step reserved between", [&] { objects().setGC(true, 3000); }, 3},
        {"a fast step reserved later between", [&] { objects().setGC(false, 50); }, 3},
        {"the collector writing its verbose lines", [] { Log::setLogLevel(LogType::Ref, LogLevel::Verbose); }, 2},
    };
    made = make(plain, u"p");
    for (const Case& c : cases) {
        // A change first, so that each case starts with a reservation of its own.
        const auto fresh = make(plain, u"fresh");
        actor().posted.clear();
        objects().setGC(false, 0);
        c.between();
        objects().setGC(false, 0);
        Log::setLogLevel(LogType::Ref, refLevel);
        EXPECT_EQ(actor().posted.size(), c.posts) << c.name;
        for (const auto& posted : actor().posted)
            EXPECT_EQ(posted.header, Actor::PH_RT_ReserveGC) << c.name;
    }
}

TEST_F(ObjectManagerTest, ValuesTravelAsPrimitivesUnlessTheirClassIsMarshallable) {
    ObjectManager::MarshalledValue number = objects().marshal(Variant(Primitive::Integer(42)));
    ASSERT_TRUE(std::holds_alternative<Primitive>(number));
    EXPECT_EQ(objects().unmarshal(std::move(number)).toInteger(), 42);

    // Not an error: the object's primitive value goes instead.
    ObjectManager::MarshalledValue fixed = objects().marshal(Variant(make(plain, u"p")));
    EXPECT_TRUE(std::holds_alternative<Primitive>(fixed));

    const auto tree = make(movable, u"root", u"sub");
    tree->appendChild(make(movable, u"a"), sym(u"a"), Handle::Id());
    tree->appendChild(make(movable, u"b"), sym(u"b"), Handle::Id());
    ObjectManager::MarshalledValue marshalled = objects().marshal(Variant(tree));
    ASSERT_TRUE(std::holds_alternative<Parcel>(marshalled));
    const Variant rebuilt = objects().unmarshal(std::move(marshalled));
    ASSERT_TRUE(rebuilt.isReference());
    const auto copy = rebuilt.getReference();
    EXPECT_NE(copy.handleId(), tree.handleId());
    EXPECT_EQ(&copy->cls(), &movable);
    EXPECT_EQ(str(copy->name().str()), "root");
    EXPECT_EQ(str(copy->rawSubType().str()), "sub");
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"a", "b"}));
}

} // namespace
