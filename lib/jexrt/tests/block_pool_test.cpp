#include <jexrt/runtime/block_pool.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace jex;

namespace {

constexpr std::size_t kSize = 112;

// Fills a block with a pattern of its own number, and checks it is still there.
void stamp(void* block, std::uint32_t n, std::size_t size = kSize) {
    auto* bytes = static_cast<unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(n * 31 + i);
}
bool stamped(const void* block, std::uint32_t n, std::size_t size = kSize) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(n * 31 + i))
            return false;
    return true;
}

} // namespace

// Blocks over several chunks never overlap, are aligned for any object, and a freed block is
// given again before the pool grows; another size is not served.
TEST(BlockPool, GivesSeparateAlignedBlocksAndReusesFreedOnes) {
    BlockPool pool;
    std::vector<void*> blocks;
    for (std::uint32_t n = 0; n < 1000; ++n) {
        void* block = pool.allocate(kSize);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        stamp(block, n);
        blocks.push_back(block);
    }
    for (std::uint32_t n = 0; n < blocks.size(); ++n)
        ASSERT_TRUE(stamped(blocks[n], n)) << "block " << n << " was overwritten";
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());

    EXPECT_FALSE(pool.serves(kSize + 8));
    EXPECT_EQ(pool.allocate(kSize + 8), nullptr);

    std::set<void*> freed;
    for (std::size_t n = 0; n < blocks.size(); n += 3) {
        pool.deallocate(blocks[n]);
        freed.insert(blocks[n]);
    }
    std::set<void*> again;
    for (std::size_t i = 0; i < freed.size(); ++i)
        again.insert(pool.allocate(kSize));
    EXPECT_EQ(again, freed);
    for (std::uint32_t n = 1; n < blocks.size(); n += n % 3 == 2 ? 2 : 1)
        ASSERT_TRUE(stamped(blocks[n], n)) << "block " << n << " was given twice";
}

// Blocks asked for with a smaller alignment lie their size apart (rounded up to that
// alignment only), never overlap and keep it; a request for more alignment than the first one
// asked for is not served, nor one the storage cannot give.
TEST(BlockPool, PacksBlocksAtTheirOwnAlignment) {
    for (const std::size_t size : {std::size_t(104), std::size_t(100)}) {
        BlockPool pool;
        const std::size_t stride = (size + 7) / 8 * 8;
        std::vector<void*> blocks;
        std::size_t adjacent = 0;
        for (std::uint32_t n = 0; n < 1000; ++n) {
            void* block = pool.allocate(size, 8);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
            stamp(block, n, size);
            if (!blocks.empty() && static_cast<unsigned char*>(block) - static_cast<unsigned char*>(blocks.back()) ==
                                       std::ptrdiff_t(stride))
                ++adjacent;
            blocks.push_back(block);
        }
        for (std::uint32_t n = 0; n < blocks.size(); ++n)
            ASSERT_TRUE(stamped(blocks[n], n, size)) << "block " << n << " was overwritten";
        EXPECT_GT(adjacent, 900u) << "blocks of a chunk follow each other at the stride";
        EXPECT_TRUE(pool.serves(size, 8));
        EXPECT_FALSE(pool.serves(size, 16));
        EXPECT_EQ(pool.allocate(size, 16), nullptr);
        for (void* block : blocks)
            pool.deallocate(block);
    }
    BlockPool pool;
    EXPECT_EQ(pool.allocate(104, 4), nullptr) << "too little alignment for the free list";
    EXPECT_EQ(pool.allocate(256, 2 * alignof(std::max_align_t)), nullptr);
    EXPECT_FALSE(pool.serves(256, 2 * alignof(std::max_align_t)));
}
