#include <jexc/jex5/instruction.h>
#include <jexc/jex5/opcode.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using jex::Primitive;
using jex::string_t;
using jex::compiler::common::SourceLocation;
using namespace jex::compiler::jex5;

std::string utf8(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }
std::string utf8(const string_t& text) { return text.q_str().toStdString(); }
OpFlags flags(unsigned value) { return static_cast<OpFlags>(value); }
unsigned byte(OpFlags f) { return static_cast<unsigned>(f); }

struct OpRow {
    OpCode code;
    unsigned number;
    const char* mnemonic;
    OpSideEffect effect;
};

constexpr OpSideEffect N = OpSideEffect::None;
constexpr OpSideEffect C = OpSideEffect::Call;
constexpr OpSideEffect M = OpSideEffect::Mutating;

// The whole instruction set: number, mnemonic and side-effect class of every opcode.
const OpRow kOpcodes[] = {
    {OpCode::NOP, 0, "NOP", N},
    {OpCode::PREP_SRC, 16, "PREP_SRC", M},
    {OpCode::PREP_NS, 17, "PREP_NS", M},
    {OpCode::PREP_PROP, 18, "PREP_PROP", M},
    {OpCode::IMPORT, 24, "IMPORT", M},
    {OpCode::USING_NS, 25, "USING_NS", M},
    {OpCode::USING_CLS, 26, "USING_CLS", M},
    {OpCode::USING_FUNC, 27, "USING_FUNC", M},
    {OpCode::USING_CONST, 28, "USING_CONST", M},
    {OpCode::PUSH, 32, "PUSH", N},
    {OpCode::POP, 33, "POP", N},
    {OpCode::DUP, 34, "DUP", N},
    {OpCode::XCHG, 35, "XCHG", N},
    {OpCode::BOX, 36, "BOX", N},
    {OpCode::UNBOX, 37, "UNBOX", N},
    {OpCode::EXPAND, 38, "EXPAND", N},
    {OpCode::LOAD, 40, "LOAD", N},
    {OpCode::STO, 44, "STO", N},
    {OpCode::STO_RET, 45, "STO_RET", N},
    {OpCode::ADD, 48, "ADD", N},
    {OpCode::SUB, 49, "SUB", N},
    {OpCode::MUL, 50, "MUL", N},
    {OpCode::DIV, 51, "DIV", N},
    {OpCode::MOD, 52, "MOD", N},
    {OpCode::NEG, 53, "NEG", N},
    {OpCode::EQ, 64, "EQ", N},
    {OpCode::NEQ, 65, "NEQ", N},
    {OpCode::LT, 66, "LT", N},
    {OpCode::LTE, 67, "LTE", N},
    {OpCode::GT, 68, "GT", N},
    {OpCode::GTE, 69, "GTE", N},
    {OpCode::EQS, 70, "EQS", N},
    {OpCode::NEQS, 71, "NEQS", N},
    {OpCode::AND, 72, "AND", N},
    {OpCode::OR, 73, "OR", N},
    {OpCode::NOT, 74, "NOT", N},
    {OpCode::STREAM_L, 80, "STREAM_L", M},
    {OpCode::STREAM_R, 81, "STREAM_R", M},
    {OpCode::SUBSC, 82, "SUBSC", N},
    {OpCode::ISOF, 83, "ISOF", N},
    {OpCode::REFLECT, 84, "REFLECT", M},
    {OpCode::ADD_REFLT, 85, "ADD_REFLT", N},
    {OpCode::COMP_STO, 96, "COMP_STO", M},
    {OpCode::COMP_SET, 97, "COMP_SET", M},
    {OpCode::INCR_STO, 100, "INCR_STO", M},
    {OpCode::INCR_SET, 101, "INCR_SET", M},
    {OpCode::GET_THIS, 128, "GET_THIS", N},
    {OpCode::GET_ROOT, 129, "GET_ROOT", N},
    {OpCode::GET_PARENT, 130, "GET_PARENT", N},
    {OpCode::GET_SUPER, 131, "GET_SUPER", N},
    {OpCode::GET_NS, 132, "GET_NS", N},
    {OpCode::GET_ANY, 133, "GET_ANY", N},
    {OpCode::GET_PROP, 134, "GET_PROP", N},
    {OpCode::GET_DCONST, 135, "GET_DCONST", N},
    {OpCode::GET_ECONST, 136, "GET_ECONST", N},
    {OpCode::NEW_FUNC, 144, "NEW_FUNC", M},
    {OpCode::NEW_OBJ, 145, "NEW_OBJ", M},
    {OpCode::NEW_ARR, 146, "NEW_ARR", M},
    {OpCode::NEW_CCONST, 147, "NEW_CCONST", N},
    {OpCode::SET, 148, "SET", M},
    {OpCode::PUSH_THIS, 154, "PUSH_THIS", N},
    {OpCode::POP_THIS, 155, "POP_THIS", N},
    {OpCode::CALL, 160, "CALL", C},
    {OpCode::HALT, 161, "HALT", N},
    {OpCode::RET, 162, "RET", N},
    {OpCode::THROW, 164, "THROW", N},
    {OpCode::JUMP, 165, "JUMP", N},
    {OpCode::JT, 166, "JT", N},
    {OpCode::JF, 167, "JF", N},
    {OpCode::JNN, 168, "JNN", N},
    {OpCode::JESC, 169, "JESC", N},
    {OpCode::JSR, 170, "JSR", N},
    {OpCode::JRET, 171, "JRET", N},
    {OpCode::SWITCH, 172, "SWITCH", N},
    {OpCode::CB_OBJDEF_COMP, 192, "_CB_OBJDEF_COMP", M},
    {OpCode::D_INT, 218, "_D_INT", N},
    {OpCode::D_VV, 219, "_D_VV", N},
    {OpCode::D_BP, 220, "_D_BP", N},
    {OpCode::D_ST_MK, 221, "_D_ST_MK", N},
    {OpCode::D_ST_CH, 222, "_D_ST_CH", N},
    {OpCode::D_ASSERT, 223, "_D_ASSERT", N},
    {OpCode::LABEL, 224, "__LABEL__", N},
};

