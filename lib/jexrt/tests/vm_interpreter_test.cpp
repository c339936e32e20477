// The dispatch loop: one instruction per step, operands from constants, variables and the
// evaluation stack, results pushed or stored, and the errors of instructions it cannot run.

#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/engine.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace jex::test {
namespace {

using vm::Interpreter;
using vm::StackFrame;
using vm::Variable;


std::string stackText(const StackFrame& frame) {
    std::string out;
    for (const Variable& cell : frame.calcStack)
        out += (out.empty() ? "" : " ") + text(cell.to_variant());
    return out;
}

class InterpreterTest : public VmTest {};

// Hand-assembled sequences: the stack and the variables after running them to their end.
struct StackCase {
    const char* name;
    std::function<void(UnitBuilder&)> program;
    const char* stack;     // the evaluation stack, bottom first
    const char* variables; // the variables in id order
};

TEST_F(InterpreterTest, StackAndVariableInstructions) {
    const StackCase cases[] = {
        {"push", [](UnitBuilder& u) { u.op(OpCode::PUSH, {I(u.constant(I(7)))}); }, "(integer)'7'", ""},
        {"pop",
         [](UnitBuilder& u) {
             const long long c = u.constant(I(7));
             u.op(OpCode::PUSH, {I(c)}).op(OpCode::PUSH, {I(c)}).op(OpCode::POP);
         },
         "(integer)'7'", ""},
        {"nop", [](UnitBuilder& u) { u.op(OpCode::NOP); }, "", ""},
        {"dup",
         [](UnitBuilder& u) { u.op(OpCode::PUSH, {I(u.constant(Primitive::String(u"s")))}).op(OpCode::DUP); },
         "(string)'s' (string)'s'", ""},
        {"xchg",
         [](UnitBuilder& u) {
             u.op(OpCode::PUSH, {I(u.constant(I(1)))}).op(OpCode::PUSH, {I(u.constant(I(2)))}).op(OpCode::XCHG);
         },
         "(integer)'2' (integer)'1'", ""},
        {"store popped, load",
         [](UnitBuilder& u) {
             const long long a = u.variable(u"a");
             u.op(OpCode::PUSH, {I(u.constant(I(5)))}).op(OpCode::STO, {I(a), Primitive()}).op(OpCode::LOAD, {I(a)});
         },
         "(integer)'5'", "(integer)'5'"},
        {"store constant",
         [](UnitBuilder& u) {
             const long long a = u.variable(u"a");
             u.op(OpCode::STO, {I(a), I(u.constant(Primitive::String(u"c")))}, OpFlags::In0Constant);
         },
         "", "(string)'c'"},
        {"store variable",
         [](UnitBuilder& u) {
             const long long a = u.variable(u"a");
             const long long b = u.variable(u"b");
             u.op(OpCode::STO, {I(a), I(u.constant(I(3)))}, OpFlags::In0Constant)
                 .op(OpCode::STO, {I(b), I(a)}, OpFlags::In0Variable);
         },
         "", "(integer)'3' (integer)'3'"},
        {"unset variable loads void",
         [](UnitBuilder& u) { u.op(OpCode::LOAD, {I(u.variable(u"a"))}); }, "(void)", "(void)"},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder unit;
        c.program(unit);
        auto frame = frameOf(unit.build());
        const std::size_t count = frame->code().instructions.size();
        EXPECT_EQ(run(*frame), static_cast<int>(count));
        EXPECT_EQ(frame->pc, count);
        EXPECT_EQ(stackText(*frame), c.stack);
        std::string vars;
        for (std::size_t id = 0; id < frame->variableCount(); ++id)
            vars += (vars.empty() ? "" : " ") + text(frame->loadVariable(jex5::variable_id_t(std::int64_t(id))));
        EXPECT_EQ(vars, c.variables);
    }
}

TEST_F(InterpreterTest, StoredConstantIsACopy) {
    UnitBuilder unit;
    const long long a = unit.variable(u"a");
    const long long c = unit.constant(Primitive::String(u"fixed"));
    unit.op(OpCode::STO, {I(a), I(c)}, OpFlags::In0Constant);
    auto frame = frameOf(unit.build());
    run(*frame);
    frame->storeVariable(jex5::variable_id_t(a), Variant(Primitive::String(u"changed")));
    EXPECT_EQ(text(Variant(frame->src().constants[static_cast<std::size_t>(c)])), "(string)'fixed'");
}

TEST_F(InterpreterTest, ResultInstructions) {
    // STO_RET sets the result and lets the run go on; HALT ends it and keeps the result.
    UnitBuilder unit;
    unit.op(OpCode::STO_RET, {I(unit.constant(I(1)))}, OpFlags::In0Constant)
        .op(OpCode::HALT)
        .op(OpCode::STO_RET, {I(unit.constant(I(2)))}, OpFlags::In0Constant);
    auto frame = frameOf(unit.build());
    Interpreter interpreter(context(), *frame);
    EXPECT_TRUE(interpreter.interpret());
    EXPECT_EQ(text(frame->result()), "(integer)'1'");
    EXPECT_FALSE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 2u);
    EXPECT_EQ(text(frame->result()), "(integer)'1'");
    EXPECT_EQ(text(frame->detachResult()), "(integer)'1'");
}

