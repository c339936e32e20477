#include <jexc/jex5/asm/optimize.h>

#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/bytecode_serializer.h>
#include <jexc/jex5/lexer.h>


#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>
#include <QtEndian>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using jex::binary_t;
using jex::Primitive;
using jex::string_t;
using jex::symbol_t;
using jex::compiler::common::SourceHolder;
using jex::compiler::common::SourceLocation;
using namespace jex::compiler::jex5;
using assemble::inst_list_t;
using assemble::OptimizeLevel;

Primitive I(long long v) { return Primitive::Integer(v); }
Primitive D(double v) { return Primitive::Number(v); }
Primitive B(bool v) { return Primitive::Boolean(v); }

// Variables of the test section, by id.
const char16_t* const kVariables[] = {u"x", u"y", u"v"};

// One operand of an instruction as a table writes it; the fixture turns it into the operand
// the code generator would give.
struct Arg {
    enum class Kind { Void, Plain, Constant, Variable, Path, Label };
    Kind kind = Kind::Void;
    Primitive value;          // Plain, Constant
    std::u16string text;      // Variable name; Path as names joined by '.'
    long long label = 0;      // Label
};

Arg vd() { return {}; }
Arg plain(long long v) { return {Arg::Kind::Plain, I(v), {}, 0}; }
Arg cst(Primitive v) { return {Arg::Kind::Constant, std::move(v), {}, 0}; }
Arg var(const char16_t* name) { return {Arg::Kind::Variable, {}, name, 0}; }
Arg path(const char16_t* names) { return {Arg::Kind::Path, {}, names, 0}; }
Arg label(long long id) { return {Arg::Kind::Label, {}, {}, id}; }

struct In {
    OpCode opc;
    std::uint8_t flags;
    std::vector<Arg> args;
};

// The instructions as the code generator emits them (operand slots of its emit operations).
In op(OpCode opc, std::vector<Arg> args = {}, std::uint8_t flags = 0) { return {opc, flags, std::move(args)}; }
In binary(OpCode opc) { return op(opc, {vd(), vd()}); }
In unary(OpCode opc) { return op(opc, {vd()}); }
In push(Primitive v) { return op(OpCode::PUSH, {cst(std::move(v))}); }
In load(const char16_t* name) { return op(OpCode::LOAD, {var(name)}); }
In sto(const char16_t* name) { return op(OpCode::STO, {var(name), vd()}); }
In pop() { return op(OpCode::POP); }
In getAny(const char16_t* names) { return op(OpCode::GET_ANY, {path(names), vd()}); }
In getProp(const char16_t* names) { return op(OpCode::GET_PROP, {path(names), vd(), vd()}); }
In set() { return op(OpCode::SET, {vd(), vd(), vd()}); }
In call(long long groups) { return op(OpCode::CALL, {plain(groups), vd()}); }
In jump(OpCode opc, long long id) { return op(opc, {label(id), vd()}); }

// One unit under assembly: a source, its parse context and its assembly context.
class Unit {
public:
    explicit Unit(OptimizeLevel level, bool compat = false)
        : mSource(QUrl(QStringLiteral("file:///test/opt.jex")), string_t(u"a = 1\nb = 2\nc = 3\n")),
          mLexer(mSource), mAstCtx(mLexer, false, compat), mCtx(mAstCtx, assemble::AssembleMode::Normal) {
        mCtx.setOptimizeLevel(level);
    }

    assemble::Context& ctx() { return mCtx; }
    ast::Context& astCtx() { return mAstCtx; }

    Instruction make(const In& in, SourceLocation at = SourceLocation(-1)) {
        Instruction::operands_t operands;
        for (const Arg& a : in.args) {
            switch (a.kind) {
            case Arg::Kind::Void:
                operands.emplace_back();
                break;
            case Arg::Kind::Plain:
                operands.push_back(a.value);
                break;
            case Arg::Kind::Constant:
                operands.push_back(I(mCtx.regConst(a.value).id()));
                break;
            case Arg::Kind::Variable:
                operands.push_back(I(variableId(a.text)));
                break;
            case Arg::Kind::Path:
                operands.push_back(symbolPath(a.text));
                break;
            case Arg::Kind::Label:
                // Before labels are resolved an address is the label id and the label type.
                operands.push_back(I(a.label));
                operands.push_back(I(static_cast<long long>(LabelType::IfFalse)));
                break;
            }
        }
        return Instruction(in.opc, static_cast<OpFlags>(in.flags), at, std::move(operands));
    }

