#include <jexrt/runtime/block_pool.h>

#include <algorithm>

namespace jex {

void BlockPool::grow() {
    // Blocks are carved at multiples of the block size, rounded up to the blocks' alignment,
    // from storage aligned for any object.
    const std::size_t stride = (mBlockSize + mBlockAlign - 1) / mBlockAlign * mBlockAlign;
    const std::size_t doublings = std::min<std::size_t>(mChunks.size(), 5);
    const std::size_t bytes = std::min(kFirstChunkBytes << doublings, kLastChunkBytes);
    const std::size_t count = std::max<std::size_t>(bytes / stride, 1);
    mChunks.emplace_back(new unsigned char[stride * count]);
    unsigned char* chunk = mChunks.back().get();
    // Linked so that the chunk's first block is given first.
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * stride);
        block->next = mFree;
        mFree = block;
    }
}

} // namespace jex
