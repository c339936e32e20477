#include <jexrt/vm/executable.h>

#include <jex/types/assert.h>

#include <array>
#include <utility>

namespace jex::vm {

namespace {

using compiler::jex5::Bytecode;
using compiler::jex5::Instruction;
using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;

// The opcodes of the instruction set; asking the instruction set about any other code is a
// broken invariant, which the interpreter leaves to the step that executes it.
constexpr std::array<bool, 256> makeDefinedTable() {
    std::array<bool, 256> table{};
    constexpr OpCode kDefined[] = {
        OpCode::NOP, OpCode::PREP_SRC, OpCode::PREP_NS, OpCode::PREP_PROP, OpCode::IMPORT, OpCode::USING_NS,
        OpCode::USING_CLS, OpCode::USING_FUNC, OpCode::USING_CONST, OpCode::PUSH, OpCode::POP, OpCode::DUP,
        OpCode::XCHG, OpCode::BOX, OpCode::UNBOX, OpCode::EXPAND, OpCode::LOAD, OpCode::STO, OpCode::STO_RET,
        OpCode::ADD, OpCode::SUB, OpCode::MUL, OpCode::DIV, OpCode::MOD, OpCode::NEG, OpCode::EQ, OpCode::NEQ,
        OpCode::LT, OpCode::LTE, OpCode::GT, OpCode::GTE, OpCode::EQS, OpCode::NEQS, OpCode::AND, OpCode::OR,
        OpCode::NOT, OpCode::STREAM_L, OpCode::STREAM_R, OpCode::SUBSC, OpCode::ISOF, OpCode::REFLECT,
        OpCode::ADD_REFLT, OpCode::COMP_STO, OpCode::COMP_SET, OpCode::INCR_STO, OpCode::INCR_SET,
        OpCode::GET_THIS, OpCode::GET_ROOT, OpCode::GET_PARENT, OpCode::GET_SUPER, OpCode::GET_NS,
        OpCode::GET_ANY, OpCode::GET_PROP, OpCode::GET_DCONST, OpCode::GET_ECONST, OpCode::NEW_FUNC,
        OpCode::NEW_OBJ, OpCode::NEW_ARR, OpCode::NEW_CCONST, OpCode::SET, OpCode::PUSH_THIS, OpCode::POP_THIS,
        OpCode::CALL, OpCode::HALT, OpCode::RET, OpCode::THROW, OpCode::JUMP, OpCode::JT, OpCode::JF,
        OpCode::JNN, OpCode::JESC, OpCode::JSR, OpCode::JRET, OpCode::SWITCH, OpCode::CB_OBJDEF_COMP,
        OpCode::D_INT, OpCode::D_VV, OpCode::D_BP, OpCode::D_ST_MK, OpCode::D_ST_CH, OpCode::D_ASSERT,
        OpCode::LABEL,
    };
    for (OpCode code : kDefined)
        table[static_cast<std::uint8_t>(code)] = true;
    return table;
}

constexpr std::array<bool, 256> kDefinedOpCodes = makeDefinedTable();

// Reads an integer operand as an index below `limit`.
bool indexOperand(const Instruction& ins, std::size_t operand, std::size_t limit, std::uint32_t& out) {
    if (operand >= ins.size())
        return false;
    const Primitive& value = ins.operands()[operand];
    if (!value.isInteger())
        return false;
    const long long index = value.getInteger();
    if (index < 0 || static_cast<unsigned long long>(index) >= limit)
        return false;
    out = static_cast<std::uint32_t>(index);
    return true;
}

class SectionDecoder {
public:
    SectionDecoder(const Bytecode& unit, const Bytecode::CodeSection& section)
        : mConstants(unit.src.constants), mVariableCount(section.all_vars.size()) {}

    DecodedInstruction decode(const Instruction& ins) const {
        DecodedInstruction out;
        out.ins = &ins;
        out.opc = ins.opc();
        out.flags = ins.opf();
        const auto code = static_cast<std::uint8_t>(ins.opc());
        if (!kDefinedOpCodes[code]) {
            out.sideEffect = DecodedInstruction::kUndefinedOpCode;
            return out;
        }
        out.sideEffect = static_cast<std::uint8_t>(ins.sideEffect());
        switch (ins.opc()) {
        case OpCode::PUSH:
            out.wellFormed = constantOperand(ins, 0, out);
            break;
        case OpCode::LOAD:
            out.wellFormed = indexOperand(ins, 0, mVariableCount, out.var);
            break;
        case OpCode::STO:
            out.wellFormed = indexOperand(ins, 0, mVariableCount, out.var) && operand0(ins, 1, out);
            break;
        case OpCode::STO_RET:
            out.wellFormed = operand0(ins, 0, out);
            break;
        default:
            break;
        }
        return out;
    }

private:
    bool constantOperand(const Instruction& ins, std::size_t operand, DecodedInstruction& out) const {
        std::uint32_t index = 0;
        if (!indexOperand(ins, operand, mConstants.size(), index))
            return false;
        out.constant = &mConstants[index];
        return true;
    }

    // Operand 0 as its flag field says; an undefined field is left to the step, which
    // treats it as a broken invariant.
    bool operand0(const Instruction& ins, std::size_t operand, DecodedInstruction& out) const {
        switch (ins.opf0()) {
        case OpFlags::In0Variable:
            return indexOperand(ins, operand, mVariableCount, out.var0);
        case OpFlags::In0Constant:
            return constantOperand(ins, operand, out);
        default:
            return true;
        }
    }

    const std::vector<Primitive>& mConstants;
    const std::size_t mVariableCount;
};

const compiler::jex5::bytecode_ptr_t& checked(const compiler::jex5::bytecode_ptr_t& bytecode) {
    JEX_ASSERT(bytecode != nullptr);
    return bytecode;
}

} // namespace

Executable::Executable(compiler::jex5::bytecode_ptr_t bytecode_) : Executable(std::move(bytecode_), QDomDocument()) {}

Executable::Executable(compiler::jex5::bytecode_ptr_t bytecode_, QDomDocument codeCompletionInfo_)
    : bytecode(checked(bytecode_)), codeCompletionInfo(std::move(codeCompletionInfo_)) {
    mDecoded.reserve(bytecode->codes.size());
    for (const Bytecode::CodeSection& section : bytecode->codes) {
        const SectionDecoder decoder(*bytecode, section);
        DecodedSection& out = mDecoded.emplace_back();
        out.reserve(section.instructions.size());
        for (const Instruction& ins : section.instructions)
            out.push_back(decoder.decode(ins));
    }
}

const DecodedSection& Executable::decoded(compiler::jex5::code_section_id_t sectionId) const {
    JEX_ASSERT(sectionId.id() < mDecoded.size());
    return mDecoded[sectionId.id()];
}

} // namespace jex::vm