    inst_list_t list(const std::vector<In>& ins) {
        inst_list_t out;
        for (const In& in : ins)
            out.push_back(make(in));
        return out;
    }

    // The instruction lines of the unit's listing: mnemonic, flags and decoded operands. A
    // jump's label pair is shown as an address whose offset is the label id.
    QStringList listing(const inst_list_t& insts) const {
        auto bc = std::make_shared<Bytecode>();
        bc->src.setSource(mSource);
        bc->src.symbols = mCtx.symbolTable();
        bc->src.constants = mCtx.consts();
        Bytecode::CodeSection& code = bc->codes[0];
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            Bytecode::VariableInfo v;
            v.varId = variable_id_t(static_cast<std::int64_t>(i));
            v.kind = Bytecode::kLocalVariable;
            v.name = symbol_t(string_t(kVariables[i]));
            code.all_vars.push_back(v);
        }
        code.variable_num = static_cast<std::uint32_t>(code.all_vars.size());
        for (const Instruction& in : insts) {
            Instruction shown = in;
            if (isJump(in.opc()))
                shown.remove(1);
            code.instructions.push_back(std::move(shown));
        }
        QString raw;
        QTextStream s(&raw);
        BytecodeSerializer(bc).dump(s);
        s.flush();
        static const QRegularExpression line(QStringLiteral("^\\s+\\d+:\\s*-?\\d+ \\| \\d{4} (.*)$"));
        QStringList lines;
        for (const QString& text : raw.split(u'\n')) {
            const auto m = line.match(text);
            if (m.hasMatch())
                lines << m.captured(1).trimmed().replace(QRegularExpression(QStringLiteral(" {2,}")),
                                                         QStringLiteral(" "));
        }
        return lines;
    }

private:
    static bool isJump(OpCode opc) {
        return opc == OpCode::JUMP || opc == OpCode::JT || opc == OpCode::JF || opc == OpCode::JNN;
    }

    static long long variableId(const std::u16string& name) {
        for (std::size_t i = 0; i < std::size(kVariables); ++i)
            if (name == kVariables[i])
                return static_cast<long long>(i);
        ADD_FAILURE() << "unknown test variable";
        return -1;
    }

    // The symbol ids of the dot-separated names, 4 little-endian bytes each.
    Primitive symbolPath(const std::u16string& names) {
        binary_t bytes;
        for (const QString& name : QString::fromStdU16String(names).split(u'.')) {
            const std::uint32_t id = mCtx.symbolTable().add(symbol_t(string_t(name))).id();
            unsigned char le[4];
            qToLittleEndian(id, le);
            bytes.append(le, sizeof le);
        }
        return Primitive::Binary(std::move(bytes));
    }

    SourceHolder mSource;
    Lexer mLexer;
    ast::Context mAstCtx;
    assemble::Context mCtx;
};

QString joined(const QStringList& lines) { return lines.join(u'\n'); }
QString joined(const std::vector<const char*>& lines) {
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out.join(u'\n');
}

// --- rewrite tables: instructions in, listing out --------------------------------------

