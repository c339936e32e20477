#pragma once

#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace jex {

// Blocks of one size carved from large chunks, for the nodes of one container: a freed block
// is the next one given, and chunks go back only with the pool. A container that makes and
// frees a node per object then costs no heap call and no heap header per node.
class BlockPool : public non_copy_move {
public:
    BlockPool() = default;

    // A block of `size` bytes aligned to `align`, or null when the pool serves another size
    // or a smaller alignment (those of its first request). Blocks lie `size` apart rounded up
    // to the alignment only: a table's entry of 72 bytes takes 72, not the 80 that aligning
    // every block for any object would take.
    void* allocate(std::size_t size, std::size_t align = alignof(std::max_align_t)) {
        if (size != mBlockSize || align > mBlockAlign) {
            if (mBlockSize != 0 || size < sizeof(FreeBlock) || align < alignof(FreeBlock) ||
                align > alignof(std::max_align_t) || (align & (align - 1)) != 0)
                return nullptr;
            mBlockSize = size;
            mBlockAlign = align;
        }
        if (!mFree)
            grow();
        FreeBlock* block = mFree;
        mFree = block->next;
        return block;
    }
    // Whether a block of that size and alignment came from the pool.
    bool serves(std::size_t size, std::size_t align = alignof(std::max_align_t)) const noexcept {
        return size == mBlockSize && align <= mBlockAlign;
    }
    void deallocate(void* block) noexcept {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = mFree;
        mFree = freed;
    }

private:
    // Chunks double from the first size to the last: a pool with few blocks stays small.
    static constexpr std::size_t kFirstChunkBytes = 1024;
    static constexpr std::size_t kLastChunkBytes = 32 * 1024;
    struct FreeBlock {
        FreeBlock* next;
    };
    void grow();

    FreeBlock* mFree = nullptr;
    std::size_t mBlockSize = 0;
    std::size_t mBlockAlign = 0;
    std::vector<std::unique_ptr<unsigned char[]>> mChunks;
};

} // namespace jex
