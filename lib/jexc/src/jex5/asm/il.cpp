#include "jex5/asm/opcode_table.h"

#include <jex/types/assert.h>

#include <QTextStream>

namespace jex::compiler::jex5 {

namespace il {
namespace {

struct Entry {
    OpCode code;
    OpInfo info;
};

constexpr OpSideEffect kNone = OpSideEffect::None;
constexpr OpSideEffect kCall = OpSideEffect::Call;
constexpr OpSideEffect kMut = OpSideEffect::Mutating;

// u"" "X" concatenates into a UTF-16 literal, so each mnemonic is written once.
#define JEX_OP(code, text, effect) \
    Entry { OpCode::code, OpInfo{u"" text, text, effect} }

constexpr Entry kEntries[] = {
    JEX_OP(NOP, "NOP", kNone),
    JEX_OP(PREP_SRC, "PREP_SRC", kMut),
    JEX_OP(PREP_NS, "PREP_NS", kMut),
    JEX_OP(PREP_PROP, "PREP_PROP", kMut),
    JEX_OP(IMPORT, "IMPORT", kMut),
    JEX_OP(USING_NS, "USING_NS", kMut),
    JEX_OP(USING_CLS, "USING_CLS", kMut),
    JEX_OP(USING_FUNC, "USING_FUNC", kMut),
    JEX_OP(USING_CONST, "USING_CONST", kMut),
    JEX_OP(PUSH, "PUSH", kNone),
    JEX_OP(POP, "POP", kNone),
    JEX_OP(DUP, "DUP", kNone),
    JEX_OP(XCHG, "XCHG", kNone),
    JEX_OP(BOX, "BOX", kNone),
    JEX_OP(UNBOX, "UNBOX", kNone),
    JEX_OP(EXPAND, "EXPAND", kNone),
    JEX_OP(LOAD, "LOAD", kNone),
    JEX_OP(STO, "STO", kNone),
    JEX_OP(STO_RET, "STO_RET", kNone),
    JEX_OP(ADD, "ADD", kNone),
    JEX_OP(SUB, "SUB", kNone),
    JEX_OP(MUL, "MUL", kNone),
    JEX_OP(DIV, "DIV", kNone),
    JEX_OP(MOD, "MOD", kNone),
    JEX_OP(NEG, "NEG", kNone),
    JEX_OP(EQ, "EQ", kNone),
    JEX_OP(NEQ, "NEQ", kNone),
    JEX_OP(LT, "LT", kNone),
    JEX_OP(LTE, "LTE", kNone),
    JEX_OP(GT, "GT", kNone),
    JEX_OP(GTE, "GTE", kNone),
    JEX_OP(EQS, "EQS", kNone),
    JEX_OP(NEQS, "NEQS", kNone),
    JEX_OP(AND, "AND", kNone),
    JEX_OP(OR, "OR", kNone),
    JEX_OP(NOT, "NOT", kNone),
    JEX_OP(STREAM_L, "STREAM_L", kMut),
    JEX_OP(STREAM_R, "STREAM_R", kMut),
    JEX_OP(SUBSC, "SUBSC", kNone),
    JEX_OP(ISOF, "ISOF", kNone),
    JEX_OP(REFLECT, "REFLECT", kMut),
    JEX_OP(ADD_REFLT, "ADD_REFLT", kNone),
    JEX_OP(COMP_STO, "COMP_STO", kMut),
    JEX_OP(COMP_SET, "COMP_SET", kMut),
    JEX_OP(INCR_STO, "INCR_STO", kMut),
    JEX_OP(INCR_SET, "INCR_SET", kMut),
    JEX_OP(GET_THIS, "GET_THIS", kNone),
    JEX_OP(GET_ROOT, "GET_ROOT", kNone),
    JEX_OP(GET_PARENT, "GET_PARENT", kNone),
    JEX_OP(GET_SUPER, "GET_SUPER", kNone),
    JEX_OP(GET_NS, "GET_NS", kNone),
    JEX_OP(GET_ANY, "GET_ANY", kNone),
    JEX_OP(GET_PROP, "GET_PROP", kNone),
    JEX_OP(GET_DCONST, "GET_DCONST", kNone),
    JEX_OP(GET_ECONST, "GET_ECONST", kNone),
    JEX_OP(NEW_FUNC, "NEW_FUNC", kMut),
    JEX_OP(NEW_OBJ, "NEW_OBJ", kMut),
    JEX_OP(NEW_ARR, "NEW_ARR", kMut),
    JEX_OP(NEW_CCONST, "NEW_CCONST", kNone),
    JEX_OP(SET, "SET", kMut),
    JEX_OP(PUSH_THIS, "PUSH_THIS", kNone),
    JEX_OP(POP_THIS, "POP_THIS", kNone),
    JEX_OP(CALL, "CALL", kCall),
    JEX_OP(HALT, "HALT", kNone),
    JEX_OP(RET, "RET", kNone),
    JEX_OP(THROW, "THROW", kNone),
    JEX_OP(JUMP, "JUMP", kNone),
    JEX_OP(JT, "JT", kNone),
    JEX_OP(JF, "JF", kNone),
    JEX_OP(JNN, "JNN", kNone),
    JEX_OP(JESC, "JESC", kNone),
    JEX_OP(JSR, "JSR", kNone),
    JEX_OP(JRET, "JRET", kNone),
    JEX_OP(SWITCH, "SWITCH", kNone),
    JEX_OP(CB_OBJDEF_COMP, "_CB_OBJDEF_COMP", kMut),
    JEX_OP(D_INT, "_D_INT", kNone),
    JEX_OP(D_VV, "_D_VV", kNone),
    JEX_OP(D_BP, "_D_BP", kNone),
    JEX_OP(D_ST_MK, "_D_ST_MK", kNone),
    JEX_OP(D_ST_CH, "_D_ST_CH", kNone),
    JEX_OP(D_ASSERT, "_D_ASSERT", kNone),
    JEX_OP(LABEL, "__LABEL__", kNone),
};

#undef JEX_OP

constexpr std::array<OpInfo, 256> buildTable() {
    std::array<OpInfo, 256> table{};
    for (const Entry& e : kEntries)
        table[static_cast<std::uint8_t>(e.code)] = e.info;
    return table;
}

constexpr std::array<OpInfo, 256> kTable = buildTable();

} // namespace

const std::array<OpInfo, 256>& opTable() noexcept { return kTable; }

} // namespace il

const char16_t* opCode2str(OpCode code) {
    const char16_t* text = il::opInfo(code).mnemonic;
    if (text == nullptr)
        JEX_ASSERT_X(false, "# unknown opcode");
    return text;
}

OpSideEffect opSideEffect(OpCode code) {
    const il::OpInfo& info = il::opInfo(code);
    if (info.mnemonic == nullptr)
        JEX_ASSERT_X(false, "unknown opcode");
    return info.effect;
}

string_t opFlags2str(OpCode code, OpFlags flags) {
    if (flags == OpFlags::None)
        return string_t();
    // Opened here so the letters need no second copy; a lone "[" means no letter applied.
    string_t letters(u"[");
    switch (flags & OpFlags::AccMask) {
    case OpFlags::AccDiscard:
        letters.append(u"N");
        break;
    case OpFlags::AccVariable:
        letters.append(u"Rv");
        break;
    default:
        break;
    }
    switch (flags & OpFlags::In0Mask) {
    case OpFlags::In0Variable:
        letters.append(u"0v");
        break;
    case OpFlags::In0Constant:
        letters.append(u"0c");
        break;
    default:
        break;
    }
    switch (flags & OpFlags::In1Mask) {
    case OpFlags::In1Variable:
        letters.append(u"1v");
        break;
    case OpFlags::In1Constant:
        letters.append(u"1c");
        break;
    default:
        break;
    }
    const OpFlags special = flags & OpFlags::SpecialMask;
    switch (code) {
    case OpCode::NEW_FUNC:
    case OpCode::NEW_OBJ:
    case OpCode::NEW_ARR:
        if ((special & OpFlags::SpecialDeclared) != OpFlags::None)
            letters.append(u"Sd");
        if ((special & OpFlags::SpecialStore) != OpFlags::None)
            letters.append(u"St");
        break;
    case OpCode::SET:
        if (special == OpFlags::SpecialSymbolPath)
            letters.append(u"Sa");
        break;
    default:
        break;
    }
    if (letters.size() == 1)
        return string_t();
    letters.push_back(u']');
    return letters;
}

QTextStream& operator<<(QTextStream& s, OpCode code) { return s << opCode2str(code); }

} // namespace jex::compiler::jex5
