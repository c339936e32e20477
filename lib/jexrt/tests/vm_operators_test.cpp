// The value operators: compiled expressions, the operand sources of hand-assembled
// instructions, the order in which operands are taken and converted, the compatibility
// rules, the type test, boxing, streams, argument expansion, and their errors.

#include "core_classes_support.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>

#include <jex/types/exception.h>
#include <jex/types/sys_errors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Allocations of the calling thread are counted while a test asks for it: the threads that
// the actor's services start (with their event dispatchers) allocate at times of their own.
namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (tCounting)
        ++tAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace jex::test {
namespace {

using objects::builtin::IntegerRangeIteratorObject;
using vm::Interpreter;
using vm::StackFrame;
using vm::Variable;
using ErrorTest = bool (*)(const jex_exception&);


std::string stackText(const StackFrame& frame) {
    std::string out;
    for (const Variable& cell : frame.calcStack)
        out += (out.empty() ? "" : " ") + text(cell.to_variant());
    return out;
}

Primitive S(const char16_t* text) {
    return Primitive::String(string_t(text));
}

Primitive N(double v) {
    return Primitive::Number(v);
}

// A class-name operand of the unit, as the compiler encodes one.
Primitive className(UnitBuilder& u, const char* name) {
    auto& symbols = u.unit().src.symbols;
    return Primitive::Binary(symbols.add(qname_t::fromString(string_t(QString::fromUtf8(name)))).to_binary(symbols));
}

class VmOperators : public VmTest {
protected:
    explicit VmOperators(ContextOptions options = ContextOptions::None) : VmTest(options) {
        CoreClasses::registerAll(context());
    }

    // Runs a script compiled in evaluation mode from after its source preparation; its result.
    std::string eval(const char* source, bool optimize) {
        auto frame = frameOf(compileScript(QString::fromUtf8(source), optimize));
        frame->pc = 1;
        run(*frame);
        EXPECT_TRUE(frame->calcStack.empty());
        return text(frame->result());
    }

    // The error that running the script raises; none is a failure.
    void expectError(const char* source, ErrorTest test) {
        auto frame = frameOf(compileScript(QString::fromUtf8(source)));
        frame->pc = 1;
        try {
            run(*frame);
            ADD_FAILURE() << source << ": no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(test(e)) << source << ": " << e.what();
        }
    }

    // Runs a hand-assembled unit to its end; the evaluation stack, bottom first.
    std::string runUnit(UnitBuilder& u) {
        auto frame = frameOf(u.build());
        run(*frame);
        return stackText(*frame);
    }

    // A class whose default property "value" is read through a getter that logs `tag`.
    const Class& loggingClass() {
        std::unique_ptr<Class> cls =
            make(SpecDraft(u"T::Logged").property(u"value").defaultProperty(u"value").method(u"<<"));
        cls->registerMemberProperty(
            sym(u"value"), ApiVersion(),
            [this](IJEXObject* target) {
                log.push_back(str(as(Reference::Local<IJEXObject>(target->handleId())).name().str()));
                return as(Reference::Local<IJEXObject>(target->handleId())).stored;
            },
            [](IJEXObject* target, Variant&& v) { static_cast<ProbeObject*>(target)->stored = std::move(v); },
            TypeInfo::Unspecified(), NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"<<"), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&& args) {
                static_cast<ProbeObject*>(target)->calls.push_back("<< " + str(args.at(0).toHRString()));
                return Variant(Primitive::String(string_t(u"streamed")));
            },
            NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    Reference::Local<IJEXObject> logged(const Class& cls, const char16_t* name, Primitive value) {
        Reference::Local<IJEXObject> object = this->object(cls);
        object->_setName(sym(name));
        as(object).stored = Variant(std::move(value));
        return object;
    }

    std::vector<std::string> log;
};

class CompatVmOperators : public VmOperators {
protected:
    CompatVmOperators() : VmOperators(ContextOptions::CompatMode) {}
};

TEST_F(VmOperators, CompiledExpressions) {
    struct Case {
        const char* source;
        const char* result;
    };
    const Case cases[] = {
        // arithmetic: the primitive's promotion rules
        {"1 + 2;", "(integer)'3'"},
        {"'a' + 1;", "(integer)'1'"},
        {"'2' + 1;", "(integer)'3'"},
        {"'a' + 'b';", "(string)'ab'"},
        {"var a = 10; var b = 4; a - b;", "(integer)'6'"},
        {"2 * 3.5;", "(integer)'7'"},
        {"7 / 2;", "(number)'3.5'"},
        {"7 % 3;", "(integer)'1'"},
        {"7 % 0;", "(number)'nan'"},
        {"9223372036854775807 + 1;", "(number)'9223372036854776000'"},
        {"var a = 5; -a;", "(integer)'-5'"},
        // equality: loose converts, strict does not
        {"1 == '1';", "(boolean)'true'"},
        {"1 ==& '1';", "(boolean)'false'"},
        {"1 ==& 1;", "(boolean)'true'"},
        {"1 != '1';", "(boolean)'false'"},
        {"1 !=& '1';", "(boolean)'true'"},
        {"null == null;", "(boolean)'true'"},
        // order across types
        {"2 < 10;", "(boolean)'true'"},
        {"'2' < '10';", "(boolean)'false'"},
        {"2 < '10';", "(boolean)'true'"},
        {"1 <= 1;", "(boolean)'true'"},
        {"2 <= 1;", "(boolean)'false'"},
        {"3 > 2;", "(boolean)'true'"},
        {"3 >= 4;", "(boolean)'false'"},
        // logical: & and | take both operands; && and || are jumps
        {"true & 0;", "(boolean)'false'"},
        {"0 | 'x';", "(boolean)'true'"},
        {"!0;", "(boolean)'true'"},
        {"1 && 'x';", "(string)'x'"},
        {"0 && 'x';", "(boolean)'false'"},
        {"0 || 2;", "(integer)'2'"},
        {"1 || 2;", "(boolean)'true'"},
        // type tests of primitives
        {"1 instanceOf JEX::Common::Core::Number;", "(boolean)'true'"},
        {"true instanceOf JEX::Common::Core::Number;", "(boolean)'true'"},
        {"'s' instanceOf JEX::Common::Core::Number;", "(boolean)'false'"},
        {"'s' instanceOf JEX::Common::Core::String;", "(boolean)'true'"},
        {"null instanceOf JEX::Common::Core::String;", "(boolean)'false'"},
    };
    for (const Case& c : cases) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(std::string(c.source) + (optimize ? " (optimised)" : ""));
            EXPECT_EQ(eval(c.source, optimize), c.result);
        }
    }
}