TEST(OpCode, EveryOpcodeHasItsNumberMnemonicAndSideEffect) {
    std::set<unsigned> numbers;
    for (const OpRow& row : kOpcodes) {
        SCOPED_TRACE(row.mnemonic);
        EXPECT_EQ(static_cast<unsigned>(row.code), row.number);
        EXPECT_TRUE(numbers.insert(row.number).second);
        EXPECT_EQ(utf8(opCode2str(row.code)), row.mnemonic);
        EXPECT_EQ(opSideEffect(row.code), row.effect);
        EXPECT_EQ(Instruction::make(row.code, SourceLocation()).sideEffect(), row.effect);

        QString streamed;
        QTextStream stream(&streamed);
        stream << row.code;
        stream.flush();
        EXPECT_EQ(streamed.toStdString(), row.mnemonic);
    }
    EXPECT_EQ(numbers.size(), 82u);
    // The same static text every time: callers may keep the pointer.
    EXPECT_EQ(opCode2str(OpCode::ADD), opCode2str(OpCode::ADD));
}

TEST(OpCode, OperatorOperandValues) {
    EXPECT_EQ(static_cast<int>(CompoundOperatorType::Add), 0);
    EXPECT_EQ(static_cast<int>(CompoundOperatorType::Sub), 1);
    EXPECT_EQ(static_cast<int>(CompoundOperatorType::Mul), 2);
    EXPECT_EQ(static_cast<int>(CompoundOperatorType::Div), 3);
    EXPECT_EQ(static_cast<int>(CompoundOperatorType::Mod), 4);
    EXPECT_EQ(static_cast<int>(IncrementOperatorType::PreIncrement), 0);
    EXPECT_EQ(static_cast<int>(IncrementOperatorType::PostIncrement), 1);
    EXPECT_EQ(static_cast<int>(IncrementOperatorType::PreDecrement), 2);
    EXPECT_EQ(static_cast<int>(IncrementOperatorType::PostDecrement), 3);
    EXPECT_EQ(static_cast<int>(OpSideEffect::None), 0);
    EXPECT_EQ(static_cast<int>(OpSideEffect::Call), 1);
    EXPECT_EQ(static_cast<int>(OpSideEffect::Mutating), 2);
}

