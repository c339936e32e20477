#include <jexrt/vm/executable.h>

#include "dispatch_roads.h"

#include <jex/types/assert.h>

#include <QByteArray>

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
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
    SectionDecoder(const Bytecode& unit, const Bytecode::CodeSection& section, std::deque<NamePath>& namePaths)
        : mNamePaths(namePaths), mSymbols(unit.src.symbols), mConstants(unit.src.constants),
          mVariableCount(section.all_vars.size()),
          mVisibleVarSetCount(section.visibleVarSets.size()), mBreakablePointCount(section.breakablePoints.size()) {}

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
        std::uint32_t index = 0; // a checked index that the handler reads from the instruction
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
        case OpCode::RET:
            out.wellFormed = operand0(ins, 0, out);
            break;
        case OpCode::CALL: {
            // The number of argument groups (kept in var0, as every call reads it); with a
            // stored result, the variable that takes it.
            const long long groups = integerOperand(ins, 0) ? ins.operands()[0].getInteger() : -1;
            out.wellFormed = groups >= 0 && groups <= std::numeric_limits<std::uint32_t>::max() &&
                             ((ins.opf() & OpFlags::AccMask) != OpFlags::AccVariable ||
                              indexOperand(ins, 1, mVariableCount, out.var));
            if (out.wellFormed)
                out.var0 = static_cast<std::uint32_t>(groups);
            break;
        }
        case OpCode::THROW:
            out.wellFormed = operand0(ins, 0, out);
            break;
        case OpCode::JUMP:
        case OpCode::JSR:
            out.wellFormed = offsetOperand(ins, out);
            break;
        case OpCode::JT:
        case OpCode::JF:
        case OpCode::JNN:
            out.wellFormed = offsetOperand(ins, out) && operand0(ins, 1, out);
            break;
        case OpCode::JESC:
            out.wellFormed = offsetOperand(ins, out) && integerOperand(ins, 1) && integerOperand(ins, 2);
            break;
        case OpCode::D_INT:
            out.wellFormed = ins.size() > 0 && ins.operands()[0].isString();
            break;
        case OpCode::D_VV:
            out.wellFormed = indexOperand(ins, 0, mVisibleVarSetCount, index);
            break;
        case OpCode::D_BP:
            out.wellFormed = indexOperand(ins, 0, mBreakablePointCount, index);
            break;
        case OpCode::D_ST_MK:
        case OpCode::D_ST_CH:
            out.wellFormed = integerOperand(ins, 0);
            break;
        default:
            break;
        }
        if (out.wellFormed)
            out.wellFormed = decodeNames(ins, out);
        if (out.wellFormed)
            out.wellFormed = decodeOperators(ins, out);
        if (out.wellFormed)
            out.wellFormed = decodeCreation(ins, out);
        if (out.wellFormed)
            out.wellFormed = decodeUsing(ins, out);
        return out;
    }

    // The using-declarations: every operand a symbol id. The name each one declares is built
    // here once: USING_NS all operands (a namespace), USING_CLS operands 1.. (operand 0 the
    // short name), USING_FUNC all but the last (the short name, a qualified name), USING_CONST
    // all but the last (a namespace).
    bool decodeUsing(const Instruction& ins, DecodedInstruction& out) const {
        const OpCode opc = ins.opc();
        if (opc != OpCode::USING_NS && opc != OpCode::USING_CLS && opc != OpCode::USING_FUNC &&
            opc != OpCode::USING_CONST)
            return true;
        NamePath path;
        path.symbols.reserve(ins.size());
        for (std::size_t i = 0; i < ins.size(); ++i) {
            std::uint32_t id = 0;
            if (!indexOperand(ins, i, mSymbols.count(), id))
                return false;
            path.symbols.push_back(symbolOf(id));
        }
        const std::size_t n = path.symbols.size();
        if (opc == OpCode::USING_CLS && n == 0)
            return false;
        const std::size_t first = opc == OpCode::USING_CLS ? 1 : 0;
        const std::size_t end = (opc == OpCode::USING_FUNC || opc == OpCode::USING_CONST) && n > 0 ? n - 1 : n;
        std::vector<symbol_t> parts;
        parts.reserve(n);
        for (std::size_t i = first; i < end; ++i)
            parts.push_back(*path.symbols[i]);
        if (opc == OpCode::USING_NS || opc == OpCode::USING_CONST)
            path.ns = namespace_t::fromSymbols(std::move(parts));
        else
            path.qname = qname_t::fromSymbols(std::move(parts));
        out.path = &mNamePaths.emplace_back(std::move(path));
        return true;
    }