// A flat chain of operators is no nesting: 1+1+...+1 compiles link by link and runs, however
// long it is.
TEST_F(VmOperators, AFlatChainOfAnyLengthCompilesAndRuns) {
    for (const int terms : {1998, 100'000}) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(std::to_string(terms) + (optimize ? " optimised" : ""));
            const QString source = QStringLiteral("var a = 1; a") + QStringLiteral("+a").repeated(terms - 1) + u';';
            auto frame = frameOf(compileScript(source, optimize));
            frame->pc = 1;
            run(*frame, 1 << 20);
            EXPECT_EQ(text(frame->result()), "(integer)'" + std::to_string(terms) + "'");
        }
    }
}

TEST_F(VmOperators, ErrorsAreCatalogued) {
    struct Case {
        const char* source;
        ErrorTest test;
    };
    const Case cases[] = {
        {"7 / 0;", exceptions::SYS::is_Arithmetic_DividedByZero},
        {"var a = 0; 1 / a;", exceptions::SYS::is_Arithmetic_DividedByZero},
        {"7.5 / 0.0;", exceptions::SYS::is_Arithmetic_DividedByZero},
        {"1 instanceOf No::Such::Class;", exceptions::SYS::is_ClassAccess_ClassNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        expectError(c.source, c.test);
    }
}

// The ways a binary operator's two operands can arrive.
struct OperandSource {
    const char* name;
    OpFlags flags;
    bool leftOnStack;  // else the left operand is variable or constant "left"
    bool rightOnStack; // pushed after the left one
};
const OperandSource kOperandSources[] = {
    {"both popped", OpFlags::None, true, true},
    {"0v", OpFlags::In0Variable, true, false},
    {"0c", OpFlags::In0Constant, true, false},
    {"1v", OpFlags::In1Variable, false, true},
    {"1c", OpFlags::In1Constant, false, true},
    {"0v 1v", OpFlags::In0Variable | OpFlags::In1Variable, false, false},
    {"0c 1c", OpFlags::In0Constant | OpFlags::In1Constant, false, false},
    {"0c 1v", OpFlags::In0Constant | OpFlags::In1Variable, false, false},
};

// Stores the two values into the variables "left" and "right", then leaves them where `source`
// says (a popped left operand is loaded from its variable, a popped right one pushed as a
// constant) and answers the operands of the binary operator; `leftVariable` is "left"'s id.
std::vector<Primitive> operandsFrom(UnitBuilder& u, const OperandSource& source, Primitive leftValue,
                                    Primitive rightValue, long long& leftVariable) {
    const long long leftConstant = u.constant(std::move(leftValue));
    const long long rightConstant = u.constant(std::move(rightValue));
    leftVariable = u.variable(u"left");
    const long long right = u.variable(u"right");
    u.op(OpCode::STO, {I(leftVariable), I(leftConstant)}, OpFlags::In0Constant)
        .op(OpCode::STO, {I(right), I(rightConstant)}, OpFlags::In0Constant);
    if (source.leftOnStack)
        u.op(OpCode::LOAD, {I(leftVariable)});
    if (source.rightOnStack)
        u.op(OpCode::PUSH, {I(rightConstant)});
    const bool op0Constant = (source.flags & OpFlags::In0Mask) == OpFlags::In0Constant;
    const bool op1Constant = (source.flags & OpFlags::In1Mask) == OpFlags::In1Constant;
    return {I(op0Constant ? rightConstant : right), I(op1Constant ? leftConstant : leftVariable)};
}

// SUB computes left minus right whichever way each operand arrives.
TEST_F(VmOperators, OperandSources) {
    for (const OperandSource& c : kOperandSources) {
        SCOPED_TRACE(c.name);
        UnitBuilder u;
        long long left = 0;
        u.op(OpCode::SUB, operandsFrom(u, c, I(10), I(3), left), c.flags);
        EXPECT_EQ(runUnit(u), "(integer)'7'");
    }
}

// ADD joins two texts whichever way each arrives, leaving the variables it reads as they were
// and nothing but the sum on the stack; a text with a number takes the general road.
TEST_F(VmOperators, TextSumOperandSources) {
    for (const bool numberRight : {false, true}) {
        for (const OperandSource& c : kOperandSources) {
            SCOPED_TRACE(std::string(c.name) + (numberRight ? " (number right)" : ""));
            UnitBuilder u;
            long long left = 0;
            u.op(OpCode::ADD, operandsFrom(u, c, S(u"ab"), numberRight ? I(12) : S(u"cd"), left), c.flags);
            auto frame = frameOf(u.build());
            run(*frame);
            EXPECT_EQ(stackText(*frame), numberRight ? "(integer)'12'" : "(string)'abcd'");
            EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(left))), "(string)'ab'");
        }
    }
}

