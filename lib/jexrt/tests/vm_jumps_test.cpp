#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/engine.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using JumpsTest = VmTest;

// --- conditional jumps ---

struct ConditionCase {
    const char* name;
    Primitive value;
    bool truthy;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}

class ConditionalJumps : public VmTest, public ::testing::WithParamInterface<ConditionCase> {};

// JT/JF over a constant operand: the result says whether the jump was taken.
TEST_P(ConditionalJumps, FollowTheValuesTruth) {
    for (OpCode opc : {OpCode::JT, OpCode::JF}) {
        UnitBuilder u;
        const long long value = u.constant(GetParam().value);
        const long long one = u.constant(I(1));
        const long long two = u.constant(I(2));
        u.op(opc, {I(3), I(value)}, OpFlags::In0Constant)
            .op(OpCode::PUSH, {I(one)})
            .op(OpCode::STO_RET, {})
            .op(OpCode::HALT)
            .op(OpCode::PUSH, {I(two)})
            .op(OpCode::STO_RET, {})
            .op(OpCode::HALT);
        auto frame = frameOf(u.build());
        run(*frame);
        const bool jumped = (opc == OpCode::JT) == GetParam().truthy;
        EXPECT_EQ(frame->result().getInteger(), jumped ? 2 : 1) << GetParam().name << " " << int(opc);
        EXPECT_TRUE(frame->calcStack.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ConditionalJumps,
                         ::testing::Values(ConditionCase{"zero", I(0), false}, ConditionCase{"one", I(1), true},
                                           ConditionCase{"true", Primitive::Boolean(true), true},
                                           ConditionCase{"false", Primitive::Boolean(false), false},
                                           ConditionCase{"null", Primitive::Null(), false},
                                           ConditionCase{"void", Primitive(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JumpsTest, ConditionalOperandsComeFromTheStackOrAVariable) {
    UnitBuilder u;
    const long long flag = u.variable(u"flag");
    const long long yes = u.constant(Primitive::Boolean(true));
    // A popped operand is consumed; a variable operand leaves the stack alone.
    u.op(OpCode::PUSH, {I(yes)})
        .op(OpCode::JT, {I(1)})
        .op(OpCode::HALT)
        .op(OpCode::JF, {I(1), I(flag)}, OpFlags::In0Variable)
        .op(OpCode::HALT)
        .op(OpCode::PUSH, {I(yes)})
        .op(OpCode::STO_RET, {})
        .op(OpCode::HALT);
    auto frame = frameOf(u.build());
    run(*frame);
    EXPECT_EQ(frame->pc, 8u) << "both jumps taken (flag is void)";
    EXPECT_TRUE(frame->result().getBoolean());
    EXPECT_TRUE(frame->calcStack.empty());
}

TEST_F(JumpsTest, UnconditionalJumps) {
    UnitBuilder u;
    u.op(OpCode::JUMP, {I(0)}).op(OpCode::JUMP, {I(1)}).op(OpCode::HALT).op(OpCode::JUMP, {I(-1)});
    auto frame = frameOf(u.build());
    vm::Interpreter interpreter(context(), *frame);
    EXPECT_TRUE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 1u) << "offset 0 continues with the next instruction";
    EXPECT_TRUE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 3u) << "the HALT is skipped";
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(interpreter.interpret());
        EXPECT_EQ(frame->pc, 3u) << "offset -1 repeats the jump itself";
    }
}

TEST_F(JumpsTest, AJumpPastTheEndEndsTheRun) {
    for (long long offset : {5LL, -3LL}) {
        UnitBuilder u;
        u.op(OpCode::JUMP, {I(offset)}).op(OpCode::HALT);
        auto frame = frameOf(u.build());
        EXPECT_EQ(run(*frame), 1) << offset;
        EXPECT_EQ(frame->pc, static_cast<std::uint32_t>(1 + offset)) << "the counter wraps";
    }
}

TEST_F(JumpsTest, JnnPushesAndJumpsUnlessNull) {
    struct Case {
        Primitive value;
        bool jumps;
    };
    for (const Case& c : {Case{I(0), true}, Case{Primitive::String(string_t(u"")), true}, Case{Primitive::Null(), false},
                          Case{Primitive(), false}}) {
        UnitBuilder u;
        const long long value = u.constant(c.value);
        u.op(OpCode::JNN, {I(1), I(value)}, OpFlags::In0Constant).op(OpCode::HALT).op(OpCode::HALT);
        auto frame = frameOf(u.build());
        run(*frame);
        EXPECT_EQ(frame->pc, c.jumps ? 3u : 2u) << c.value.toHRString().q_str().toStdString();
        ASSERT_EQ(frame->calcStack.size(), c.jumps ? 1u : 0u);
        if (c.jumps) {
            EXPECT_EQ(frame->calcStack.back().to_variant().getPrimitive(), c.value);
        }
    }
}

TEST_F(JumpsTest, JnnDropsANullReference) {
    UnitBuilder u;
    u.op(OpCode::JNN, {I(1)}).op(OpCode::HALT).op(OpCode::HALT);
    auto frame = frameOf(u.build());
    frame->push(Variant(Reference::Local<IJEXObject>()));
    run(*frame);
    EXPECT_EQ(frame->pc, 2u);
    EXPECT_TRUE(frame->calcStack.empty());
}

TEST_F(JumpsTest, MalformedJumpsAreIllegalOpCodes) {
    struct Case {
        OpCode opc;
        std::vector<Primitive> operands;
    };
    const std::vector<Case> cases = {
        {OpCode::JUMP, {}},
        {OpCode::JUMP, {Primitive::String(string_t(u"1"))}},
        {OpCode::JUMP, {I(1LL << 31)}},
        {OpCode::JSR, {I(-(1LL << 31) - 1)}},
        {OpCode::JESC, {I(0), I(0)}},
        {OpCode::D_VV, {I(0)}},
        {OpCode::D_BP, {I(0)}},
        {OpCode::D_INT, {I(0)}},
        {OpCode::D_ST_MK, {}},
    };
    for (const Case& c : cases) {
        UnitBuilder u;
        u.op(c.opc, c.operands);
        auto frame = frameOf(u.build());
        vm::Interpreter interpreter(context(), *frame);
        try {
            interpreter.interpret();
            ADD_FAILURE() << int(c.opc) << " ran";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(e)) << e.what();
        }
    }
}

// --- compiled loops and branches ---

TEST_F(JumpsTest, CompiledLoopsAndBranches) {
    struct Case {
        const char16_t* text;
        long long result;
    };
    const std::vector<Case> cases = {
        {u"var i = 0; var s = 0; while (i < 5) { s = s + i; i = i + 1; } s;", 10},
        {u"var i = 0; do { i = i + 2; } while (i < 7); i;", 8},
        {u"var s = 0; for (var i = 0; i < 5; i++) { if (i == 2) continue; s = s + i; } s;", 8},
        {u"var i = 0; for (;;) { if (i >= 3) break; i++; } i;", 3},
        {u"var n = 0; for (var i = 0; i < 3; i++) for (var j = 0; j < 4; j++) { if (j == 2) break; n++; } n;", 6},
        {u"var a; var b = 2; a ?? b;", 2},
        {u"var a = 1; a ?? 3;", 1},
        {u"var c = 0; c ? 4 : 5;", 5},
        {u"var c = 1; if (c) 6; else 7;", 6},
    };
    for (const Case& c : cases) {
        auto frame = frameOf(compileScript(QString::fromUtf16(c.text)));
        if (frame->code().instructions.front().opc() == OpCode::PREP_SRC)
            frame->pc = 1;
        run(*frame);
        EXPECT_EQ(frame->pc, frame->code().instructions.size()) << QString::fromUtf16(c.text).toStdString();
        ASSERT_TRUE(frame->result().isInteger()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(frame->result().getInteger(), c.result) << QString::fromUtf16(c.text).toStdString();
        EXPECT_TRUE(frame->calcStack.empty()) << QString::fromUtf16(c.text).toStdString();
    }
}

// --- escapes and finally subroutines ---

TEST_F(JumpsTest, JescCutsAndPadsBothStacks) {
    UnitBuilder u;
    const long long one = u.constant(I(1));
    u.op(OpCode::PUSH, {I(one)})
        .op(OpCode::PUSH, {I(one)})
        .op(OpCode::PUSH, {I(one)})
        .op(OpCode::JESC, {I(1), I(1), I(1)})
        .op(OpCode::HALT)
        .op(OpCode::JESC, {I(0), I(4), I(3)});
    auto frame = frameOf(u.build());
    frame->targetStack.resize(2);
    vm::Interpreter interpreter(context(), *frame);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 5u);
    ASSERT_EQ(frame->calcStack.size(), 1u);
    EXPECT_EQ(frame->calcStack[0].to_variant().getInteger(), 1);
    EXPECT_EQ(frame->targetStack.size(), 1u);

    ASSERT_TRUE(interpreter.interpret());
    ASSERT_EQ(frame->calcStack.size(), 4u);
    EXPECT_EQ(frame->calcStack[0].to_variant().getInteger(), 1) << "kept cells stay";
    EXPECT_TRUE(frame->calcStack[3].to_variant().isVoid()) << "appended cells are empty";
    ASSERT_EQ(frame->targetStack.size(), 3u);
    EXPECT_TRUE(frame->targetStack[2].empty());
}

TEST_F(JumpsTest, JescWithBadStackSizesIsFatal) {
    UnitBuilder negative;
    negative.op(OpCode::JESC, {I(0), I(-1), I(1)});
    auto a = frameOf(negative.build());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            run(*a);
        },
        "assert\\(saveCalcStackNum >= 0\\) failed \\[.*PC=[0-9]+\\)\\]");
    UnitBuilder noTarget;
    noTarget.op(OpCode::JESC, {I(0), I(0), I(0)});
    auto b = frameOf(noTarget.build());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            run(*b);
        },
        "assert\\(saveTargetStackNum >= 1\\) failed \\[");
}

