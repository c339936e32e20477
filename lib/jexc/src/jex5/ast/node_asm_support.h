#pragma once

// Small pieces shared by the code generators of expressions, statements and declarations:
// operand encodings and the raising of located compile errors.

#include <jexc/common/compiler_errors.h>
#include <jexc/jex5/asm/assembler.h>
#include <jexc/jex5/instruction.h>
#include <jexc/jex5/opcode.h>
#include <jexc/jex5/qname_id.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <initializer_list>
#include <utility>

namespace jex::compiler::jex5::ast::node_asm {

namespace errors = jex::exceptions::Compiler;

using assemble::Assembler;
using assemble::PositionAnchor;

// A symbol operand written as its id in the unit's symbol table. The empty symbol is id 0;
// adding it to the table would append a new entry every time.
inline Primitive symbolOperand(Assembler& as, const symbol_t& symbol) {
    if (symbol.empty())
        return Primitive::Integer(0);
    return Primitive::Integer(as.symbolTable().add(symbol).id());
}

// A class name in the binary symbol-id form.
inline Primitive qnameOperand(Assembler& as, const qname_id_t& name) {
    return Primitive::Binary(name.to_binary(as.symbolTable()));
}

inline void il(Assembler& as, OpCode op) {
    as.emitIL(op, OpFlags::None);
}
inline void il(Assembler& as, OpCode op, Primitive op0) {
    as.emitIL(op, std::move(op0), OpFlags::None);
}
inline void il(Assembler& as, OpCode op, Primitive op0, Primitive op1) {
    as.emitIL(op, std::move(op0), std::move(op1), OpFlags::None);
}
inline void il(Assembler& as, OpCode op, Instruction::operands_t operands, OpFlags flags = OpFlags::None) {
    as.emitIL(op, std::move(operands), flags);
}
inline void il(Assembler& as, OpCode op, std::initializer_list<Primitive> operands, OpFlags flags = OpFlags::None) {
    as.emitIL(op, operands, flags);
}

// The flag bits of the creation instructions: made by a direct declaration, and stored
// into the current object under its name when made by a declaration statement.
inline OpFlags creationFlags(bool direct, bool statement) {
    OpFlags flags = OpFlags::None;
    if (direct)
        flags = flags | OpFlags::SpecialDeclared;
    if (statement)
        flags = flags | OpFlags::SpecialStore;
    return flags;
}

// The located error arguments of a compile error at `loc`; the caller throws the error:
// throw errors::Semantics_X(errorAt(as, loc)).
inline exceptions::Compiler::error_args_t errorAt(const Assembler& as, common::SourceLocation loc) {
    return as.exp_msg(loc, string_t());
}

} // namespace jex::compiler::jex5::ast::node_asm