// A broken operand is refused before anything is taken.
TEST_F(VmOperators, MalformedOperandsAreIllegal) {
    const std::function<void(UnitBuilder&)> programs[] = {
        [](UnitBuilder& u) { u.op(OpCode::ADD, {I(7), Primitive()}, OpFlags::In0Variable); },
        [](UnitBuilder& u) { u.op(OpCode::ADD, {Primitive(), I(7)}, OpFlags::In1Constant); },
        [](UnitBuilder& u) { u.op(OpCode::ADD, {Primitive()}, OpFlags::In1Constant); },
        [](UnitBuilder& u) { u.op(OpCode::ISOF, {I(1)}); },
    };
    for (const auto& program : programs) {
        UnitBuilder u;
        program(u);
        auto frame = frameOf(u.build());
        try {
            run(*frame);
            ADD_FAILURE() << "no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(e)) << e.what();
        }
    }
}

// The results of the operators ignore the result destination: they are always pushed.
TEST_F(VmOperators, ResultDestinationIsIgnored) {
    UnitBuilder u;
    const long long a = u.variable(u"a");
    u.op(OpCode::ADD, {I(u.constant(I(1))), I(u.constant(I(2)))},
         OpFlags::In0Constant | OpFlags::In1Constant | OpFlags::AccDiscard)
        .op(OpCode::NOT, {I(a)}, OpFlags::In0Variable | OpFlags::AccVariable);
    EXPECT_EQ(runUnit(u), "(integer)'3' (boolean)'true'");
}

// The right operand is taken and converted first; & converts both even when one is false.
TEST_F(VmOperators, OperandsAreConvertedRightFirst) {
    const Class& cls = loggingClass();
    for (const OpCode opc : {OpCode::ADD, OpCode::AND, OpCode::OR}) {
        SCOPED_TRACE(static_cast<int>(opc));
        log.clear();
        UnitBuilder u;
        const long long l = u.variable(u"l");
        const long long r = u.variable(u"r");
        u.op(opc, {I(r), I(l)}, OpFlags::In0Variable | OpFlags::In1Variable);
        auto frame = frameOf(u.build());
        frame->storeVariable(jex5::variable_id_t(l), Variant(logged(cls, u"left", I(1))));
        frame->storeVariable(jex5::variable_id_t(r), Variant(logged(cls, u"right", I(0))));
        run(*frame);
        EXPECT_EQ(log, (std::vector<std::string>{"right", "left"}));
        EXPECT_EQ(stackText(*frame),
                  opc == OpCode::ADD ? "(integer)'1'" : opc == OpCode::AND ? "(boolean)'false'" : "(boolean)'true'");
    }
}

