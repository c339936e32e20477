#pragma once

// The compiled form of one source, shared by every frame, function object, breakpoint and
// prepared class made from it. Besides the bytecode it keeps each code section decoded for
// the interpreter: the operands that the interpreter's own handlers read are checked and
// turned into indexes once, when the unit is made, instead of at every step.

#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/instruction.h>
#include <jexc/jex5/opcode.h>

#include <jex/types/primitive.h>

#include <QDomDocument>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::vm {

// One instruction as the interpreter dispatches it.
struct DecodedInstruction {
    // Side-effect class of an opcode that the instruction set does not define.
    static constexpr std::uint8_t kUndefinedOpCode = 0xFF;

    const compiler::jex5::Instruction* ins = nullptr;
    // The constant that PUSH pushes, or operand 0 read as a constant ("0c").
    const Primitive* constant = nullptr;
    // The variable that LOAD reads and STO writes.
    std::uint32_t var = 0;
    // Operand 0 read as a variable ("0v").
    std::uint32_t var0 = 0;
    compiler::jex5::OpCode opc = compiler::jex5::OpCode::NOP;
    compiler::jex5::OpFlags flags = compiler::jex5::OpFlags::None;
    std::uint8_t sideEffect = 0;
    // False when an operand that the handler reads is missing, of another kind than an
    // integer, or outside the constant table or the section's variables.
    bool wellFormed = true;
};

using DecodedSection = std::vector<DecodedInstruction>;

class Executable {
public:
    // A null bytecode is a broken invariant.
    explicit Executable(compiler::jex5::bytecode_ptr_t bytecode);
    Executable(compiler::jex5::bytecode_ptr_t bytecode, QDomDocument codeCompletionInfo);
    Executable(const Executable&) = delete;
    Executable& operator=(const Executable&) = delete;

    // The decoded instructions of a section; an id beyond the unit's sections is a broken
    // invariant.
    const DecodedSection& decoded(compiler::jex5::code_section_id_t sectionId) const;

    const compiler::jex5::bytecode_ptr_t bytecode;
    // The unit's declarations for code completion; a null document outside IDE design mode.
    const QDomDocument codeCompletionInfo;

private:
    std::vector<DecodedSection> mDecoded;
};

} // namespace jex::vm
