#pragma once

#include <jex/types/primitive.h>

#include <cstddef>
#include <vector>

namespace jex::compiler::jex5 {

// Raw room for the operands of many instructions, handed out in runs from large blocks, so
// that code generation does not allocate once per instruction. The instructions placed in
// it construct and destroy their operands themselves; the pool only frees the memory, so
// it must outlive every instruction placed in it.
class OperandPool {
public:
    OperandPool() noexcept = default;
    OperandPool(const OperandPool&) = delete;
    OperandPool& operator=(const OperandPool&) = delete;
    OperandPool(OperandPool&& other) noexcept;
    // Takes over the other's blocks and keeps its own: instructions still placed in them
    // (a unit's code being replaced member by member) stay valid until this pool dies.
    OperandPool& operator=(OperandPool&& other) noexcept;
    ~OperandPool();

    // Uninitialised room for `count` (at least 1) operands.
    Primitive* take(std::size_t count);

private:
    std::vector<Primitive*> mBlocks;
    Primitive* mNext = nullptr;
    std::size_t mLeft = 0;
    std::size_t mBlockSize = 0; // of the newest regular block, in operands
};

} // namespace jex::compiler::jex5
