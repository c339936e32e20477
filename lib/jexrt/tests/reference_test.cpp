#include "reference_support.h"

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>
#include <string>

using namespace jex;
using namespace jex::test;

namespace {

QString text(const Handle::Id& id) {
    QString out;
    QTextStream s(&out);
    s << id;
    s.flush();
    return out;
}

QString text(Reference::Type type) {
    QString out;
    QTextStream s(&out);
    s << type;
    s.flush();
    return out;
}

class ReferenceTest : public ::testing::Test {
protected:
    void SetUp() override { Fake::sLive = 0; }
    TestManager manager;
};

} // namespace

// The counters are per process, so the check runs in a freshly started one (the
// "threadsafe" style re-executes the test program for the statement).
TEST(ReferenceIdsDeathTest, FirstNumbersOfTheProcessAreOneAndPermanentHandleTakesASerial) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ReferenceManager manager;
            auto object = Local<Fake>::make(manager);
            const bool ok = manager.id().id() == 1 && manager.getPermanentHandle().id() == 1 &&
                            manager.getPermanentHandle().tag() == manager.id() &&
                            manager.getPermanentHandle().tag().tag() == &manager && object.handleId().id() == 2;
            // Making an object and taking its local references issue no reference id.
            const auto copy = object;
            const Strong<Fake> strong(object.handleId(), object.handleId());
            const bool firstId = strong.referenceId().id() == 1;
            std::fprintf(stderr, "manager %llu, permanent %llu, object %llu, reference %llu\n",
                         static_cast<unsigned long long>(manager.id().id()),
                         static_cast<unsigned long long>(manager.getPermanentHandle().id()),
                         static_cast<unsigned long long>(copy.handleId().id()),
                         static_cast<unsigned long long>(strong.referenceId().id()));
            std::exit(ok && firstId ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "manager 1, permanent 1, object 2, reference 1");
}

TEST(ReferenceIds, TextForms) {
    EXPECT_EQ(text(Handle::Id(42, ReferenceManagerId())), "h[42]");
    EXPECT_EQ(text(Reference::Type::Local), "Local");
    EXPECT_EQ(text(Reference::Type::Strong), "Strong");
    EXPECT_EQ(text(Reference::Type::Weak), "Weak");
    EXPECT_EQ(text(static_cast<Reference::Type>(7)), "");
}

TEST_F(ReferenceTest, CreationHoldLastsUntilTheCreatorDropsIt) {
    Fake* raw = new Fake(manager);
    const Handle::Id id = raw->handleId();
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);
    EXPECT_TRUE(manager.isRetainedHandle(id));
    // The hold keeps it from the collector while it is being built.
    EXPECT_EQ(manager.fullGC(false), ReferenceManager::NotCollected);
    EXPECT_EQ(Fake::sLive, 1);
    delete raw;  // an object deleted by its owner takes its entry with it
    EXPECT_FALSE(manager.isValidHandle(id));

    auto made = Local<Fake>::make(manager);
    EXPECT_EQ(manager.getLocalReferencedCount(made.handleId()), 1u);
    EXPECT_EQ(made->instancedCalls, 1);
    made.reset();
    EXPECT_EQ(manager.getLocalReferencedCount(made.handleId()), 0u);
}

TEST_F(ReferenceTest, ALocalReferenceIsOneWordCountedOnItsEntry) {
    static_assert(sizeof(Local<Fake>) == sizeof(void*));
    auto a = Local<Fake>::make(manager);
    const Handle::Id id = a.handleId();
    _ref_info* const entry = a.entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(serialOf(*entry), id.id());
    EXPECT_EQ(entry->_manager, &manager);
    const Reference::detail::IdBlock ids = Reference::detail::tIdBlock;
    {
        Local<Fake> b(a);
        Local<Fake> c;
        c = a;
        const Local<Fake> d(id, nullptr);
        const Local<Fake> e(id);
        EXPECT_EQ(manager.getLocalReferencedCount(id), 5u);
        EXPECT_EQ(entry->_localRefCount, 5u);
        for (const Local<Fake>* copy : std::initializer_list<const Local<Fake>*>{&b, &c, &d, &e}) {
            EXPECT_EQ(copy->entry(), entry);
            EXPECT_EQ(copy->handleId(), id);
            EXPECT_EQ(copy->handleId().tag(), manager.id());
            EXPECT_EQ(copy->get(), a.get());
        }
    }
    // No copy drew a reference id from the thread's block.
    EXPECT_EQ(Reference::detail::tIdBlock.next, ids.next);
    EXPECT_EQ(Reference::detail::tIdBlock.end, ids.end);
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);
}