TEST(OpFlags, FieldValues) {
    EXPECT_EQ(byte(OpFlags::AccMask), 0x03u);
    EXPECT_EQ(byte(OpFlags::AccDiscard), 0x01u);
    EXPECT_EQ(byte(OpFlags::AccVariable), 0x02u);
    EXPECT_EQ(byte(OpFlags::In0Mask), 0x0Cu);
    EXPECT_EQ(byte(OpFlags::In0Variable), 0x04u);
    EXPECT_EQ(byte(OpFlags::In0Constant), 0x08u);
    EXPECT_EQ(byte(OpFlags::In1Mask), 0x30u);
    EXPECT_EQ(byte(OpFlags::In1Variable), 0x10u);
    EXPECT_EQ(byte(OpFlags::In1Constant), 0x20u);
    EXPECT_EQ(byte(OpFlags::SpecialMask), 0xC0u);
    EXPECT_EQ(byte(OpFlags::SpecialDeclared), 0x40u);
    EXPECT_EQ(byte(OpFlags::SpecialStore), 0x80u);
    EXPECT_EQ(byte(OpFlags::SpecialSymbolPath), 0x40u);
}

TEST(OpFlags, FlagTexts) {
    struct Case {
        OpCode code;
        unsigned flags;
        const char* text;
    };
    const Case cases[] = {
        {OpCode::ADD, 0x00, ""},
        {OpCode::ADD, 0x25, "[N0v1c]"},
        {OpCode::ADD, 0x14, "[0v1v]"},
        {OpCode::ADD, 0x2A, "[Rv0c1c]"},
        {OpCode::ADD, 0x18, "[0c1v]"},
        {OpCode::GET_PROP, 0x06, "[Rv0v]"},
        // Field values marked unused give no letters.
        {OpCode::ADD, 0x03, ""},
        {OpCode::ADD, 0x0C, ""},
        {OpCode::ADD, 0x30, ""},
        {OpCode::ADD, 0x3F, ""},
        // Special bits speak only for the creating instructions and SET.
        {OpCode::ADD, 0xC0, ""},
        {OpCode::CALL, 0x42, "[Rv]"},
        {OpCode::NEW_FUNC, 0x40, "[Sd]"},
        {OpCode::NEW_OBJ, 0x80, "[St]"},
        {OpCode::NEW_OBJ, 0xC0, "[SdSt]"},
        {OpCode::NEW_ARR, 0xC2, "[RvSdSt]"},
        {OpCode::SET, 0x40, "[Sa]"},
        {OpCode::SET, 0x46, "[Rv0vSa]"},
        {OpCode::SET, 0x80, ""},
        {OpCode::SET, 0xC0, ""},
        {OpCode::NEW_CCONST, 0xC0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(opFlags2str(c.code, flags(c.flags))), c.text)
            << utf8(opCode2str(c.code)) << " 0x" << std::hex << c.flags;
    }
}

// ---------------------------------------------------------------------------
// Instruction

TEST(Instruction, MadeWithFlagsZeroAndTheGivenOperands) {
    const SourceLocation pos(17);
    const Instruction none = Instruction::make(OpCode::POP, pos);
    EXPECT_EQ(none.opc(), OpCode::POP);
    EXPECT_EQ(none.opf(), OpFlags::None);
    EXPECT_EQ(none.position(), pos);
    EXPECT_EQ(none.size(), 0u);

    const Instruction one = Instruction::make(OpCode::PUSH, pos, Primitive::Integer(3));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.opr(0), Primitive::Integer(3));

    // A fresh ADD has a void slot for each input, so it pops both.
    const Instruction add = Instruction::make(OpCode::ADD, pos, Primitive(), Primitive());
    ASSERT_EQ(add.size(), 2u);
    EXPECT_TRUE(add.opr(0).isVoid());
    EXPECT_TRUE(add.opr(1).isVoid());
    EXPECT_EQ(add.opf0(), OpFlags::None);
    EXPECT_EQ(add.opf1(), OpFlags::None);

    const Instruction many = Instruction::make(
        OpCode::SWITCH, pos, Instruction::operands_t{Primitive::Integer(1), Primitive::Integer(2), Primitive::Integer(3)});
    ASSERT_EQ(many.size(), 3u);
    EXPECT_EQ(many.opr(2), Primitive::Integer(3));
    EXPECT_EQ(many.operands().size(), 3u);
    EXPECT_EQ(many.opf(), OpFlags::None);
}

TEST(Instruction, FlagFieldsAreReturnedInPlace) {
    const Instruction in(OpCode::ADD, flags(0xB6), SourceLocation(), {});
    EXPECT_EQ(byte(in.opf()), 0xB6u);
    EXPECT_EQ(byte(in.opfAcc()), 0x02u);
    EXPECT_EQ(byte(in.opf0()), 0x04u);
    EXPECT_EQ(byte(in.opf1()), 0x30u);
    EXPECT_EQ(byte(in.opfSpecial()), 0x80u);
}

