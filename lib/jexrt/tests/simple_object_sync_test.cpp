#include "class_support.h"
#include "support/log_capture.h"

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/shell.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

using namespace jex;
using namespace jex::test;
using jex::objects::builtin::SimpleObject;

namespace {

// Counts what the synchronisation hooks were asked to do.
class SyncObject : public SimpleObject {
public:
    using SimpleObject::SimpleObject;

    void onSyncing(bool& heavy) override {
        SimpleObject::onSyncing(heavy);
        ++syncing;
        heavy = wantsHeavy;
        if (duringSync)
            duringSync();
    }
    void onHeavySyncing() override {
        SimpleObject::onHeavySyncing();
        ++heavySyncing;
    }
    void onAfterFirstSync() override {
        SimpleObject::onAfterFirstSync();
        ++afterFirstSync;
    }

    bool wantsHeavy = false;
    std::function<void()> duringSync;
    int syncing = 0;
    int heavySyncing = 0;
    int afterFirstSync = 0;
};

SyncObject& syncObject(const Reference::Local<IJEXObject>& object) { return dynamic_cast<SyncObject&>(*object); }

class SimpleObjectSync : public ::testing::Test {
protected:
    SimpleObjectSync() : mScope(mActor.context().enter()) {
        context().setup();
        const ClassSpec& spec = mSpecs.emplace_back(SpecDraft(u"T::Synced").base(u"__builtin::__Object").build());
        cls = &context().classManager().registerClass(
            Class::make(context(), spec,
                        [](ActorContext& context, const Class& c, const symbol_t& subType) {
                            return Reference::Local<IJEXObject>(
                                Reference::Local<SyncObject>::make(context, c, subType));
                        },
                        {}),
            false);
    }

