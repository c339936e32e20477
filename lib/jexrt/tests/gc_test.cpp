#include "reference_support.h"
#include "tree_object_support.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/variant.h>

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

using Result = ReferenceManager::GarbageCollectionResult;
constexpr auto NoDeadline = ReferenceManager::Deadline::max();

class GcTest : public ::testing::Test {
protected:
    void SetUp() override { Fake::sLive = 0; }

    Local<Fake> make() { return Local<Fake>::make(manager); }
    // An object with no reference at all: garbage for the next collection.
    Handle::Id makeGarbage() { return make().handleId(); }
    // Two objects holding each other, no local reference left.
    std::pair<Handle::Id, Handle::Id> makeCycle() {
        auto a = make();
        auto b = make();
        a->hold(b);
        b->hold(a);
        return {a.handleId(), b.handleId()};
    }

    TestManager manager;
};

} // namespace

TEST_F(GcTest, FastCollectionFreesUnreferencedObjects) {
    auto kept = make();
    const Handle::Id a = makeGarbage();
    const Handle::Id b = makeGarbage();
    auto child = make();
    kept->hold(child);
    child.reset();  // held strongly: not garbage
    EXPECT_EQ(Fake::sLive, 4);
    EXPECT_EQ(manager.fastGC(false), Result::Collected);
    EXPECT_FALSE(manager.isValidHandle(a));
    EXPECT_FALSE(manager.isValidHandle(b));
    EXPECT_EQ(Fake::sLive, 2);
    EXPECT_EQ(manager.fastGC(false), Result::NotCollected);
}

TEST_F(GcTest, RecentOnlyFastCollectionDoesNothingWhenNothingChanged) {
    auto kept = make();
    makeGarbage();
    EXPECT_EQ(manager.fastGC(true), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);
    // The collection itself changed the graph once; after that nothing more to see.
    EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
    const std::uint64_t serial = manager.impl().changeSerial();
    EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
    EXPECT_EQ(manager.impl().changeSerial(), serial);
    // Another local reference to a held object, taken and dropped, makes nothing collectable.
    { Local<Fake> copy = kept; }
    EXPECT_EQ(manager.impl().changeSerial(), serial);

    // Recent objects are found again after a change.
    makeGarbage();
    EXPECT_EQ(manager.fastGC(true), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);
    // So is one whose last local reference goes after a pass that saw it held.
    auto temporary = make();
    EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
    temporary.reset();
    EXPECT_EQ(manager.fastGC(true), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);
}