TEST(Instruction, AddOpFlagsReplacesTheMaskedBits) {
    Instruction in(OpCode::ADD, flags(0x15), SourceLocation(), {});
    in.addOpFlags(OpFlags::In0Mask, OpFlags::In0Constant);
    EXPECT_EQ(byte(in.opf()), 0x19u);
    in.addOpFlags(OpFlags::AccMask, OpFlags::None);
    EXPECT_EQ(byte(in.opf()), 0x18u);
    in.addOpFlags(OpFlags::None, OpFlags::SpecialStore);
    EXPECT_EQ(byte(in.opf()), 0x98u);
}

TEST(Instruction, AppendAndRemoveKeepOperandOrder) {
    Instruction in = Instruction::make(OpCode::SWITCH, SourceLocation());
    for (long long v : {10, 11, 12, 13})
        in.append(Primitive::Integer(v));
    in.remove(1);
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in.opr(0), Primitive::Integer(10));
    EXPECT_EQ(in.opr(1), Primitive::Integer(12));
    EXPECT_EQ(in.opr(2), Primitive::Integer(13));
    in.remove(2);
    in.remove(0);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in.opr(0), Primitive::Integer(12));

    in.opr(0) = Primitive::Integer(-6);
    in.operands().push_back(Primitive::Integer(1));
    EXPECT_EQ(in.opr(0), Primitive::Integer(-6));
    EXPECT_EQ(in.size(), 2u);
}

TEST(Instruction, CopyAndMoveCarryAllFields) {
    const Instruction original(OpCode::STO, flags(0x08), SourceLocation(42),
                               {Primitive::Integer(1), Primitive::String(string_t(u"text"))});
    const Instruction copy = original;
    Instruction moved = Instruction(original);
    Instruction assigned = Instruction::make(OpCode::NOP, SourceLocation());
    assigned = std::move(moved);
    for (const Instruction* in : {&copy, static_cast<const Instruction*>(&assigned)}) {
        EXPECT_EQ(in->opc(), OpCode::STO);
        EXPECT_EQ(byte(in->opf()), 0x08u);
        EXPECT_EQ(in->position(), SourceLocation(42));
        ASSERT_EQ(in->size(), 2u);
        EXPECT_EQ(in->opr(1), Primitive::String(string_t(u"text")));
    }
}

TEST(Instruction, StaysCompact) {
    // Sections hold instructions by value; the interpreter walks them in order.
    EXPECT_LE(sizeof(Instruction), sizeof(Instruction::operands_t) + 16);
}

TEST(InstructionDeathTest, OperandIndexPastTheEndNamesTheMnemonic) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            const Instruction in = Instruction::make(OpCode::ADD, SourceLocation(), Primitive(), Primitive());
            in.opr(2);
        },
        "assert\\(idx < mOpr.size\\(\\)\\) failed \\[ADD\\]\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            Instruction in = Instruction::make(OpCode::D_ST_CH, SourceLocation());
            in.opr(0) = Primitive();
        },
        "assert\\(idx < mOpr.size\\(\\)\\) failed \\[_D_ST_CH\\]\\.");
}

TEST(InstructionDeathTest, RemovePastTheEnd) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            Instruction in = Instruction::make(OpCode::PUSH, SourceLocation(), Primitive::Integer(0));
            in.remove(1);
        },
        "assert\\(idx < mOpr.size\\(\\)\\) failed\\.");
}

TEST(OpCodeDeathTest, InvalidCodesAreBrokenInvariants) {
    for (unsigned code : {1u, 15u, 39u, 102u, 173u, 225u, 255u}) {
        const OpCode op = static_cast<OpCode>(code);
        EXPECT_DEATH(
            {
                jex::test::routeFatalLogToStderr();
                opCode2str(op);
            },
            "assert\\(false\\) failed \\[# unknown opcode\\]\\.")
            << code;
        EXPECT_DEATH(
            {
                jex::test::routeFatalLogToStderr();
                Instruction::make(op, SourceLocation()).sideEffect();
            },
            "assert\\(false\\) failed \\[unknown opcode\\]\\.")
            << code;
    }
}

} // namespace
