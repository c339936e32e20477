#include "jex5/asm/dump_writer.h"

#include <jexc/jex5/qname_id.h>

#include <jex/types/assert.h>

#include <QtEndian>

#include <cstdint>
#include <limits>
#include <string>

namespace jex::compiler::jex5::dump {

namespace {

// How an operand is shown, by opcode and operand index.
enum class Shown {
    Plain,
    Symbol,
    SymbolPath,
    QualifiedName,
    Constant,
    Variable,
    Address,
    Section,
    Namespace,
    ArgGroups,
    CompoundOperator,
    IncrementOperator,
    Slot,
};

Shown firstInput(const Instruction& in) noexcept {
    const OpFlags f = in.opf0();
    return f == OpFlags::In0Variable ? Shown::Variable : f == OpFlags::In0Constant ? Shown::Constant : Shown::Slot;
}

Shown secondInput(const Instruction& in) noexcept {
    const OpFlags f = in.opf1();
    return f == OpFlags::In1Variable ? Shown::Variable : f == OpFlags::In1Constant ? Shown::Constant : Shown::Slot;
}

Shown result(const Instruction& in) noexcept {
    return in.opfAcc() == OpFlags::AccVariable ? Shown::Variable : Shown::Slot;
}

Shown shownAs(const Instruction& in, std::size_t idx) noexcept {
    if (isBinaryOperator(in.opc()))
        return idx == 0 ? firstInput(in) : idx == 1 ? secondInput(in) : Shown::Plain;
    switch (in.opc()) {
    case OpCode::PREP_NS:
        return idx == 0 ? Shown::Namespace : Shown::Plain;
    case OpCode::PREP_PROP:
        return idx == 0 ? Shown::Section : Shown::Plain;
    case OpCode::USING_NS:
    case OpCode::USING_CLS:
    case OpCode::USING_FUNC:
        return Shown::Symbol;
    case OpCode::PUSH:
        return idx == 0 ? Shown::Constant : Shown::Plain;
    case OpCode::LOAD:
    case OpCode::ADD_REFLT:
        return idx == 0 ? Shown::Variable : Shown::Plain;
    case OpCode::EXPAND:
    case OpCode::STO_RET:
    case OpCode::NEG:
    case OpCode::NOT:
    case OpCode::RET:
    case OpCode::THROW:
        return idx == 0 ? firstInput(in) : Shown::Plain;
    case OpCode::STO:
        return idx == 0 ? Shown::Variable : idx == 1 ? firstInput(in) : Shown::Plain;
    case OpCode::SUBSC:
        return idx == 0 ? firstInput(in) : idx == 1 ? secondInput(in) : idx == 2 ? result(in) : Shown::Plain;
    case OpCode::ISOF:
        return idx == 0 ? Shown::QualifiedName : Shown::Plain;
    case OpCode::REFLECT:
        return idx <= 1 ? Shown::Section : Shown::Plain;
    case OpCode::COMP_STO:
        return idx == 0 ? Shown::CompoundOperator
               : idx == 1 ? Shown::Variable
               : idx == 2 ? firstInput(in)
                          : Shown::Plain;
    case OpCode::COMP_SET:
        return idx == 0 ? Shown::CompoundOperator : idx == 1 ? firstInput(in) : Shown::Plain;
    case OpCode::INCR_STO:
        return idx == 0 ? Shown::IncrementOperator
               : idx == 1 ? Shown::Variable
               : idx == 2 ? result(in)
                          : Shown::Plain;
    case OpCode::INCR_SET:
        return idx == 0 ? Shown::IncrementOperator : idx == 1 ? result(in) : Shown::Plain;
    case OpCode::GET_SUPER:
    case OpCode::NEW_CCONST:
        return idx == 0 ? Shown::Symbol : Shown::Plain;
    case OpCode::GET_NS:
        return idx == 0 ? Shown::Plain : Shown::Symbol;
    case OpCode::GET_ANY:
        return idx == 0 ? Shown::SymbolPath : idx == 1 ? result(in) : Shown::Plain;
    case OpCode::GET_PROP:
        return idx == 0 ? Shown::SymbolPath : idx == 1 ? firstInput(in) : idx == 2 ? result(in) : Shown::Plain;
    case OpCode::NEW_FUNC:
        return idx == 0 ? Shown::Symbol : idx == 1 ? Shown::Section : idx == 3 ? result(in) : Shown::Plain;
    case OpCode::NEW_OBJ:
    case OpCode::NEW_ARR: {
        // Both start with name, class, sub type and mode; NEW_OBJ then has its argument groups.
        const std::size_t resultSlot = in.opc() == OpCode::NEW_OBJ ? 5 : 4;
        if (idx == 1)
            return Shown::QualifiedName;
        if (idx == 0 || idx == 2 || idx == 3)
            return Shown::Symbol;
        if (idx == resultSlot)
            return result(in);
        return idx == 4 ? Shown::ArgGroups : Shown::Plain;
    }
    case OpCode::SET:
        if (idx == 0)
            return firstInput(in);
        if (idx == 1)
            return in.opfSpecial() == OpFlags::SpecialSymbolPath ? Shown::SymbolPath : Shown::Slot;
        return idx == 2 ? result(in) : Shown::Plain;
    case OpCode::POP_THIS:
        return idx == 0 ? result(in) : Shown::Plain;
    case OpCode::CALL:
        return idx == 0 ? Shown::ArgGroups : idx == 1 ? result(in) : Shown::Plain;
    case OpCode::JUMP:
    case OpCode::JESC:
        return idx == 0 ? Shown::Address : Shown::Plain;
    case OpCode::JT:
    case OpCode::JF:
    case OpCode::JNN:
        return idx == 0 ? Shown::Address : idx == 1 ? firstInput(in) : Shown::Plain;
    case OpCode::JSR:
        return idx == 0 ? Shown::Address : idx == 1 ? Shown::Variable : Shown::Plain;
    case OpCode::SWITCH:
        return Shown::Address;
    default:
        return Shown::Plain;
    }
}

const char* compoundOperatorText(long long op) noexcept {
    static const char* const texts[] = {"'+='", "'-='", "'*='", "'/='", "'%='"};
    return op >= 0 && op < 5 ? texts[op] : "";
}

const char* incrementOperatorText(long long op) noexcept {
    static const char* const texts[] = {"'++v'", "'v++'", "'--v'", "'v--'"};
    return op >= 0 && op < 4 ? texts[op] : "";
}

// A little-endian value of the bytes at offset (below their size); a read past the end is
// a broken invariant rather than a read beyond the buffer.
template <typename T>
T readLittleEndian(const binary_t& bytes, std::size_t offset) {
    const auto size = [&bytes] { return bytes.size(); };
    JEX_ASSERT(offset+sizeof(T) <= size());
    return qFromLittleEndian<T>(bytes.data() + offset);
}

} // namespace

void DumpWriter::writeInstruction(const Bytecode::CodeSection& code, std::size_t index, const Instruction& in) {
    const common::LinePosition at = bc.src.location(in.position());
    text("      ");
    aligned(at.line(), 4, ' ');
    s << ':';
    aligned(at.col(), 3, ' ');
    text(" | ");
    aligned(static_cast<std::int64_t>(index), 4, '0');
    s << ' ';
    switch (in.opc()) {
    case OpCode::D_ST_CH:
        text("<StCh:");
        s << in.opr(0).toInteger() << '>';
        break;
    case OpCode::D_ST_MK:
        text("<StMk:");
        s << in.opr(0).toInteger() << '>';
        break;
    case OpCode::D_ASSERT:
        text("<Assert>");
        break;
    default: {
        constexpr int kMnemonicField = 10;
        const string_t flags = opFlags2str(in.opc(), in.opf());
        const char16_t* name = opCode2str(in.opc());
        s << name << flags;
        const int used = static_cast<int>(std::char_traits<char16_t>::length(name) + flags.size());
        for (int pad = used; pad < kMnemonicField; ++pad)
            s << ' ';
        for (std::size_t op = 0; op < in.size(); ++op) {
            s << ' ';
            writeOperand(code, index, in, op);
        }
        break;
    }
    }
    eol();
}

void DumpWriter::writeOperand(const Bytecode::CodeSection& code, std::size_t index, const Instruction& in,
                              std::size_t opIndex) {
    const Primitive& operand = in.opr(opIndex);
    switch (shownAs(in, opIndex)) {
    case Shown::Plain:
        s << operand;
        break;
    case Shown::Symbol:
        writeSymbol(operand);
        break;
    case Shown::SymbolPath:
        writeSymbolPath(operand);
        break;
    case Shown::QualifiedName:
        text("(qname)'");
        s << qname_id_t::fromBinary(bc.src.symbols, operand.toBinary()).str() << '\'';
        break;
    case Shown::Constant:
        writeConstant(operand);
        break;
    case Shown::Variable:
        writeVariable(code, operand);
        break;
    case Shown::Address:
        writeAddress(index, operand);
        break;
    case Shown::Section:
        text("(section)");
        s << operand.toInteger();
        break;
    case Shown::Namespace:
        writeNamespaceName(operand);
        break;
    case Shown::ArgGroups:
        text("(arg_groups)");
        s << operand.toInteger();
        break;
    case Shown::CompoundOperator:
        text(compoundOperatorText(operand.toInteger()));
        break;
    case Shown::IncrementOperator:
        text(incrementOperatorText(operand.toInteger()));
        break;
    case Shown::Slot:
        text("()");
        break;
    }
}

void DumpWriter::writeSymbol(const Primitive& operand) {
    // An id beyond 32 bits must not wrap onto a valid one: it is made to fail the check.
    const long long raw = operand.toInteger();
    const symbol_id_t symId(raw >= 0 && raw <= std::numeric_limits<std::uint32_t>::max()
                                ? static_cast<std::uint32_t>(raw)
                                : std::numeric_limits<std::uint32_t>::max());
    JEX_ASSERT(symId.id() < bc.src.symbols.count());
    text("(sym)'");
    s << bc.src.symbols[symId] << '\'';
}

void DumpWriter::writeSymbolPath(const Primitive& operand) {
    const binary_t bytes = operand.toBinary();
    text("(syms)'");
    for (std::size_t offset = 0; offset < bytes.size(); offset += sizeof(std::uint32_t)) {
        const symbol_id_t symId(readLittleEndian<std::uint32_t>(bytes, offset));
        JEX_ASSERT(symId.id() < bc.src.symbols.count());
        if (offset > 0)
            text("' '");
        s << bc.src.symbols[symId];
    }
    s << '\'';
}

void DumpWriter::writeConstant(const Primitive& operand) {
    const long long raw = operand.toInteger();
    const std::size_t cstId = raw >= 0 ? static_cast<std::size_t>(raw) : std::numeric_limits<std::size_t>::max();
    JEX_ASSERT(cstId < bc.src.constants.size());
    text("(const)");
    s << bc.src.constants[cstId];
}

void DumpWriter::writeVariable(const Bytecode::CodeSection& code, const Primitive& operand) {
    const long long varId = operand.toInteger();
    if (varId < 0 || static_cast<unsigned long long>(varId) >= code.all_vars.size()) {
        text("(unknown var id)[");
        s << varId << ']';
        return;
    }
    const Bytecode::VariableInfo& v = code.all_vars[static_cast<std::size_t>(varId)];
    text(variableKindLabel(v.kind));
    s << '\'' << v.name;
    text("'[");
    s << varId << ']';
}

void DumpWriter::writeAddress(std::size_t index, const Primitive& operand) {
    const long long offset = operand.toInteger();
    text("(addr)");
    if (offset >= 0)
        s << '+';
    s << offset << ':';
    // index + 1 + offset, without signed overflow for any offset: a forward target is
    // worked out unsigned, a backward one signed (index is far below the 64-bit range).
    if (offset >= 0)
        aligned(static_cast<unsigned long long>(offset) + index + 1, 4, '0');
    else
        aligned(static_cast<long long>(index) + 1 + offset, 4, '0');
}

void DumpWriter::writeNamespaceName(const Primitive& operand) {
    const long long nsId = operand.toInteger();
    text("(ns)");
    if (nsId < 0 || static_cast<unsigned long long>(nsId) >= bc.namespaces.size()) {
        text("(unknown ns id)[");
        s << nsId << ']';
        return;
    }
    s << bc.namespaces[static_cast<std::size_t>(nsId)].name;
}

} // namespace jex::compiler::jex5::dump
