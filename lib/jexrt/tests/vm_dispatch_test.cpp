// The dispatch loop of Interpreter::run: integers on plain variables and on the evaluation
// stack, plain stores, boolean jumps and a comparison with the jump after it take a short
// road inside the loop. Whatever takes it must end exactly as stepping the same code with
// interpret does, at the edges of the road too: overflow, other kinds of operands, objects,
// bound and typed variables, the compatibility rules, exceptions and aborts.

#include "core_classes_support.h"
#include "vm_support.h"

#include <jexrt/runtime/engine.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using vm::Interpreter;
using vm::StackFrame;
using vm::Variable;


// The result, the evaluation stack and where the counter stopped, or the error raised.
std::string outcome(StackFrame& frame, const std::function<void()>& runIt) {
    try {
        runIt();
    } catch (const jex_exception& e) {
        return "error " + std::to_string(e.code()) + "." + std::to_string(e.sub_code());
    }
    std::string out = text(frame.result());
    for (const Variable& cell : frame.calcStack)
        out += " | " + text(cell.to_variant());
    return out + " @" + std::to_string(frame.pc);
}

class VmDispatch : public VmTest {
protected:
    explicit VmDispatch(ContextOptions options = ContextOptions::None) : VmTest(options) {
        CoreClasses::registerAll(context());
    }

    // The frame run by `run`, and a twin stepped by `interpret`: both must end the same.
    std::string both(const std::shared_ptr<const vm::Executable>& unit, std::uint32_t from,
                     const std::function<void(StackFrame&)>& prepare = {}) {
        auto fast = frameOf(unit);
        auto stepped = frameOf(unit);
        fast->pc = stepped->pc = from;
        if (prepare) {
            prepare(*fast);
            prepare(*stepped);
        }
        const std::string byRun = outcome(*fast, [&] { Interpreter(context(), *fast).run(); });
        const std::string byStep = outcome(*stepped, [&] { run(*stepped); });
        EXPECT_EQ(byRun, byStep);
        return byRun;
    }

    // A script compiled in evaluation mode, from after its source preparation.
    std::string script(const char* source) {
        return both(compileScript(QString::fromUtf8(source), true), 1);
    }