// Equality compares objects by their default values and by identity.
TEST_F(VmOperators, EqualityOfObjects) {
    const Class& cls = loggingClass();
    UnitBuilder u;
    const long long a = u.variable(u"a");
    const long long b = u.variable(u"b");
    const long long one = u.constant(I(1));
    u.op(OpCode::EQ, {I(one), I(a)}, OpFlags::In0Constant | OpFlags::In1Variable)
        .op(OpCode::EQS, {I(one), I(a)}, OpFlags::In0Constant | OpFlags::In1Variable)
        .op(OpCode::EQ, {I(b), I(a)}, OpFlags::In0Variable | OpFlags::In1Variable)
        .op(OpCode::EQS, {I(a), I(a)}, OpFlags::In0Variable | OpFlags::In1Variable)
        .op(OpCode::NEQS, {I(b), I(a)}, OpFlags::In0Variable | OpFlags::In1Variable);
    auto frame = frameOf(u.build());
    frame->storeVariable(jex5::variable_id_t(a), Variant(logged(cls, u"a", I(1))));
    frame->storeVariable(jex5::variable_id_t(b), Variant(logged(cls, u"b", I(1))));
    run(*frame);
    EXPECT_EQ(stackText(*frame),
              "(boolean)'true' (boolean)'false' (boolean)'true' (boolean)'true' (boolean)'true'");
}

// The modes differ for remainders by zero, loose equality and values without an order.
struct ModeCase {
    const char* name;
    OpCode opc;
    Primitive left;
    Primitive right;
    const char* normal;
    const char* compat;
};

std::vector<ModeCase> modeCases() {
    return {
        {"mod by zero", OpCode::MOD, I(7), I(0), "(number)'nan'", "(integer)'0'"},
        {"mod number by zero", OpCode::MOD, N(7.5), N(0), "(number)'nan'", "(integer)'0'"},
        {"mod", OpCode::MOD, I(7), I(4), "(integer)'3'", "(integer)'3'"},
        {"void == ''", OpCode::EQ, Primitive(), S(u""), "(boolean)'false'", "(boolean)'true'"},
        {"void != ''", OpCode::NEQ, Primitive(), S(u""), "(boolean)'true'", "(boolean)'false'"},
        {"void ==& ''", OpCode::EQS, Primitive(), S(u""), "(boolean)'false'", "(boolean)'false'"},
        {"void !=& ''", OpCode::NEQS, Primitive(), S(u""), "(boolean)'true'", "(boolean)'true'"},
        {"null < 1", OpCode::LT, Primitive::Null(), I(1), "(boolean)'true'", "(boolean)'false'"},
        {"null <= 1", OpCode::LTE, Primitive::Null(), I(1), "(boolean)'true'", "(boolean)'false'"},
        {"null > 1", OpCode::GT, Primitive::Null(), I(1), "(boolean)'false'", "(boolean)'false'"},
        {"null >= 1", OpCode::GTE, Primitive::Null(), I(1), "(boolean)'false'", "(boolean)'false'"},
        {"1 <= 1", OpCode::LTE, I(1), I(1), "(boolean)'true'", "(boolean)'true'"},
        {"2 >= 1", OpCode::GTE, I(2), I(1), "(boolean)'true'", "(boolean)'true'"},
    };
}

void runModeCases(VmOperators& test, bool compat, const std::function<std::string(UnitBuilder&)>& runUnit) {
    (void)test;
    for (const ModeCase& c : modeCases()) {
        SCOPED_TRACE(c.name);
        UnitBuilder u;
        u.op(OpCode::PUSH, {I(u.constant(c.left))}).op(OpCode::PUSH, {I(u.constant(c.right))}).op(c.opc);
        // The previous generation writes booleans as 1 and 0.
        std::string expected = compat ? c.compat : c.normal;
        if (compat && expected.rfind("(boolean)", 0) == 0)
            expected = expected == "(boolean)'true'" ? "(boolean)'1'" : "(boolean)'0'";
        EXPECT_EQ(runUnit(u), expected);
    }
}

TEST_F(VmOperators, NormalModeRules) {
    runModeCases(*this, false, [this](UnitBuilder& u) { return runUnit(u); });
}

