#include <jex/types/vector_growth.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using jex::grownCapacity;

// A vector filled one element at a time, growing whenever it is full: right after each growth
// (its emptiest moment) at most about a third of its storage is spare, and the elements moved
// by all growths together stay a small multiple of the count.
TEST(VectorGrowth, OneAtATimeLeavesAtMostAThirdSpareForFewMoves) {
    constexpr std::size_t kCount = 1000000;
    std::size_t capacity = 0;
    std::size_t moved = 0;
    std::size_t growths = 0;
    for (std::size_t size = 1; size <= kCount; ++size) {
        if (size <= capacity)
            continue;
        moved += size - 1;
        ++growths;
        const std::size_t next = grownCapacity(capacity, size);
        ASSERT_GE(next, size);
        ASSERT_GT(next, capacity);
        ASSERT_LE(3 * (next - size), next + 3) << "spare room at " << size << " of " << next;
        capacity = next;
    }
    EXPECT_LE(moved, 3 * kCount);
    EXPECT_LE(growths, 40u);
}

TEST(VectorGrowth, TakesWhatIsNeededWhenThatIsMore) {
    EXPECT_EQ(grownCapacity(0, 1), 1u);
    EXPECT_EQ(grownCapacity(10, 100), 100u);
    EXPECT_EQ(grownCapacity(10, 11), 16u);
}

} // namespace