private:
    // The creation instructions: integer operands (symbol ids, section id, counts) where the
    // handler reads them, the class name as binary, and the result variable. Symbol ids need
    // no range check: the table answers the empty symbol for ids it does not hold.
    bool decodeCreation(const Instruction& ins, DecodedInstruction& out) const {
        switch (ins.opc()) {
        case OpCode::NEW_FUNC:
            return integerOperand(ins, 0) && integerOperand(ins, 1) && integerOperand(ins, 2) &&
                   ins.operands()[2].getInteger() >= 0 && resultVariable(ins, 3, out);
        case OpCode::NEW_OBJ:
            return integerOperand(ins, 0) && binaryOperand(ins, 1) && integerOperand(ins, 2) &&
                   integerOperand(ins, 3) && integerOperand(ins, 4) && ins.operands()[4].getInteger() >= 0 &&
                   resultVariable(ins, 5, out);
        case OpCode::NEW_ARR:
            return integerOperand(ins, 0) && binaryOperand(ins, 1) && integerOperand(ins, 2) &&
                   integerOperand(ins, 3) && resultVariable(ins, 4, out);
        case OpCode::NEW_CCONST: {
            if (!integerOperand(ins, 0) || ins.size() < 3 || !ins.operands()[1].isString() || !integerOperand(ins, 2))
                return false;
            const long long options = ins.operands()[2].getInteger();
            if (options < 0 || static_cast<unsigned long long>(options) > ins.size() - 3)
                return false;
            for (std::size_t i = 3; i < 3 + static_cast<std::size_t>(options); ++i) {
                if (!ins.operands()[i].isString())
                    return false;
            }
            return true;
        }
        default:
            return true;
        }
    }

    static bool binaryOperand(const Instruction& ins, std::size_t operand) {
        return operand < ins.size() && ins.operands()[operand].isBinary();
    }

    // The operand sources, kinds, updated variables (var1) and result variables of the value
    // operators, assignments, increments, subscripts and SWITCH.
    bool decodeOperators(const Instruction& ins, DecodedInstruction& out) const {
        switch (ins.opc()) {
        case OpCode::ADD:
        case OpCode::SUB:
        case OpCode::MUL:
        case OpCode::DIV:
        case OpCode::MOD:
        case OpCode::EQ:
        case OpCode::NEQ:
        case OpCode::LT:
        case OpCode::LTE:
        case OpCode::GT:
        case OpCode::GTE:
        case OpCode::EQS:
        case OpCode::NEQS:
        case OpCode::AND:
        case OpCode::OR:
            return operand0(ins, 0, out) && operand1(ins, 1, out);
        case OpCode::NEG:
        case OpCode::NOT:
        case OpCode::EXPAND:
            return operand0(ins, 0, out);
        case OpCode::ISOF:
            return classNameOperand(ins);
        case OpCode::SUBSC:
            return operand0(ins, 0, out) && operand1(ins, 1, out) && resultVariable(ins, 2, out);
        case OpCode::SET:
            return operand0(ins, 0, out) && resultVariable(ins, 2, out);
        case OpCode::COMP_STO:
            return kindOperand(ins, 4, out) && indexOperand(ins, 1, mVariableCount, out.var1) &&
                   operand0(ins, 2, out);
        case OpCode::COMP_SET:
            return kindOperand(ins, 4, out) && operand0(ins, 1, out);
        case OpCode::INCR_STO:
            return kindOperand(ins, 3, out) && indexOperand(ins, 1, mVariableCount, out.var1) &&
                   resultVariable(ins, 2, out);
        case OpCode::INCR_SET:
            return kindOperand(ins, 3, out) && resultVariable(ins, 1, out);
        case OpCode::SWITCH:
            // The default offset and the case offsets, each a signed 32-bit jump.
            if (ins.size() == 0)
                return false;
            for (const Primitive& offset : ins.operands()) {
                if (!offset.isInteger() || offset.getInteger() < std::numeric_limits<std::int32_t>::min() ||
                    offset.getInteger() > std::numeric_limits<std::int32_t>::max())
                    return false;
            }
            return true;
        default:
            return true;
        }
    }

    // Operand 0 as a qualified class name: 32-bit little-endian symbol ids, after a 0 word
    // when the name is relative.
    bool classNameOperand(const Instruction& ins) const {
        if (ins.size() == 0 || !ins.operands()[0].isBinary())
            return false;
        const binary_t& bytes = ins.operands()[0].getBinary();
        if (bytes.size() % 4 != 0 || bytes.empty())
            return false;
        const unsigned char* p = bytes.data();
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            const std::uint32_t id = std::uint32_t(p[i]) | std::uint32_t(p[i + 1]) << 8 |
                                     std::uint32_t(p[i + 2]) << 16 | std::uint32_t(p[i + 3]) << 24;
            if (i == 0 && id == 0) {
                if (bytes.size() == 4)
                    return false;
                continue;
            }
            if (!symbolOf(id))
                return false;
        }
        return true;
    }

    // Operand 0 as a compound or increment kind, 0 to `last`.
    static bool kindOperand(const Instruction& ins, long long last, DecodedInstruction& out) {
        if (!integerOperand(ins, 0) || ins.operands()[0].getInteger() < 0 || ins.operands()[0].getInteger() > last)
            return false;
        out.kind = static_cast<std::uint8_t>(ins.operands()[0].getInteger());
        return true;
    }

    // Operand 1 as its flag field says, like operand0.
    bool operand1(const Instruction& ins, std::size_t operand, DecodedInstruction& out) const {
        std::uint32_t index = 0;
        switch (ins.opf1()) {
        case OpFlags::In1Variable:
            return indexOperand(ins, operand, mVariableCount, out.var1);
        case OpFlags::In1Constant:
            if (!indexOperand(ins, operand, mConstants.size(), index))
                return false;
            out.constant1 = &mConstants[index];
            return true;
        default:
            return true;
        }
    }

    // The name operands and result variables of the name instructions, and the symbol path
    // of SET, kept apart from the main switch so that each group decodes its own opcodes.
    bool decodeNames(const Instruction& ins, DecodedInstruction& out) const {
        switch (ins.opc()) {
        case OpCode::GET_ANY:
            return namePath(ins, 0, false, out) && resultVariable(ins, 1, out);
        case OpCode::GET_PROP:
            return namePath(ins, 0, true, out) && operand0(ins, 1, out) && resultVariable(ins, 2, out);
        case OpCode::GET_SUPER:
        case OpCode::GET_DCONST:
        case OpCode::GET_ECONST:
            return symbolOperand(ins, out);
        case OpCode::GET_NS:
            return qualifiedName(ins, out);
        case OpCode::POP_THIS:
            return resultVariable(ins, 0, out);
        case OpCode::SET:
            return ins.opfSpecial() != OpFlags::SpecialSymbolPath || namePath(ins, 1, true, out);
        default:
            return true;
        }
    }

    // The symbol of an id of the unit's table; null for an id outside it.
    const symbol_t* symbolOf(std::uint32_t id) const {
        return id < mSymbols.count() ? &mSymbols[compiler::jex5::symbol_id_t(id)] : nullptr;
    }

    // A binary operand of 32-bit little-endian symbol ids.
    bool namePath(const Instruction& ins, std::size_t operand, bool mayBeEmpty, DecodedInstruction& out) const {
        if (operand >= ins.size() || !ins.operands()[operand].isBinary())
            return false;
        const binary_t& bytes = ins.operands()[operand].getBinary();
        if (bytes.size() % 4 != 0 || (bytes.empty() && !mayBeEmpty))
            return false;
        NamePath path;
        path.symbols.reserve(bytes.size() / 4);
        const unsigned char* p = bytes.data();
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            const std::uint32_t id = std::uint32_t(p[i]) | std::uint32_t(p[i + 1]) << 8 |
                                     std::uint32_t(p[i + 2]) << 16 | std::uint32_t(p[i + 3]) << 24;
            const symbol_t* symbol = symbolOf(id);
            if (!symbol)
                return false;
            path.symbols.push_back(symbol);
        }
        out.path = &mNamePaths.emplace_back(std::move(path));
        return true;
    }

    // Operand 0 as one symbol id.
    bool symbolOperand(const Instruction& ins, DecodedInstruction& out) const {
        std::uint32_t id = 0;
        if (!indexOperand(ins, 0, mSymbols.count(), id))
            return false;
        NamePath path;
        path.symbols.push_back(symbolOf(id));
        out.path = &mNamePaths.emplace_back(std::move(path));
        return true;
    }

    // GET_NS: operand 0 the relative flag, the others the symbol ids of a qualified name.
    bool qualifiedName(const Instruction& ins, DecodedInstruction& out) const {
        if (ins.size() < 2 || !ins.operands()[0].isBoolean())
            return false;
        NamePath path;
        path.relative = ins.operands()[0].getBoolean();
        std::vector<symbol_t> parts;
        parts.reserve(ins.size() - 1);
        for (std::size_t i = 1; i < ins.size(); ++i) {
            std::uint32_t id = 0;
            if (!indexOperand(ins, i, mSymbols.count(), id))
                return false;
            path.symbols.push_back(symbolOf(id));
            parts.push_back(*path.symbols.back());
        }
        path.qname = qname_t::fromSymbols(parts);
        path.ns = namespace_t::fromSymbols(std::move(parts));
        out.path = &mNamePaths.emplace_back(std::move(path));
        return true;
    }

    // The variable that receives the result when the flags say "Rv".
    bool resultVariable(const Instruction& ins, std::size_t operand, DecodedInstruction& out) const {
        switch (ins.opfAcc()) {
        case OpFlags::None:
        case OpFlags::AccDiscard:
            return true;
        case OpFlags::AccVariable:
            return indexOperand(ins, operand, mVariableCount, out.var);
        default:
            return false;
        }
    }

    static bool integerOperand(const Instruction& ins, std::size_t operand) {
        return operand < ins.size() && ins.operands()[operand].isInteger();
    }

    // Operand 0 as a signed 32-bit jump offset.
    static bool offsetOperand(const Instruction& ins, DecodedInstruction& out) {
        if (!integerOperand(ins, 0))
            return false;
        const long long offset = ins.operands()[0].getInteger();
        if (offset < std::numeric_limits<std::int32_t>::min() || offset > std::numeric_limits<std::int32_t>::max())
            return false;
        out.offset = static_cast<std::int32_t>(offset);
        return true;
    }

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

    std::deque<NamePath>& mNamePaths;
    const compiler::jex5::SymbolTable& mSymbols;
    const std::vector<Primitive>& mConstants;
    const std::size_t mVariableCount;
    const std::size_t mVisibleVarSetCount;
    const std::size_t mBreakablePointCount;
};