TEST_F(CompatVmOperators, CompatibilityModeRules) {
    runModeCases(*this, true, [this](UnitBuilder& u) { return runUnit(u); });
    expectError("7 / 0;", exceptions::SYS::is_Arithmetic_DividedByZero);
}

TEST_F(VmOperators, TypeTestOfObjects) {
    const Class& base = define(SpecDraft(u"T::Base"));
    const Class& derived = define(SpecDraft(u"T::Derived").base(u"T::Base"));
    define(SpecDraft(u"T::Other"));
    struct Case {
        const Class* cls;
        const char* tested;
        bool result;
    };
    const Case cases[] = {
        {&derived, "T::Base", true},
        {&derived, "T::Derived", true},
        {&base, "T::Derived", false},
        {&base, "T::Other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tested);
        UnitBuilder u;
        const long long v = u.variable(u"v");
        u.op(OpCode::LOAD, {I(v)})
            .op(OpCode::ISOF, {className(u, c.tested)});
        auto frame = frameOf(u.build());
        frame->storeVariable(jex5::variable_id_t(v), Variant(object(*c.cls)));
        run(*frame);
        EXPECT_EQ(stackText(*frame), c.result ? "(boolean)'true'" : "(boolean)'false'");
    }
}

// A type test remembers at its site the class its name stands for: asked again, it takes
// nothing from the heap; a class registered nearer to the frame's namespace is the one it tests
// from then on.
TEST_F(VmOperators, TypeTestRemembersItsClassUntilANearerOneComes) {
    const Class& outer = define(SpecDraft(u"C"));
    UnitBuilder u;
    const long long v = u.variable(u"v");
    const Primitive relative = Primitive::Binary(jex5::qname_id_t(sym(u"C"), true).to_binary(u.unit().src.symbols));
    u.op(OpCode::LOAD, {I(v)}).op(OpCode::ISOF, {relative});
    StackFrame frame(context(), StackFrame::Mode::Normal, u.build(), jex5::code_section_id_t(0),
                     Reference::Local<IJEXObject>(), namespace_t::fromSymbols({sym(u"A")}));
    frame.storeVariable(jex5::variable_id_t(v), Variant(object(outer)));
    Interpreter interpreter(context(), frame);
    const auto test = [&] {
        frame.pc = 0;
        tAllocations = 0;
        tCounting = true;
        interpreter.interpret();
        interpreter.interpret();
        tCounting = false;
        const std::string result = stackText(frame);
        frame.calcStack.pop_back();
        return result;
    };
    EXPECT_EQ(test(), "(boolean)'true'");
    EXPECT_EQ(test(), "(boolean)'true'");
    EXPECT_EQ(tAllocations, 0);
    define(SpecDraft(u"A::C"));
    EXPECT_EQ(test(), "(boolean)'false'");
}

// The class a relative name stands for depends on the frame's namespace: one site run from two
// namespaces tests against each one's own class, whatever it remembered for the other.
TEST_F(VmOperators, TypeTestOfARelativeNameFollowsTheFramesNamespace) {
    const Class& outer = define(SpecDraft(u"C"));
    define(SpecDraft(u"A::C"));
    UnitBuilder u;
    const long long v = u.variable(u"v");
    const Primitive relative = Primitive::Binary(jex5::qname_id_t(sym(u"C"), true).to_binary(u.unit().src.symbols));
    u.op(OpCode::LOAD, {I(v)}).op(OpCode::ISOF, {relative});
    const std::shared_ptr<const vm::Executable> unit = u.build();
    const auto test = [&](const char16_t* ns) {
        StackFrame frame(context(), StackFrame::Mode::Normal, unit, jex5::code_section_id_t(0),
                         Reference::Local<IJEXObject>(), namespace_t::fromSymbols({sym(ns)}));
        frame.storeVariable(jex5::variable_id_t(v), Variant(object(outer)));
        Interpreter interpreter(context(), frame);
        interpreter.interpret();
        interpreter.interpret();
        return stackText(frame);
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(test(u"A"), "(boolean)'false'") << "round " << round;
        EXPECT_EQ(test(u"B"), "(boolean)'true'") << "round " << round;
    }
}

// Native strings are Strings before API version 4 and NativeStrings from it on; void and
// null are of no class, without a lookup.
TEST(VmTypeTest, PrimitivesByApiVersion) {
    struct Case {
        int api;
        Primitive value;
        const char* tested;
        bool result;
    };
    const Case cases[] = {
        {3, Primitive::NativeString("n"), "JEX::Common::Core::String", true},
        {3, Primitive::NativeString("n"), "JEX::Common::Core::NativeString", false},
        {5, Primitive::NativeString("n"), "JEX::Common::Core::String", false},
        {5, Primitive::NativeString("n"), "JEX::Common::Core::NativeString", true},
        {5, Primitive::Fixed(fixed_t::fromInteger(1)), "JEX::Common::Core::Fixed", true},
        {5, Primitive::Binary("b", 1), "JEX::Common::Core::ByteArray", true},
        {5, Primitive::Date(date_t()), "JEX::Common::Core::Date", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.api) + " " + c.tested);
        BootedActor actor(ContextOptions::None, ApiVersion(c.api));
        CoreClasses::registerAll(actor.context());
        UnitBuilder u;
        u.op(OpCode::PUSH, {I(u.constant(c.value))})
            .op(OpCode::ISOF, {className(u, c.tested)});
        StackFrame frame(actor.context(), StackFrame::Mode::Normal, u.build(), jex5::code_section_id_t(0),
                         Reference::Local<IJEXObject>(), namespace_t());
        Interpreter interpreter(actor.context(), frame);
        while (interpreter.interpret()) {
        }
        EXPECT_EQ(stackText(frame), c.result ? "(boolean)'true'" : "(boolean)'false'");
    }
}