TEST_F(ReferenceTest, MovedFromReferencesAreEmptyAndCountNothing) {
    auto a = Local<Fake>::make(manager);
    const Handle::Id id = a.handleId();
    _ref_info* const entry = a.entry();
    Local<Fake> b(std::move(a));
    EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the subject
    EXPECT_FALSE(a);
    EXPECT_EQ(a.entry(), nullptr);
    EXPECT_EQ(a.handleId(), Handle::Id());
    EXPECT_EQ(b.entry(), entry);
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);

    Local<Fake> c = Local<Fake>::make(manager);
    const Handle::Id other = c.handleId();
    c = std::move(b);  // releases what c held
    EXPECT_EQ(manager.getLocalReferencedCount(other), 0u);
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);
    a.reset();
    b.reset();
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);

    Local<IHandleable> base(std::move(c));
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);
}

TEST_F(ReferenceTest, SelfAssignmentKeepsTheReference) {
    auto a = Local<Fake>::make(manager);
    const Handle::Id id = a.handleId();
    Local<Fake>& alias = a;
    a = alias;
    EXPECT_TRUE(a);
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);
    a = std::move(alias);
    EXPECT_TRUE(a);
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);

    Strong<Fake> strong(a.handleId(), a.handleId());
    Strong<Fake>& strongAlias = strong;
    strong = std::move(strongAlias);
    EXPECT_EQ(manager.getStrongReferencedCount(id), 1u);
}

TEST_F(ReferenceTest, TypedConversionsFollowTheDynamicType) {
    auto special = Local<SpecialFake>::make(manager);
    Local<Fake> asFake(special);
    EXPECT_EQ(asFake.get(), special.get());
    Local<IHandleable> asBase = asFake;
    EXPECT_EQ(manager.getLocalReferencedCount(special.handleId()), 3u);

    EXPECT_EQ(asBase.cast<SpecialFake>().get(), special.get());
    auto plain = Local<Fake>::make(manager);
    const Local<SpecialFake> none = plain.cast<SpecialFake>();
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(manager.getLocalReferencedCount(plain.handleId()), 1u);
}

TEST_F(ReferenceTest, LocalFromPermanentHandleIsDead) {
    const Local<Fake> dead(manager.getPermanentHandle());
    EXPECT_FALSE(dead.empty());
    EXPECT_FALSE(dead);
    EXPECT_EQ(dead.get(), nullptr);
    EXPECT_EQ(dead.entry(), nullptr);
    EXPECT_EQ(dead.handleId(), manager.getPermanentHandle());
    EXPECT_EQ(dead.handleId().tag().tag(), &manager);
    Local<Fake> copy = dead;
    EXPECT_FALSE(copy.empty());
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.handleId(), manager.getPermanentHandle());
    Local<Fake> moved(std::move(copy));
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the subject
    EXPECT_EQ(moved.handleId(), manager.getPermanentHandle());
    // A dead reference is still made from its own handle: dead again, not empty.
    const Local<Fake> again(moved.handleId());
    EXPECT_FALSE(again.empty());
    EXPECT_FALSE(again);
    EXPECT_TRUE(moved.cast<Fake>().empty());
    EXPECT_FALSE(manager.isValidHandle(manager.getPermanentHandle()));
}

TEST_F(ReferenceTest, AReferenceToACollectedObjectIsDeadWithItsHandle) {
    Handle::Id id;
    Weak<Fake> weak;
    {
        auto object = Local<Fake>::make(manager);
        id = object.handleId();
        weak.assign(object);
    }
    ASSERT_EQ(manager.fullGC(false), ReferenceManager::Collected);
    ASSERT_EQ(Fake::sLive, 0);
    const Local<Fake> dead = weak.toLocal();
    EXPECT_FALSE(dead.empty());
    EXPECT_FALSE(dead);
    EXPECT_EQ(dead.handleId(), id);
    EXPECT_EQ(dead.handleId().tag(), manager.id());
    EXPECT_EQ(manager.getLocalReferencedCount(id), 0u);
    // The weak reference follows the dead local reference of its own target: nothing changes.
    weak.assign(dead);
    EXPECT_EQ(weak.handleId(), id);
}

