#include <jexc/jex5/instruction.h>

#include "jex5/asm/opcode_table.h"

#include <jex/types/assert.h>

namespace jex::compiler::jex5 {

Instruction Instruction::make(OpCode opc, common::SourceLocation position, Primitive&& op0) {
    operands_t operands;
    operands.reserve(1);
    operands.push_back(std::move(op0));
    return Instruction(opc, OpFlags::None, position, std::move(operands));
}

Instruction Instruction::make(OpCode opc, common::SourceLocation position, Primitive&& op0, Primitive&& op1) {
    operands_t operands;
    operands.reserve(2);
    operands.push_back(std::move(op0));
    operands.push_back(std::move(op1));
    return Instruction(opc, OpFlags::None, position, std::move(operands));
}

void Instruction::remove(std::size_t idx) {
    JEX_ASSERT(idx < mOpr.size());
    mOpr.erase(mOpr.begin() + static_cast<operands_t::difference_type>(idx));
}

void Instruction::operandIndexFailed() const {
    // Reached only when the check in opr failed; an invalid opcode has no mnemonic to name.
    const char* mnemonic = il::opInfo(mOpCode).mnemonic8;
    ::jex::assertion_failed(__FILE__, __LINE__, "idx < mOpr.size()", mnemonic != nullptr ? mnemonic : "unknown opcode");
}

} // namespace jex::compiler::jex5