TEST_F(VmOperators, TypeTestWithoutCoreClass) {
    // An actor without core classes: a tested class exists, the value's core class does not.
    BootedActor actor;
    actor.context().classManager().registerClass(make(SpecDraft(u"T::Only")), false);
    for (const Primitive& value : {Primitive(), Primitive::Null(), I(1)}) {
        SCOPED_TRACE(str(value.toHRString()));
        UnitBuilder u;
        u.op(OpCode::PUSH, {I(u.constant(value))})
            .op(OpCode::ISOF, {className(u, "T::Only")});
        StackFrame frame(actor.context(), StackFrame::Mode::Normal, u.build(), jex5::code_section_id_t(0),
                         Reference::Local<IJEXObject>(), namespace_t());
        Interpreter interpreter(actor.context(), frame);
        if (value.isInteger()) {
            interpreter.interpret();
            try {
                interpreter.interpret();
                ADD_FAILURE() << "no error";
            } catch (const jex_exception& e) {
                EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e)) << e.what();
            }
        } else {
            while (interpreter.interpret()) {
            }
            EXPECT_EQ(stackText(frame), "(boolean)'false'");
        }
    }
}

TEST_F(VmOperators, BoxAndUnbox) {
    UnitBuilder u;
    u.op(OpCode::PUSH, {I(u.constant(N(2.5)))})
        .op(OpCode::BOX)
        .op(OpCode::DUP)
        .op(OpCode::UNBOX)
        .op(OpCode::PUSH, {I(u.constant(Primitive()))})
        .op(OpCode::BOX)
        .op(OpCode::PUSH, {I(u.constant(Primitive::Null()))})
        .op(OpCode::BOX);
    auto frame = frameOf(u.build());
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 4u);
    const Variant boxed = frame->calcStack[0].to_variant();
    ASSERT_NE(boxed.object(), nullptr);
    EXPECT_EQ(CoreClasses::className(boxed.getReference()), "JEX::Common::Core::Number");
    EXPECT_EQ(CoreClasses::held(boxed.getReference()), "(number)'2.5'");
    EXPECT_EQ(text(frame->calcStack[1].to_variant()), "(number)'2.5'");
    for (std::size_t i : {2u, 3u}) {
        const Variant null = frame->calcStack[i].to_variant();
        EXPECT_TRUE(null.isReference());
        EXPECT_TRUE(null.isNullReference());
    }

    // A reference passes unchanged.
    UnitBuilder again;
    const long long v = again.variable(u"v");
    again.op(OpCode::LOAD, {I(v)}).op(OpCode::BOX);
    auto second = frameOf(again.build());
    second->storeVariable(jex5::variable_id_t(v), boxed);
    run(*second);
    ASSERT_EQ(second->calcStack.size(), 1u);
    EXPECT_EQ(second->calcStack[0].to_variant().getReference().handleId(), boxed.getReference().handleId());
}