TEST_F(JumpsTest, JsrAndJretRunAFinallyBlockAsASubroutine) {
    UnitBuilder u;
    const long long x = u.variable(u"x");
    const long long a = u.constant(I(10));
    const long long b = u.constant(I(20));
    u.op(OpCode::JSR, {I(3)})            // 0: return point 1
        .op(OpCode::PUSH, {I(a)})        // 1
        .op(OpCode::STO_RET, {})         // 2
        .op(OpCode::HALT)                // 3
        .op(OpCode::PUSH, {I(b)})        // 4: the finally block
        .op(OpCode::STO, {I(x)})         // 5
        .op(OpCode::JRET);               // 6
    auto frame = frameOf(u.build());
    EXPECT_EQ(run(*frame), 6);
    EXPECT_EQ(frame->result().getInteger(), 10);
    EXPECT_EQ(frame->loadVariable(jex5::variable_id_t(x)).getInteger(), 20);
    EXPECT_TRUE(frame->calcStack.empty());
}

// --- debugger hooks without a debugger ---

TEST_F(JumpsTest, ABreakWithoutDebuggerGoesOnAtOnce) {
    UnitBuilder u;
    u.op(OpCode::D_INT, {Primitive::String(string_t(u"here"))}).op(OpCode::HALT);
    auto frame = frameOf(u.build());
    EXPECT_EQ(run(*frame), 1);
    EXPECT_EQ(frame->pc, 2u);
    EXPECT_FALSE(context().engine().isAborted());
}