TEST_F(InterpreterTest, EndOfSectionRunsNothing) {
    UnitBuilder unit;
    unit.op(OpCode::NOP);
    auto frame = frameOf(unit.build());
    frame->pc = 1;
    Interpreter interpreter(context(), *frame);
    EXPECT_FALSE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 1u);
}

TEST_F(InterpreterTest, FinishingActorStopsBeforeTheInstruction) {
    UnitBuilder unit;
    unit.op(OpCode::PUSH, {I(unit.constant(I(1)))});
    auto frame = frameOf(unit.build());
    Interpreter interpreter(context(), *frame);
    static_cast<TestActor&>(context().actor()).setFinishing();
    EXPECT_TRUE(context().engine().isAborted());
    EXPECT_FALSE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 0u);
    EXPECT_TRUE(frame->calcStack.empty());
}

// Instructions that cannot run raise Internal_IllegalOpCode with the opcode's number and
// leave the counter past them.
TEST_F(InterpreterTest, IllegalInstructionsRaiseTheCatalogueError) {
    struct Case {
        const char* name;
        std::function<void(UnitBuilder&)> program;
        const char* code;
    };
    const Case cases[] = {
        {"label", [](UnitBuilder& u) { u.op(OpCode::LABEL, {I(0)}); }, "224"},
        {"RET of a variable outside the section",
         [](UnitBuilder& u) { u.op(OpCode::RET, {I(9)}, OpFlags::In0Variable); }, "162"},
        {"constant outside the table", [](UnitBuilder& u) { u.op(OpCode::PUSH, {I(3)}); }, "32"},
        {"negative constant index", [](UnitBuilder& u) { u.op(OpCode::PUSH, {I(-1)}); }, "32"},
        {"missing operand", [](UnitBuilder& u) { u.op(OpCode::LOAD); }, "40"},
        {"text operand", [](UnitBuilder& u) { u.op(OpCode::LOAD, {Primitive::String(u"a")}); }, "40"},
        {"variable outside the section",
         [](UnitBuilder& u) { u.op(OpCode::STO, {I(2), I(u.constant(I(1)))}, OpFlags::In0Constant); }, "44"},
        {"operand variable outside the section",
         [](UnitBuilder& u) { u.op(OpCode::STO_RET, {I(9)}, OpFlags::In0Variable); }, "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder unit;
        c.program(unit);
        auto frame = frameOf(unit.build());
        Interpreter interpreter(context(), *frame);
        try {
            interpreter.interpret();
            ADD_FAILURE() << "no exception";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(e));
            EXPECT_EQ(str(e.message()), str(exceptions::SYS::Internal_IllegalOpCode(string_t(QString::fromLatin1(c.code))).message()));
        }
        EXPECT_EQ(frame->pc, 1u);
    }
}