    // A class whose default property "value" keeps a value of its own.
    const Class& boxClass() {
        std::unique_ptr<Class> cls = make(SpecDraft(u"T::Box").property(u"value").defaultProperty(u"value"));
        cls->registerMemberProperty(
            sym(u"value"), ApiVersion(),
            [](IJEXObject* target) { return static_cast<ProbeObject*>(target)->stored; },
            [](IJEXObject* target, Variant&& v) { static_cast<ProbeObject*>(target)->stored = std::move(v); },
            TypeInfo::Unspecified(), NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }
};

class CompatVmDispatch : public VmDispatch {
protected:
    CompatVmDispatch() : VmDispatch(ContextOptions::CompatMode) {}
};

struct ScriptCase {
    const char* source;
    const char* result; // the result and where the counter stopped
};

const ScriptCase kScripts[] = {
    // loops on integer locals: comparisons with the jump after them, increments, stores
    {"var s = 0; for (var i = 0; i < 10; i++) s = (s + i * 3) % 7; s;", "(integer)'2'"},
    {"var s = 0; for (var i = 10; i > 0; i--) s = s - i; s;", "(integer)'-55'"},
    {"var s = 0; for (var i = 0; i <= 4; ++i) s = s * 2 + i; s;", "(integer)'26'"},
    {"var s = 0; var i = 9; while (i >= 3) { s = s + i; i = i - 2; } s;", "(integer)'24'"},
    {"var i = 0; do { i++; } while (!(i >= 5)); i;", "(integer)'5'"},
    {"var a = 3; var b = 4; a < b;", "(boolean)'true'"},
    // increments that deliver a value
    {"var i = 5; var j = i++; j * 10 + i;", "(integer)'56'"},
    {"var i = 5; var j = ++i; j * 10 + i;", "(integer)'66'"},
    {"var i = 5; var j = i--; j * 10 + i;", "(integer)'54'"},
    {"var i = 5; var j = --i; j * 10 + i;", "(integer)'44'"},
    // overflow goes to numbers, as the value model does
    {"var x = 9223372036854775807; x++; x;", "(number)'9223372036854776000'"},
    {"var x = -9223372036854775807; x--; x--; x;", "(number)'-9223372036854776000'"},
    {"var x = 9223372036854775807; var y = x + 1; y;", "(number)'9223372036854776000'"},
    {"var x = 4611686018427387904; var y = x * 2; y;", "(number)'9223372036854776000'"},
    {"var x = -9223372036854775807; var y = x - 2; y;", "(number)'-9223372036854776000'"},
    {"var x = 9007199254740993; x % 2;", nullptr},
    {"var x = 7; var z = 0; x % z;", "(number)'nan'"},
    // remainders at the edges of the integers that doubles hold exactly
    {"var x = 9007199254740992; x % 5;", "(integer)'2'"},
    {"var x = -9007199254740992; x % 5;", "(integer)'-2'"},
    // stores that change the kind of a variable's value
    {"var s = 'a'; s = 5; s;", "(integer)'5'"},
    {"var s = 1; s = 'x'; s;", "(string)'x'"},
    // other kinds of operands
    {"var a = '3'; var b = 4; a + b;", "(integer)'7'"},
    {"var a = 'a'; var b = 'b'; a + b;", "(string)'ab'"},
    {"var a = 2; var b = 2.5; a < b;", "(boolean)'true'"},
    {"var a = 1.5; a++; a;", "(number)'2.5'"},
    {"var a = '10'; var b = '9'; a < b;", "(boolean)'true'"},
    {"var a = true; a++; a;", nullptr},
    {"var a; a++; a;", nullptr},
    {"var a; var b = 1; a < b;", nullptr},
    {"var s = 'x'; for (var i = 0; i < 3; i++) s = s + i; s;", "(integer)'3'"},
    // an operator's result stored into a typed variable is converted by the store
    {"var s: number = 1; s = s + 2; s;", nullptr},
    {"var i = 0; for (; i < 2.5; i++) {} i;", "(integer)'3'"},
    // exceptions inside a loop are caught where the loop runs
    {"var n = 0; for (var i = 0; i < 4; i++) { try { throw 1; } catch (e) { n = n + 1; } } n;", nullptr},
    // a load with the two operators after it, on operands that are not all integers or whose
    // right operator takes its operands in another order: each falls back to a plain load
    {"var x = 5; var y = '3'; var z = x + 2 * y; z;", "(integer)'11'"},
    {"var x = 5; var y = '3'; var z = x + y * 2; z;", "(integer)'11'"},
    {"var x = 5; var y = 4; var z = x + 2 * y; z;", "(integer)'13'"},
    {"var x = 5; var y = 'a'; var z = x - 2 * y; z;", nullptr},
    // a load, two operators and an operator on a held value stored into a variable: into the
    // loaded one, another one, a typed one; with a variable divisor, on overflow, by zero
    {"var m = 5; var s = 3; var i = 2; s = (s + i * 3) % m; s;", "(integer)'4'"},
    {"var s = 3; var i = 2; var t = 'a'; t = (s + i * 3) % 5; t;", "(integer)'4'"},
    {"var s: number = 3; var i = 2; s = (s + i * 3) % 5; s;", nullptr},
    {"var s = 9223372036854775806; var i = 1; s = (s + i * 1) * 2; s;", "(number)'18446744073709550000'"},
    {"var s = 3; var i = 1; s = (s + i * 2) % 0; s;", "(number)'nan'"},
    {"var s = 3; var i = 'x'; s = (s + i * 2) % 5; s;", nullptr},
    // constants beyond 32 bits, and at their edges, as operands and pushed
    {"var x = 5; var z = x + 3000000000 * x; z;", "(integer)'15000000005'"},
    {"var s = 0; for (var i = 0; i < 5000000000; i = i + 2500000000) s = s + 1; s;", "(integer)'2'"},
    {"var s = 0; s = s - 2147483648; s = s - 1; s;", "(integer)'-2147483649'"},
    {"var s = 2147483647; s = s + 1; s;", "(integer)'2147483648'"},
    {"var s = 4294967297; var t = 'q'; s - 1;", "(integer)'4294967296'"},
};

TEST_F(VmDispatch, ScriptsEndAsWhenStepped) {
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(c.source);
        const std::string result = script(c.source);
        if (c.result) {
            EXPECT_EQ(result.substr(0, result.find(" @")), c.result);
        }
    }
}

