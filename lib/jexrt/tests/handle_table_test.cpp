// The manager's table of entries: what an entry costs, and that the order the collectors walk
// (creation order) holds through erasures and the squeezes that follow them.

#include "reference_support.h"
#include "support/address_sanitizer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

double heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

class HandleTableTest : public ::testing::Test {
protected:
    void SetUp() override { Fake::sLive = 0; }

    // Makes `count` objects, each recording its serial into `deleted` when it goes.
    std::vector<Local<Fake>> make(int count) {
        std::vector<Local<Fake>> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(Local<Fake>::make(manager));
            const std::uint64_t serial = made.back().handleId().id();
            made.back()->onDeleted = [this, serial] { deleted.push_back(serial); };
        }
        return made;
    }

    // Before the manager, which deletes what is left when it goes.
    std::vector<std::uint64_t> deleted;
    TestManager manager;
};

} // namespace

// Every script object has an entry: it costs its own block and a word of order, with no node
// of a tree around it.
TEST_F(HandleTableTest, AnEntryCostsLittleMoreThanItself) {
    constexpr int kCount = 16000;
    std::vector<Handle::Id> ids;
    ids.reserve(kCount);
    const double before = heapBytesInUse();
    for (int i = 0; i < kCount; ++i)
        ids.push_back(manager.createHandle(nullptr));
    // The sanitizer's heap keeps its own counts, which glibc's do not see.
    if (!kAddressSanitizer) {
        const double perEntry = (heapBytesInUse() - before) / kCount;
        EXPECT_LT(perEntry, 90.0);
        EXPECT_GE(perEntry, double(sizeof(std::uint64_t) + sizeof(_ref_info)));
    }
    for (const Handle::Id& id : ids)
        manager.destroyHandle(id);
    EXPECT_EQ(manager.getHandleCount(), 0u);
}

// What one pass collects is deleted in creation order, however many entries went before it in
// another order and whatever the table did with the places they left.
TEST_F(HandleTableTest, CollectedObjectsGoInCreationOrderAfterScatteredErasures) {
    std::vector<Local<Fake>> first = make(600);
    // Two in three let go in a scattered order and collected: their places are left behind.
    for (int step = 0; step < 600; ++step) {
        const int i = (step * 7919) % 600;
        if (i % 3 != 0)
            first[std::size_t(i)].reset();
    }
    ASSERT_EQ(manager.fullGC(false), ReferenceManager::Collected);
    ASSERT_EQ(manager.getHandleCount(), 200u);
    // New objects take new places behind the survivors (the old places squeezed out meanwhile).
    std::vector<Local<Fake>> second = make(400);
    for (std::size_t i = 0; i < first.size(); i += 3)
        EXPECT_TRUE(manager.isValidHandle(first[i].handleId())) << i;
    // The survivors of both rounds in cycles of two, and held only by each other: tracing takes them.
    std::vector<std::uint64_t> expected;
    std::vector<Local<Fake>> all;
    for (std::size_t i = 0; i < first.size(); i += 3)
        all.push_back(first[i]);
    for (Local<Fake>& object : second)
        all.push_back(object);
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
        all[i]->hold(all[i + 1]);
        all[i + 1]->hold(all[i]);
    }
    for (const Local<Fake>& object : all)
        expected.push_back(object.handleId().id());
    deleted.clear();
    all.clear();
    first.clear();
    second.clear();
    ASSERT_EQ(manager.fastGC(false), ReferenceManager::NotCollected);
    ASSERT_EQ(manager.fullGC(false), ReferenceManager::Collected);
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(manager.getHandleCount(), 0u);
}

// The recent-only counting pass finds the newest entries behind places left by older ones, and
// leaves what is still held, in front of them or among them.
TEST_F(HandleTableTest, RecentOnlyPassFindsNewEntriesBehindLeftPlaces) {
    std::vector<Local<Fake>> old = make(50);
    for (std::size_t i = 0; i < old.size(); i += 2)
        old[i].reset();
    ASSERT_EQ(manager.fastGC(false), ReferenceManager::Collected);
    ASSERT_EQ(manager.fastGC(true), ReferenceManager::NotCollected);
    std::vector<Local<Fake>> recent = make(10);
    const Weak<Fake> kept(recent[4]);
    deleted.clear();
    for (std::size_t i = 0; i < recent.size(); ++i)
        if (i != 4)
            recent[i].reset();
    ASSERT_EQ(manager.fastGC(true), ReferenceManager::Collected);
    EXPECT_EQ(deleted.size(), 9u);
    EXPECT_TRUE(kept.toLocal());
    for (std::size_t i = 1; i < old.size(); i += 2)
        EXPECT_TRUE(manager.isValidHandle(old[i].handleId())) << i;
    EXPECT_EQ(manager.getHandleCount(), 26u);
}

// Serials are issued to every manager of the thread from one counter: one manager's serials
// come with gaps of any size. Every entry is found again, and none that went, among runs of
// close serials, wide gaps and the places erased entries left.
TEST_F(HandleTableTest, EntriesAreFoundAmongUnevenSerials) {
    ReferenceManager other;
    std::vector<Local<Fake>> mine;
    std::vector<Local<Fake>> elsewhere;
    for (int i = 0; i < 400; ++i) {
        mine.push_back(Local<Fake>::make(manager));
        // Gaps of 0 to 60 serials, longest towards the middle.
        const int gap = (i * 37) % 61 * (i > 100 && i < 300 ? 1 : 0);
        for (int g = 0; g < gap; ++g)
            elsewhere.push_back(Local<Fake>::make(other));
    }
    std::vector<Handle::Id> gone;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (i % 5 == 1 || (i > 150 && i < 200)) {
            gone.push_back(mine[i].handleId());
            mine[i].reset();
        }
    }
    ASSERT_EQ(manager.fastGC(false), ReferenceManager::Collected);
    for (const Local<Fake>& kept : mine) {
        if (!kept)
            continue;
        EXPECT_TRUE(manager.isValidHandle(kept.handleId())) << kept.handleId().id();
        EXPECT_EQ(manager.getLocalReferencedCount(kept.handleId()), 1u) << kept.handleId().id();
    }
    for (const Handle::Id& id : gone)
        EXPECT_FALSE(manager.isValidHandle(id)) << id.id();
    // Serials between and beyond this manager's are no entries of it.
    for (const Local<Fake>& foreign : elsewhere)
        EXPECT_FALSE(manager.isValidHandle(Handle::Id(foreign.handleId().id(), manager.id()))) << foreign.handleId().id();
    EXPECT_EQ(manager.getHandleCount(), 400u - gone.size());
}
