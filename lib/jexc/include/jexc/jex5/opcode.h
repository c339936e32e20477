#pragma once

#include <jex/types/string.h>

#include <cstdint>

class QTextStream;

namespace jex::compiler::jex5 {

// The operation of an instruction. The numbers are the contract with the interpreter,
// which dispatches on them; codes not listed here are invalid.
enum class OpCode : std::uint8_t {
    NOP = 0,
    PREP_SRC = 16,
    PREP_NS = 17,
    PREP_PROP = 18,
    IMPORT = 24,
    USING_NS = 25,
    USING_CLS = 26,
    USING_FUNC = 27,
    USING_CONST = 28,
    PUSH = 32,
    POP = 33,
    DUP = 34,
    XCHG = 35,
    BOX = 36,
    UNBOX = 37,
    EXPAND = 38,
    LOAD = 40,
    STO = 44,
    STO_RET = 45,
    ADD = 48,
    SUB = 49,
    MUL = 50,
    DIV = 51,
    MOD = 52,
    NEG = 53,
    EQ = 64,
    NEQ = 65,
    LT = 66,
    LTE = 67,
    GT = 68,
    GTE = 69,
    EQS = 70,
    NEQS = 71,
    AND = 72,
    OR = 73,
    NOT = 74,
    STREAM_L = 80,
    STREAM_R = 81,
    SUBSC = 82,
    ISOF = 83,
    REFLECT = 84,
    ADD_REFLT = 85,
    COMP_STO = 96,
    COMP_SET = 97,
    INCR_STO = 100,
    INCR_SET = 101,
    GET_THIS = 128,
    GET_ROOT = 129,
    GET_PARENT = 130,
    GET_SUPER = 131,
    GET_NS = 132,
    GET_ANY = 133,
    GET_PROP = 134,
    GET_DCONST = 135,
    GET_ECONST = 136,
    NEW_FUNC = 144,
    NEW_OBJ = 145,
    NEW_ARR = 146,
    NEW_CCONST = 147,
    SET = 148,
    PUSH_THIS = 154,
    POP_THIS = 155,
    CALL = 160,
    HALT = 161,
    RET = 162,
    THROW = 164,
    JUMP = 165,
    JT = 166,
    JF = 167,
    JNN = 168,
    JESC = 169,
    JSR = 170,
    JRET = 171,
    SWITCH = 172,
    CB_OBJDEF_COMP = 192, // "_CB_OBJDEF_COMP"
    D_INT = 218,          // "_D_INT"
    D_VV = 219,           // "_D_VV"
    D_BP = 220,           // "_D_BP"
    D_ST_MK = 221,        // "_D_ST_MK"
    D_ST_CH = 222,        // "_D_ST_CH"
    D_ASSERT = 223,       // "_D_ASSERT"
    LABEL = 224,          // "__LABEL__": the assembler's jump target, never executed
};

// The flag byte of an instruction: where its inputs come from, where its result goes, and
// two opcode-specific bits. Values are given in place (not shifted), so they compare
// directly with the masked fields that Instruction::opfAcc, opf0, opf1 and opfSpecial return.
enum class OpFlags : std::uint8_t {
    None = 0x00,

    AccMask = 0x03,
    AccDiscard = 0x01,  // "N": the result is dropped
    AccVariable = 0x02, // "Rv": the result goes into the variable of the result operand

    In0Mask = 0x0C,
    In0Variable = 0x04, // "0v": the first input is a variable of the section
    In0Constant = 0x08, // "0c": the first input is a constant of the unit

    In1Mask = 0x30,
    In1Variable = 0x10, // "1v"
    In1Constant = 0x20, // "1c"

    SpecialMask = 0xC0,
    SpecialDeclared = 0x40,   // "Sd" on NEW_FUNC, NEW_OBJ, NEW_ARR: made by a declaration
    SpecialStore = 0x80,      // "St" on the same: stored into the target object under its name
    SpecialSymbolPath = 0x40, // "Sa" on SET: the target is named by a symbol-path operand
};

// The two-input operators: arithmetic, comparison and the logical AND/OR. Their first input is
// operand 0 and their second operand 1, which the dump and the optimiser both rely on.
constexpr bool isBinaryOperator(OpCode opc) noexcept {
    switch (opc) {
    case OpCode::ADD: case OpCode::SUB: case OpCode::MUL: case OpCode::DIV: case OpCode::MOD:
    case OpCode::EQ: case OpCode::NEQ: case OpCode::LT: case OpCode::LTE: case OpCode::GT:
    case OpCode::GTE: case OpCode::EQS: case OpCode::NEQS: case OpCode::AND: case OpCode::OR:
        return true;
    default:
        return false;
    }
}

constexpr OpFlags operator|(OpFlags a, OpFlags b) noexcept {
    return static_cast<OpFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr OpFlags operator&(OpFlags a, OpFlags b) noexcept {
    return static_cast<OpFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr OpFlags operator~(OpFlags a) noexcept { return static_cast<OpFlags>(~static_cast<std::uint8_t>(a)); }

// How an instruction may affect state outside the evaluation stack. After a Mutating one
// the runtime propagates reflected properties, collects garbage and repaints; a Call
// mutates or not depending on the callee.
enum class OpSideEffect : std::uint8_t {
    None = 0,
    Call = 1,
    Mutating = 2,
};

// Operand of COMP_STO and COMP_SET.
enum class CompoundOperatorType : std::int32_t {
    Add = 0, // "+="
    Sub = 1, // "-="
    Mul = 2, // "*="
    Div = 3, // "/="
    Mod = 4, // "%="
};

// Operand of INCR_STO and INCR_SET.
enum class IncrementOperatorType : std::int32_t {
    PreIncrement = 0,  // "++v"
    PostIncrement = 1, // "v++"
    PreDecrement = 2,  // "--v"
    PostDecrement = 3, // "v--"
};

// The mnemonic of a valid opcode, a static text; an invalid one is a broken invariant.
const char16_t* opCode2str(OpCode code);
// The side-effect class of a valid opcode; an invalid one is a broken invariant.
OpSideEffect opSideEffect(OpCode code);
// The flag letters of the byte as the given opcode reads them, in brackets ("[N0v1c]");
// empty when no field is set that the opcode gives letters to.
string_t opFlags2str(OpCode code, OpFlags flags);

// Writes the mnemonic.
QTextStream& operator<<(QTextStream& s, OpCode code);

} // namespace jex::compiler::jex5