TEST_F(CompatVmDispatch, ScriptsEndAsWhenStepped) {
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(c.source);
        script(c.source);
    }
}

// Operands of each kind reach the roads of each operator in a loop whose variables change kind
// from one turn to the next: plain integers in the first and third turns (the short road), the
// row's operands in the second (the road misses and the general road runs), and the results of
// all three turns must be the ones stepping gives. The statements are the loop shapes the roads
// are chosen for: an operator stored into a variable, an operator on a constant, a load with a
// product and two more operators ("s = (s + i * k) % m"), and comparisons with a jump after them.
struct KindPair {
    const char* name;
    const char* left;  // assigned to x
    const char* right; // assigned to y
};

const KindPair kKindPairs[] = {
    {"int/int", "17", "5"},
    {"int/negative int", "-17", "5"},
    {"int/number", "7", "2.5"},
    {"number/int", "7.5", "2"},
    {"number/number", "0.5", "0.25"},
    {"strings of digits", "'12'", "'4'"},
    {"strings", "'ab'", "'c'"},
    {"string/int", "'ab'", "3"},
    {"boolean/int", "true", "2"},
    {"void/int", "nothing", "2"},
    {"int/void", "2", "nothing"},
    {"null/int", "null", "2"},
    {"int/null", "2", "null"},
    {"object with a default value/int", "box", "3"},
    {"int/object with a default value", "3", "box"},
    {"int/zero", "7", "0"},
    {"largest int/one", "9223372036854775807", "1"},
    {"smallest int/one", "-9223372036854775807 - 1", "1"},
    {"smallest int/minus one", "-9223372036854775807 - 1", "-1"},
    {"largest int/largest int", "9223372036854775807", "9223372036854775807"},
    {"int beyond doubles/int", "9007199254740993", "2"},
};

const char* const kOperatorStatements[] = {
    "z = x + y;", "z = x - y;", "z = x * y;", "z = x / y;", "z = x % y;",
    "z = x + 3;", "z = x - 3;", "z = x * 3;", "z = x % 3;", "z = x + 2147483647;",
    "z = (x + y * 3) % 7;", "z = (x - y * 3) + 5;", "z = (x + 3 * y) - 5;", "z = (x - y * y) * 3;",
    "z = (x + y * 2) % 1000003;", "z = (x + y * 2) % -3;", "z = (x - y * 2) % 0;", "z = (x + y * 2) * 2147483647;",
    "x = (x + y * 3) % 7; z = x;", "z = (x + y * x) % 5;",
    "z = 0; if (x < y) z = 1;", "z = 0; if (x <= y) z = 1;", "z = 0; if (x > y) z = 1;",
    "z = 0; if (x >= y) z = 1;", "z = 0; if (!(x < y)) z = 1;", "z = x < y;", "z = x >= y;",
    "z = 0; if (x < 3) z = 1;", "z = 0; if (x >= 3) z = 1;",
    // bounded, as the edges of the integers make long counts
    "z = 0; for (var k = x; k < y; k++) { z = z + 1; if (z == 4) break; }",
    "z = 0; for (var k = y; k > x; k--) { z = z + 1; if (z == 4) break; }",
};

// What the second turn gives on some rows, by the value model's rules: integer results, the
// overflow that goes to numbers, remainders by zero, division by zero, the comparisons that
// jump on success or on failure, objects through their default values.
struct KnownTurn {
    const char* statement;
    const char* pair;
    const char* result;
};