// A recent-only collection that found nothing to do is remembered until something could
// give it work: each row changes one thing after such a look, and the next recent-only
// collection must see it.
TEST_F(GcTest, AnIdleLookIsForgottenByWhateverCouldGiveWork) {
    struct Case {
        const char* name;
        std::function<void(std::vector<Local<Fake>>&)> change;
        Result expected;
        int live; // objects left afterwards
        bool logged;
    };
    const Case cases[] = {
        {"nothing", [](std::vector<Local<Fake>>&) {}, Result::NotCollected, 2, false},
        {"a new object nothing holds", [this](std::vector<Local<Fake>>&) { makeGarbage(); },
         Result::Collected, 2, false},
        {"the last local reference dropped", [](std::vector<Local<Fake>>& held) { held.back().reset(); },
         Result::Collected, 1, false},
        {"a strong reference released",
         [this](std::vector<Local<Fake>>& held) {
             auto child = make();
             held.front()->hold(child);
             child.reset();
             EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
             held.front()->links.clear();
         },
         Result::Collected, 2, false},
        {"verbose collection lines wanted",
         [](std::vector<Local<Fake>>&) { Log::setLogLevel(LogType::Ref, LogLevel::Verbose); },
         Result::NotCollected, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedLogLevels levels;
        Log::setLogLevel(LogType::Ref, LogLevel::Silent);
        std::vector<Local<Fake>> held{make(), make()};
        manager.fastGC(true);
        ASSERT_EQ(manager.fastGC(true), Result::NotCollected);
        LogRecorder log;
        Log::setLogLevel(LogType::Ref, LogLevel::Silent);
        c.change(held);
        EXPECT_EQ(manager.fastGC(true), c.expected);
        EXPECT_EQ(Fake::sLive, c.live);
        EXPECT_EQ(!log.texts().filter(QStringLiteral("GC(fast) - start")).isEmpty(), c.logged);
        held.clear();
        manager.fullGC(false);
        ASSERT_EQ(Fake::sLive, 0);
    }
}

TEST_F(GcTest, CyclesSurviveCountingAndFallToTracing) {
    const auto [a, b] = makeCycle();
    Handle::Id self;
    {
        auto c = make();
        c->hold(c);
        self = c.handleId();
    }
    EXPECT_EQ(manager.fastGC(false), Result::NotCollected);
    EXPECT_EQ(Fake::sLive, 3);
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    EXPECT_EQ(Fake::sLive, 0);
    EXPECT_FALSE(manager.isValidHandle(a));
    EXPECT_FALSE(manager.isValidHandle(b));
    EXPECT_FALSE(manager.isValidHandle(self));
    EXPECT_EQ(manager.fullGC(false), Result::NotCollected);
}

TEST_F(GcTest, TracingKeepsWhatRootsReach) {
    auto root = make();
    auto mid = make();
    auto leaf = make();
    root->hold(mid);
    mid->hold(leaf);
    leaf->hold(root);  // a cycle through a root stays
    mid.reset();
    leaf.reset();
    makeCycle();
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    EXPECT_EQ(Fake::sLive, 3);
    EXPECT_EQ(manager.getHandleCount(), 3u);
}

// Holders are found by serial while tracing; serials of one manager have gaps wherever
// other managers (other actors) took serials, or objects were collected.
TEST_F(GcTest, TracingFindsHoldersAcrossUnevenSerials) {
    ReferenceManager other;
    std::vector<Local<Fake>> elsewhere;
    auto root = make();
    std::vector<Handle::Id> chain{root.handleId()};
    Local<Fake> previous = root;
    unsigned gap = 1;
    for (int i = 0; i < 300; ++i) {
        gap = (gap * 37 + 11) % 97;  // uneven runs of foreign serials
        for (unsigned g = 0; g < gap; ++g)
            elsewhere.push_back(Local<Fake>::make(other));
        if (i % 3 == 0)
            makeGarbage();
        auto next = make();
        previous->hold(next);
        chain.push_back(next.handleId());
        previous = next;
    }
    previous.reset();
    for (int i = 0; i < 20; ++i)
        makeCycle();
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    EXPECT_EQ(manager.getHandleCount(), chain.size());
    for (const Handle::Id& id : chain)
        EXPECT_TRUE(manager.isValidHandle(id));
    elsewhere.clear();
}

TEST_F(GcTest, FullCollectionHonoursThePermanentHandle) {
    Strong<Fake> permanent;
    {
        auto object = make();
        auto child = make();
        object->hold(child);
        permanent.assign(manager.getPermanentHandle(), object.handleId());
    }
    EXPECT_EQ(manager.fullGC(false), Result::NotCollected);
    EXPECT_EQ(Fake::sLive, 2);
    EXPECT_EQ(manager.fullGC(true), Result::Collected);
    EXPECT_EQ(Fake::sLive, 0);
    permanent.reset();  // the target is gone: releasing finds nothing
}

TEST_F(GcTest, FinishLinesTellWhatHappened) {
    auto kept = make();
    makeGarbage();
    LogRecorder log;
    const auto lines = [&] {
        std::vector<std::string> out;
        for (const LogEntry& e : log.entries())
            if (e.type == LogType::Ref && e.level == LogLevel::Verbose)
                out.push_back(e.text.toStdString());
        return out;
    };
    manager.fastGC(true);
    manager.fastGC(false);
    manager.fullGC(false);
    manager.intermittentGC(NoDeadline);
    manager.intermittentGC(NoDeadline);
    const std::string arrow = "\u2192";
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "GC(fast) - start",
                           "GC(fast) - finished (recent) r:1 (h:2" + arrow + "1 d:0" + arrow + "0)",
                           "GC(fast) - start",
                           "GC(fast) - finished ",
                           "GC(full) - start",
                           "GC(full) - finished",
                           "GC(intermittent) - start",
                           "GC(intermittent) - finished",
                           "GC(intermittent) - start",
                           "GC(intermittent) - finished r:3 (h:1" + arrow + "1 d:0" + arrow + "0)",
                       }));
}