TEST_F(VmOperators, Streams) {
    const Class& cls = loggingClass();
    const Reference::Local<IJEXObject> target = logged(cls, u"t", I(0));
    struct Case {
        const char* name;
        OpCode opc;
        bool objectOnLeft;
        Primitive left;
        ErrorTest error;
    };
    const Case cases[] = {
        {"<< on an object", OpCode::STREAM_L, true, Primitive(), nullptr},
        {">> without method", OpCode::STREAM_R, true, Primitive(), exceptions::SYS::is_MethodAccess_MethodNotFound},
        {"null on the left", OpCode::STREAM_L, false, Primitive::Null(),
         exceptions::SYS::is_ObjectAccess_InvalidReference},
        // A string is boxed into a String object, which has no "<<" here.
        {"string on the left", OpCode::STREAM_L, false, S(u"s"), exceptions::SYS::is_MethodAccess_MethodNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        as(target).calls.clear();
        UnitBuilder u;
        const long long v = u.variable(u"v");
        if (c.objectOnLeft)
            u.op(OpCode::LOAD, {I(v)});
        else
            u.op(OpCode::PUSH, {I(u.constant(c.left))});
        u.op(OpCode::PUSH, {I(u.constant(I(42)))}).op(c.opc);
        auto frame = frameOf(u.build());
        frame->storeVariable(jex5::variable_id_t(v), Variant(target));
        try {
            run(*frame);
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(stackText(*frame), "(string)'streamed'");
            EXPECT_EQ(as(target).calls, (std::vector<std::string>{"<< (integer)'42'"}));
        } catch (const jex_exception& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_TRUE(c.error(e)) << e.what();
            EXPECT_TRUE(frame->calcStack.empty());
        }
    }
}

// A sequence that iterates its elements by index, as the core collections do.
const Class& defineSequence(ActorContext& context, const ClassSpec& spec) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec,
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ArrayObject>::make(c, k, subType));
        },
        {});
    cls->registerMemberMethod(
        sym(u"[]"), ApiVersion(),
        [](IJEXObject* target, std::vector<Variant>&& args) {
            return ArrayObject::of(target).elements.at(static_cast<std::size_t>(args.front().toInteger()));
        },
        NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"<iterator>"), ApiVersion(),
        [](IJEXObject* target, std::vector<Variant>&&) {
            const auto size = static_cast<std::int64_t>(ArrayObject::of(target).elements.size());
            return Variant(Reference::Local<IJEXObject>(Reference::Local<IntegerRangeIteratorObject>::make(
                target->context(), Reference::Local<IJEXObject>(target->handleId()), 0, size)));
        },
        NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"length"), ApiVersion(),
        [](IJEXObject* target) {
            return Variant(Primitive::Integer(static_cast<long long>(ArrayObject::of(target).elements.size())));
        },
        {}, TypeInfo::Unspecified(), NodeType::Normal);
    return context.classManager().registerClass(std::move(cls), false);
}

TEST_F(VmOperators, ExpandSpreadsIterables) {
    const Class& sequence = defineSequence(context(), keep(SpecDraft(u"T::Sequence")
                                                               .method(u"[]", MethodModifier::Operator, 1, 1)
                                                               .method(u"<iterator>")
                                                               .property(u"length", TypeInfo::Integer(),
                                                                         PropertyModifier::Readable)));
    Reference::Local<IJEXObject> empty = sequence.instantiation({}, symbol_t(), symbol_t(), false);
    Reference::Local<IJEXObject> two = sequence.instantiation({}, symbol_t(), symbol_t(), false);
    ArrayObject::of(two.get()).elements = {Variant(I(1)), Variant(S(u"b"))};
    // An object without "<iterator>" is one value.
    Reference::Local<IJEXObject> plain = object(define(SpecDraft(u"T::NotIterable")));
    struct Case {
        const char* name;
        Variant value;
        const char* stack;
    };
    const Case cases[] = {
        {"empty sequence", Variant(empty), "(integer)'0'"},
        {"not iterable", Variant(plain), "(test)'' (integer)'1'"},
        {"two elements", Variant(two), "(integer)'1' (string)'b' (integer)'2'"},
        {"number", Variant(N(1.5)), "(number)'1.5' (integer)'1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder u;
        const long long v = u.variable(u"v");
        u.op(OpCode::EXPAND, {I(v)}, OpFlags::In0Variable);
        auto frame = frameOf(u.build());
        frame->storeVariable(jex5::variable_id_t(v), c.value);
        run(*frame);
        EXPECT_EQ(stackText(*frame), c.stack);
    }

    // A null reference is passed as one value.
    UnitBuilder u;
    const long long v = u.variable(u"v");
    u.op(OpCode::LOAD, {I(v)}).op(OpCode::EXPAND, {Primitive()});
    auto frame = frameOf(u.build());
    frame->storeVariable(jex5::variable_id_t(v), Variant(Reference::Local<IJEXObject>()));
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 2u);
    EXPECT_TRUE(frame->calcStack[0].to_variant().isReference());
    EXPECT_TRUE(frame->calcStack[0].to_variant().isNullReference());
    EXPECT_EQ(text(frame->calcStack[1].to_variant()), "(integer)'1'");
}

