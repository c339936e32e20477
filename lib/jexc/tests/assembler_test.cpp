#include "asm_support.h"

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jexc/jex5/ast/expr.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace jex::test;
using jex::Primitive;
using jex::compiler::common::SourceLocation;
using jex::compiler::common::SourceRange;
using jex5::jump_label_t;
using jex5::LabelType;
using SectionType = jex5::Bytecode::SectionType;

QString lbl(const jump_label_t& l) { return QStringLiteral("%1, %2").arg(l.id()).arg(static_cast<int>(l.tag())); }

class AssemblerTest : public ::testing::Test {
protected:
    AssemblerTest()
        : mSection(&f.newSection(SectionType::Function)),
          mAsm(std::make_unique<assemble::Assembler>(f.asmCtx(), *mSection)) {}

    assemble::Assembler& as() { return *mAsm; }
    QStringList insts() const { return instTexts(mSection->insts()); }

    AsmFixture f;
    assemble::SectionInfo* mSection;
    std::unique_ptr<assemble::Assembler> mAsm;
};

TEST(JumpLabel, IssuedNumbersGrowAndNeverRepeatAcrossThreads) {
    const jump_label_t a = jump_label_t::issue(LabelType::IfTrue);
    const jump_label_t b = jump_label_t::issue(LabelType::IfTrue);
    EXPECT_FALSE(a.empty());
    EXPECT_LT(a.id(), b.id());
    EXPECT_TRUE(jump_label_t().empty());
    EXPECT_EQ(jump_label_t(a.id(), LabelType::Case), a) << "labels are told apart by number alone";

    constexpr int kPerThread = 2000;
    std::vector<std::uint64_t> ids[2];
    auto issue = [&](int t) {
        for (int i = 0; i < kPerThread; ++i)
            ids[t].push_back(jump_label_t::issue(LabelType::Break).id());
    };
    std::thread t0(issue, 0), t1(issue, 1);
    t0.join();
    t1.join();
    std::vector<std::uint64_t> all(ids[0]);
    all.insert(all.end(), ids[1].begin(), ids[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(JumpLabel, TypeTexts) {
    EXPECT_EQ(QString::fromUtf16(jex5::labelType2str(LabelType::Unknown)), QStringLiteral("?"));
    EXPECT_EQ(QString::fromUtf16(jex5::labelType2str(LabelType::Break)), QStringLiteral("break"));
    EXPECT_EQ(QString::fromUtf16(jex5::labelType2str(LabelType::IfFalse)), QStringLiteral("if-false"));
    EXPECT_EQ(QString::fromUtf16(jex5::labelType2str(LabelType::FinallyComplete)), QStringLiteral("finally-complete"));
    EXPECT_EQ(QString::fromUtf16(jex5::labelType2str(LabelType::ShortCircuitEnd)), QStringLiteral("short-circuit-end"));
}

TEST_F(AssemblerTest, NewAssemblerState) {
    LogRecorder rec;
    EXPECT_EQ(as().position(), SourceLocation(0));
    EXPECT_EQ(as().sectionId(), mSection->id());
    EXPECT_EQ(as().sectionType(), SectionType::Function);
    EXPECT_EQ(as().markStackState().id(), 1u);
    EXPECT_EQ(as().markStackState().id(), 2u);
    EXPECT_EQ(as().findBreakControlScope(), nullptr);
    EXPECT_EQ(as().findContinueControlScope(), nullptr);
    EXPECT_EQ(as().findFinallyControlScope(), nullptr);
    EXPECT_TRUE(insts().isEmpty()) << "stack checks are off";
    as().finalize();
    EXPECT_TRUE(as().isFinalized());
    EXPECT_TRUE(rec.find(jex::LogLevel::Error, jex::LogType::Compiler, QStringLiteral("Assembler")).empty());
}

TEST_F(AssemblerTest, EmitILReplacesFlagsAndStampsThePosition) {
    as().setPosition(SourceLocation(7));
    as().emitIL(jex5::Instruction(jex5::OpCode::ADD, jex5::OpFlags::AccDiscard, SourceLocation(99), {}),
                jex5::OpFlags::In0Variable);
    as().emitIL(jex5::OpCode::NOP);
    const auto& list = mSection->insts();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().opf(), jex5::OpFlags::In0Variable);
    EXPECT_EQ(list.front().position(), SourceLocation(99)) << "a made instruction keeps its own position";
    EXPECT_EQ(list.back().position(), SourceLocation(7));
    EXPECT_EQ(list.back().opf(), jex5::OpFlags::None);
}

TEST_F(AssemblerTest, LabelAndJumpInstructions) {
    const jump_label_t l = jump_label_t::issue(LabelType::IfEnd);
    const jump_label_t c1 = jump_label_t::issue(LabelType::Case);
    const jump_label_t c2 = jump_label_t::issue(LabelType::Case);
    const jump_label_t d = jump_label_t::issue(LabelType::Default);
    assemble::ControlScope scope;
    scope.stackDepth = 2;
    scope.thisDepth = 3;
    as().emitLabel(l);
    as().emitJump(l);
    as().emitJt(l);
    as().emitJf(l);
    as().emitJnn(l);
    as().emitJsr(l);
    as().emitJret();
    as().emitJesc(l, scope);
    as().emitSwitch({c1, c2}, d);
    as().emitSwitch({}, d);
    const QString L = lbl(l);
    EXPECT_EQ(insts(), (QStringList{
                           "__LABEL__ " + L, "JUMP " + L, "JT " + L + ", -", "JF " + L + ", -", "JNN " + L + ", -",
                           "JSR " + L, "JRET", "JESC " + L + ", 2, 3",
                           "SWITCH " + lbl(d) + ", " + lbl(c1) + ", " + lbl(c2), "SWITCH " + lbl(d),
                       }));
}

TEST_F(AssemblerTest, EmptyLabelsAreBrokenInvariants) {
    EXPECT_DEATH({ routeFatalLogToStderr(); as().emitJump(jump_label_t()); }, "!lbl.empty\\(\\)");
    EXPECT_DEATH({ routeFatalLogToStderr(); as().emitSwitch({}, jump_label_t()); }, "!defaultLabel.empty\\(\\)");
    const jump_label_t d = jump_label_t::issue(LabelType::Default);
    EXPECT_DEATH({ routeFatalLogToStderr(); as().emitSwitch({jump_label_t()}, d); }, "!lbl.empty\\(\\)");
    EXPECT_DEATH({ routeFatalLogToStderr(); as().subBreakPointLevel(); }, "mBreakPointLevel > 0");
}

TEST_F(AssemblerTest, BreakContinueScopesNestAndSwitchClearsContinue) {
    auto& loop = as().enterBCControlScope();
    EXPECT_EQ(loop.breakLabel.tag(), LabelType::Break);
    EXPECT_EQ(loop.continueLabel.tag(), LabelType::Continue);
    EXPECT_LT(loop.breakLabel.id(), loop.continueLabel.id());
    EXPECT_EQ(loop.stackDepth, 0u);
    EXPECT_EQ(loop.thisDepth, 1u) << "the root scope holds the function's receiver";
    EXPECT_TRUE(loop.finallyLabel.empty());

    auto& sw = as().enterBCControlScope();
    sw.continueLabel = jump_label_t();
    EXPECT_EQ(as().findContinueControlScope(), &loop);
    EXPECT_EQ(as().findBreakControlScope(), &sw);
    as().leaveControlScope();
    EXPECT_EQ(as().findBreakControlScope(), &loop);
    as().leaveControlScope();
    EXPECT_EQ(as().findBreakControlScope(), nullptr);
}

TEST_F(AssemblerTest, StackSaveScopeDepthsReachJesc) {
    as().enterStackSaveScope(1, 0);
    auto& loop = as().enterBCControlScope();
    EXPECT_EQ(loop.stackDepth, 1u);
    EXPECT_EQ(loop.thisDepth, 1u);
    auto& inner = as().enterStackSaveScope(2, 1);
    EXPECT_EQ(inner.stackDepth, 3u);
    EXPECT_EQ(inner.thisDepth, 2u);
    EXPECT_TRUE(inner.breakLabel.empty());
    as().emitJesc(loop.breakLabel, loop);
    EXPECT_EQ(insts(), QStringList{"JESC " + lbl(loop.breakLabel) + ", 1, 1"});
    as().leaveControlScope();
    as().leaveControlScope();
    as().leaveControlScope();
}

TEST_F(AssemblerTest, UnwindFinallyCallsFinallyBlocksDownToTheTarget) {
    auto& target = as().enterBCControlScope();
    auto& f1 = as().enterFinallyControlScope(f.script().context());
    auto& f2 = as().enterFinallyControlScope(f.script().context());
    EXPECT_EQ(f1.finallyLabel.tag(), LabelType::FinallyBegin);
    EXPECT_EQ(as().findFinallyControlScope(), &f2);
    as().unwindFinally(target);
    EXPECT_EQ(insts(), (QStringList{"JSR " + lbl(f2.finallyLabel), "JSR " + lbl(f1.finallyLabel)}));
    mSection->insts().clear();

    // The target's own finally block is called too.
    as().unwindFinally(f1);
    EXPECT_EQ(insts(), (QStringList{"JSR " + lbl(f2.finallyLabel), "JSR " + lbl(f1.finallyLabel)}));
    mSection->insts().clear();
    as().leaveControlScope();
    as().unwindFinally(f1);
    EXPECT_EQ(insts(), QStringList{"JSR " + lbl(f1.finallyLabel)});
    mSection->insts().clear();

    // A target not on the stack: every finally block.
    assemble::ControlScope stranger;
    as().enterFinallyControlScope(f.script().context());
    as().unwindFinally(stranger);
    EXPECT_EQ(insts().size(), 2);
    mSection->insts().clear();
    as().unwindAllFinally();
    EXPECT_EQ(insts().size(), 2);
    as().leaveControlScope();
    as().leaveControlScope();
    as().leaveControlScope();
}

TEST_F(AssemblerTest, FinalizeHandsOverTryScopesAndReportsUnbalancedScopes) {
    LogRecorder rec;
    auto& outer = as().createTryScope();
    auto& inner = as().createTryScope();
    EXPECT_EQ(outer.tryBeginLabel.tag(), LabelType::TryBegin);
    EXPECT_EQ(outer.tryEndLabel.tag(), LabelType::TryEnd);
    EXPECT_LT(outer.tryBeginLabel.id(), outer.tryEndLabel.id());
    const auto outerBegin = outer.tryBeginLabel;
    const auto innerBegin = inner.tryBeginLabel;
    as().enterBCControlScope();
    as().enterStackSaveScope(0, 0);
    as().finalize();
    ASSERT_EQ(mSection->tryScopeList().size(), 2u);
    EXPECT_EQ(mSection->tryScopeList().front().tryBeginLabel, outerBegin);
    EXPECT_EQ(mSection->tryScopeList().back().tryBeginLabel, innerBegin);
    EXPECT_EQ(rec.find(jex::LogLevel::Error, jex::LogType::Compiler, QString()),
              std::vector<QString>{QStringLiteral("Assembler : invalid control label count on finalize '3'1")});
    as().finalize();
    EXPECT_EQ(rec.find(jex::LogLevel::Error, jex::LogType::Compiler, QString()).size(), 1u);
    as().createTryScope();
    mAsm.reset();
    EXPECT_EQ(mSection->tryScopeList().size(), 2u) << "scopes made after finalize never reach the section";
}

TEST_F(AssemblerTest, StopPointsFollowTheOptions) {
    const SourceRange range(SourceLocation(4), SourceLocation(9));
    const jex5::visible_variable_set_id_t set(3);
    as().emitBreakPoint(range, set);
    as().emitVisibleVars(range, set);
    const auto serial = as().markStackState();
    as().checkStackState(serial);
    EXPECT_EQ(insts(), QStringList{"_D_VV 3"});
    mSection->insts().clear();

    f.asmCtx().setBreakPointEnabled(true);
    f.asmCtx().setCheckStackEnabled(true);
    as().addBreakPointLevel();
    as().emitBreakPoint(range, set);
    as().subBreakPointLevel();
    as().emitBreakPoint(range, set);
    const auto s2 = as().markStackState();
    as().checkStackState(s2);
    EXPECT_EQ(insts(), (QStringList{"_D_VV 3", "_D_BP 4, 9, 1", "_D_VV 3", "_D_BP 4, 9, 0", "_D_ST_MK 2",
                                    "_D_ST_CH 2"}));
}

TEST_F(AssemblerTest, PositionAnchorsNestAndRestore) {
    as().setPosition(SourceLocation(1));
    {
        assemble::PositionAnchor outer(as(), SourceLocation(10));
        {
            assemble::PositionAnchor inner(as(), SourceLocation(20));
            EXPECT_EQ(as().position(), SourceLocation(20));
            inner.dispose();
            EXPECT_EQ(as().position(), SourceLocation(10));
            inner.dispose();
            EXPECT_EQ(as().position(), SourceLocation(10));
            as().setPosition(SourceLocation(15));
            inner.update(SourceLocation(30)); // saves 15 again
            EXPECT_EQ(as().position(), SourceLocation(30));
        }
        EXPECT_EQ(as().position(), SourceLocation(15));
        outer.update(SourceLocation(40)); // not disposed: keeps the saved 1
    }
    EXPECT_EQ(as().position(), SourceLocation(1));
}

TEST_F(AssemblerTest, ValueInstructions) {
    const jex5::variable_id_t v(5);
    as().emitPush(Primitive::Integer(42));
    as().emitPush(Primitive::Integer(42));
    as().emitPop();
    as().emitDup();
    as().emitXchg();
    as().emitBox();
    as().emitUnbox();
    as().emitExpand();
    as().emitLoad(v);
    as().emitSto(v);
    as().emitStoRet();
    as().emitReflect(jex5::code_section_id_t(2), jex5::code_section_id_t(3));
    as().emitCompSto(jex5::CompoundOperatorType::Mul, v);
    as().emitCompSet(jex5::CompoundOperatorType::Sub);
    as().emitCompSet(jex5::CompoundOperatorType::Mod, jex5::constant_id_t(1));
    as().emitInclSto(jex5::IncrementOperatorType::PostDecrement, v);
    as().emitInclSet(jex5::IncrementOperatorType::PreIncrement);
    as().emitSet();
    as().emitPushThis();
    as().emitPopThis();
    as().emitCall(3);
    as().emitRet();
    as().emitThrow();
    EXPECT_EQ(insts(), (QStringList{"PUSH 1", "PUSH 1", "POP", "DUP", "XCHG", "BOX", "UNBOX", "EXPAND -", "LOAD 5",
                                    "STO 5, -", "STO_RET -", "REFLECT 2, 3", "COMP_STO 2, 5, -", "COMP_SET 1, -",
                                    "COMP_SET 4, 1", "INCR_STO 3, 5, -", "INCR_SET 0, -", "SET -, -, -", "PUSH_THIS",
                                    "POP_THIS -", "CALL 3, -", "RET -", "THROW -"}));
    for (const auto& in : mSection->insts()) {
        const auto expected = in.opc() == jex5::OpCode::COMP_SET && in.size() == 2 && !in.operands()[1].isVoid()
                                  ? jex5::OpFlags::In0Constant
                                  : jex5::OpFlags::None;
        EXPECT_EQ(in.opf(), expected) << instText(in).toStdString();
    }
    EXPECT_EQ(f.asmCtx().consts()[1], Primitive::Integer(42));
}

TEST_F(AssemblerTest, NameInstructionsShareSymbolIds) {
    const jex::symbol_t name = jex::symbol_t::fromString(jex::string_t(u"foo"));
    as().emitGetAny(name);
    as().emitGetProp(jex::symbol_t::fromString(jex::string_t(u"FOO")));
    as().emitNewFunc(jex5::code_section_id_t(4), 2, name, true, false);
    as().emitNewFunc(jex5::code_section_id_t(4), 0, name, true, true);
    as().emitNewFunc(jex5::code_section_id_t(4), 0, name, false, false);
    as().emitGetNS(jex5::qname_id_t());
    as().emitGetNS(jex5::qname_id_t({name}, true));
    as().emitGetNS(jex5::qname_id_t({jex::symbol_t::fromString(jex::string_t(u"a")), name}, false));

    const auto id = f.asmCtx().symbolTable().add(name).id();
    ASSERT_NE(id, 0u);
    const QString bin = QStringLiteral("bin:") + QString::number(id, 16).rightJustified(2, u'0').toUpper() + QStringLiteral("000000");
    const QString sid = QString::number(id);
    const auto nullId = f.asmCtx().regConst(Primitive::Null()).id();
    const auto aId = f.asmCtx().symbolTable().add(jex::symbol_t::fromString(jex::string_t(u"a"))).id();
    EXPECT_EQ(insts(), (QStringList{"GET_ANY " + bin + ", -", "GET_PROP " + bin + ", -, -",
                                    "NEW_FUNC " + sid + ", 4, 2, -", "NEW_FUNC " + sid + ", 4, 0, -",
                                    "NEW_FUNC " + sid + ", 4, 0, -", "PUSH " + QString::number(nullId),
                                    "GET_NS true, " + sid, "GET_NS false, " + QString::number(aId) + ", " + sid}));
    std::vector<jex5::OpFlags> flags;
    for (const auto& in : mSection->insts())
        if (in.opc() == jex5::OpCode::NEW_FUNC)
            flags.push_back(in.opf());
    EXPECT_EQ(flags, (std::vector<jex5::OpFlags>{jex5::OpFlags::SpecialDeclared,
                                                 jex5::OpFlags::SpecialDeclared | jex5::OpFlags::SpecialStore,
                                                 jex5::OpFlags::None}));
}

TEST_F(AssemblerTest, CallArgumentsAreGroupedByRunsAndExpansions) {
    auto& ctx = f.script().context();
    auto imm = [&](long long v, long long at) {
        return ctx.make<ast::Immediate>(SourceRange(SourceLocation(at), SourceLocation(at + 1)), Primitive::Integer(v));
    };
    auto c = [&](long long v) { return QString::number(f.asmCtx().regConst(Primitive::Integer(v)).id()); };
    struct Case {
        std::vector<std::pair<bool, long long>> args; // (expanded, value)
        std::uint64_t groups;
        QStringList code;
    };
    const Case cases[] = {
        {{}, 0, {}},
        {{{false, 10}, {false, 20}}, 1, {"PUSH " + c(10), "PUSH " + c(20), "PUSH " + c(2)}},
        {{{true, 10}, {true, 20}}, 2, {"PUSH " + c(10), "EXPAND -", "PUSH " + c(20), "EXPAND -"}},
        {{{false, 10}, {false, 20}, {true, 30}, {false, 40}},
         3,
         {"PUSH " + c(10), "PUSH " + c(20), "PUSH " + c(2), "PUSH " + c(30), "EXPAND -", "PUSH " + c(40),
          "PUSH " + c(1)}},
    };
    for (const Case& cs : cases) {
        ast::ArgumentList args;
        for (const auto& [expand, v] : cs.args)
            args.emplace_back(imm(v, 0), expand);
        mSection->insts().clear();
        EXPECT_EQ(as().emitCallArgs(args), cs.groups);
        EXPECT_EQ(insts(), cs.code);
    }
}

TEST(AssemblerReflect, ReferencesInAReflectInitialiserRecordTheirObjects) {
    AsmFixture f(QStringLiteral("var abc = 1;\n"));
    auto& ctx = f.script().context();
    auto ref = ctx.make<ast::Immediate>(SourceRange(SourceLocation(4), SourceLocation(7)), Primitive::Integer(7));
    ref->resultInfo.kind = ast::ValueKind::ObjectRef;
    const QString seven = QString::number(f.asmCtx().regConst(Primitive::Integer(7)).id());

    auto& eval = f.newSection(SectionType::RefEval);
    {
        assemble::Assembler as(f.asmCtx(), eval);
        assemble::Assembler::emitExprForReflect(as, *ref);
    }
    EXPECT_EQ(instTexts(eval.insts()), QStringList{"PUSH " + seven}) << "only an initialiser records";

    auto& init = f.newSection(SectionType::RefInit);
    assemble::Assembler as(f.asmCtx(), init);
    as.setPosition(SourceLocation(1));
    assemble::Assembler::emitExprForReflect(as, *ref);
    assemble::Assembler::emitExprForReflect(as, *ref);
    const auto& targets = init.variableResolver().variableList();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].name.str(), jex::string_t(u"<refl_tgt>"));
    const QString v0 = QString::number(targets[0].varId.id());
    const QString v1 = QString::number(targets[1].varId.id());
    EXPECT_EQ(instTexts(init.insts()), (QStringList{"PUSH " + seven, "DUP", "ADD_REFLT " + v0, "PUSH " + seven, "DUP",
                                                    "ADD_REFLT " + v1}));
    for (const auto& in : init.insts()) {
        if (in.opc() == jex5::OpCode::ADD_REFLT) {
            EXPECT_EQ(in.position(), SourceLocation(4));
        }
    }
    EXPECT_EQ(as.position(), SourceLocation(1));

    // A computed value records nothing.
    ref->resultInfo.kind = ast::ValueKind::Computed;
    init.insts().clear();
    assemble::Assembler::emitExprForReflect(as, *ref);
    EXPECT_EQ(instTexts(init.insts()), QStringList{"PUSH " + seven});
}

TEST(AssemblerFromTree, StartsTheSectionOfTheCodeSection) {
    AsmFixture f(QStringLiteral("var a = 1;\n"));
    const auto& main = *f.script().context().rootNode()->section;
    assemble::Assembler as(f.asmCtx(), main);
    EXPECT_EQ(as.sectionId().id(), 0u);
    EXPECT_EQ(as.sectionType(), SectionType::Main);
    EXPECT_EQ(&as.variableResolver(), main.resolver().get()) << "the resolver is shared, not copied";
    EXPECT_EQ(f.asmCtx().sections()[0]->caption(), jex::string_t(u"main @1, 1"));
}

} // namespace
