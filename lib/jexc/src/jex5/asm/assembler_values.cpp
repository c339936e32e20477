#include <jexc/jex5/asm/assembler.h>

#include <jex/types/assert.h>
#include <jex/types/binary.h>

namespace jex::compiler::jex5::assemble {

namespace {

Primitive integer(long long value) noexcept { return Primitive::Integer(value); }
Primitive integerOf(variable_id_t var) noexcept { return Primitive::Integer(var.id()); }

} // namespace

void Assembler::emitPush(const Primitive& value) { emitIL(OpCode::PUSH, integer(mAsmCtx.regConst(value).id())); }
void Assembler::emitPop() { emitIL(OpCode::POP); }
void Assembler::emitDup() { emitIL(OpCode::DUP); }
void Assembler::emitXchg() { emitIL(OpCode::XCHG); }
void Assembler::emitBox() { emitIL(OpCode::BOX); }
void Assembler::emitUnbox() { emitIL(OpCode::UNBOX); }
void Assembler::emitExpand() { emitIL(OpCode::EXPAND, Primitive::Void()); }
void Assembler::emitLoad(variable_id_t var) { emitIL(OpCode::LOAD, integerOf(var)); }
void Assembler::emitSto(variable_id_t var) { emitIL(OpCode::STO, integerOf(var), Primitive::Void()); }
void Assembler::emitStoRet() { emitIL(OpCode::STO_RET, Primitive::Void()); }

void Assembler::emitReflect(code_section_id_t initSection, code_section_id_t evalSection) {
    emitIL(OpCode::REFLECT, integer(initSection.id()), integer(evalSection.id()));
}

void Assembler::emitCompSto(CompoundOperatorType type, variable_id_t var) {
    emitIL(OpCode::COMP_STO, {integer(static_cast<long long>(type)), integerOf(var), Primitive::Void()});
}

void Assembler::emitCompSet(CompoundOperatorType type) {
    emitIL(OpCode::COMP_SET, integer(static_cast<long long>(type)), Primitive::Void());
}

void Assembler::emitCompSet(CompoundOperatorType type, constant_id_t constant) {
    emitIL(OpCode::COMP_SET, integer(static_cast<long long>(type)), integer(constant.id()), OpFlags::In0Constant);
}

void Assembler::emitInclSto(IncrementOperatorType type, variable_id_t var) {
    emitIL(OpCode::INCR_STO, {integer(static_cast<long long>(type)), integerOf(var), Primitive::Void()});
}

void Assembler::emitInclSet(IncrementOperatorType type) {
    emitIL(OpCode::INCR_SET, integer(static_cast<long long>(type)), Primitive::Void());
}

void Assembler::emitGetNS(const qname_id_t& name) {
    if (name.empty()) {
        emitPush(Primitive::Null());
        return;
    }
    Instruction::operands_t ops;
    ops.reserve(1 + name.size());
    ops.push_back(Primitive::Boolean(name.isAmbiguous()));
    for (const symbol_t& part : name.syms())
        ops.push_back(integer(mSymbolTable.add(part).id()));
    emitIL(OpCode::GET_NS, std::move(ops));
}

// The member-access instructions read the symbol id as four little-endian bytes.
void Assembler::emitSymbolBinary(OpCode opc, const symbol_t& name, std::size_t voidInputs) {
    const Primitive& symbol = mAsmCtx.symbolIdOperand(name);
    JEX_ASSERT(voidInputs == 1 || voidInputs == 2);
    if (voidInputs == 1)
        emitIL(opc, Primitive(symbol), Primitive::Void());
    else
        emitIL(opc, {symbol, Primitive::Void(), Primitive::Void()});
}

void Assembler::emitGetAny(const symbol_t& name) { emitSymbolBinary(OpCode::GET_ANY, name, 1); }
void Assembler::emitGetProp(const symbol_t& name) { emitSymbolBinary(OpCode::GET_PROP, name, 2); }

void Assembler::emitNewFunc(code_section_id_t section, std::uint64_t captureCount, const symbol_t& name,
                            bool declared, bool stored) {
    OpFlags flags = OpFlags::None;
    if (declared)
        flags = flags | OpFlags::SpecialDeclared;
    if (stored)
        flags = flags | OpFlags::SpecialStore;
    emitIL(OpCode::NEW_FUNC,
           {integer(mSymbolTable.add(name).id()), integer(section.id()),
            integer(static_cast<std::uint32_t>(captureCount)), Primitive::Void()},
           flags);
}

void Assembler::emitSet() {
    emitIL(OpCode::SET, {Primitive::Void(), Primitive::Void(), Primitive::Void()});
}

void Assembler::emitPushThis() { emitIL(OpCode::PUSH_THIS); }
void Assembler::emitPopThis() { emitIL(OpCode::POP_THIS, Primitive::Void()); }
void Assembler::emitCall(std::uint64_t groups) {
    emitIL(OpCode::CALL, integer(static_cast<long long>(groups)), Primitive::Void());
}
void Assembler::emitRet() { emitIL(OpCode::RET, Primitive::Void()); }
void Assembler::emitThrow() { emitIL(OpCode::THROW, Primitive::Void()); }

} // namespace jex::compiler::jex5::assemble