TEST_F(GcTest, FullCollectionReportsCountingFinds) {
    makeGarbage();
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
}

TEST_F(GcTest, WeakReferencesToCollectedObjectsConvertToFalse) {
    Weak<Fake> toGarbage;
    Weak<Fake> toCycle;
    {
        auto object = make();
        toGarbage.assign(object);
        const auto cycle = makeCycle();
        toCycle.assign(cycle.first);
    }
    EXPECT_TRUE(toGarbage.toLocal());
    EXPECT_TRUE(toCycle.toLocal());
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    EXPECT_FALSE(toGarbage.toLocal());
    EXPECT_FALSE(toCycle.toLocal());
    EXPECT_FALSE(toCycle.toLocal().empty());
}

// A weak reference never makes anything collectable nor keeps anything: taking or letting go
// of one leaves an idle look standing and the safe point without work, and what only weak
// references point to is still collected (a lone object by counting, a cycle by tracing),
// the references then reading dead.
TEST_F(GcTest, WeakReferencesLeaveAnIdleLookStandingAndHoldNothing) {
    auto kept = make();
    auto loose = make();
    const auto cycle = makeCycle();
    manager.fastGC(true);
    ASSERT_EQ(manager.fastGC(true), Result::NotCollected);
    manager.lowerSafePointWork();
    const std::uint64_t serial = manager.impl().changeSerial();
    std::vector<Weak<Fake>> weak;
    for (int round = 0; round < 2; ++round) {
        weak.emplace_back(kept);
        weak.emplace_back(loose);
        weak.emplace_back(cycle.first);
        weak.front().reset();
        weak.erase(weak.begin());
    }
    EXPECT_EQ(manager.impl().changeSerial(), serial);
    EXPECT_FALSE(manager.safePointWorkWaits());
    EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
    EXPECT_EQ(Fake::sLive, 4);

    loose.reset();
    EXPECT_EQ(manager.fastGC(false), Result::Collected);
    EXPECT_EQ(Fake::sLive, 3);
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);
    for (const Weak<Fake>& reference : weak)
        EXPECT_EQ(static_cast<bool>(reference.toLocal()), reference.handleId() == kept.handleId());
}

TEST_F(GcTest, CollectionStartedFromADestroyHookIsSkipped) {
    std::vector<Result> nested;
    {
        auto object = make();
        object->onDestroy = [&](Fake&) {
            nested.push_back(manager.fastGC(false));
            nested.push_back(manager.fullGC(false));
            nested.push_back(manager.intermittentGC(NoDeadline));
        };
    }
    LogRecorder log;
    EXPECT_EQ(manager.fastGC(false), Result::Collected);
    EXPECT_EQ(nested, (std::vector<Result>{Result::Skipped, Result::Skipped, Result::Skipped}));
    // The skipped calls wrote nothing: one start and one finish line in all.
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Ref, "GC(").size(), 2u);
}

// A chain in which each object holds the one made before it, as nested arrays and maps
// leave it. The counting pass follows what each freed object lets go of, in its destroy hook
// or in its destructor: one pass frees the whole chain, without a native stack frame per
// level (taken level by level it needs one pass per object).
TEST_F(GcTest, OneCountingPassFreesAWholeChain) {
    constexpr int kDepth = 80'000;
    for (const bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "let go by the destructor" : "let go by the destroy hook");
        {
            Local<Fake> outer = make();
            for (int i = 1; i < kDepth; ++i) {
                Local<Fake> next = make();
                if (byDestructor)
                    next->locals.push_back(outer);
                else
                    next->hold(outer);
                outer = std::move(next);
            }
        }
        ASSERT_EQ(Fake::sLive, kDepth);
        EXPECT_EQ(manager.fastGC(false), Result::Collected);
        EXPECT_EQ(Fake::sLive, 0);
        EXPECT_EQ(manager.getHandleCount(), 0u);
        EXPECT_EQ(manager.getDisposalQueueCount(), 0u);
    }
}