TEST_F(JumpsTest, VisibleVariableSetsReachTheFrame) {
    UnitBuilder u;
    u.variable(u"a");
    u.variable(u"b");
    u.variable(u"c");
    u.section().visibleVarSets = {{jex5::variable_id_t(0)}, {jex5::variable_id_t(1), jex5::variable_id_t(2)}};
    u.op(OpCode::D_VV, {I(1)}).op(OpCode::D_VV, {I(0)});
    auto frame = frameOf(u.build());
    vm::Interpreter interpreter(context(), *frame);
    interpreter.interpret();
    EXPECT_EQ(frame->getVisibleVariables(), (std::unordered_set<std::int64_t>{1, 2}));
    interpreter.interpret();
    EXPECT_EQ(frame->getVisibleVariables(), (std::unordered_set<std::int64_t>{0}));
}

TEST_F(JumpsTest, StackMarksCheckTheStackDiscipline) {
    UnitBuilder u;
    const long long one = u.constant(I(1));
    u.op(OpCode::D_ST_MK, {I(7)})
        .op(OpCode::PUSH, {I(one)})
        .op(OpCode::POP)
        .op(OpCode::D_ST_CH, {I(7)})
        .op(OpCode::D_ST_CH, {I(8)}) // never marked: passes
        .op(OpCode::PUSH, {I(one)})
        .op(OpCode::D_ST_CH, {I(7)});
    auto frame = frameOf(u.build());
    frame->targetStack.resize(1); // a running frame always has a target
    vm::Interpreter interpreter(context(), *frame);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(interpreter.interpret());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            interpreter.interpret();
        },
        "failed");
}