TEST_F(ReferenceTest, HandleOfDestroyedManagerGivesEmptyReferenceWithWarning) {
    LogRecorder log;
    Handle::Id stale;
    Handle::Id permanent;
    ReferenceManagerId staleManager;
    Weak<Fake> weak;
    {
        ReferenceManager gone;
        auto object = Local<Fake>::make(gone);
        stale = object.handleId();
        permanent = gone.getPermanentHandle();
        staleManager = gone.id();
        weak.assign(object.handleId());
        EXPECT_TRUE(ReferenceManager::isValidReferenceManagerId(staleManager));
    }
    EXPECT_FALSE(ReferenceManager::isValidReferenceManagerId(staleManager));
    const Local<Fake> a(stale);
    const Local<Fake> b(permanent);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
    const QString warning = text(stale) + " : 解放済のReferenceManagerに所属するハンドルです。 空参照と見なします。";
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ref, warning).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ref, "解放済").size(), 2u);

    // The weak reference outlived its manager: resolving and releasing it touch nothing.
    EXPECT_TRUE(weak.toLocal().empty());
    weak.reset();
    EXPECT_TRUE(weak.empty());
}

TEST_F(ReferenceTest, DeadLocalReferencesMayOutliveTheirManager) {
    std::unique_ptr<Local<Fake>> dead;
    {
        ReferenceManager gone;
        dead = std::make_unique<Local<Fake>>(gone.getPermanentHandle());
    }
    Local<Fake> copy = *dead;  // holds no count, so nothing asks the manager
    EXPECT_FALSE(copy);
    copy.reset();
    dead.reset();
}

// A strong reference keeps its target's handle as its serial and its manager; the handle it
// gives carries the manager's id and the manager itself, as the handle it was given did
// (handle equality compares serials only).
TEST_F(ReferenceTest, StrongReferencesGiveTheWholeHandle) {
    ReferenceManager other;
    for (ReferenceManager* owner : {static_cast<ReferenceManager*>(&manager), &other}) {
        auto holder = Local<Fake>::make(*owner);
        auto target = Local<Fake>::make(*owner);
        Strong<Fake> strong(holder.handleId(), target.handleId());
        Strong<Fake> moved(std::move(strong));
        EXPECT_TRUE(strong.handleId().empty());
        EXPECT_EQ(strong.handleId().tag().tag(), nullptr);
        EXPECT_TRUE(strong.toLocal().empty());
        const Handle::Id id = moved.handleId();
        EXPECT_EQ(id.id(), target.handleId().id());
        EXPECT_EQ(id.tag(), owner->id());
        EXPECT_EQ(id.tag().tag(), owner);
        EXPECT_EQ(moved.toLocal().get(), target.get());
        moved.reset();
        EXPECT_EQ(owner->getStrongReferencedCount(target.handleId()), 0u);
    }
}

TEST_F(ReferenceTest, StrongReferencesAreCountedOnTheirTarget) {
    auto holder = Local<Fake>::make(manager);
    auto target = Local<Fake>::make(manager);
    EXPECT_EQ(manager.getStrongReferencedCount(target.handleId()), 0u);  // no record made yet
    EXPECT_EQ(manager.getWeakReferencedCount(target.handleId()), 0u);
    {
        Strong<Fake> strong(holder.handleId(), target.handleId());
        EXPECT_EQ(manager.getStrongReferencedCount(target.handleId()), 1u);
        EXPECT_EQ(strong.toLocal().get(), target.get());
        Strong<Fake> moved(std::move(strong));
        EXPECT_TRUE(strong.empty());
        EXPECT_EQ(manager.getStrongReferencedCount(target.handleId()), 1u);
    }
    EXPECT_EQ(manager.getStrongReferencedCount(target.handleId()), 0u);

    // A target without an entry still gets a fresh reference id and counts nothing.
    Strong<Fake> toPermanent(holder.handleId(), manager.getPermanentHandle());
    Weak<Fake> weakToPermanent(manager.getPermanentHandle());
    EXPECT_FALSE(toPermanent.referenceId().empty());
    EXPECT_FALSE(weakToPermanent.referenceId().empty());
    EXPECT_NE(toPermanent.referenceId(), weakToPermanent.referenceId());
    EXPECT_FALSE(toPermanent.toLocal());
    EXPECT_EQ(toPermanent.toLocal().handleId(), manager.getPermanentHandle()) << "dead, naming its target";
}