// Under a deadline the chain is freed in batches across calls, never more than one batch
// past the deadline.
TEST_F(GcTest, AChainFreedUnderADeadlineGoesBatchByBatch) {
    {
        Local<Fake> outer = make();
        for (int i = 1; i < 100; ++i) {
            Local<Fake> next = make();
            next->locals.push_back(outer);
            outer = std::move(next);
        }
    }
    // The outermost is marked; then each call deletes one batch.
    EXPECT_EQ(manager.fastGC(false, passedDeadline()), Result::TimedOut);
    EXPECT_EQ(manager.getDisposalQueueCount(), 1u);
    EXPECT_EQ(manager.fastGC(true, passedDeadline()), Result::TimedOut);
    EXPECT_EQ(Fake::sLive, 90);
    EXPECT_EQ(manager.getDisposalQueueCount(), 1u);
    EXPECT_EQ(manager.fastGC(true), Result::Collected);
    EXPECT_EQ(Fake::sLive, 0);
}

TEST_F(GcTest, DeletionStopsAtTheDeadlineAfterOneBatch) {
    for (int i = 0; i < 25; ++i)
        manager.impl().markAsDisposalHandle(makeGarbage());
    ASSERT_EQ(manager.getDisposalQueueCount(), 25u);
    EXPECT_EQ(manager.fastGC(true, passedDeadline()), Result::TimedOut);
    EXPECT_EQ(manager.getDisposalQueueCount(), 15u);
    // Without a deadline the rest goes.
    EXPECT_EQ(manager.fastGC(true), Result::Collected);
    EXPECT_EQ(manager.getDisposalQueueCount(), 0u);
    EXPECT_EQ(Fake::sLive, 0);
}

TEST_F(GcTest, MarkedGarbageUnderADeadlineTimesOut) {
    for (int i = 0; i < 30; ++i)
        makeGarbage();
    EXPECT_EQ(manager.fastGC(false, passedDeadline()), Result::TimedOut);
    EXPECT_EQ(manager.getHandleCount(), 0u);
    EXPECT_EQ(manager.getDisposalQueueCount(), 30u);
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    EXPECT_EQ(Fake::sLive, 0);
}

TEST_F(GcTest, IntermittentCollectionRunsInSlices) {
    EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::Skipped);  // nothing ever changed
    auto root = make();
    EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::NotCollected);
    EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::Skipped);  // nothing changed since

    makeCycle();
    // The state is built, then the passed deadline stops the call.
    EXPECT_EQ(manager.intermittentGC(passedDeadline()), Result::TimedOut);
    // Nothing changed: the next call continues from that state and completes the cycle.
    EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);
}

TEST_F(GcTest, ARootTakenBetweenSlicesMakesTheStateStale) {
    auto root = make();
    const Handle::Id member = makeCycle().first;
    // Another count on an object that already has one changes no root: the cycle resumes.
    EXPECT_EQ(manager.intermittentGC(passedDeadline()), Result::TimedOut);
    { Local<Fake> copy = root; }
    EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);

    // The first local reference to an object the slices saw without one makes it a root.
    const Handle::Id held = makeCycle().first;
    EXPECT_EQ(manager.intermittentGC(passedDeadline()), Result::TimedOut);
    {
        const Local<Fake> rescued(held);
        ASSERT_TRUE(rescued);
        EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::Skipped);
        EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::NotCollected);
        EXPECT_EQ(Fake::sLive, 3);
    }
    // Given back, the last count makes it collectable again.
    EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);
    EXPECT_FALSE(manager.isValidHandle(member));
}

TEST_F(GcTest, FastCollectionBetweenSlicesDoesNotEndTheCycleUnfinished) {
    auto root = make();
    makeCycle();
    manager.fastGC(true);
    manager.fastGC(true);
    EXPECT_EQ(manager.intermittentGC(passedDeadline()), Result::TimedOut);
    // A fast collection with nothing to do drops the suspended state; the cycles must
    // still be found by the next intermittent call.
    EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
    EXPECT_EQ(manager.intermittentGC(NoDeadline), Result::Collected);
    EXPECT_EQ(Fake::sLive, 1);
}