struct Case {
    const char* name;
    OptimizeLevel level;
    bool compat;
    std::vector<In> input;
    std::vector<const char*> expected; // listing lines after the optimiser
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OptimizeTable : public ::testing::TestWithParam<Case> {};

TEST_P(OptimizeTable, Rewrites) {
    const Case& c = GetParam();
    Unit unit(c.level, c.compat);
    inst_list_t insts = unit.list(c.input);
    assemble::optimize(unit.ctx(), insts);
    EXPECT_EQ(joined(unit.listing(insts)).toStdString(), joined(c.expected).toStdString());
}

// Level 1: pushes that are popped, results that are popped or stored, negated conditions.
const Case kBasicCases[] = {
    {"PushPopVanish", OptimizeLevel::Basic, false, {push(I(7)), pop()}, {}},
    {"DupPopVanish", OptimizeLevel::Basic, false, {load(u"x"), op(OpCode::DUP), pop(), pop()}, {}},
    {"ThisRootAnyPopVanish",
     OptimizeLevel::Basic,
     false,
     {op(OpCode::GET_THIS), pop(), op(OpCode::GET_ROOT), pop(), getAny(u"a"), pop()},
     {}},
    {"BoxPopBecomesPop", OptimizeLevel::Basic, false, {op(OpCode::BOX), pop()}, {"POP"}},
    {"UnboxAndParentPopBecomePop",
     OptimizeLevel::Basic,
     false,
     {op(OpCode::UNBOX), pop(), op(OpCode::GET_PARENT), pop()},
     {"POP", "POP"}},
    {"CallPopDiscards", OptimizeLevel::Basic, false, {call(0), pop()}, {"CALL[N] (arg_groups)0 ()"}},
    {"CallStoStores", OptimizeLevel::Basic, false, {call(2), sto(u"v")}, {"CALL[Rv] (arg_groups)2 (var)'v'[2]"}},
    {"GetPropStoStores",
     OptimizeLevel::Basic,
     false,
     {getProp(u"b"), sto(u"y")},
     {"GET_PROP[Rv] (syms)'b' () (var)'y'[1]"}},
    {"NewFuncResultSlot",
     OptimizeLevel::Basic,
     false,
     {op(OpCode::NEW_FUNC, {plain(0), plain(1), plain(0), vd()}), sto(u"x")},
     {"NEW_FUNC[Rv] (sym)'' (section)1 (integer)'0' (var)'x'[0]"}},
    {"PopThisPopDiscards", OptimizeLevel::Basic, false, {op(OpCode::POP_THIS, {vd()}), pop()}, {"POP_THIS[N] ()"}},
    {"AddPopKept", OptimizeLevel::Basic, false, {binary(OpCode::ADD), pop()}, {"ADD () ()", "POP"}},
    {"NotJtBecomesJf",
     OptimizeLevel::Basic,
     false,
     {op(OpCode::NOT, {vd()}), jump(OpCode::JT, 4)},
     {"JF (addr)+4:0005 ()"}},
    {"NotJfBecomesJt",
     OptimizeLevel::Basic,
     false,
     {op(OpCode::NOT, {vd()}), jump(OpCode::JF, 3)},
     {"JT (addr)+3:0004 ()"}},
    {"NotJnnKept",
     OptimizeLevel::Basic,
     false,
     {op(OpCode::NOT, {vd()}), jump(OpCode::JNN, 3)},
     {"NOT ()", "JNN (addr)+3:0005 ()"}},
    {"LevelOneFoldsNoOperand",
     OptimizeLevel::Basic,
     false,
     {push(I(2)), push(I(3)), binary(OpCode::ADD), load(u"x"), op(OpCode::STO_RET, {vd()})},
     {"PUSH (const)(integer)'2'", "PUSH (const)(integer)'3'", "ADD () ()", "LOAD (var)'x'[0]", "STO_RET ()"}},
    {"LevelNoneLeavesAll",
     OptimizeLevel::None,
     false,
     {push(I(7)), pop(), call(0), pop(), op(OpCode::NOT, {vd()}), jump(OpCode::JT, 2)},
     {"PUSH (const)(integer)'7'", "POP", "CALL (arg_groups)0 ()", "POP", "NOT ()", "JT (addr)+2:0008 ()"}},
};
INSTANTIATE_TEST_SUITE_P(Basic, OptimizeTable, ::testing::ValuesIn(kBasicCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 2: operands folded from the stack, paths merged, constants evaluated.
const Case kFullCases[] = {
    {"AddOfConstants", OptimizeLevel::Full, false, {push(I(1)), push(I(2)), binary(OpCode::ADD)}, {"PUSH (const)(integer)'3'"}},
    {"SubIsLeftMinusRight", OptimizeLevel::Full, false, {push(I(10)), push(I(4)), binary(OpCode::SUB)}, {"PUSH (const)(integer)'6'"}},
    {"MulOfConstants", OptimizeLevel::Full, false, {push(I(6)), push(I(7)), binary(OpCode::MUL)}, {"PUSH (const)(integer)'42'"}},
    {"DivOfConstants", OptimizeLevel::Full, false, {push(I(7)), push(I(2)), binary(OpCode::DIV)}, {"PUSH (const)(number)'3.5'"}},
    {"DivByZeroStays",
     OptimizeLevel::Full,
     false,
     {push(I(6)), push(I(0)), binary(OpCode::DIV)},
     {"DIV[0c1c] (const)(integer)'0' (const)(integer)'6'"}},
    {"DivByNumberZeroStays",
     OptimizeLevel::Full,
     false,
     {push(D(1.5)), push(D(0.0)), binary(OpCode::DIV)},
     {"DIV[0c1c] (const)(number)'0' (const)(number)'1.5'"}},
    {"ModOfConstants", OptimizeLevel::Full, false, {push(I(7)), push(I(3)), binary(OpCode::MOD)}, {"PUSH (const)(integer)'1'"}},
    {"NegOfConstant", OptimizeLevel::Full, false, {push(I(5)), unary(OpCode::NEG)}, {"PUSH (const)(integer)'-5'"}},
    {"NotOfConstant", OptimizeLevel::Full, false, {push(I(0)), unary(OpCode::NOT)}, {"PUSH (const)(boolean)'true'"}},
    {"LtIsLeftBelowRight", OptimizeLevel::Full, false, {push(I(1)), push(I(2)), binary(OpCode::LT)}, {"PUSH (const)(boolean)'true'"}},
    {"GteOfConstants", OptimizeLevel::Full, false, {push(I(1)), push(I(2)), binary(OpCode::GTE)}, {"PUSH (const)(boolean)'false'"}},
    {"EqIsLoose", OptimizeLevel::Full, false, {push(I(1)), push(D(1.0)), binary(OpCode::EQ)}, {"PUSH (const)(boolean)'true'"}},
    {"EqsNeverFolded",
     OptimizeLevel::Full,
     false,
     {push(I(1)), push(I(1)), binary(OpCode::EQS)},
     {"EQS[0c1c] (const)(integer)'1' (const)(integer)'1'"}},
    {"AndOfConstants", OptimizeLevel::Full, false, {push(B(true)), push(I(0)), binary(OpCode::AND)}, {"PUSH (const)(boolean)'false'"}},
    {"OrOfConstants", OptimizeLevel::Full, false, {push(I(0)), push(I(5)), binary(OpCode::OR)}, {"PUSH (const)(boolean)'true'"}},
    {"NestedArithmetic",
     OptimizeLevel::Full,
     false,
     {push(I(2)), push(I(3)), push(I(4)), binary(OpCode::MUL), binary(OpCode::ADD)},
     {"PUSH (const)(integer)'14'"}},
    {"VariablesFoldIntoOperands",
     OptimizeLevel::Full,
     false,
     {load(u"x"), load(u"y"), binary(OpCode::ADD), sto(u"v")},
     {"ADD[0v1v] (var)'y'[1] (var)'x'[0]", "STO (var)'v'[2] ()"}},
    {"ConstantIntoSto", OptimizeLevel::Full, false, {push(I(9)), sto(u"v")}, {"STO[0c] (var)'v'[2] (const)(integer)'9'"}},
    {"LoadIntoJf", OptimizeLevel::Full, false, {load(u"x"), jump(OpCode::JF, 5)}, {"JF[0v] (addr)+5:0006 (var)'x'[0]"}},
    {"LoadIntoGetProp", OptimizeLevel::Full, false, {load(u"x"), getProp(u"b")}, {"GET_PROP[0v] (syms)'b' (var)'x'[0] ()"}},
    {"ConstantIntoRet", OptimizeLevel::Full, false, {push(I(1)), op(OpCode::RET, {vd()})}, {"RET[0c] (const)(integer)'1'"}},
    {"ConstantIntoCompSto",
     OptimizeLevel::Full,
     false,
     {push(I(2)), op(OpCode::COMP_STO, {plain(0), var(u"x"), vd()})},
     {"COMP_STO[0c] '+=' (var)'x'[0] (const)(integer)'2'"}},
    {"SubscriptBothFolded",
     OptimizeLevel::Full,
     false,
     {load(u"x"), push(I(1)), op(OpCode::SUBSC, {vd(), vd(), vd()})},
     {"SUBSC[0c1v] (const)(integer)'1' (var)'x'[0] ()"}},
    {"NothingFoldsIntoExpand",
     OptimizeLevel::Full,
     false,
     {push(I(1)), op(OpCode::EXPAND, {var(u"x")}, 0x04)},
     {"PUSH (const)(integer)'1'", "EXPAND[0v] (var)'x'[0]"}},
    // Folded to a PUSH in one sweep, dropped with its POP in the next.
    {"FoldedThenDropped", OptimizeLevel::Full, false, {push(I(1)), unary(OpCode::NEG), pop()}, {}},
    {"GetAnyPropChain",
     OptimizeLevel::Full,
     false,
     {getAny(u"a"), getProp(u"b"), getProp(u"c")},
     {"GET_ANY (syms)'a' 'b' 'c' ()"}},
    {"GetAnyPropChainStored",
     OptimizeLevel::Full,
     false,
     {getAny(u"a"), getProp(u"b"), getProp(u"c"), sto(u"v")},
     {"GET_ANY[Rv] (syms)'a' 'b' 'c' (var)'v'[2]"}},
    {"GetPropChainKeepsInput",
     OptimizeLevel::Full,
     false,
     {load(u"x"), getProp(u"b"), getProp(u"c"), pop()},
     {"GET_PROP[N0v] (syms)'b' 'c' (var)'x'[0] ()"}},
    {"SetToNamedTarget",
     OptimizeLevel::Full,
     false,
     {getAny(u"a.b"), push(I(1)), set(), pop()},
     {"SET[N0cSa] (const)(integer)'1' (syms)'a' 'b' ()"}},
    {"SetWithStackValueKept",
     OptimizeLevel::Full,
     false,
     {getAny(u"a"), set()},
     {"GET_ANY (syms)'a' ()", "SET () () ()"}},
    {"NotOfConstantBeforeLoadedJump",
     OptimizeLevel::Full,
     false,
     {push(B(true)), unary(OpCode::NOT), load(u"x"), jump(OpCode::JT, 1)},
     {"PUSH (const)(boolean)'false'", "JT[0v] (addr)+1:0003 (var)'x'[0]"}},
};
INSTANTIATE_TEST_SUITE_P(Full, OptimizeTable, ::testing::ValuesIn(kFullCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The old dialect keeps comparisons and remainders for the run time; the rest still folds.
const Case kCompatCases[] = {
    {"ModKept",
     OptimizeLevel::Full,
     true,
     {push(I(7)), push(I(3)), binary(OpCode::MOD)},
     {"MOD[0c1c] (const)(integer)'3' (const)(integer)'7'"}},
    {"LtKept",
     OptimizeLevel::Full,
     true,
     {push(I(1)), push(I(2)), binary(OpCode::LT)},
     {"LT[0c1c] (const)(integer)'2' (const)(integer)'1'"}},
    {"EqKept",
     OptimizeLevel::Full,
     true,
     {push(I(1)), push(I(1)), binary(OpCode::EQ)},
     {"EQ[0c1c] (const)(integer)'1' (const)(integer)'1'"}},
    {"AddFolded", OptimizeLevel::Full, true, {push(I(1)), push(I(2)), binary(OpCode::ADD)}, {"PUSH (const)(integer)'3'"}},
    {"DivFolded", OptimizeLevel::Full, true, {push(I(8)), push(I(2)), binary(OpCode::DIV)}, {"PUSH (const)(integer)'4'"}},
    {"NegNotAndOrFolded",
     OptimizeLevel::Full,
     true,
     {push(I(3)), unary(OpCode::NEG), pop(), push(I(1)), unary(OpCode::NOT), pop(), push(I(1)), push(I(0)),
      binary(OpCode::AND), pop(), push(I(1)), push(I(0)), binary(OpCode::OR), pop()},
     {}},
};
INSTANTIATE_TEST_SUITE_P(Compat, OptimizeTable, ::testing::ValuesIn(kCompatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs whose naive rewrite would change what the program does: each stays as it is.
const Case kSoundnessCases[] = {
    // SET with "Sa" holds its value source in operand 0 and its target path in operand 1;
    // merging a read of its result would append the path to the value and lose the target.
    {"SetNamedThenGetPropKept",
     OptimizeLevel::Full,
     false,
     {getAny(u"a"), push(I(1)), set(), getProp(u"b")},
     {"SET[0cSa] (const)(integer)'1' (syms)'a' ()", "GET_PROP (syms)'b' () ()"}},
    {"SetNamedDiscardedThenGetPropKept",
     OptimizeLevel::Full,
     false,
     {op(OpCode::SET, {cst(I(1)), path(u"a"), vd()}, 0x49), getProp(u"b")},
     {"SET[N0cSa] (const)(integer)'1' (syms)'a' ()", "GET_PROP (syms)'b' () ()"}},
    {"PlainSetThenGetPropKept",
     OptimizeLevel::Full,
     false,
     {set(), getProp(u"b")},
     {"SET () () ()", "GET_PROP (syms)'b' () ()"}},
    // A STO whose input is folded does not take the call's result: the call stays pushed.
    {"CallThenFoldedStoKept",
     OptimizeLevel::Full,
     false,
     {call(0), push(I(1)), sto(u"v")},
     {"CALL (arg_groups)0 ()", "STO[0c] (var)'v'[2] (const)(integer)'1'"}},
    // A lookup that already stores its result leaves the POP to the value below it.
    {"StoredLookupThenPopKept",
     OptimizeLevel::Basic,
     false,
     {load(u"x"), getAny(u"a"), sto(u"v"), pop()},
     {"LOAD (var)'x'[0]", "GET_ANY[Rv] (syms)'a' (var)'v'[2]", "POP"}},
    // A jump with a folded condition does not test the NOT's result.
    {"NotThenFoldedJfKept",
     OptimizeLevel::Full,
     false,
     {unary(OpCode::NOT), load(u"x"), jump(OpCode::JF, 2)},
     {"NOT ()", "JF[0v] (addr)+2:0004 (var)'x'[0]"}},
    // A read that stores its result is not the next read's object.
    {"StoredReadThenGetPropKept",
     OptimizeLevel::Full,
     false,
     {op(OpCode::GET_ANY, {path(u"a"), var(u"v")}, 0x02), getProp(u"b")},
     {"GET_ANY[Rv] (syms)'a' (var)'v'[2]", "GET_PROP (syms)'b' () ()"}},
};
INSTANTIATE_TEST_SUITE_P(Soundness, OptimizeTable, ::testing::ValuesIn(kSoundnessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- what the listing does not show -----------------------------------------------------

TEST(Optimize, FoldedConstantIsRegisteredAndOperandsStay) {
    Unit unit(OptimizeLevel::Full);
    inst_list_t insts = unit.list({push(I(2)), push(I(3)), binary(OpCode::ADD)});
    ASSERT_EQ(unit.ctx().consts().size(), 3u); // void, 2, 3
    assemble::optimize(unit.ctx(), insts);
    ASSERT_EQ(insts.size(), 1u);
    const Instruction& in = insts.front();
    EXPECT_EQ(in.opc(), OpCode::PUSH);
    EXPECT_EQ(in.opf(), OpFlags::None);
    ASSERT_EQ(in.size(), 1u);
    const auto& consts = unit.ctx().consts();
    ASSERT_EQ(consts.size(), 4u); // the operands' constants are kept
    EXPECT_EQ(in.opr(0).toInteger(), 3);
    EXPECT_TRUE(consts[3].isInteger());
    EXPECT_EQ(consts[3].toInteger(), 5);
}

TEST(Optimize, FoldedValueReusesAnEqualConstant) {
    Unit unit(OptimizeLevel::Full);
    const auto five = unit.ctx().regConst(I(5));
    inst_list_t insts = unit.list({push(I(2)), push(I(3)), binary(OpCode::ADD)});
    assemble::optimize(unit.ctx(), insts);
    ASSERT_EQ(insts.size(), 1u);
    EXPECT_EQ(insts.front().opr(0).toInteger(), five.id());
    EXPECT_EQ(unit.ctx().consts().size(), 4u);
}

TEST(Optimize, RewritesKeepSourcePositions) {
    Unit unit(OptimizeLevel::Full);
    inst_list_t insts;
    insts.push_back(unit.make(push(I(2)), SourceLocation(1)));
    insts.push_back(unit.make(push(I(3)), SourceLocation(2)));
    insts.push_back(unit.make(binary(OpCode::ADD), SourceLocation(3)));
    insts.push_back(unit.make(unary(OpCode::NOT), SourceLocation(4)));
    insts.push_back(unit.make(jump(OpCode::JT, 1), SourceLocation(5)));
    assemble::optimize(unit.ctx(), insts);
    // PUSH 5 at the ADD's position, then (NOT; JT) → JF at the JT's position, which the next
    // sweeps fold the PUSH into.
    ASSERT_EQ(insts.size(), 1u);
    const Instruction& jf = insts.front();
    EXPECT_EQ(jf.opc(), OpCode::JF);
    EXPECT_EQ(jf.position(), SourceLocation(5));
    EXPECT_EQ(jf.opf(), OpFlags::In0Constant);
    Unit plain(OptimizeLevel::Full);
    inst_list_t sum;
    sum.push_back(plain.make(push(I(2)), SourceLocation(1)));
    sum.push_back(plain.make(push(I(3)), SourceLocation(2)));
    sum.push_back(plain.make(binary(OpCode::ADD), SourceLocation(3)));
    assemble::optimize(plain.ctx(), sum);
    ASSERT_EQ(sum.size(), 1u);
    EXPECT_EQ(sum.front().position(), SourceLocation(3));
}

TEST(Optimize, FixedDivisionByZeroStays) {
    // A fixed divisor of zero raises the same error under DIV and MOD; both stay for the run time.
    for (const OpCode opc : {OpCode::DIV, OpCode::MOD}) {
        Unit unit(OptimizeLevel::Full);
        inst_list_t insts = unit.list({push(Primitive::Fixed(jex::fixed_t::fromInteger(1))),
                                       push(Primitive::Fixed(jex::fixed_t())), binary(opc)});
        ASSERT_NO_THROW(assemble::optimize(unit.ctx(), insts));
        ASSERT_EQ(insts.size(), 1u);
        EXPECT_EQ(insts.front().opc(), opc);
        EXPECT_EQ(insts.front().opf(), OpFlags::In0Constant | OpFlags::In1Constant);
    }
}

TEST(Optimize, EverySectionOfTheContext) {
    for (const OptimizeLevel level : {OptimizeLevel::None, OptimizeLevel::Basic}) {
        Unit unit(level);
        auto& ctx = unit.ctx();
        auto resolver = [&] { return std::make_shared<ast::VariableResolver>(&unit.astCtx()); };
        auto& lambda = ctx.new_section(Bytecode::SectionType::Lambda, {}, string_t(u"lambda"), false, TypeInfo(),
                                       resolver());
        auto& main = ctx.new_section(Bytecode::SectionType::Main, {}, string_t(u"main"), false, TypeInfo(),
                                     resolver());
        for (auto* section : {&lambda, &main})
            for (const In& in : {push(I(1)), pop(), call(0), pop()})
                section->insts().push_back(unit.make(in));
        assemble::optimize(ctx);
        const QStringList expected = level == OptimizeLevel::None
                                         ? QStringList{"PUSH (const)(integer)'1'", "POP", "CALL (arg_groups)0 ()", "POP"}
                                         : QStringList{"CALL[N] (arg_groups)0 ()"};
        EXPECT_EQ(unit.listing(main.insts()), expected);
        EXPECT_EQ(unit.listing(lambda.insts()), expected);
    }
}

TEST(Optimize, EmptyListStaysEmpty) {
    Unit unit(OptimizeLevel::Full);
    inst_list_t insts;
    assemble::optimize(unit.ctx(), insts);
    EXPECT_TRUE(insts.empty());
}

TEST(OptimizeDeath, ResultSlotMissingIsBrokenInvariant) {
    Unit unit(OptimizeLevel::Basic);
    inst_list_t insts = unit.list({op(OpCode::CALL, {plain(0)}), sto(u"v")});
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            assemble::optimize(unit.ctx(), insts);
        },
        "idx < mOpr.size\\(\\)");
}

} // namespace

namespace {

// A chain of constant operations ends as one PUSH of its value; each sweep goes straight to
// the positions that changed, so that the chain's sweeps (one a link) cost time in
// proportion to its length (bench/constant_chain_bench.cpp), not its square.
TEST(OptimizeChains, AConstantChainFoldsToItsValue) {
    constexpr int kLinks = 20000;
    Unit unit(OptimizeLevel::Full);
    std::vector<In> ins{push(I(1))};
    for (int i = 0; i < kLinks; ++i) {
        ins.push_back(push(I(1)));
        ins.push_back(binary(OpCode::ADD));
    }
    ins.push_back(sto(u"v"));
    inst_list_t insts = unit.list(ins);
    assemble::optimize(unit.ctx(), insts);
    EXPECT_EQ(joined(unit.listing(insts)).toStdString(), "STO[0c] (var)'v'[2] (const)(integer)'20001'");
}

// Rewrites far apart in a long list, each needing several sweeps and some marking the
// instruction before them again: the list ends as its runs do each on its own. The runs
// meet without a rule reading across them (each starts with a PUSH, LOAD or GET_ANY after a
// STO or POP), and the last erases its final pair, so that a sweep ends at the list's end.
TEST(OptimizeChains, RewritesFarApartEndAsEachRunAlone) {
    const std::vector<std::vector<In>> runs{
        {push(I(1)), push(I(2)), binary(OpCode::ADD), push(I(3)), binary(OpCode::MUL), sto(u"v")},
        {getAny(u"a"), getProp(u"b"), getProp(u"c"), pop()},
        {load(u"x"), push(I(4)), binary(OpCode::SUB), unary(OpCode::NEG), sto(u"y")},
        {push(I(7)), load(u"x"), binary(OpCode::ADD), pop()},
        {load(u"x"), pop()},
    };
    std::vector<In> all;
    QStringList expected;
    constexpr int kRounds = 400;
    for (int round = 0; round < kRounds; ++round) {
        for (const std::vector<In>& run : runs) {
            all.insert(all.end(), run.begin(), run.end());
            Unit alone(OptimizeLevel::Full);
            inst_list_t insts = alone.list(run);
            assemble::optimize(alone.ctx(), insts);
            expected += alone.listing(insts);
        }
    }
    Unit unit(OptimizeLevel::Full);
    inst_list_t insts = unit.list(all);
    assemble::optimize(unit.ctx(), insts);
    ASSERT_EQ(unit.listing(insts).size(), expected.size());
    EXPECT_EQ(joined(unit.listing(insts)).toStdString(), joined(expected).toStdString());
    // Most of the list is rewritten away.
    EXPECT_LT(insts.size(), all.size() / 2);
}

} // namespace