TEST(StrongRefMapTest, KeepsItemsThroughGrowthAndRemovalInAnyOrder) {
    // Enough items to pass the point where a hash index is built, and back below it.
    for (const bool reverse : {false, true}) {
        StrongRefMap map;
        std::map<std::uint64_t, std::uint64_t> expected;
        for (std::uint64_t id = 1; id <= 40; ++id) {
            EXPECT_TRUE(map.try_emplace(id * 7, id));
            expected.emplace(id * 7, id);
        }
        EXPECT_FALSE(map.try_emplace(7, 99));  // an existing key stays as it is
        const auto contents = [&] { return std::map<std::uint64_t, std::uint64_t>(map.begin(), map.end()); };
        EXPECT_EQ(contents(), expected);
        for (std::uint64_t n = 1; n <= 40; ++n) {
            const std::uint64_t id = (reverse ? 41 - n : (n * 17) % 41) * 7;
            EXPECT_EQ(map.erase(id), 1u);
            EXPECT_EQ(map.erase(id), 0u);
            expected.erase(id);
            ASSERT_EQ(contents(), expected);
        }
        EXPECT_TRUE(map.empty());
    }
}

// One or two items live in the map itself, more beside it: every order of removal, across
// that boundary and back, keeps exactly the items not removed, and a map emptied takes new ones.
TEST(StrongRefMapTest, FewItemsLeaveInEveryOrder) {
    for (std::uint64_t count = 1; count <= 4; ++count) {
        std::vector<std::uint64_t> order;
        for (std::uint64_t id = 1; id <= count; ++id)
            order.push_back(id * 10);
        do {
            StrongRefMap map;
            std::map<std::uint64_t, std::uint64_t> expected;
            for (std::uint64_t id = 1; id <= count; ++id) {
                EXPECT_TRUE(map.try_emplace(id * 10, id));
                expected.emplace(id * 10, id);
            }
            EXPECT_FALSE(map.try_emplace(10, 99));
            const auto contents = [&] { return std::map<std::uint64_t, std::uint64_t>(map.begin(), map.end()); };
            for (const std::uint64_t id : order) {
                EXPECT_EQ(map.erase(id), 1u);
                EXPECT_EQ(map.erase(id), 0u);
                expected.erase(id);
                ASSERT_EQ(contents(), expected) << count << " items, " << id << " removed";
                ASSERT_EQ(map.size(), expected.size());
            }
            EXPECT_TRUE(map.empty());
            EXPECT_TRUE(map.try_emplace(7, 70));
            EXPECT_EQ(contents(), (std::map<std::uint64_t, std::uint64_t>{{7, 70}}));
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Entries are made and freed in the manager's own storage, and freed places are taken again
// by new objects: objects made and collected in mixed order leave the survivors' counts exact,
// the collected handles invalid and their weak references dead, and new objects start clean.
TEST_F(ReferenceTest, EntriesFreedInMixedOrderLeaveTheRestExactAndNewOnesClean) {
    constexpr int kCount = 1200;  // several blocks of entries
    std::vector<Local<Fake>> objects;
    std::vector<Handle::Id> ids;
    std::vector<Weak<Fake>> weaks;
    for (int i = 0; i < kCount; ++i) {
        objects.push_back(Local<Fake>::make(manager));
        ids.push_back(objects.back().handleId());
        weaks.emplace_back(objects.back());
    }
    // Survivors (every third) hold their two successors; a kept one gets a second weak reference.
    for (int i = 0; i < kCount; i += 3) {
        objects[i]->hold(objects[(i + 1) % kCount]);
        objects[i]->hold(objects[(i + 2) % kCount]);
    }
    std::vector<Weak<Fake>> extraWeaks;
    for (int i = 0; i < kCount; i += 6)
        extraWeaks.emplace_back(objects[i]);
    // Locals let go in a scattered order; only the held ones and every third stay.
    for (int step = 0; step < kCount; ++step) {
        const int i = (step * 7919) % kCount;
        if (i % 3 != 0)
            objects[i].reset();
    }
    ASSERT_EQ(manager.fullGC(false), ReferenceManager::NotCollected);
    for (int i = 0; i < kCount; i += 3)
        objects[i].reset();
    for (int i = 0; i < kCount; i += 6)
        objects[i] = Local<Fake>(ids[i]);
    ASSERT_EQ(manager.fullGC(false), ReferenceManager::Collected);

    // Kept: every sixth and what it holds (its two successors).
    const auto kept = [&](int i) { return i % 6 == 0 || (i % 6 >= 1 && i % 6 <= 2); };
    int live = 0;
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const Local<Fake> now = weaks[i].toLocal();
        if (!kept(i)) {
            EXPECT_FALSE(manager.isValidHandle(ids[i]));
            EXPECT_FALSE(now);
            EXPECT_EQ(now.handleId(), ids[i]);
            continue;
        }
        ++live;
        ASSERT_TRUE(now);
        EXPECT_EQ(now.handleId(), ids[i]);
        EXPECT_EQ(manager.getStrongReferencedCount(ids[i]), i % 6 == 0 ? 0u : 1u);
        EXPECT_EQ(manager.getWeakReferencedCount(ids[i]), i % 6 == 0 ? 2u : 1u);
        EXPECT_EQ(manager.getLocalReferencedCount(ids[i]), i % 6 == 0 ? 2u : 1u);
    }
    EXPECT_EQ(Fake::sLive, live);
    EXPECT_EQ(manager.getHandleCount(), std::uint64_t(live));

    // New objects take the freed places: fresh handles, no counts carried over, and the old
    // weak references stay dead.
    std::vector<Local<Fake>> fresh;
    for (int i = 0; i < kCount; ++i) {
        fresh.push_back(Local<Fake>::make(manager));
        const Handle::Id id = fresh.back().handleId();
        ASSERT_EQ(manager.getStrongReferencedCount(id), 0u);
        ASSERT_EQ(manager.getWeakReferencedCount(id), 0u);
        ASSERT_EQ(manager.getLocalReferencedCount(id), 1u);
        ASSERT_GT(id.id(), ids.back().id());
    }
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(kept(i) || !weaks[i].toLocal()) << i;
    fresh.clear();
    objects.clear();
    extraWeaks.clear();
    weaks.clear();
    EXPECT_EQ(manager.fullGC(false), ReferenceManager::Collected);
    EXPECT_EQ(Fake::sLive, 0);
    EXPECT_EQ(manager.getHandleCount(), 0u);
}

TEST_F(ReferenceTest, ManyHoldersOfOneObject) {
    auto target = Local<Fake>::make(manager);
    std::vector<Local<Fake>> holders;
    for (int i = 0; i < 50; ++i) {
        holders.push_back(Local<Fake>::make(manager));
        holders.back()->hold(target);
    }
    EXPECT_EQ(manager.getStrongReferencedCount(target.handleId()), 50u);
    const Handle::Id id = target.handleId();
    target.reset();
    for (std::size_t i = 0; i < holders.size(); i += 2)
        holders[i]->links.clear();
    EXPECT_EQ(manager.getStrongReferencedCount(id), 25u);
    EXPECT_EQ(manager.fullGC(false), ReferenceManager::NotCollected);
    holders.clear();
    EXPECT_EQ(manager.fullGC(false), ReferenceManager::Collected);
    EXPECT_EQ(Fake::sLive, 0);
}

TEST_F(ReferenceTest, MakeReleasesWhatAThrowingConstructorRegistered) {
    struct Throwing : Fake {
        explicit Throwing(ReferenceManager& m) : Fake(m) { throw std::runtime_error("no"); }
    };
    EXPECT_THROW(Local<Throwing>::make(manager), std::runtime_error);
    EXPECT_EQ(manager.getHandleCount(), 0u);
    EXPECT_EQ(Fake::sLive, 0);
}

TEST_F(ReferenceTest, ReassigningReleasesTheOldTarget) {
    auto a = Local<Fake>::make(manager);
    auto b = Local<Fake>::make(manager);
    Local<Fake> local(a);
    local.assign(b.handleId(), nullptr);
    EXPECT_EQ(manager.getLocalReferencedCount(a.handleId()), 1u);
    EXPECT_EQ(manager.getLocalReferencedCount(b.handleId()), 2u);
    local.assign(Handle::Id(), nullptr);
    EXPECT_TRUE(local.empty());

    Strong<Fake> strong(a.handleId(), b.handleId());
    strong.assign(b.handleId(), a.handleId());
    EXPECT_EQ(manager.getStrongReferencedCount(b.handleId()), 0u);
    EXPECT_EQ(manager.getStrongReferencedCount(a.handleId()), 1u);
    strong.assign(b.handleId(), Handle::Id());
    EXPECT_TRUE(strong.empty());
    EXPECT_EQ(manager.getStrongReferencedCount(a.handleId()), 0u);

    Weak<Fake> weak(a);
    weak.assign(b);
    EXPECT_EQ(manager.getWeakReferencedCount(a.handleId()), 0u);
    EXPECT_EQ(manager.getWeakReferencedCount(b.handleId()), 1u);
    Weak<Fake> moved(std::move(weak));
    EXPECT_TRUE(weak.empty());
    EXPECT_EQ(manager.getWeakReferencedCount(b.handleId()), 1u);
}

TEST_F(ReferenceTest, WeakReferencesCountAndResolve) {
    auto target = Local<Fake>::make(manager);
    const Handle::Id id = target.handleId();
    Weak<Fake> weak(target);
    EXPECT_EQ(manager.getWeakReferencedCount(id), 1u);
    EXPECT_EQ(manager.getLocalReferencedCount(id), 1u);
    weak.assign(target);  // same target: nothing more is counted
    EXPECT_EQ(manager.getWeakReferencedCount(id), 1u);
    {
        const Local<Fake> resolved = weak.toLocal();
        EXPECT_EQ(resolved.get(), target.get());
        EXPECT_EQ(manager.getLocalReferencedCount(id), 2u);
    }
    target.reset();
    EXPECT_EQ(manager.fastGC(false), ReferenceManager::Collected);
    const Local<Fake> dead = weak.toLocal();
    EXPECT_FALSE(dead);
    EXPECT_EQ(dead.handleId(), id);
    weak.assign(Local<Fake>());
    EXPECT_TRUE(weak.empty());
}

TEST_F(ReferenceTest, HandleDataKeepsTheFirstItemPerKey) {
    auto object = Local<Fake>::make(manager);
    const Handle::Id id = object.handleId();
    const symbol_t key = symbol_t::fromStringLiteral(u"resourceId", 10);
    const symbol_t upper = symbol_t::fromStringLiteral(u"RESOURCEID", 10);
    EXPECT_FALSE(manager.getHandleData(id, key).has_value());
    manager.appendHandleData(id, key, std::any(1));
    manager.appendHandleData(id, upper, std::any(2));  // symbols ignore ASCII case
    EXPECT_EQ(std::any_cast<int>(manager.getHandleData(id, key)), 1);
    manager.removeHandleData(id, key);
    EXPECT_FALSE(manager.getHandleData(id, key).has_value());
    manager.removeHandleData(id, key);

    // Serials never issued, or gone: nothing changes, nothing is found.
    const Handle::Id unknown(999999, manager.id());
    manager.appendHandleData(unknown, key, std::any(3));
    EXPECT_FALSE(manager.getHandleData(unknown, key).has_value());
    manager.removeHandleData(unknown, key);
    manager.destroyHandle(unknown);
    EXPECT_EQ(manager.getLocalReferencedCount(unknown), 0u);
    EXPECT_EQ(manager.getStrongReferencedCount(unknown), 0u);
    EXPECT_EQ(manager.getWeakReferencedCount(unknown), 0u);
    EXPECT_FALSE(manager.isValidHandle(unknown));
    EXPECT_FALSE(manager.isRetainedHandle(unknown));
    EXPECT_EQ(manager.getHandleCount(), 1u);
}

TEST_F(ReferenceTest, HandleDataGoesWithItsEntry) {
    const symbol_t key = symbol_t::fromStringLiteral(u"location", 8);
    const auto item = std::make_shared<int>(7);
    // Collected: the item lives until the entry is freed, and a later handle finds none.
    {
        auto collected = Local<Fake>::make(manager);
        manager.appendHandleData(collected.handleId(), key, std::any(item));
        EXPECT_EQ(item.use_count(), 2);
    }
    EXPECT_EQ(manager.fullGC(false), ReferenceManager::Collected);
    EXPECT_EQ(item.use_count(), 1);
    // Deleted by its owner, the same.
    Fake* owned = new Fake(manager);
    const Handle::Id ownedId = owned->handleId();
    manager.appendHandleData(ownedId, key, std::any(item));
    EXPECT_EQ(item.use_count(), 2);
    delete owned;
    EXPECT_EQ(item.use_count(), 1);
    EXPECT_FALSE(manager.getHandleData(ownedId, key).has_value());
    // Items of two live objects stay apart.
    auto a = Local<Fake>::make(manager);
    auto b = Local<Fake>::make(manager);
    manager.appendHandleData(a.handleId(), key, std::any(1));
    manager.appendHandleData(b.handleId(), key, std::any(2));
    EXPECT_EQ(std::any_cast<int>(manager.getHandleData(a.handleId(), key)), 1);
    EXPECT_EQ(std::any_cast<int>(manager.getHandleData(b.handleId(), key)), 2);
}

TEST_F(ReferenceTest, MarkingRunsTheHookWhileTheHandleIsStillValid) {
    auto object = Local<Fake>::make(manager);
    const Handle::Id id = object.handleId();
    bool validDuringHook = false;
    object->onDestroy = [&](Fake& self) { validDuringHook = manager.isValidHandle(self.handleId()); };
    object.reset();
    ReferenceManager::Impl& impl = manager.impl();
    EXPECT_TRUE(impl.markAsDisposalHandle(id));
    EXPECT_TRUE(validDuringHook);
    EXPECT_FALSE(manager.isValidHandle(id));
    EXPECT_EQ(manager.getDisposalQueueCount(), 1u);
    EXPECT_FALSE(impl.markAsDisposalHandle(id));

    const std::uint64_t serial = impl.changeSerial();
    EXPECT_EQ(impl.destroyDisposalHandle(0), 0u);
    EXPECT_EQ(impl.changeSerial(), serial + 1);
    EXPECT_EQ(Fake::sLive, 1);
    EXPECT_EQ(impl.destroyDisposalHandle(), 1u);
    EXPECT_EQ(Fake::sLive, 0);
}

TEST_F(ReferenceTest, DisposeDeletesQueuedObjectsEvenWithAnEmptyTable) {
    LogRecorder log;
    auto object = Local<Fake>::make(manager);
    const Handle::Id id = object.handleId();
    object.reset();
    manager.impl().markAsDisposalHandle(id);
    ASSERT_EQ(manager.getHandleCount(), 0u);
    ASSERT_EQ(manager.getDisposalQueueCount(), 1u);
    manager.dispose();
    EXPECT_EQ(manager.getDisposalQueueCount(), 0u);
    EXPECT_EQ(Fake::sLive, 0);
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::Ref, "RefMan").empty());
}