TEST_F(JumpsTest, AssertInstructionIsAFatalAssertion) {
    UnitBuilder u;
    u.op(OpCode::D_ASSERT);
    auto frame = frameOf(u.build());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            run(*frame);
        },
        "interpreter_jumps\\.cpp:[0-9]+ - assert\\(false\\) failed \\[OpCode::Assert\\]\\.");
}

// --- runs that the engine aborts (an abort shows on the actor's shell) ---

class ShellVmTest : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;

protected:
    explicit ShellVmTest(ContextOptions options = ContextOptions::None)
        : mActor(options), mScope(mActor.context().enter()) {
        context().setup();
    }

    ActorContext& context() { return mActor.context(); }
    std::unique_ptr<vm::StackFrame> frameOf(std::shared_ptr<const vm::Executable> unit) {
        return std::make_unique<vm::StackFrame>(context(), vm::StackFrame::Mode::Normal, std::move(unit),
                                                jex5::code_section_id_t(0), Reference::Local<IJEXObject>(),
                                                namespace_t());
    }
    int run(vm::StackFrame& frame, int limit = 10000) {
        vm::Interpreter interpreter(context(), frame);
        int steps = 0;
        while (steps < limit && interpreter.interpret())
            ++steps;
        return steps;
    }
};

TEST_F(ShellVmTest, AnEndlessJumpEndsWhenTheEngineAborts) {
    UnitBuilder u;
    u.op(OpCode::JUMP, {I(-1)});
    auto frame = frameOf(u.build());
    vm::Interpreter interpreter(context(), *frame);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(interpreter.interpret());
    context().engine().abort();
    EXPECT_FALSE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 0u);
}

// --- debugger hooks with a debugger ---

// Records what the virtual machine tells the debugger, and answers as told.
class RecordingDebugger : public DebugInterface {
public:
    using DebugInterface::DebugInterface;

    int onBreakablePointReached(const std::shared_ptr<const vm::Executable>& executable,
                                compiler::jex5::code_section_id_t sectionId, std::uint32_t index) override {
        points.push_back(index);
        lastExecutable = executable.get();
        lastSection = sectionId.id();
        return answer;
    }
    int performBreakPointReached(const string_t& resource, compiler::common::LinePosition) override {
        breaks.push_back(resource.q_str().toStdString());
        return answer;
    }

    int answer = kContinue;
    std::vector<std::uint32_t> points;
    std::vector<std::string> breaks;
    const vm::Executable* lastExecutable = nullptr;
    std::uint64_t lastSection = ~0ULL;
};

