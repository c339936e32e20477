#pragma once

#include <jexc/common/source_location.h>
#include <jexc/jex5/opcode.h>
#include <jexc/jex5/operand_pool.h>

#include <jex/types/primitive.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

namespace jex::compiler::jex5 {

// One instruction of a code section: the opcode, its flag byte, the source position it was
// generated for and its operands in the slot order of the opcode. The interpreter reads
// it through the inline accessors below, so a dispatch step costs no call and no copy.
//
// The record is small and fixed; its operands lie in one run elsewhere: in the unit's
// operand pool for the instructions code generation places there (no allocation of their
// own), else in a block the instruction owns. Either way it constructs and destroys them.
class Instruction {
public:
    // How operands are handed in; the instruction keeps them in its own run.
    using operands_t = std::vector<Primitive>;

    // The operands of one instruction, read and written in place; append grows the run.
    class Operands {
    public:
        explicit Operands(Instruction& in) noexcept : mIn(&in) {}
        std::size_t size() const noexcept { return mIn->mCount; }
        bool empty() const noexcept { return mIn->mCount == 0; }
        Primitive& operator[](std::size_t idx) const noexcept { return mIn->mOpr[idx]; }
        Primitive* begin() const noexcept { return mIn->mOpr; }
        Primitive* end() const noexcept { return mIn->mOpr + mIn->mCount; }
        void push_back(Primitive&& operand) const { mIn->append(std::move(operand)); }
        void push_back(const Primitive& operand) const { mIn->append(Primitive(operand)); }

    private:
        Instruction* mIn;
    };
    class ConstOperands {
    public:
        explicit ConstOperands(const Instruction& in) noexcept : mIn(&in) {}
        std::size_t size() const noexcept { return mIn->mCount; }
        bool empty() const noexcept { return mIn->mCount == 0; }
        const Primitive& operator[](std::size_t idx) const noexcept { return mIn->mOpr[idx]; }
        const Primitive* begin() const noexcept { return mIn->mOpr; }
        const Primitive* end() const noexcept { return mIn->mOpr + mIn->mCount; }

    private:
        const Instruction* mIn;
    };

    // Operands in a block of their own.
    Instruction(OpCode opc, OpFlags flags, common::SourceLocation position, operands_t&& operands);
    // Operands in the pool, which must outlive the instruction and every move of it.
    Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position, Primitive&& op0);
    Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position, Primitive&& op0,
                Primitive&& op1);
    Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position,
                operands_t&& operands);
    // The fixed-length forms code generation writes, copied into the pool without a list of
    // their own.
    Instruction(OperandPool& pool, OpCode opc, OpFlags flags, common::SourceLocation position,
                std::initializer_list<Primitive> operands);

    // Flags 0: every input is popped and the result pushed.
    static Instruction make(OpCode opc, common::SourceLocation position) {
        return Instruction(opc, OpFlags::None, position, operands_t());
    }
    static Instruction make(OpCode opc, common::SourceLocation position, Primitive&& op0);
    static Instruction make(OpCode opc, common::SourceLocation position, Primitive&& op0, Primitive&& op1);
    static Instruction make(OpCode opc, common::SourceLocation position, operands_t&& operands) {
        return Instruction(opc, OpFlags::None, position, std::move(operands));
    }

    // A copy owns its operands, wherever the original's lie.
    Instruction(const Instruction& other);
    Instruction(Instruction&& other) noexcept
        : mOpr(other.mOpr), mPosition(other.mPosition), mCount(other.mCount), mOwned(other.mOwned),
          mOpCode(other.mOpCode), mFlags(other.mFlags) {
        other.mOpr = nullptr;
        other.mCount = 0;
        other.mOwned = false;
    }
    Instruction& operator=(const Instruction& other) {
        if (this != &other)
            *this = Instruction(other);
        return *this;
    }
    Instruction& operator=(Instruction&& other) noexcept {
        if (this != &other) {
            dropOperands();
            new (this) Instruction(std::move(other)); // nothing left to release, nothing to throw
        }
        return *this;
    }
    ~Instruction() { dropOperands(); }

    OpCode opc() const noexcept { return mOpCode; }
    OpFlags opf() const noexcept { return mFlags; }
    OpFlags opfAcc() const noexcept { return mFlags & OpFlags::AccMask; }
    OpFlags opf0() const noexcept { return mFlags & OpFlags::In0Mask; }
    OpFlags opf1() const noexcept { return mFlags & OpFlags::In1Mask; }
    OpFlags opfSpecial() const noexcept { return mFlags & OpFlags::SpecialMask; }
    common::SourceLocation position() const noexcept { return mPosition; }

    Operands operands() noexcept { return Operands(*this); }
    ConstOperands operands() const noexcept { return ConstOperands(*this); }
    std::size_t size() const noexcept { return mCount; }

    // An index not below size() is a broken invariant naming the mnemonic.
    Primitive& opr(std::size_t idx) {
        if (idx >= mCount)
            operandIndexFailed();
        return mOpr[idx];
    }
    const Primitive& opr(std::size_t idx) const {
        if (idx >= mCount)
            operandIndexFailed();
        return mOpr[idx];
    }

    // Moves the operands to a block of their own, one longer (rare: the optimiser's edits).
    void append(Primitive&& operand);
    // Removes the operand at idx (below size()); later operands move down by one.
    void remove(std::size_t idx);
    // Another opcode over the same operands and position; its flag byte becomes `flags`.
    void recode(OpCode opc, OpFlags flags) noexcept {
        mOpCode = opc;
        mFlags = flags;
    }
    // Clears the bits of the mask, then sets those of the value.
    void addOpFlags(OpFlags mask, OpFlags value) noexcept { mFlags = (mFlags & ~mask) | value; }

    OpSideEffect sideEffect() const { return opSideEffect(mOpCode); }

private:
    [[noreturn]] void operandIndexFailed() const;
    // Inline for the instructions the optimiser and the unit's assembly move out of: they
    // hold nothing, and most others hold only inline values in the pool.
    void dropOperands() noexcept {
        if (mOwned) {
            releaseOperands();
            return;
        }
        for (std::uint32_t i = 0; i < mCount; ++i)
            mOpr[i].~Primitive();
        mOpr = nullptr;
        mCount = 0;
    }
    void releaseOperands() noexcept;

    Primitive* mOpr = nullptr;
    common::SourceLocation mPosition;
    std::uint32_t mCount = 0;
    bool mOwned = false; // mOpr is a block of this instruction's, else a run of a pool
    OpCode mOpCode;
    OpFlags mFlags;
};

} // namespace jex::compiler::jex5