TEST_F(GcTest, SweepSparesObjectsThatAHookTookALocalReferenceTo) {
    std::vector<Local<Fake>> rescued;
    Handle::Id second;
    {
        auto a = make();
        auto b = make();
        a->hold(b);
        b->hold(a);
        second = b.handleId();
        // While being destroyed, a reaches its partner through a weak reference and
        // keeps it: the partner is not garbage any more.
        auto weak = std::make_shared<Weak<Fake>>(b);
        a->onDestroy = [&rescued, weak](Fake&) { rescued.push_back(weak->toLocal()); };
    }
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    ASSERT_EQ(rescued.size(), 1u);
    ASSERT_TRUE(rescued.front());
    EXPECT_TRUE(manager.isValidHandle(second));
    EXPECT_EQ(rescued.front()->destroyCalls, 0);
    rescued.clear();
    EXPECT_EQ(manager.fullGC(false), Result::Collected);
    EXPECT_EQ(Fake::sLive, 0);
}

// An array holder keeps its prototype and elements, and each of them keeps the holder:
// a cycle that the counting pass frees as a whole when nothing else holds any of them.
TEST_F(GcTest, ArrayGroupsHoldingOnlyEachOtherFallToCounting) {
    struct Group {
        Handle::Id holder, prototype;
        std::vector<Handle::Id> elements;
    };
    const auto makeGroup = [&](Local<Fake>* keepSecondElement) {
        auto holder = make();
        auto prototype = make();
        holder->hold(prototype);
        prototype->hold(holder);
        Group g{holder.handleId(), prototype.handleId(), {}};
        for (int i = 0; i < 3; ++i) {
            auto element = make();
            holder->hold(element);
            element->hold(holder);
            g.elements.push_back(element.handleId());
            if (i == 1 && keepSecondElement)
                *keepSecondElement = element;
        }
        return g;
    };
    const auto markGroup = [&](const Group& g) {
        ReferenceManager::Impl& impl = manager.impl();
        return impl.markArrayGroupIfUnheld(g.holder.id(), *impl.getHandleableData(g.holder), g.prototype, g.elements);
    };

    const Group free = makeGroup(nullptr);
    Local<Fake> extra;
    const Group held = makeGroup(&extra);
    EXPECT_EQ(Fake::sLive, 10);
    EXPECT_FALSE(markGroup(held));
    EXPECT_EQ(manager.getDisposalQueueCount(), 0u);
    EXPECT_TRUE(markGroup(free));
    EXPECT_EQ(manager.getDisposalQueueCount(), 5u);
    EXPECT_FALSE(manager.isValidHandle(free.prototype));
    for (const Handle::Id& e : free.elements)
        EXPECT_FALSE(manager.isValidHandle(e));
    EXPECT_EQ(manager.fastGC(true), Result::Collected);
    EXPECT_EQ(Fake::sLive, 5);

    // A second strong holder of an element breaks the group too.
    auto other = make();
    other->hold(extra);
    extra.reset();
    EXPECT_FALSE(markGroup(held));
    other->links.clear();
    EXPECT_TRUE(markGroup(held));
}

namespace {

// The smallest array holder: it keeps its prototype and elements strongly, and each of
// them keeps it (as the element objects of a real array do through their parent link).
class FakeArrayHolder : public test::TreeNode<IJEXArrayHolder> {
public:
    explicit FakeArrayHolder(ReferenceManager& manager) : TreeNode(manager) { node = NodeType::ArrayHolder; }

    void adopt(Local<Fake>& member, bool isPrototype) {
        mMembers.emplace_back(handleId(), member.handleId());
        member->links.emplace_back(member.handleId(), handleId());
        (isPrototype ? mPrototype : mElements.emplace_back()) = member.handleId();
    }

    Handle::Id getArrayPrototypeId() override { return mPrototype; }
    std::vector<Handle::Id> getArrayElementIdList() override { return mElements; }
    void destroy() override { mMembers.clear(); }

    // The collector asks only for the two id lists above; the members are no script objects.
    LocalReference getArrayPrototype() override { return {}; }
    std::uint64_t getArraySize() const override { return mElements.size(); }
    std::int64_t arrayElementIndexOf(Handle::Id) const override { return -1; }
    LocalReference getArrayItemAt(std::uint64_t) override { return {}; }
    LocalReference existingArrayItemAt(std::uint64_t) override { return {}; }
    void appendProvidedArrayItems(std::uint64_t, IJEXArrayElementProvider*) override {}
    void appendArrayItem(LocalReference&&, std::uint64_t) override {}
    void removeArrayItem(std::uint64_t) override {}
    void removeAllArrayItem() override {}

private:
    std::vector<Strong<IHandleable>> mMembers;
    Handle::Id mPrototype;
    std::vector<Handle::Id> mElements;
};

} // namespace