// Installed before the actor boots, restored after it is gone.
struct DebuggerInstalled {
    DebuggerInstalled()
        : saved(ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, [](ActorContext& c) {
              return std::make_unique<RecordingDebugger>(c);
          })) {}
    ~DebuggerInstalled() { ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, std::move(saved)); }
    ActorServiceRegistry::Factory saved;
};

class DebuggerTest : private DebuggerInstalled, public ShellVmTest {
protected:
    explicit DebuggerTest(ContextOptions options = ContextOptions::DebuggingEnabled) : ShellVmTest(options) {}
    RecordingDebugger& debugger() { return static_cast<RecordingDebugger&>(context().debugInterface()); }

    std::shared_ptr<const vm::Executable> breakableUnit() {
        UnitBuilder u;
        u.section().breakablePoints.resize(2);
        u.op(OpCode::D_BP, {I(1)})
            .op(OpCode::D_INT, {Primitive::String(string_t(u"why"))})
            .op(OpCode::D_BP, {I(0)})
            .op(OpCode::HALT);
        return u.build();
    }
};

class UndebuggedActor : public DebuggerTest {
protected:
    UndebuggedActor() : DebuggerTest(ContextOptions::None) {}
};

TEST_F(DebuggerTest, BreakablePointsAndBreaksReachTheDebugger) {
    auto unit = breakableUnit();
    auto frame = frameOf(unit);
    EXPECT_EQ(run(*frame), 3);
    EXPECT_EQ(debugger().points, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(debugger().breaks, (std::vector<std::string>{"why"}));
    EXPECT_EQ(debugger().lastExecutable, unit.get());
    EXPECT_EQ(debugger().lastSection, 0u);
}

TEST_F(DebuggerTest, StoppingAtABreakablePointAbortsTheEngine) {
    debugger().answer = DebugInterface::kStop;
    auto frame = frameOf(breakableUnit());
    EXPECT_EQ(run(*frame), 1);
    EXPECT_TRUE(context().engine().isAborted());
    EXPECT_EQ(frame->pc, 1u) << "the next step stops before the break";
    EXPECT_TRUE(debugger().breaks.empty());
}

// The dispatch loop of a whole run looks at the abort right after an instruction that ran
// other code, as the step-by-step run does before the next one.
TEST_F(DebuggerTest, RunStopsRightAfterTheBreakablePointThatAborts) {
    debugger().answer = DebugInterface::kStop;
    UnitBuilder u;
    u.section().breakablePoints.resize(1);
    const long long v = u.variable(u"v");
    u.op(OpCode::STO, {I(v), I(u.constant(I(0)))}, OpFlags::In0Constant)
        .op(OpCode::INCR_STO, {I(1), I(v), Primitive()}, OpFlags::AccDiscard)
        .op(OpCode::D_BP, {I(0)})
        .op(OpCode::D_INT, {Primitive::String(string_t(u"why"))})
        .op(OpCode::JUMP, {I(-4)});
    auto frame = frameOf(u.build());
    vm::Interpreter(context(), *frame).run();
    EXPECT_TRUE(context().engine().isAborted());
    EXPECT_EQ(frame->pc, 3u);
    EXPECT_EQ(frame->loadVariable(jex5::variable_id_t(v)).toInteger(), 1);
    EXPECT_TRUE(debugger().breaks.empty());
}

TEST_F(UndebuggedActor, BreakablePointsNeedTheDebuggingOptionButBreaksDoNot) {
    debugger().answer = DebugInterface::kStop;
    auto frame = frameOf(breakableUnit());
    EXPECT_EQ(run(*frame), 3);
    EXPECT_TRUE(debugger().points.empty());
    EXPECT_EQ(debugger().breaks, (std::vector<std::string>{"why"}));
    EXPECT_FALSE(context().engine().isAborted()) << "a break's answer is ignored";
}

} // namespace
} // namespace jex::test
