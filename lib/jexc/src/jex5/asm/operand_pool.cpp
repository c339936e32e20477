#include <jexc/jex5/operand_pool.h>

#include <new>
#include <utility>

namespace jex::compiler::jex5 {

namespace {

// Small units get a small first block; large ones reach the largest size in a few steps.
constexpr std::size_t kFirstOperandBlock = 64;
constexpr std::size_t kLargestOperandBlock = 8192;

Primitive* newOperandBlock(std::size_t count) {
    return static_cast<Primitive*>(::operator new(count * sizeof(Primitive)));
}

} // namespace

OperandPool::OperandPool(OperandPool&& other) noexcept
    : mBlocks(std::move(other.mBlocks)), mNext(other.mNext), mLeft(other.mLeft), mBlockSize(other.mBlockSize) {
    other.mBlocks.clear();
    other.mNext = nullptr;
    other.mLeft = 0;
    other.mBlockSize = 0;
}

OperandPool& OperandPool::operator=(OperandPool&& other) noexcept {
    if (this == &other)
        return *this;
    try {
        mBlocks.insert(mBlocks.end(), other.mBlocks.begin(), other.mBlocks.end());
    } catch (...) {
        // No room to list them: keeping them alive matters more than freeing them.
        other.mBlocks.clear();
        return *this;
    }
    other.mBlocks.clear();
    mNext = other.mNext;
    mLeft = other.mLeft;
    mBlockSize = other.mBlockSize;
    other.mNext = nullptr;
    other.mLeft = 0;
    other.mBlockSize = 0;
    return *this;
}

OperandPool::~OperandPool() {
    for (Primitive* block : mBlocks)
        ::operator delete(block);
}

Primitive* OperandPool::take(std::size_t count) {
    if (count > mLeft) {
        const std::size_t next = mBlockSize == 0 ? kFirstOperandBlock
                                 : mBlockSize < kLargestOperandBlock ? mBlockSize * 2
                                                                     : kLargestOperandBlock;
        if (count > next) {
            // A run larger than a block gets a block of its own; the current one stays in use.
            mBlocks.reserve(mBlocks.size() + 1);
            Primitive* own = newOperandBlock(count);
            mBlocks.push_back(own);
            return own;
        }
        mBlocks.reserve(mBlocks.size() + 1);
        mNext = newOperandBlock(next);
        mBlocks.push_back(mNext);
        mLeft = next;
        mBlockSize = next;
    }
    Primitive* run = mNext;
    mNext += count;
    mLeft -= count;
    return run;
}

} // namespace jex::compiler::jex5
