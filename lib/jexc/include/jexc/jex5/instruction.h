#pragma once

#include <jexc/common/source_location.h>
#include <jexc/jex5/opcode.h>

#include <jex/types/primitive.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace jex::compiler::jex5 {

// One instruction of a code section: the opcode, its flag byte, the source position it was
// generated for and its operands in the slot order of the opcode. The interpreter reads
// it through the inline accessors below, so a dispatch step costs no call and no copy.
class Instruction {
public:
    using operands_t = std::vector<Primitive>;

    Instruction(OpCode opc, OpFlags flags, common::SourceLocation position, operands_t&& operands) noexcept
        : mOpr(std::move(operands)), mPosition(position), mOpCode(opc), mFlags(flags) {}

    // Flags 0: every input is popped and the result pushed.
    static Instruction make(OpCode opc, common::SourceLocation position) {
        return Instruction(opc, OpFlags::None, position, operands_t());
    }
    static Instruction make(OpCode opc, common::SourceLocation position, Primitive&& op0);
    static Instruction make(OpCode opc, common::SourceLocation position, Primitive&& op0, Primitive&& op1);
    static Instruction make(OpCode opc, common::SourceLocation position, operands_t&& operands) {
        return Instruction(opc, OpFlags::None, position, std::move(operands));
    }

    Instruction(const Instruction&) = default;
    Instruction(Instruction&&) noexcept = default;
    Instruction& operator=(const Instruction&) = default;
    Instruction& operator=(Instruction&&) noexcept = default;
    ~Instruction() = default;

    OpCode opc() const noexcept { return mOpCode; }
    OpFlags opf() const noexcept { return mFlags; }
    OpFlags opfAcc() const noexcept { return mFlags & OpFlags::AccMask; }
    OpFlags opf0() const noexcept { return mFlags & OpFlags::In0Mask; }
    OpFlags opf1() const noexcept { return mFlags & OpFlags::In1Mask; }
    OpFlags opfSpecial() const noexcept { return mFlags & OpFlags::SpecialMask; }
    common::SourceLocation position() const noexcept { return mPosition; }

    operands_t& operands() noexcept { return mOpr; }
    const operands_t& operands() const noexcept { return mOpr; }
    std::size_t size() const noexcept { return mOpr.size(); }

    // An index not below size() is a broken invariant naming the mnemonic.
    Primitive& opr(std::size_t idx) {
        if (idx >= mOpr.size())
            operandIndexFailed();
        return mOpr[idx];
    }
    const Primitive& opr(std::size_t idx) const {
        if (idx >= mOpr.size())
            operandIndexFailed();
        return mOpr[idx];
    }

    void append(Primitive&& operand) { mOpr.push_back(std::move(operand)); }
    // Removes the operand at idx (below size()); later operands move down by one.
    void remove(std::size_t idx);
    // Clears the bits of the mask, then sets those of the value.
    void addOpFlags(OpFlags mask, OpFlags value) noexcept { mFlags = (mFlags & ~mask) | value; }

    OpSideEffect sideEffect() const { return opSideEffect(mOpCode); }

private:
    [[noreturn]] void operandIndexFailed() const;

    operands_t mOpr;
    common::SourceLocation mPosition;
    OpCode mOpCode;
    OpFlags mFlags;
};

} // namespace jex::compiler::jex5