    ActorContext& context() { return mActor.context(); }
    ObjectManager& objects() { return context().objectManager(); }
    Reference::Local<IJEXObject> make(const char16_t* name = u"") { return cls->allocate(sym(name), symbol_t()); }
    std::size_t syncRequests() const {
        std::size_t n = 0;
        for (const auto& posted : mActor.posted)
            n += posted.header == Actor::PH_RT_ReserveSync ? 1 : 0;
        return n;
    }

    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;
    const Class* cls = nullptr;
};

TEST_F(SimpleObjectSync, UnconnectedObjectWaitsUnlessForced) {
    const auto object = make(u"o");
    SyncObject& o = syncObject(object);
    EXPECT_FALSE(o.isSyncable());
    o.sync(false);
    EXPECT_EQ(o.syncing, 0);
    EXPECT_TRUE(o.isBeforeFirstSync());

    o.sync(true);
    EXPECT_EQ(o.syncing, 1);
    EXPECT_EQ(o.afterFirstSync, 1);
    EXPECT_FALSE(o.isBeforeFirstSync());

    o.sync(true);
    EXPECT_EQ(o.syncing, 2);
    EXPECT_EQ(o.afterFirstSync, 1) << "only the first sync";
}

TEST_F(SimpleObjectSync, HeavySyncOnlyWhenTheHookAsks) {
    SyncObject& o = syncObject(make());
    o.sync(true);
    EXPECT_EQ(o.heavySyncing, 0);
    o.wantsHeavy = true;
    o.sync(true);
    EXPECT_EQ(o.heavySyncing, 1);
}

TEST_F(SimpleObjectSync, ObjectUnderTheRootSyncsWithoutForce) {
    const auto root = make(u"root");
    context()._setRootObject(root);
    const auto child = make(u"child");
    root->appendChild(child, sym(u"child"), Handle::Id());
    syncObject(child).sync(false);
    EXPECT_EQ(syncObject(child).syncing, 1);
    EXPECT_FALSE(syncObject(child).isBeforeFirstSync());
}

TEST_F(SimpleObjectSync, RegSyncQueuesOnceAndPostsEachTime) {
    const auto object = make(u"o");
    syncObject(object).regSync();
    syncObject(object).regSync();
    EXPECT_EQ(objects().getSyncTargetObjectCount(), 1u);
    ASSERT_EQ(syncRequests(), 2u);
    EXPECT_EQ(mActor.posted.back().sender, context().address());
    EXPECT_EQ(mActor.posted.back().delayMs, 0);

    objects().regSync(Handle::Id());
    EXPECT_EQ(syncRequests(), 2u) << "serial 0 neither queues nor posts";
    objects().regSync();
    EXPECT_EQ(syncRequests(), 3u) << "a request without an object";
    EXPECT_EQ(objects().getSyncTargetObjectCount(), 1u);
}

TEST_F(SimpleObjectSync, PassSyncsQueuedObjectsAndThoseQueuedOnTheWay) {
    LogRecorder log;
    const auto first = make(u"first");
    const auto second = make(u"second");
    syncObject(first).duringSync = [&] { syncObject(second).regSync(); };
    syncObject(first).regSync();

    objects().syncObject(true);
    EXPECT_EQ(objects().getSyncTargetObjectCount(), 0u);
    EXPECT_EQ(syncObject(first).syncing, 0) << "the pass does not force: unconnected objects ignore it";
    EXPECT_TRUE(log.mentions(QStringLiteral("sync : begin")));
    EXPECT_TRUE(log.mentions(QStringLiteral("sync : end 1[object] ")));

    const auto root = make(u"root");
    context()._setRootObject(root);
    root->appendChild(first, sym(u"first"), Handle::Id());
    root->appendChild(second, sym(u"second"), Handle::Id());
    syncObject(first).regSync();
    objects().syncObject(false);
    EXPECT_EQ(syncObject(first).syncing, 1);
    EXPECT_EQ(syncObject(second).syncing, 1) << "queued by the first object's sync, synced in the same pass";
    EXPECT_TRUE(log.mentions(QStringLiteral("sync : end 2[object] ")));
}

TEST_F(SimpleObjectSync, ObjectGoneBeforeThePassIsDropped) {
    LogRecorder log;
    {
        const auto object = make(u"o");
        syncObject(object).regSync();
    }
    context().referenceManager().fullGC(false);
    objects().syncObject(true);
    EXPECT_EQ(objects().getSyncTargetObjectCount(), 0u);
    EXPECT_TRUE(log.mentions(QStringLiteral("sync : end 0[object] ")));
}

TEST_F(SimpleObjectSync, HandleOfAManagerThatIsGoneIsQueuedEmpty) {
    Handle::Id stale;
    {
        ReferenceManager gone;
        stale = gone.createHandle(nullptr);
    }
    LogRecorder log;
    objects().regSync(stale);
    EXPECT_EQ(objects().getSyncTargetObjectCount(), 1u);
    EXPECT_FALSE(log.find(LogLevel::Warning, LogType::Ref, QStringLiteral("解放済のReferenceManager")).empty());
    objects().syncObject(true);
    EXPECT_EQ(objects().getSyncTargetObjectCount(), 0u);
    EXPECT_TRUE(log.mentions(QStringLiteral("sync : end 0[object] ")));
}

// The reservation a queued object posted arrives after a pass took the object: it finds nothing
// and runs no pass (no busy status, no log).
TEST_F(SimpleObjectSync, APassWithNothingQueuedDoesNothing) {
    const auto root = make(u"root");
    context()._setRootObject(root);
    const auto object = make(u"o");
    root->appendChild(object, sym(u"o"), Handle::Id());
    syncObject(object).regSync();
    objects().syncObject(false);
    ASSERT_EQ(syncObject(object).syncing, 1);
    LogRecorder log;
    objects().syncObject(true);
    EXPECT_EQ(syncObject(object).syncing, 1);
    EXPECT_FALSE(log.mentions(QStringLiteral("sync : begin")));
}

TEST_F(SimpleObjectSync, AbortedEngineLeavesTheQueue) {
    const auto object = make(u"o");
    syncObject(object).regSync();
    context().engine().abort();
    LogRecorder log;
    objects().syncObject(true);
    EXPECT_EQ(objects().getSyncTargetObjectCount(), 1u);
    EXPECT_FALSE(log.mentions(QStringLiteral("sync : begin")));
}

} // namespace