const KnownTurn kKnownTurns[] = {
    {"z = x + y;", "int/int", "(integer)'22'"},
    {"z = x + y;", "largest int/one", "(number)'9223372036854776000'"},
    {"z = x - y;", "smallest int/one", "(number)'-9223372036854776000'"},
    {"z = x * y;", "smallest int/minus one", "(number)'9223372036854776000'"},
    {"z = x % y;", "int/zero", "(number)'nan'"},
    {"z = x / y;", "int/zero", "error 2.1"},
    {"z = x + 2147483647;", "int/int", "(integer)'2147483664'"},
    {"z = x % 3;", "int/negative int", "(integer)'-2'"},
    {"z = (x + y * 3) % 7;", "int/int", "(integer)'4'"},
    {"z = (x + y * 3) % 7;", "int/negative int", "(integer)'-2'"},
    {"z = (x + y * 3) % 7;", "object with a default value/int", "(integer)'6'"},
    {"z = (x - y * 3) + 5;", "int/int", "(integer)'7'"},
    {"z = (x + 3 * y) - 5;", "int/int", "(integer)'27'"},
    {"z = (x - y * y) * 3;", "int/int", "(integer)'-24'"},
    {"z = (x - y * y) * 3;", "largest int/largest int", "(number)'-255211775190703800000000000000000000000'"},
    {"z = (x + y * 2) % 1000003;", "largest int/one", "(integer)'675345'"},
    {"z = (x + y * 2) % -3;", "int/negative int", "(integer)'-1'"},
    {"z = (x - y * 2) % 0;", "int/int", "(number)'nan'"},
    {"z = (x + y * 2) * 2147483647;", "int/int", "(integer)'57982058469'"},
    {"z = (x + y * 2) * 2147483647;", "largest int/one", "(number)'19807040619342710000000000000'"},
    {"x = (x + y * 3) % 7; z = x;", "int/int", "(integer)'4'"},
    {"z = (x + y * x) % 5;", "int/int", "(integer)'2'"},
    {"z = 0; if (x < y) z = 1;", "int/int", "(integer)'0'"},
    {"z = 0; if (x < y) z = 1;", "smallest int/one", "(integer)'1'"},
    {"z = 0; if (x <= y) z = 1;", "strings of digits", "(integer)'1'"},
    {"z = 0; if (x > y) z = 1;", "int/int", "(integer)'1'"},
    {"z = 0; if (x >= y) z = 1;", "int/int", "(integer)'1'"},
    {"z = 0; if (x >= y) z = 1;", "void/int", "(integer)'0'"},
    {"z = 0; if (!(x < y)) z = 1;", "int/int", "(integer)'1'"},
    {"z = x < y;", "smallest int/one", "(boolean)'true'"},
    {"z = 0; if (x < 3) z = 1;", "void/int", "(integer)'1'"},
    {"z = 0; if (x >= 3) z = 1;", "int/int", "(integer)'1'"},
    {"z = 0; for (var k = x; k < y; k++) { z = z + 1; if (z == 4) break; }", "smallest int/one", "(integer)'4'"},
    {"z = 0; for (var k = y; k > x; k--) { z = z + 1; if (z == 4) break; }", "void/int", "(integer)'4'"},
};

TEST_F(VmDispatch, OperatorRoadsAgreeWithTheGeneralRoadForEveryKindOfOperand) {
    boxClass();
    std::size_t known = 0;
    for (const char* statement : kOperatorStatements) {
        for (const KindPair& pair : kKindPairs) {
            // Each turn's result apart: a string and an integer add as numbers.
            std::string turns[3];
            for (int turn = 0; turn < 3; ++turn) {
                SCOPED_TRACE(std::string(statement) + " on " + pair.name + ", turn " + std::to_string(turn));
                const std::string source =
                    std::string("var nothing; var box = new T::Box(); box.value = 4; var z = 0; var z0; var z1; var z2;"
                                " for (var i = 0; i < 3; i++) { var x = 6; var y = 4; if (i == 1) { x = ") +
                    pair.left + "; y = " + pair.right + "; } " + statement +
                    " if (i == 0) z0 = z; else if (i == 1) z1 = z; else z2 = z; } z" + std::to_string(turn) + ";";
                const std::string got = script(source.c_str());
                turns[turn] = got.substr(0, got.find(" @"));
            }
            SCOPED_TRACE(std::string(statement) + " on " + pair.name);
            // The same integers before and after the miss: the road still takes them.
            EXPECT_EQ(turns[0], turns[2]);
            for (const KnownTurn& k : kKnownTurns) {
                if (std::string(k.statement) == statement && std::string(k.pair) == pair.name) {
                    EXPECT_EQ(turns[1], k.result);
                    ++known;
                }
            }
        }
    }
    EXPECT_EQ(known, std::size(kKnownTurns));
}

