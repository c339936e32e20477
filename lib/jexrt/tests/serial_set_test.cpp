// The open-addressed set of serials behind the sync queue, against a plain set.

#include <jexrt/runtime/serial_set.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace jex {
namespace {

TEST(SerialSet, RandomInsertsAndErasesAgreeWithAPlainSet) {
    // Few distinct serials, so that runs of neighbours form and erases shift them; consecutive
    // serials as objects get them, and scattered large ones.
    struct Case {
        std::uint64_t base;
        std::uint64_t spread;
        std::uint64_t step;
    };
    const std::vector<Case> cases = {{1, 64, 1}, {1000, 4096, 1}, {1, 300, 0x100000001ull}, {~0ull - 5000, 5000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        std::mt19937_64 random(c.base);
        SerialSet set;
        std::set<std::uint64_t> plain;
        for (int i = 0; i < 40000; ++i) {
            const std::uint64_t serial = c.base + (random() % c.spread) * c.step;
            if (random() % 3 != 0)
                ASSERT_EQ(set.insert(serial), plain.insert(serial).second) << i;
            else
                ASSERT_EQ(set.erase(serial), plain.erase(serial) == 1) << i;
            ASSERT_EQ(set.size(), plain.size());
        }
        for (std::uint64_t k = 0; k < c.spread; ++k) {
            const std::uint64_t serial = c.base + k * c.step;
            ASSERT_EQ(set.contains(serial), plain.count(serial) == 1) << serial;
        }
        set.clear();
        EXPECT_EQ(set.size(), 0u);
        EXPECT_FALSE(set.contains(*plain.begin()));
        EXPECT_TRUE(set.insert(*plain.begin()));
    }
}

TEST(SerialSet, AnEmptySetHoldsNothing) {
    SerialSet set;
    EXPECT_FALSE(set.contains(7));
    EXPECT_FALSE(set.erase(7));
    EXPECT_TRUE(set.insert(7));
    EXPECT_FALSE(set.insert(7));
    EXPECT_TRUE(set.erase(7));
    EXPECT_FALSE(set.contains(7));
}

} // namespace
} // namespace jex