// Two integers take a shorter road than other operands; at its edges (overflow, a zero or a
// huge divisor, the extremes) it must give what the value model gives, from every source.
TEST_F(VmOperators, IntegerOperandsFollowTheValueModel) {
    const long long big = 1LL << 53;
    const std::pair<long long, long long> pairs[] = {
        {7, 3},         {-7, 3},        {7, -3},        {-6, 3},         {5, 0},
        {INT64_MAX, 1}, {INT64_MIN, 1}, {INT64_MIN, -1}, {INT64_MAX, 2}, {big + 1, 3},
        {big, 3},       {-big, 7},      {3, big + 1},    {0, 0},         {-1, -1},
    };
    struct Operator {
        OpCode opc;
        std::function<Primitive(const Primitive&, const Primitive&)> model;
    };
    const auto order = [](bool (*test)(int)) {
        return [test](const Primitive& l, const Primitive& r) { return Primitive::Boolean(test(l.compare(r))); };
    };
    const Operator operators[] = {
        {OpCode::ADD, [](const Primitive& l, const Primitive& r) { return l + r; }},
        {OpCode::SUB, [](const Primitive& l, const Primitive& r) { return l - r; }},
        {OpCode::MUL, [](const Primitive& l, const Primitive& r) { return l * r; }},
        {OpCode::MOD, [](const Primitive& l, const Primitive& r) { return l % r; }},
        {OpCode::LT, order([](int c) { return c < 0; })},
        {OpCode::LTE, order([](int c) { return c <= 0; })},
        {OpCode::GT, order([](int c) { return c > 0; })},
        {OpCode::GTE, order([](int c) { return c >= 0; })},
    };
    for (const auto& [left, right] : pairs) {
        for (const Operator& op : operators) {
            const std::string expected = text(Variant(op.model(I(left), I(right))));
            for (const OpFlags flags : {OpFlags::None, OpFlags::In0Variable | OpFlags::In1Variable,
                                        OpFlags::In0Constant | OpFlags::In1Constant}) {
                SCOPED_TRACE(std::to_string(left) + " op" + std::to_string(static_cast<int>(op.opc)) + " " +
                             std::to_string(right) + " flags " + std::to_string(static_cast<int>(flags)));
                UnitBuilder u;
                const long long l = u.constant(I(left));
                const long long r = u.constant(I(right));
                const long long lv = u.variable(u"l");
                const long long rv = u.variable(u"r");
                u.op(OpCode::STO, {I(lv), I(l)}, OpFlags::In0Constant).op(OpCode::STO, {I(rv), I(r)}, OpFlags::In0Constant);
                if (flags == OpFlags::None)
                    u.op(OpCode::PUSH, {I(l)}).op(OpCode::PUSH, {I(r)}).op(op.opc, {Primitive(), Primitive()});
                else if (flags == (OpFlags::In0Constant | OpFlags::In1Constant))
                    u.op(op.opc, {I(r), I(l)}, flags);
                else
                    u.op(op.opc, {I(rv), I(lv)}, flags);
                EXPECT_EQ(runUnit(u), expected);
            }
        }
    }
}

// Arithmetic and comparison of two numbers take nothing from the heap.
TEST_F(VmOperators, NumbersDoNotAllocate) {
    UnitBuilder u;
    const long long a = u.variable(u"a");
    const long long b = u.variable(u"b");
    u.op(OpCode::STO, {I(a), I(u.constant(I(6)))}, OpFlags::In0Constant)
        .op(OpCode::STO, {I(b), I(u.constant(N(1.5)))}, OpFlags::In0Constant);
    const std::uint32_t first = u.next();
    for (OpCode opc : {OpCode::ADD, OpCode::SUB, OpCode::MUL, OpCode::DIV, OpCode::MOD, OpCode::LT, OpCode::EQ,
                       OpCode::EQS, OpCode::AND})
        u.op(opc, {I(b), I(a)}, OpFlags::In0Variable | OpFlags::In1Variable).op(OpCode::POP);
    u.op(OpCode::LOAD, {I(a)}).op(OpCode::NEG, {Primitive()}).op(OpCode::POP);
    auto frame = frameOf(u.build());
    Interpreter interpreter(context(), *frame);
    while (frame->pc < first)
        interpreter.interpret();
    tAllocations = 0;
    tCounting = true;
    while (interpreter.interpret()) {
    }
    tCounting = false;
    EXPECT_EQ(tAllocations, 0);
    EXPECT_EQ(frame->pc, frame->code().instructions.size());
}

} // namespace
} // namespace jex::test