TEST_F(ReferenceTest, DisposeForceDestroysWhatIsStillHeld) {
    LogRecorder log;
    auto a = Local<Fake>::make(manager);
    auto b = Local<Fake>::make(manager);
    a->hold(b);
    // Objects that keep local references to each other are never garbage; disposal
    // destroys them by force, and each releases its local reference to the other from
    // its destructor, while the other's entry still exists.
    a->locals.push_back(b);
    b->locals.push_back(a);
    const std::uint64_t sa = a.handleId().id();
    const std::uint64_t sb = b.handleId().id();
    const Reference::Id strongId = a->links.front().referenceId();
    a.reset();
    b.reset();

    manager.dispose();
    EXPECT_EQ(Fake::sLive, 0);
    EXPECT_EQ(manager.getHandleCount(), 0u);
    EXPECT_EQ(manager.getDisposalQueueCount(), 0u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ref, "RefMan : force destroying 2 object(s)").size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Ref, QString("%1 : %2 <= %3 (Strong)").arg(strongId.id()).arg(sb).arg(sa))
                  .size(),
              1u);
    EXPECT_TRUE(log.has(LogLevel::Warning, QString("[%1] jex::test::Fake").arg(sa)));
    EXPECT_TRUE(log.has(LogLevel::Warning, QString("[%1] jex::test::Fake").arg(sb)));

    // Collections started by destructors during disposal are skipped, not re-entered.
    EXPECT_EQ(Fake::sLive, 0);
    std::vector<ReferenceManager::GarbageCollectionResult> nested;
    {
        auto c = Local<Fake>::make(manager);
        c->locals.push_back(c);  // only disposal ends it
        c->onDeleted = [&] { nested.push_back(manager.fullGC(false)); };
    }
    manager.dispose();
    EXPECT_EQ(nested, std::vector<ReferenceManager::GarbageCollectionResult>{ReferenceManager::Skipped});
    EXPECT_EQ(Fake::sLive, 0);

    // Disposing again finds nothing and says nothing.
    const std::size_t lines = log.entries().size();
    manager.dispose();
    EXPECT_EQ(log.entries().size(), lines);
}