TEST_F(GcTest, CountingPassFreesAnUnheldArrayAndKeepsAHeldOne) {
    const auto makeArray = [&](Local<Fake>* keepElement) {
        auto holder = Local<FakeArrayHolder>::make(manager);
        auto prototype = make();
        holder->adopt(prototype, true);
        for (int i = 0; i < 3; ++i) {
            auto element = make();
            holder->adopt(element, false);
            if (keepElement && i == 2)
                *keepElement = element;
        }
        return holder.handleId();
    };
    // Plain objects first, so the pass has already seen (and remembered) their class.
    auto plain = make();
    const Handle::Id unheld = makeArray(nullptr);
    Local<Fake> kept;
    const Handle::Id held = makeArray(&kept);
    EXPECT_EQ(Fake::sLive, 9);

    EXPECT_EQ(manager.fastGC(false), Result::Collected);
    EXPECT_FALSE(manager.isValidHandle(unheld));
    EXPECT_TRUE(manager.isValidHandle(held));
    EXPECT_EQ(Fake::sLive, 5);
    EXPECT_EQ(manager.fastGC(false), Result::NotCollected);

    kept.reset();
    EXPECT_EQ(manager.fastGC(false), Result::Collected);
    EXPECT_FALSE(manager.isValidHandle(held));
    EXPECT_EQ(Fake::sLive, 1);
}

// Losing the last local reference ends an idle look (moves the change serial) only where the
// counting pass could then take something: an object nothing else holds, or an array holder
// (held by its own members). A strongly held object stays retained and leaves the look.
TEST_F(GcTest, OnlyALastLocalThatCanFreeSomethingEndsAnIdleLook) {
    auto keeper = make();
    const auto idle = [&] {
        manager.fastGC(true);
        ASSERT_EQ(manager.fastGC(true), Result::NotCollected);
    };

    auto child = make();
    keeper->hold(child);
    idle();
    std::uint64_t serial = manager.impl().changeSerial();
    child.reset();
    EXPECT_EQ(manager.impl().changeSerial(), serial);
    EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
    EXPECT_EQ(Fake::sLive, 2);

    auto loose = make();
    idle();
    serial = manager.impl().changeSerial();
    loose.reset();
    EXPECT_NE(manager.impl().changeSerial(), serial);
    EXPECT_EQ(manager.fastGC(true), Result::Collected);
    EXPECT_EQ(Fake::sLive, 2);

    auto holder = Local<FakeArrayHolder>::make(manager);
    auto prototype = make();
    holder->adopt(prototype, true);
    prototype.reset();
    idle();
    serial = manager.impl().changeSerial();
    holder.reset();
    EXPECT_NE(manager.impl().changeSerial(), serial);
    EXPECT_EQ(manager.fastGC(false), Result::Collected);
    EXPECT_EQ(Fake::sLive, 2);
}

// A new strong reference makes nothing collectable: the idle look stands (a long list linked
// item by item does not send the counting pass over the recent entries at each link), while
// the tracing collector, which follows the edges, sees the change.
TEST_F(GcTest, ANewStrongHoldLeavesTheIdleLookButNotTheTrace) {
    auto keeper = make();
    auto child = make();
    manager.fastGC(true);
    ASSERT_EQ(manager.fastGC(true), Result::NotCollected);
    ReferenceManager::Impl& impl = manager.impl();
    const std::uint64_t serial = impl.changeSerial();
    const std::uint64_t anyChange = impl.anyChangeSerial();
    keeper->hold(child);
    EXPECT_EQ(impl.changeSerial(), serial);
    EXPECT_FALSE(impl.recentWorkLeft());
    EXPECT_NE(impl.anyChangeSerial(), anyChange);
    child.reset();
    EXPECT_EQ(manager.fastGC(true), Result::NotCollected);
    EXPECT_EQ(Fake::sLive, 2);
}