const compiler::jex5::bytecode_ptr_t& checked(const compiler::jex5::bytecode_ptr_t& bytecode) {
    JEX_ASSERT(bytecode != nullptr);
    return bytecode;
}

} // namespace

Executable::Executable(compiler::jex5::bytecode_ptr_t bytecode_) : Executable(std::move(bytecode_), QDomDocument()) {}

Executable::Executable(compiler::jex5::bytecode_ptr_t bytecode_, QDomDocument codeCompletionInfo_)
    : bytecode(checked(bytecode_)), codeCompletionInfo(std::move(codeCompletionInfo_)) {
    mSections.reserve(bytecode->codes.size());
    for (const Bytecode::CodeSection& section : bytecode->codes) {
        const SectionDecoder decoder(*bytecode, section, mNamePaths);
        ExecutableSection& made = mSections.emplace_back();
        made.code = &section;
        made.variableCount = section.all_vars.size();
        made.instructionCount = section.instructions.size();
        const bool paramsInRange =
            std::uint64_t(section.param_start) + section.param_num <= section.all_vars.size();
        made.variadic = paramsInRange && section.param_num != 0 &&
                        section.all_vars[section.param_start + section.param_num - 1].type.isVarArgs();
        made.untypedParams = paramsInRange && !made.variadic &&
                             std::all_of(section.all_vars.begin() + section.param_start,
                                         section.all_vars.begin() + section.param_start + section.param_num,
                                         [](const auto& var) { return var.type.empty(); });
        made.paramsAreArguments = made.untypedParams && section.param_start == 0 && section.captured_num == 0;
        made.untypedResult = section.returnType.empty();
        for (std::size_t v = 0; v < section.all_vars.size(); ++v)
            if (!section.all_vars[v].type.empty())
                made.typedVariables.push_back(static_cast<std::uint32_t>(v));
        made.typeSite = static_cast<std::uint32_t>(mTypeSiteCount);
        mTypeSiteCount += made.typedVariables.size() + (made.untypedResult ? 0 : 1);
        DecodedSection& out = made.decoded;
        out.reserve(section.instructions.size());
        for (const Instruction& ins : section.instructions) {
            DecodedInstruction& d = out.emplace_back(decoder.decode(ins));
            d.next = static_cast<std::uint32_t>(out.size());
            if (d.wellFormed && d.path && (d.opc == OpCode::GET_ANY || d.opc == OpCode::GET_PROP)) {
                d.site = static_cast<std::uint32_t>(mNameSiteCount);
                mNameSiteCount += d.path->size();
            } else if (d.wellFormed && d.path && d.opc == OpCode::GET_NS) {
                // One answer for the whole path.
                d.site = static_cast<std::uint32_t>(mNameSiteCount);
                ++mNameSiteCount;
            } else if (d.wellFormed && (d.opc == OpCode::NEW_OBJ || d.opc == OpCode::NEW_ARR || d.opc == OpCode::ISOF)) {
                // The class the operand names.
                d.site = static_cast<std::uint32_t>(mTypeSiteCount);
                ++mTypeSiteCount;
            }
        }
        chooseRoads(out, made.registers, section.all_vars.size());
    }
}

string_t NamePath::toString() const {
    QString text;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i)
            text += u'.';
        text += symbols[i]->str().q_str();
    }
    return string_t(text);
}

void Executable::sectionOutOfRange(compiler::jex5::code_section_id_t sectionId) const {
    const QByteArray text = QByteArray::number(sectionId.id());
    assertion_failed(__FILE__, __LINE__, "sectionId.id() < mSections.size()", text.constData());
}

} // namespace jex::vm