TEST_F(ReferenceTest, HandlesWithoutObjectAreTolerated) {
    LogRecorder log;
    const Handle::Id bare = manager.createHandle(nullptr);
    EXPECT_TRUE(manager.isValidHandle(bare));
    EXPECT_EQ(manager.getLocalReferencedCount(bare), 1u);  // the creation hold, never dropped
    Local<Fake> local(bare);
    EXPECT_FALSE(local.empty());
    EXPECT_FALSE(local);
    EXPECT_EQ(manager.getLocalReferencedCount(bare), 2u);
    local.reset();
    manager.dispose();  // still held: destroyed by force
    EXPECT_FALSE(manager.isValidHandle(bare));
    EXPECT_TRUE(log.has(LogLevel::Warning, QString("[%1] nullptr").arg(bare.id())));
}

TEST_F(ReferenceTest, DestroyingTheManagerDeletesEverythingThroughCallbacks) {
    LogRecorder log;
    auto manager2 = std::make_unique<ReferenceManager>();
    {
        auto a = Local<Fake>::make(*manager2);
        auto b = Local<Fake>::make(*manager2);
        a->hold(b);
        b->hold(a);  // a cycle: only tracing finds it
        auto c = Local<Fake>::make(*manager2);
        c->hold(c);
    }
    const ReferenceManagerId id = manager2->id();
    EXPECT_EQ(Fake::sLive, 3);
    manager2.reset();
    EXPECT_EQ(Fake::sLive, 0);
    EXPECT_FALSE(ReferenceManager::isValidReferenceManagerId(id));
    EXPECT_TRUE(log.has(LogLevel::Verbose, "RefMan : <ctor>"));
    EXPECT_TRUE(log.has(LogLevel::Verbose, "RefMan : <dtor>"));
    EXPECT_TRUE(log.has(LogLevel::Verbose, "RefMan : <dtor> OK"));
}