// Hand-assembled instructions on one variable `v` that is bound to a value held elsewhere or
// holds an object with a default property: the general road writes through the binding or
// the property, by `run` as by stepping.
TEST_F(VmDispatch, VariablesThatAreNotPlainTakeTheGeneralRoad) {
    const Class& box = boxClass();
    Variant held;
    Reference::Local<IJEXObject> owner = object(box);
    auto bound = [&](StackFrame& frame, long long v) {
        held = Variant(Primitive::Integer(5));
        frame.storeVariableRef(jex5::variable_id_t(v), &held);
    };
    auto boxed = [&](StackFrame& frame, long long v) {
        as(owner).stored = Variant(Primitive::Integer(5));
        frame.storeVariable(jex5::variable_id_t(v), Variant(owner));
    };
    auto boundValue = [&] { return text(held); };
    auto boxedValue = [&] { return text(as(owner).stored); };
    auto increment = [](int kind, OpFlags acc) {
        return [kind, acc](UnitBuilder& u, long long v) { u.op(OpCode::INCR_STO, {I(kind), I(v), Primitive()}, acc); };
    };
    auto withConstant = [](OpCode opc, long long value) {
        return [opc, value](UnitBuilder& u, long long v) {
            u.op(opc, {I(u.constant(I(value))), I(v)}, OpFlags::In0Constant | OpFlags::In1Variable);
        };
    };
    struct Case {
        const char* name;
        std::function<void(UnitBuilder&, long long v)> code;
        std::function<void(StackFrame&, long long v)> prepare;
        const char* outcome;
        std::function<std::string()> place; // what the variable stands for afterwards
        const char* value;
    };
    const Case cases[] = {
        {"bound, incremented", increment(1, OpFlags::AccDiscard), bound, "(void) @1", boundValue, "(integer)'6'"},
        {"bound, incremented and delivered", increment(0, OpFlags::None), bound, "(void) | (integer)'6' @1",
         boundValue, "(integer)'6'"},
        {"bound, stored",
         [](UnitBuilder& u, long long v) {
             u.op(OpCode::PUSH, {I(u.constant(I(9)))}).op(OpCode::STO, {I(v), Primitive()});
         },
         bound, "(void) @2", boundValue, "(integer)'9'"},
        {"bound, added", withConstant(OpCode::ADD, 2), bound, "(void) | (integer)'7' @1", boundValue,
         "(integer)'5'"},
        {"bound, added and stored",
         [](UnitBuilder& u, long long v) {
             u.op(OpCode::ADD, {I(u.constant(I(2))), I(v)}, OpFlags::In0Constant | OpFlags::In1Variable)
                 .op(OpCode::STO, {I(v), Primitive()});
         },
         bound, "(void) @2", boundValue, "(integer)'7'"},
        {"object, decremented", increment(3, OpFlags::AccDiscard), boxed, "(void) @1", boxedValue, "(integer)'4'"},
        {"object, compared", withConstant(OpCode::LT, 6), boxed, "(void) | (boolean)'true' @1", boxedValue,
         "(integer)'5'"},
        {"object, multiplied", withConstant(OpCode::MUL, 3), boxed, "(void) | (integer)'15' @1", boxedValue,
         "(integer)'5'"},
    };
    for (const Case& c : cases) {
        UnitBuilder u;
        const long long v = u.variable(u"v");
        c.code(u, v);
        auto unit = u.build();
        for (const bool byRun : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byRun ? " (run)" : " (stepped)"));
            auto frame = frameOf(unit);
            frame->targetStack.push_back(Reference::Local<IJEXObject>());
            c.prepare(*frame, v);
            const std::string got = outcome(*frame, [&] {
                Interpreter interpreter(context(), *frame);
                if (byRun)
                    interpreter.run();
                else
                    while (interpreter.interpret()) {
                    }
            });
            EXPECT_EQ(got, c.outcome);
            EXPECT_EQ(c.place(), c.value);
        }
    }
}