// The generic operand readers with an operand index.
TEST_F(InterpreterTest, OperandReaders) {
    UnitBuilder unit;
    const long long a = unit.variable(u"a");
    const long long c = unit.constant(I(42));
    unit.op(OpCode::ADD, {Primitive(), I(a), I(c)}, OpFlags::In0Variable | OpFlags::In1Constant)
        .op(OpCode::ADD, {}, OpFlags::None);
    auto frame = frameOf(unit.build());
    Interpreter interpreter(context(), *frame);
    interpreter.setVariable(jex5::variable_id_t(a), Variant(I(9)));
    EXPECT_EQ(text(interpreter.loadVariable(jex5::variable_id_t(a))), "(integer)'9'");

    const auto& code = frame->code().instructions;
    EXPECT_EQ(text(interpreter.loadWithOp0(code[0], 1)), "(integer)'9'");
    EXPECT_EQ(text(interpreter.loadWithOp1(code[0], 2)), "(integer)'42'");

    // Popped operands: operand 0 keeps its cell kind, operand 1 is detached to a value.
    frame->push(Variable::fromUnfound(string_t(u"x"), Reference::Local<IJEXObject>()));
    frame->push(Variable::fromUnfound(string_t(u"y"), Reference::Local<IJEXObject>()));
    EXPECT_EQ(interpreter.loadVariableWithOp1(code[1], 0).type(), Variable::Type::Value);
    EXPECT_EQ(interpreter.loadVariableWithOp0(code[1], 0).type(), Variable::Type::FromUnfound);
    EXPECT_TRUE(frame->calcStack.empty());
}

// Scripts compiled in evaluation mode, plain and optimised, run from their first instruction.
TEST_F(InterpreterTest, CompiledScripts) {
    struct Case {
        const char* source;
        const char* result;
        const char* variables;
    };
    const Case cases[] = {
        {"var a = 1; var b = a; b;", "(integer)'1'", "(integer)'1' (integer)'1'"},
        {"var s = \"x\"; var t = s; s; 7;", "(integer)'7'", "(string)'x' (string)'x'"},
        {"var a; var b = a; a;", "(null)", "(null) (null)"},
        {"var a = 1; a = 2; var b = a; b;", "(integer)'2'", "(integer)'2' (integer)'2'"},
    };
    for (const Case& c : cases) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(std::string(c.source) + (optimize ? " (optimised)" : ""));
            auto frame = frameOf(compileScript(QString::fromUtf8(c.source), optimize), StackFrame::Mode::Login);
            ASSERT_EQ(frame->code().instructions.front().opc(), OpCode::PREP_SRC);
            ASSERT_EQ(frame->code().instructions.back().opc(), OpCode::HALT);
            run(*frame);
            EXPECT_EQ(frame->pc, frame->code().instructions.size());
            EXPECT_TRUE(frame->calcStack.empty());
            EXPECT_EQ(text(frame->result()), c.result);
            std::string vars;
            for (std::size_t id = 0; id < frame->variableCount(); ++id)
                vars += (vars.empty() ? "" : " ") + text(frame->loadVariable(jex5::variable_id_t(std::int64_t(id))));
            EXPECT_EQ(vars, c.variables);
        }
    }
}

using InterpreterDeathTest = InterpreterTest;

TEST_F(InterpreterDeathTest, BrokenInvariantsEndTheProcess) {
    struct Case {
        const char* name;
        std::function<void(UnitBuilder&)> program;
        const char* message;
    };
    const Case cases[] = {
        {"DUP on an empty stack", [](UnitBuilder& u) { u.op(OpCode::DUP); }, "assert\\(sz > 0\\) failed \\["},
        {"XCHG with one cell",
         [](UnitBuilder& u) { u.op(OpCode::PUSH, {I(u.constant(I(1)))}).op(OpCode::XCHG); },
         "assert\\(sz >= 2\\) failed \\["},
        {"POP on an empty stack", [](UnitBuilder& u) { u.op(OpCode::POP); }, "calcStack.size\\(\\) > 0"},
        {"STO popping from an empty stack", [](UnitBuilder& u) { u.op(OpCode::STO, {I(u.variable(u"a")), I(0)}); },
         "calcStack.size\\(\\) > 0"},
        {"illegal operand-0 flags",
         [](UnitBuilder& u) {
             u.op(OpCode::STO, {I(u.variable(u"a")), I(0)}, OpFlags::In0Variable | OpFlags::In0Constant);
         },
         "illegal Op0 flags : "},
        {"undefined opcode", [](UnitBuilder& u) { u.op(static_cast<OpCode>(1)); }, "unknown opcode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder unit;
        c.program(unit);
        auto frame = frameOf(unit.build());
        EXPECT_DEATH(
            {
                routeClassFatalsToStderr();
                run(*frame);
            },
            c.message);
    }
}

} // namespace
} // namespace jex::test
