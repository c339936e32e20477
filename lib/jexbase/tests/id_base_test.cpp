#include <jex/types/id_base.h>

#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace {

struct _apple_tag {};
struct _pear_tag {};
using apple_id = jex::id_base_t<_apple_tag, unsigned int, 0>;
using pear_id = jex::id_base_t<_pear_tag, unsigned int, 0>;
using token_pos = jex::id_base_t<_pear_tag, std::uint64_t, ~std::uint64_t(0)>;
using variable_id = jex::id_base_t<_apple_tag, std::int64_t, INT64_MIN>;

static_assert(!std::is_convertible_v<apple_id, pear_id>, "ids of different owners must not mix");
static_assert(!std::is_convertible_v<unsigned int, apple_id>, "a bare integer is no id");
static_assert(sizeof(apple_id) == sizeof(unsigned int), "an id costs no more than its integer");

TEST(IdBase, DefaultHoldsTheDefaultValueWhichCountsAsEmpty) {
    EXPECT_EQ(apple_id().id(), 0u);
    EXPECT_TRUE(apple_id().empty());
    EXPECT_FALSE(apple_id(1).empty());

    EXPECT_EQ(token_pos().id(), ~std::uint64_t(0));
    EXPECT_TRUE(token_pos().empty());
    EXPECT_FALSE(token_pos(0).empty());

    EXPECT_EQ(variable_id().id(), INT64_MIN);
    EXPECT_FALSE(variable_id(0).empty());
}

TEST(IdBase, ComparesIncrementsAndHashesByValue) {
    apple_id a(3);
    EXPECT_EQ(a, apple_id(3));
    EXPECT_NE(a, apple_id(4));
    EXPECT_LT(a, apple_id(4));
    EXPECT_LE(a, apple_id(3));
    EXPECT_GT(apple_id(4), a);
    EXPECT_GE(apple_id(4), a);

    EXPECT_EQ((a++).id(), 3u);
    EXPECT_EQ(a.id(), 4u);
    EXPECT_EQ((++a).id(), 5u);

    std::unordered_set<apple_id> set{apple_id(1), apple_id(2), apple_id(1)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(std::hash<apple_id>{}(apple_id(7)), std::hash<unsigned int>{}(7));

    QHash<apple_id, int> qhash;
    qhash.insert(apple_id(9), 1);
    EXPECT_TRUE(qhash.contains(apple_id(9)));
    EXPECT_FALSE(qhash.contains(apple_id(8)));
}

TEST(IssuableId, DefaultIsZeroAndIssuingStartsAtOnePerTag) {
    struct _first_owner {};
    struct _second_owner {};
    using first_id = jex::issuable_id_base_t<_first_owner>;
    using second_id = jex::issuable_id_base_t<_second_owner>;

    EXPECT_TRUE(first_id().empty());
    EXPECT_EQ(first_id().id(), 0u);

    EXPECT_EQ(first_id::issue().id(), 1u);
    EXPECT_EQ(first_id::issue().id(), 2u);
    EXPECT_EQ(second_id::issue().id(), 1u);  // each owner kind counts on its own
    EXPECT_EQ(first_id::issue().id(), 3u);

    const first_id kept(first_id::issue());
    const first_id copy = kept;
    EXPECT_EQ(copy, kept);
    EXPECT_EQ(std::hash<first_id>{}(kept), std::hash<std::uint64_t>{}(4));
}

TEST(IssuableId, ConcurrentIssuersNeverShareAnId) {
    struct _threaded_owner {};
    using id = jex::issuable_id_base_t<_threaded_owner>;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;

    std::vector<std::vector<std::uint64_t>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&issued, t] {
            for (int i = 0; i < kPerThread; ++i)
                issued[t].push_back(id::issue().id());
        });
    }
    for (auto& thread : threads)
        thread.join();

    std::vector<std::uint64_t> all;
    for (const auto& part : issued) {
        EXPECT_TRUE(std::is_sorted(part.begin(), part.end()));
        all.insert(all.end(), part.begin(), part.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), std::size_t(kThreads * kPerThread));
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], i + 1);
}

} // namespace
