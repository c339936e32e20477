#pragma once

#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace jex {

// Blocks of one size carved from large chunks, for the nodes of one container: a freed block
// is the next one given, and chunks go back only with the pool. A container that makes and
// frees a node per object then costs no heap call and no heap header per node.
class BlockPool : public non_copy_move {
public:
    BlockPool() = default;

    // A block of `size` bytes, or null when the pool serves another size (the size of its
    // first request).
    void* allocate(std::size_t size) {
        if (size != mBlockSize) {
            if (mBlockSize != 0 || size < sizeof(FreeBlock))
                return nullptr;
            mBlockSize = size;
        }
        if (!mFree)
            grow();
        FreeBlock* block = mFree;
        mFree = block->next;
        return block;
    }
    // Whether a block of that size came from the pool.
    bool serves(std::size_t size) const noexcept { return size == mBlockSize; }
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
    std::vector<std::unique_ptr<unsigned char[]>> mChunks;
};

// A container's allocator drawing single nodes from a BlockPool that outlives the container
// (and every node handle extracted from it); anything else comes from the heap.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    explicit PoolAllocator(BlockPool& pool) noexcept : mPool(&pool) {}
    template <typename U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : mPool(other.pool()) {}

    T* allocate(std::size_t n) {
        if (n == 1)
            if (void* block = mPool->allocate(sizeof(T)))
                return static_cast<T*>(block);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && mPool->serves(sizeof(T)))
            mPool->deallocate(p);
        else
            ::operator delete(p);
    }

    BlockPool* pool() const noexcept { return mPool; }
    template <typename U>
    bool operator==(const PoolAllocator<U>& other) const noexcept {
        return mPool == other.pool();
    }
    template <typename U>
    bool operator!=(const PoolAllocator<U>& other) const noexcept {
        return mPool != other.pool();
    }

private:
    BlockPool* mPool;
};

} // namespace jex