// The loop moves by pointer only along jumps that land in the section: any other jump ends
// the run with the counter at its target, past the end or wrapped before the start, as
// stepping ends it; so do the instructions that end a section without RET or HALT.
TEST_F(VmDispatch, JumpsOutOfTheSectionEndTheRunAtTheirTargets) {
    struct Case {
        const char* name;
        std::function<void(UnitBuilder&)> code;
        std::uint32_t pc;
    };
    const Case cases[] = {
        {"past the end", [](UnitBuilder& u) { u.op(OpCode::JUMP, {I(5)}).op(OpCode::HALT); }, 6},
        {"before the start", [](UnitBuilder& u) { u.op(OpCode::JUMP, {I(-3)}).op(OpCode::HALT); }, 0xFFFFFFFEu},
        {"on a popped boolean",
         [](UnitBuilder& u) {
             u.op(OpCode::PUSH, {I(u.constant(Primitive::Boolean(true)))}).op(OpCode::JT, {I(-4)}).op(OpCode::HALT);
         },
         0xFFFFFFFEu},
        {"after a comparison",
         [](UnitBuilder& u) {
             u.op(OpCode::LT, {I(u.constant(I(2))), I(u.constant(I(1)))}, OpFlags::In0Constant | OpFlags::In1Constant)
                 .op(OpCode::JT, {I(5)})
                 .op(OpCode::HALT);
         },
         7},
        {"to the end", [](UnitBuilder& u) { u.op(OpCode::JUMP, {I(0)}); }, 1},
        {"by an operator at the end",
         [](UnitBuilder& u) {
             u.op(OpCode::ADD, {I(u.constant(I(2))), I(u.constant(I(1)))}, OpFlags::In0Constant | OpFlags::In1Constant)
                 .op(OpCode::POP);
         },
         2},
        {"by a comparison and its jump at the end",
         [](UnitBuilder& u) {
             u.op(OpCode::LT, {I(u.constant(I(2))), I(u.constant(I(1)))}, OpFlags::In0Constant | OpFlags::In1Constant)
                 .op(OpCode::JF, {I(-2)});
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder u;
        c.code(u);
        EXPECT_EQ(both(u.build(), 0), "(void) @" + std::to_string(c.pc));
    }
}

TEST_F(VmDispatch, RunEndsAtOnceOnAnAbortedEngine) {
    UnitBuilder u;
    u.op(OpCode::JUMP, {I(-1)});
    auto frame = frameOf(u.build());
    context().engine().abort();
    Interpreter(context(), *frame).run();
    EXPECT_EQ(frame->pc, 0u);
}

// A loop that runs far longer than the shell's timer takes to make a repaint request, and
// what the request's callback does to stop it.
struct RepaintStop {
    const char* name;
    const char* source;
    bool finish; // the actor finishes, instead of the engine being aborted
};

class VmRepaint : public VmDispatch, public ::testing::WithParamInterface<RepaintStop> {};

// The loop's only way out before its bound is the repaint request: the loop serves it at the
// post-instruction work of its increment or at its backward jump, and what the callback does
// stops the next step.
TEST_P(VmRepaint, ALoopServesTheRepaintRequestAndStopsAtWhatItsCallbackDoes) {
    const RepaintStop& c = GetParam();
    // The abort repaints the shell's status itself: only the first repaint stops the loop.
    bool stopped = false;
    context().shell().registerForceRepaintCalback([&] {
        if (std::exchange(stopped, true))
            return;
        if (c.finish)
            static_cast<TestActor&>(context().actor()).setFinishing();
        else
            context().engine().abort();
    });
    auto frame = frameOf(compileScript(QString::fromUtf8(c.source), true));
    frame->pc = 1;
    Interpreter(context(), *frame).run();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(context().engine().isAborted());
    EXPECT_LT(frame->pc, frame->decoded().size()); // inside the loop, not past its end
}

INSTANTIATE_TEST_SUITE_P(
    Loops, VmRepaint,
    ::testing::Values(
        RepaintStop{"ForLoopAborted", "var i = 0; for (var n = 0; n < 100000000; n++) i = n; i;", false},
        RepaintStop{"ForLoopFinishing", "var i = 0; for (var n = 0; n < 100000000; n++) i = n; i;", true},
        RepaintStop{"WhileLoopAborted", "var i = 0; while (i < 100000000) i++; i;", false},
        RepaintStop{"WhileLoopFinishing", "var i = 0; while (i < 100000000) i++; i;", true},
        // Loops on short roads alone: their backward jumps serve the request.
        RepaintStop{"ComparedJumpAborted", "var i = 0; while (i < 100000000) i = i + 1; i;", false},
        RepaintStop{"PlainJumpAborted", "var i = 0; while (true) { i = i + 1; if (i > 100000000) break; } i;", false},
        RepaintStop{"DoWhileFinishing", "var i = 0; do { i = i + 1; } while (i < 100000000); i;", true}),
    [](const ::testing::TestParamInfo<RepaintStop>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
