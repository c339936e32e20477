#include <jexc/jex5/instruction.h>

#include "jex5/asm/opcode_table.h"

#include <jex/types/assert.h>

#include <memory>
#include <new>

namespace jex::compiler::jex5 {

namespace {

Primitive* newInstructionBlock(std::size_t count) {
    return static_cast<Primitive*>(::operator new(count * sizeof(Primitive)));
}

// Moves the operands into uninitialised room; moving a Primitive does not throw.
void moveOperandsTo(Primitive* room, Primitive* first, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i)
        new (room + i) Primitive(std::move(first[i]));
}

} // namespace

Instruction::Instruction(OpCode opc, OpFlags flags, common::SourceLocation position, operands_t&& operands)
    : mPosition(position), mOpCode(opc), mFlags(flags) {
    if (operands.empty())
        return;
    mOpr = newInstructionBlock(operands.size());
    moveOperandsTo(mOpr, operands.data(), operands.size());
    mCount = static_cast<std::uint32_t>(operands.size());
    mOwned = true;
}

Instruction::Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position,
                         Primitive&& op0)
    : mOpr(pool.take(1)), mPosition(position), mCount(1), mOpCode(opc), mFlags(flags) {
    new (mOpr) Primitive(std::move(op0));
}

Instruction::Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position,
                         Primitive&& op0, Primitive&& op1)
    : mOpr(pool.take(2)), mPosition(position), mCount(2), mOpCode(opc), mFlags(flags) {
    new (mOpr) Primitive(std::move(op0));
    new (mOpr + 1) Primitive(std::move(op1));
}

Instruction::Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position,
                         operands_t&& operands)
    : mPosition(position), mOpCode(opc), mFlags(flags) {
    if (operands.empty())
        return;
    mOpr = pool.take(operands.size());
    moveOperandsTo(mOpr, operands.data(), operands.size());
    mCount = static_cast<std::uint32_t>(operands.size());
}

Instruction::Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position,
                         std::initializer_list<Primitive> operands)
    : mPosition(position), mOpCode(opc), mFlags(flags) {
    if (operands.size() == 0)
        return;
    Primitive* run = pool.take(operands.size());
    std::uninitialized_copy(operands.begin(), operands.end(), run); // a failed copy leaves the run unused
    mOpr = run;
    mCount = static_cast<std::uint32_t>(operands.size());
}

Instruction::Instruction(const Instruction& other)
    : mPosition(other.mPosition), mOpCode(other.mOpCode), mFlags(other.mFlags) {
    if (other.mCount == 0)
        return;
    Primitive* block = newInstructionBlock(other.mCount);
    try {
        std::uninitialized_copy(other.mOpr, other.mOpr + other.mCount, block);
    } catch (...) {
        ::operator delete(block);
        throw;
    }
    mOpr = block;
    mCount = other.mCount;
    mOwned = true;
}

Instruction Instruction::make(OpCode opc, common::SourceLocation position, Primitive&& op0) {
    Instruction in(opc, OpFlags::None, position, operands_t());
    in.mOpr = newInstructionBlock(1);
    new (in.mOpr) Primitive(std::move(op0));
    in.mCount = 1;
    in.mOwned = true;
    return in;
}

Instruction Instruction::make(OpCode opc, common::SourceLocation position, Primitive&& op0, Primitive&& op1) {
    Instruction in(opc, OpFlags::None, position, operands_t());
    in.mOpr = newInstructionBlock(2);
    new (in.mOpr) Primitive(std::move(op0));
    new (in.mOpr + 1) Primitive(std::move(op1));
    in.mCount = 2;
    in.mOwned = true;
    return in;
}

void Instruction::releaseOperands() noexcept {
    std::destroy_n(mOpr, mCount);
    if (mOwned)
        ::operator delete(mOpr);
    mOpr = nullptr;
    mCount = 0;
    mOwned = false;
}

void Instruction::append(Primitive&& operand) {
    Primitive* block = newInstructionBlock(std::size_t(mCount) + 1);
    moveOperandsTo(block, mOpr, mCount);
    new (block + mCount) Primitive(std::move(operand));
    const std::uint32_t count = mCount + 1;
    releaseOperands();
    mOpr = block;
    mCount = count;
    mOwned = true;
}

void Instruction::remove(std::size_t idx) {
    if (idx >= mCount) // reported in the words the operand count has always had
        ::jex::assertion_failed(__FILE__, __LINE__, "idx < mOpr.size()");
    for (std::size_t i = idx + 1; i < mCount; ++i)
        mOpr[i - 1] = std::move(mOpr[i]);
    --mCount;
    std::destroy_at(mOpr + mCount);
}

void Instruction::operandIndexFailed() const {
    // Reached only when the check in opr failed; an invalid opcode has no mnemonic to name.
    const char* mnemonic = il::opInfo(mOpCode).mnemonic8;
    ::jex::assertion_failed(__FILE__, __LINE__, "idx < mOpr.size()", mnemonic != nullptr ? mnemonic : "unknown opcode");
}

} // namespace jex::compiler::jex5