TEST(ReferenceManagerSubclass, InstallsItsOwnImplementation) {
    // The way an actor's object manager brings its own implementation.
    struct CountingImpl : ReferenceManager::Impl {
        using Impl::Impl;
        void dispose() override {
            ++disposals;
            invalidateSerial();
            Impl::dispose();
        }
        int disposals = 0;
    };
    struct Manager : ReferenceManager {
        Manager() : Manager(nullptr) {}
        CountingImpl& counting() { return static_cast<CountingImpl&>(impl()); }

    private:
        explicit Manager(std::nullptr_t) : ReferenceManager(std::make_shared<CountingImpl>(*this)) {}
    };
    Fake::sLive = 0;
    Manager manager;
    EXPECT_EQ(manager.getPermanentHandle().tag().tag(), &manager);
    auto object = Local<Fake>::make(manager);
    object.reset();
    manager.dispose();
    EXPECT_EQ(manager.counting().disposals, 1);
    EXPECT_EQ(Fake::sLive, 0);
}

using ReferenceDeathTest = ReferenceTest;

TEST_F(ReferenceDeathTest, MisuseIsFatal) {
    auto object = Local<Fake>::make(manager);
    const Handle::Id id = object.handleId();
    ReferenceManager other;
    auto foreign = Local<Fake>::make(other);

    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            Local<Fake> empty;
            empty->destroyCalls = 1;
        },
        "reference.h:[0-9]+ - assert\\(ptr\\(\\)\\) failed \\[dereferencing nullptr : h\\[0\\]");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            Strong<Fake> s(Handle::Id(), id);
        },
        "assert\\(!self.empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            Strong<Fake> s(foreign.handleId(), id);
        },
        "assert\\(self.tag\\(\\) == target.tag\\(\\)\\) failed "
        "\\[異なるReferenceManagerに所属するオブジェクト間で強参照を作成しようとしました\\]\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            manager.getHandleData(foreign.handleId(), symbol_t());
        },
        "assert\\(id.tag\\(\\).empty\\(\\) \\|\\| id.tag\\(\\) == mId\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            Local<Fake> copy = object;
            object.reset();
            copy.reset();
            manager.impl().releaseEntry(manager.impl().getHandleableData(id));
        },
        "assert\\(_localRefCount>0\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            manager.impl().destroyWeakReference(Reference::Id(), id);
        },
        "assert\\(_weakRefCount > 0\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            Strong<Fake> s(id, id);
            manager.impl().destroyStrongReference(Reference::Id(12345678), id);
        },
        "assert\\(_strongRefs.erase\\(id.id\\(\\)\\) == 1\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            Weak<Fake> w(id);
            w.reset();
            manager.impl().destroyWeakReference(Reference::Id(), id);
        },
        "assert\\(_weakRefCount > 0\\) failed\\.");
}
