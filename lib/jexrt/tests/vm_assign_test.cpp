// Assignment, compound assignment, increments, subscripts and SWITCH: writes to frame
// variables, properties and array elements through their cells, the delivered results, the
// compatibility rules and the errors.

#include "simple_object_support.h"
#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>

#include <jex/types/exception.h>
#include <jex/types/sys_errors.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using vm::Interpreter;
using vm::StackFrame;
using vm::Variable;
using ErrorTest = bool (*)(const jex_exception&);
using ObjectRef = Reference::Local<IJEXObject>;


std::string stackText(const StackFrame& frame) {
    std::string out;
    for (const Variable& cell : frame.calcStack)
        out += (out.empty() ? "" : " ") + text(cell.to_variant());
    return out;
}

Primitive S(const char16_t* text) {
    return Primitive::String(string_t(text));
}

// An object with a list of elements behind "[]" and "[]=".
class ListObject : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    std::vector<Variant> items;
    std::vector<std::string> writes;
    int reads = 0;
};

ListObject& list(const ObjectRef& object) {
    return *static_cast<ListObject*>(object.get());
}

// A holder that lies inside an array prototype, so that its elements are fragments.
class PartsHolder : public TestHolder {
public:
    using TestHolder::TestHolder;
    bool isArrayParts() const override { return true; }
};

class VmAssign : public VmTest {
protected:
    explicit VmAssign(ContextOptions options = ContextOptions::None) : VmTest(options) {
        holderClass = &defineHolder();
        listClass = &defineList();
        defineString();
        plainClass = &define(SpecDraft(u"T::Plain"));
    }

    // "value", the default property, stores at most 100 and counts its reads.
    const Class& defineHolder() {
        std::unique_ptr<Class> cls = make(SpecDraft(u"T::Holder").property(u"value").defaultProperty(u"value"));
        cls->registerMemberProperty(
            sym(u"value"), ApiVersion(),
            [this](IJEXObject* target) {
                ++reads;
                return static_cast<ProbeObject*>(target)->stored;
            },
            [](IJEXObject* target, Variant&& v) {
                Primitive p = std::move(v).toPrimitive();
                if (p.isInteger() && p.getInteger() > 100)
                    p = Primitive::Integer(100);
                static_cast<ProbeObject*>(target)->stored = Variant(std::move(p));
            },
            TypeInfo::Unspecified(), NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    const Class& defineList() {
        std::unique_ptr<Class> cls = Class::make(
            context(),
            keep(SpecDraft(u"T::List")
                     .method(u"[]", MethodModifier::Operator, 1, 1)
                     .method(u"[]=", MethodModifier::Operator, 2, 2)
                     .method(u"<freeze>")
                     .property(u"length", TypeInfo::Integer(), PropertyModifier::Readable)),
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return ObjectRef(Reference::Local<ListObject>::make(c, k, subType));
            },
            {});
        cls->registerMemberMethod(
            sym(u"[]"), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&& args) {
                auto* l = static_cast<ListObject*>(target);
                ++l->reads;
                return l->items.at(static_cast<std::size_t>(args.at(0).toInteger()));
            },
            NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"[]="), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&& args) {
                auto* l = static_cast<ListObject*>(target);
                const auto i = static_cast<std::size_t>(args.at(0).toInteger());
                l->writes.push_back(std::to_string(i) + "=" + str(args.at(1).toHRString()));
                // Stored values are kept as texts: the element read back differs from the one written.
                l->items.at(i) = Variant(Primitive::String(args.at(1).toString()));
                return Variant();
            },
            NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"<freeze>"), ApiVersion(), [](IJEXObject*, std::vector<Variant>&&) { return Variant(); },
            NodeType::Normal);
        cls->registerMemberProperty(
            sym(u"length"), ApiVersion(),
            [](IJEXObject* target) {
                return Variant(Primitive::Integer(static_cast<long long>(static_cast<ListObject*>(target)->items.size())));
            },
            {}, TypeInfo::Unspecified(), NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    // The String class that boxing makes, with a "[]" that gives one character.
    void defineString() {
        std::unique_ptr<Class> cls = make(SpecDraft(u"JEX::Common::Core::String")
                                              .with(ClassFeature::NoNeedInitIfArgsIsEmpty)
                                              .method(u"<init>")
                                              .method(u"[]", MethodModifier::Operator, 1, 1)
                                              .property(u"length", TypeInfo::Integer(), PropertyModifier::Readable)
                                              .property(u"value")
                                              .defaultProperty(u"value"));
        cls->registerMemberMethod(
            sym(u"<init>"), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&& args) {
                if (!args.empty())
                    static_cast<ProbeObject*>(target)->stored = std::move(args.front());
                return Variant();
            },
            NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"[]"), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&& args) {
                const QString s = static_cast<ProbeObject*>(target)->stored.toQString();
                return Variant(Primitive::String(string_t(s.mid(int(args.at(0).toInteger()), 1))));
            },
            NodeType::Normal);
        cls->registerMemberProperty(
            sym(u"value"), ApiVersion(), [](IJEXObject* target) { return static_cast<ProbeObject*>(target)->stored; },
            [](IJEXObject* target, Variant&& v) { static_cast<ProbeObject*>(target)->stored = std::move(v); },
            TypeInfo::Unspecified(), NodeType::Normal);
        cls->registerMemberProperty(
            sym(u"length"), ApiVersion(),
            [](IJEXObject* target) {
                return Variant(Primitive::Integer(static_cast<ProbeObject*>(target)->stored.toQString().size()));
            },
            {}, TypeInfo::Unspecified(), NodeType::Normal);
        manager().registerClass(std::move(cls), false);
    }

    ObjectRef holder(Primitive value) {
        ObjectRef object = this->object(*holderClass);
        as(object).stored = Variant(std::move(value));
        return object;
    }

    ObjectRef listOf(std::vector<Primitive> items) {
        ObjectRef object = listClass->instantiation({}, symbol_t(), symbol_t(), false);
        for (Primitive& item : items)
            list(object).items.emplace_back(std::move(item));
        return object;
    }

    Variable propertyCell(const ObjectRef& object) {
        Property::Accessor accessor = object->property(sym(u"value"), -1);
        return Variable::fromProperty(accessor.get(), object, accessor);
    }

    static Variable elementCell(const ObjectRef& array, long long index) {
        return Variable::fromArrayElement(Variant(list(array).items.at(std::size_t(index))), array, I(index));
    }

    // Runs the unit in a frame whose evaluation stack starts with `cells` and whose
    // variables hold `values` (by id); the frame after the run.
    std::unique_ptr<StackFrame> runWith(UnitBuilder& u, std::vector<Variable>&& cells,
                                        const std::vector<Variant>& values = {}) {
        auto frame = frameOf(u.build());
        for (std::size_t id = 0; id < values.size(); ++id)
            frame->storeVariable(jex5::variable_id_t(std::int64_t(id)), values[id]);
        for (Variable& cell : cells)
            frame->push(std::move(cell));
        run(*frame);
        return frame;
    }

    template <class Body>
    void expectError(ErrorTest test, Body&& body) {
        try {
            body();
            ADD_FAILURE() << "no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(test(e)) << e.what();
        }
    }

    const Class* holderClass = nullptr;
    const Class* listClass = nullptr;
    const Class* plainClass = nullptr;
    int reads = 0;
};

class CompatVmAssign : public VmAssign {
protected:
    CompatVmAssign() : VmAssign(ContextOptions::CompatMode) {}
};

// Scripts compiled in evaluation mode, plain and optimised, run from after their source
// preparation.
TEST_F(VmAssign, CompiledScripts) {
    struct Case {
        const char* source;
        const char* result;
    };
    const Case cases[] = {
        {"var a = 5; a++;", "(integer)'5'"},
        {"var a = 5; ++a;", "(integer)'6'"},
        {"var a = 5; a--; a;", "(integer)'4'"},
        {"var a = 7; a += 3; a;", "(integer)'10'"},
        {"var a = 7; a -= 3; a *= 2; a;", "(integer)'8'"},
        {"var a = 7; a /= 2; a;", "(number)'3.5'"},
        {"var a = 7.5; a %= 0; a;", "(number)'nan'"},
        {"var s = 'abc'; s[1];", "(string)'b'"},
        {"var r = 0; switch (2) { case 1: r = 'one'; break; case 2: r = 'two'; break; default: r = 'x'; } r;",
         "(string)'two'"},
        {"var r = 0; switch ('3') { case 1: r = 'one'; break; case 3: r = 'three'; break; } r;", "(string)'three'"},
        {"var r = 0; switch (9) { case 1: r = 'one'; break; default: r = 'other'; } r;", "(string)'other'"},
    };
    for (const Case& c : cases) {
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(std::string(c.source) + (optimize ? " (optimised)" : ""));
            auto frame = frameOf(compileScript(QString::fromUtf8(c.source), optimize));
            frame->pc = 1;
            run(*frame);
            EXPECT_EQ(frame->pc, frame->code().instructions.size());
            EXPECT_EQ(text(frame->result()), c.result);
        }
    }
}

// A text that only its variable holds grows in place: repeated `s += c` appends into the
// text's spare capacity, so its buffer moves now and then (as its capacity doubles), not at
// every append, which would copy the whole text each time.
TEST_F(VmAssign, AppendingToAnUnsharedTextReusesItsBuffer) {
    for (const bool optimize : {false, true}) {
        SCOPED_TRACE(optimize ? "optimised" : "plain");
        auto frame = frameOf(compileScript(
            QStringLiteral("var c = 'x'; var s = ''; for (var i = 0; i < 1000; i++) s += c;"), optimize));
        frame->pc = 1;
        std::size_t index = frame->mVariableStack.size();
        for (const auto& v : frame->code().all_vars)
            if (v.name == sym(u"s"))
                index = static_cast<std::size_t>(v.varId.id());
        ASSERT_LT(index, frame->mVariableStack.size());
        const Variant& s = frame->mVariableStack[index].ownValue();

        Interpreter interpreter(context(), *frame);
        const QChar* last = nullptr;
        int moves = 0;
        while (interpreter.interpret()) {
            const QChar* data = s.isString() ? s.getPrimitive().getString().q_str().constData() : nullptr;
            moves += data != last;
            last = data;
        }
        ASSERT_TRUE(s.isString());
        EXPECT_EQ(s.getPrimitive().getString().size(), 1000u);
        EXPECT_LT(moves, 40);
    }
}

// --- INCR_STO ---

struct IncrementCase {
    int kind;
    Primitive initial;
    const char* stored;
    const char* delivered;
};

const IncrementCase kIncrementCases[] = {
    {0, I(5), "(integer)'6'", "(integer)'6'"},
    {1, I(5), "(integer)'6'", "(integer)'5'"},
    {2, I(5), "(integer)'4'", "(integer)'4'"},
    {3, I(5), "(integer)'4'", "(integer)'5'"},
    {0, Primitive::Number(1.25), "(number)'2.25'", "(number)'2.25'"},
    {1, Primitive(), "(integer)'1'", "(void)"},
};

TEST_F(VmAssign, IncrementVariable) {
    for (const IncrementCase& c : kIncrementCases) {
        for (const OpFlags acc : {OpFlags::None, OpFlags::AccVariable, OpFlags::AccDiscard}) {
            SCOPED_TRACE(std::to_string(c.kind) + " " + str(c.initial.toHRString()) + " acc " +
                         std::to_string(int(acc)));
            UnitBuilder u;
            const long long v = u.variable(u"v");
            const long long r = u.variable(u"r");
            u.op(OpCode::INCR_STO, {I(c.kind), I(v), I(r)}, acc);
            auto frame = runWith(u, {}, {Variant(c.initial)});
            EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(v))), c.stored);
            EXPECT_EQ(stackText(*frame), acc == OpFlags::None ? c.delivered : "");
            EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(r))),
                      acc == OpFlags::AccVariable ? c.delivered : "(void)");
        }
    }
}

// An object in the variable is stepped through its default property, in both modes.
void incrementObjectVariable(VmAssign& test, const ObjectRef& object, StackFrame& frame) {
    (void)test;
    EXPECT_EQ(frame.loadVariable(jex5::variable_id_t(0)).getReference().handleId(), object.handleId());
    EXPECT_EQ(text(as(object).stored), "(integer)'8'");
    EXPECT_EQ(stackText(frame), "(integer)'7'");
}

TEST_F(VmAssign, IncrementObjectVariable) {
    const ObjectRef object = holder(I(7));
    UnitBuilder u;
    u.variable(u"v");
    u.op(OpCode::INCR_STO, {I(1), I(0), Primitive()});
    auto frame = runWith(u, {}, {Variant(object)});
    incrementObjectVariable(*this, object, *frame);

    UnitBuilder n;
    n.variable(u"v");
    n.op(OpCode::INCR_STO, {I(0), I(0), Primitive()});
    expectError(exceptions::SYS::is_Script_AssignToNullReference, [&] { runWith(n, {}, {Variant(ObjectRef())}); });
}

TEST_F(CompatVmAssign, IncrementObjectVariable) {
    const ObjectRef object = holder(I(7));
    UnitBuilder u;
    u.variable(u"v");
    u.op(OpCode::INCR_STO, {I(1), I(0), Primitive()});
    auto frame = runWith(u, {}, {Variant(object)});
    incrementObjectVariable(*this, object, *frame);
}

// --- COMP_STO ---

struct CompoundCase {
    int kind;
    Primitive target;
    Primitive value;
    const char* normal;
    const char* compat;
};

const CompoundCase kCompoundCases[] = {
    {0, I(7), I(2), "(integer)'9'", "(integer)'9'"},
    {1, I(7), I(2), "(integer)'5'", "(integer)'5'"},
    {2, I(7), I(2), "(integer)'14'", "(integer)'14'"},
    {3, I(7), I(2), "(number)'3.5'", "(number)'3.5'"},
    {4, I(7), I(2), "(integer)'1'", "(integer)'1'"},
    {4, Primitive::Number(7.5), Primitive::Number(0), "(number)'nan'", "(integer)'0'"},
    {0, S(u"a"), S(u"b"), "(string)'ab'", "(string)'ab'"},
};

void compoundVariableCases(VmAssign& test, bool compat,
                           const std::function<std::unique_ptr<StackFrame>(UnitBuilder&, Variant)>& run) {
    (void)test;
    for (const CompoundCase& c : kCompoundCases) {
        // The value popped, in a variable, or a constant.
        for (const OpFlags source : {OpFlags::None, OpFlags::In0Variable, OpFlags::In0Constant}) {
            SCOPED_TRACE(std::to_string(c.kind) + " " + str(c.target.toHRString()) + " source " +
                         std::to_string(int(source)));
            UnitBuilder u;
            const long long v = u.variable(u"v");
            const long long w = u.variable(u"w");
            const long long k = u.constant(c.value);
            u.op(OpCode::STO, {I(w), I(k)}, OpFlags::In0Constant);
            if (source == OpFlags::None)
                u.op(OpCode::PUSH, {I(k)});
            u.op(OpCode::COMP_STO, {I(c.kind), I(v), I(source == OpFlags::In0Variable ? w : k)}, source);
            auto frame = run(u, Variant(c.target));
            EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(v))), compat ? c.compat : c.normal);
            EXPECT_TRUE(frame->calcStack.empty());
        }
    }
}

TEST_F(VmAssign, CompoundVariable) {
    compoundVariableCases(*this, false, [this](UnitBuilder& u, Variant initial) {
        return runWith(u, {}, {std::move(initial)});
    });
    expectError(exceptions::SYS::is_Arithmetic_DividedByZero, [&] {
        UnitBuilder u;
        u.variable(u"v");
        u.op(OpCode::COMP_STO, {I(3), I(0), I(u.constant(I(0)))}, OpFlags::In0Constant);
        runWith(u, {}, {Variant(I(1))});
    });
}

TEST_F(CompatVmAssign, CompoundVariable) {
    compoundVariableCases(*this, true, [this](UnitBuilder& u, Variant initial) {
        return runWith(u, {}, {std::move(initial)});
    });
}

// An object in the variable: its default property changes, or (previous generation) the
// variable takes the primitive result.
TEST_F(VmAssign, CompoundObjectVariable) {
    const ObjectRef object = holder(I(7));
    UnitBuilder u;
    u.variable(u"v");
    u.op(OpCode::COMP_STO, {I(0), I(0), I(u.constant(I(3)))}, OpFlags::In0Constant);
    auto frame = runWith(u, {}, {Variant(object)});
    EXPECT_EQ(frame->loadVariable(jex5::variable_id_t(0)).getReference().handleId(), object.handleId());
    EXPECT_EQ(text(as(object).stored), "(integer)'10'");

    UnitBuilder n;
    n.variable(u"v");
    n.op(OpCode::COMP_STO, {I(0), I(0), I(n.constant(I(3)))}, OpFlags::In0Constant);
    expectError(exceptions::SYS::is_Script_AssignToNullReference, [&] { runWith(n, {}, {Variant(ObjectRef())}); });
}

TEST_F(CompatVmAssign, CompoundObjectVariable) {
    const ObjectRef object = holder(I(7));
    UnitBuilder u;
    u.variable(u"v");
    u.op(OpCode::COMP_STO, {I(0), I(0), I(u.constant(I(3)))}, OpFlags::In0Constant);
    auto frame = runWith(u, {}, {Variant(object)});
    EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(0))), "(integer)'10'");
    EXPECT_EQ(text(as(object).stored), "(integer)'7'");
}

// --- COMP_SET and INCR_SET on properties and elements ---

TEST_F(VmAssign, CompoundPlace) {
    const ObjectRef object = holder(I(7));
    const ObjectRef array = listOf({I(1), I(2)});
    UnitBuilder u;
    const long long three = u.constant(I(3));
    u.op(OpCode::COMP_SET, {I(2), I(three)}, OpFlags::In0Constant) // element 1: 2 * 3
        .op(OpCode::PUSH, {I(three)})
        .op(OpCode::COMP_SET, {I(0), Primitive()}); // property: 7 + 3
    std::vector<Variable> cells;
    cells.push_back(propertyCell(object));
    cells.push_back(elementCell(array, 1));
    auto frame = runWith(u, std::move(cells));
    EXPECT_TRUE(frame->calcStack.empty());
    EXPECT_EQ(text(as(object).stored), "(integer)'10'");
    EXPECT_EQ(list(array).writes, (std::vector<std::string>{"1=(integer)'6'"}));
}

// No remainder replacement for places, even under the previous generation's rules.
TEST_F(CompatVmAssign, CompoundPlaceKeepsNaN) {
    const ObjectRef object = holder(Primitive::Number(7.5));
    UnitBuilder u;
    u.op(OpCode::COMP_SET, {I(4), I(u.constant(I(0)))}, OpFlags::In0Constant);
    std::vector<Variable> cells;
    cells.push_back(propertyCell(object));
    runWith(u, std::move(cells));
    EXPECT_EQ(text(as(object).stored), "(number)'nan'");
}

TEST_F(VmAssign, IncrementPlace) {
    for (const IncrementCase& c : kIncrementCases) {
        for (const OpFlags acc : {OpFlags::None, OpFlags::AccVariable, OpFlags::AccDiscard}) {
            SCOPED_TRACE(std::to_string(c.kind) + " " + str(c.initial.toHRString()) + " acc " +
                         std::to_string(int(acc)));
            const ObjectRef object = holder(c.initial);
            UnitBuilder u;
            const long long r = u.variable(u"r");
            u.op(OpCode::INCR_SET, {I(c.kind), I(r)}, acc);
            std::vector<Variable> cells;
            cells.push_back(propertyCell(object));
            auto frame = runWith(u, std::move(cells));
            EXPECT_EQ(text(as(object).stored), c.stored);
            EXPECT_EQ(stackText(*frame), acc == OpFlags::None ? c.delivered : "");
            EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(r))),
                      acc == OpFlags::AccVariable ? c.delivered : "(void)");
        }
    }

    // An element: written through "[]=".
    const ObjectRef array = listOf({I(1), I(5)});
    UnitBuilder u;
    u.op(OpCode::INCR_SET, {I(3), Primitive()});
    std::vector<Variable> cells;
    cells.push_back(elementCell(array, 1));
    auto frame = runWith(u, std::move(cells));
    EXPECT_EQ(stackText(*frame), "(integer)'5'");
    EXPECT_EQ(list(array).writes, (std::vector<std::string>{"1=(integer)'4'"}));
}

// A value cell is no place to write to; an unfound name is a null reference.
TEST_F(VmAssign, WritesToWhatIsNoPlace) {
    UnitBuilder u;
    u.op(OpCode::INCR_SET, {I(0), Primitive()});
    expectError(exceptions::SYS::is_Internal_IllegalAssignOperation, [&] {
        std::vector<Variable> cells;
        cells.emplace_back(Variant(I(1)));
        runWith(u, std::move(cells));
    });
    expectError(exceptions::SYS::is_Script_AssignToNullReference, [&] {
        std::vector<Variable> cells;
        cells.push_back(Variable::fromUnfound(string_t(u"missing"), ObjectRef()));
        runWith(u, std::move(cells));
    });
}

// --- SET ---

TEST_F(VmAssign, SetDeliversThePlaceReadAgain) {
    for (const OpFlags acc : {OpFlags::None, OpFlags::AccVariable, OpFlags::AccDiscard}) {
        SCOPED_TRACE(int(acc));
        const ObjectRef object = holder(I(1));
        UnitBuilder u;
        const long long r = u.variable(u"r");
        u.op(OpCode::SET, {I(u.constant(I(500))), Primitive(), I(r)}, OpFlags::In0Constant | acc);
        std::vector<Variable> cells;
        cells.push_back(propertyCell(object));
        reads = 0;
        auto frame = runWith(u, std::move(cells));
        EXPECT_EQ(text(as(object).stored), "(integer)'100'");
        // The setter keeps at most 100; the result is what the getter gives afterwards.
        EXPECT_EQ(reads, acc == OpFlags::AccDiscard ? 0 : 1);
        if (acc == OpFlags::None) {
            ASSERT_EQ(frame->calcStack.size(), 1u);
            EXPECT_TRUE(frame->calcStack[0].isFromProp());
            EXPECT_EQ(text(frame->calcStack[0].to_variant()), "(integer)'100'");
        } else {
            EXPECT_TRUE(frame->calcStack.empty());
        }
        EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(r))),
                  acc == OpFlags::AccVariable ? "(integer)'100'" : "(void)");
    }
}

TEST_F(VmAssign, SetElementThroughSubscript) {
    const ObjectRef array = listOf({I(1), I(2)});
    UnitBuilder u;
    const long long a = u.variable(u"a");
    // a[1] = 9, as compiled: the value, the place (subject, index, SUBSC), XCHG, SET.
    u.op(OpCode::PUSH, {I(u.constant(I(9)))})
        .op(OpCode::LOAD, {I(a)})
        .op(OpCode::PUSH, {I(u.constant(I(1)))})
        .op(OpCode::SUBSC, {Primitive(), Primitive(), Primitive()})
        .op(OpCode::XCHG)
        .op(OpCode::SET, {Primitive(), Primitive(), Primitive()});
    auto frame = runWith(u, {}, {Variant(array)});
    EXPECT_EQ(list(array).writes, (std::vector<std::string>{"1=(integer)'9'"}));
    // The element is read again: the list keeps texts.
    ASSERT_EQ(frame->calcStack.size(), 1u);
    EXPECT_TRUE(frame->calcStack[0].isFromArray());
    EXPECT_EQ(text(frame->calcStack[0].to_variant()), "(string)'9'");
}

// "a[i] = v" as compiled with its result dropped runs SUBSC, XCHG and SET as one step: the
// element is still read first, then written through "[]=", with operands from the stack or
// from variables and constants. A null subject leaves XCHG and SET to fail on the void cell;
// a subject without "[]=" (a boxed string) leaves the write to the element cell, which
// refuses a primitive element.
TEST_F(VmAssign, ElementStoreStatement) {
    struct Case {
        const char* name;
        bool popped;     // the subject and the index from the stack, else from a variable and a constant
        Variant subject; // a list when void
        ErrorTest error; // the error expected, if any
    };
    const Case cases[] = {
        {"popped operands", true, Variant(), nullptr},
        {"held operands", false, Variant(), nullptr},
        {"null subject", false, Variant(Primitive::Null()), exceptions::SYS::is_Script_AssignToNullReference},
        {"no []=", false, Variant(S(u"abc")), exceptions::SYS::is_Internal_IllegalAssignOperation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectRef array = listOf({I(1), I(2)});
        UnitBuilder u;
        const long long a = u.variable(u"a");
        const long long one = u.constant(I(1));
        u.op(OpCode::PUSH, {I(u.constant(I(9)))});
        if (c.popped) {
            u.op(OpCode::LOAD, {I(a)}).op(OpCode::PUSH, {I(one)});
            u.op(OpCode::SUBSC, {Primitive(), Primitive(), Primitive()});
        } else {
            u.op(OpCode::SUBSC, {I(one), I(a), Primitive()}, OpFlags::In0Constant | OpFlags::In1Variable);
        }
        u.op(OpCode::XCHG)
            .op(OpCode::SET, {Primitive(), Primitive(), Primitive()}, OpFlags::AccDiscard)
            .op(OpCode::PUSH, {I(u.constant(I(7)))});
        const Variant subject = c.subject.isVoid() ? Variant(array) : c.subject;
        if (c.error) {
            expectError(c.error, [&] { runWith(u, {}, {subject}); });
            continue;
        }
        auto frame = runWith(u, {}, {subject});
        EXPECT_EQ(list(array).reads, 1);
        EXPECT_EQ(list(array).writes, (std::vector<std::string>{"1=(integer)'9'"}));
        EXPECT_EQ(stackText(*frame), "(integer)'7'");
    }
}

// A store into an element whose read fails fails alike, and writes nothing.
TEST_F(VmAssign, ElementStoreReadsFirst) {
    const ObjectRef plain = object(*plainClass);
    UnitBuilder u;
    const long long a = u.variable(u"a");
    u.op(OpCode::PUSH, {I(u.constant(I(9)))})
        .op(OpCode::SUBSC, {I(u.constant(I(0))), I(a), Primitive()}, OpFlags::In0Constant | OpFlags::In1Variable)
        .op(OpCode::XCHG)
        .op(OpCode::SET, {Primitive(), Primitive(), Primitive()}, OpFlags::AccDiscard)
        .op(OpCode::POP);
    expectError(exceptions::SYS::is_ArrayAccess_NonSupportedSubscriptAccess,
                [&] { runWith(u, {}, {Variant(plain)}); });
}

TEST_F(VmAssign, SetByNamePath) {
    const ObjectRef object = holder(I(1));
    UnitBuilder u;
    u.op(OpCode::SET, {I(u.constant(I(4))), u.path({u"value"}), Primitive()},
         OpFlags::In0Constant | OpFlags::SpecialSymbolPath | OpFlags::AccDiscard);
    StackFrame frame(context(), StackFrame::Mode::Normal, u.build(), jex5::code_section_id_t(0), object,
                     namespace_t());
    run(frame);
    EXPECT_EQ(text(as(object).stored), "(integer)'4'");
    EXPECT_TRUE(frame.calcStack.empty());
}

// --- SUBSC ---

TEST_F(VmAssign, Subscripts) {
    const ObjectRef array = listOf({S(u"x"), S(u"y")});
    struct Case {
        const char* name;
        OpFlags flags;
        const char* stack;
        const char* result; // the result variable
    };
    const Case cases[] = {
        {"popped", OpFlags::None, "(string)'y'", "(void)"},
        {"0c 1v", OpFlags::In0Constant | OpFlags::In1Variable, "(string)'y'", "(void)"},
        {"stored", OpFlags::In0Constant | OpFlags::In1Variable | OpFlags::AccVariable, "", "(string)'y'"},
        {"dropped", OpFlags::In0Constant | OpFlags::In1Variable | OpFlags::AccDiscard, "", "(void)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder u;
        const long long a = u.variable(u"a");
        const long long r = u.variable(u"r");
        const long long one = u.constant(I(1));
        if ((c.flags & OpFlags::In1Mask) == OpFlags::None)
            u.op(OpCode::LOAD, {I(a)});
        if ((c.flags & OpFlags::In0Mask) == OpFlags::None)
            u.op(OpCode::PUSH, {I(one)});
        u.op(OpCode::SUBSC, {I(one), I(a), I(r)}, c.flags);
        auto frame = runWith(u, {}, {Variant(array)});
        EXPECT_EQ(stackText(*frame), c.stack);
        if (!frame->calcStack.empty()) {
            EXPECT_TRUE(frame->calcStack[0].isFromArray());
            EXPECT_EQ(frame->calcStack[0].arrayFrom().handleId(), array.handleId());
            EXPECT_EQ(text(frame->calcStack[0].arrayIndex()), "(integer)'1'");
        }
        EXPECT_EQ(text(frame->loadVariable(jex5::variable_id_t(r))), c.result);
    }
}

// A string subject is boxed into a String object, whose "[]" answers.
TEST_F(VmAssign, SubscriptOfString) {
    UnitBuilder u;
    u.op(OpCode::SUBSC, {I(u.constant(I(2))), I(u.constant(S(u"abc"))), Primitive()},
         OpFlags::In0Constant | OpFlags::In1Constant);
    auto frame = runWith(u, {});
    EXPECT_EQ(stackText(*frame), "(string)'c'");
}

TEST_F(VmAssign, SubscriptOfNullLogsAndGoesOn) {
    LogRecorder recorder;
    UnitBuilder u;
    u.op(OpCode::SUBSC, {I(u.constant(I(0))), I(u.constant(Primitive::Null()))},
         OpFlags::In0Constant | OpFlags::In1Constant)
        .op(OpCode::PUSH, {I(u.constant(I(1)))});
    auto frame = runWith(u, {});
    EXPECT_EQ(stackText(*frame), "(void) (integer)'1'");
    EXPECT_EQ(frame->calcStack[0].type(), Variable::Type::Value);
    const QString message = QStringLiteral("添字演算子の左辺値を解決できませんでした。 空参照です。");
    // The runtime's log warns as of a member of null (`null.bar`), the element as written.
    EXPECT_EQ(recorder.find(LogLevel::Warning, LogType::Runtime,
                            QStringLiteral(" - '[0]' is not found: the value before the brackets is null"))
                  .size(),
              1u);
    EXPECT_EQ(recorder.find(LogLevel::Warning, LogType::Ide, message + QStringLiteral("@")).size(), 1u);
}

TEST_F(VmAssign, SubscriptErrors) {
    const ObjectRef plain = object(*plainClass);
    auto parts = Reference::Local<PartsHolder>::make(context(), *plainClass);
    const ObjectRef fragment = object(*plainClass);
    as(fragment).joinArray(parts.handleId(), NodeType::ArrayElement);
    const ObjectRef yieldsFragment = listOf({});
    list(yieldsFragment).items.emplace_back(fragment);
    struct Case {
        const char* name;
        ObjectRef subject;
        ErrorTest test;
    };
    const Case cases[] = {
        {"no [] method", plain, exceptions::SYS::is_ArrayAccess_NonSupportedSubscriptAccess},
        {"fragment subject", fragment, exceptions::SYS::is_ArrayAccess_IllegalSubscriptAccess},
        {"fragment element", yieldsFragment, exceptions::SYS::is_ArrayAccess_IllegalSubscriptAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder u;
        const long long a = u.variable(u"a");
        u.op(OpCode::SUBSC, {I(u.constant(I(0))), I(a), Primitive()}, OpFlags::In0Constant | OpFlags::In1Variable);
        expectError(c.test, [&] { runWith(u, {}, {Variant(c.subject)}); });
    }
}

// --- SWITCH ---

struct SwitchCase {
    const char* name;
    Primitive value;
    std::vector<Primitive> cases;
    std::vector<long long> offsets; // default first
    long long pc;                   // after the step; the SWITCH is the instruction at cases.size() + 1
};

void runSwitchCases(const std::function<std::unique_ptr<StackFrame>(UnitBuilder&)>& run) {
    const std::vector<SwitchCase> cases = {
        {"second case", I(2), {I(1), I(2), I(3)}, {10, 20, 30, 40}, 5 + 30},
        {"two equal cases: the first", I(2), {I(2), I(2)}, {10, 20, 30}, 4 + 20},
        {"loose equality", S(u"1"), {I(1)}, {10, 20}, 3 + 20},
        {"no equal case", I(9), {I(1), I(2)}, {10, 20, 30}, 4 + 10},
        {"no cases", I(9), {}, {7}, 2 + 7},
        {"void is no empty string", Primitive(), {S(u"")}, {10, 20}, 3 + 10},
        {"a target of -1 is the default", I(1), {I(1)}, {10, -4}, 3 + 10},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBuilder u;
        for (const Primitive& value : c.cases)
            u.op(OpCode::PUSH, {I(u.constant(value))});
        u.op(OpCode::PUSH, {I(u.constant(c.value))});
        std::vector<Primitive> offsets;
        for (long long offset : c.offsets)
            offsets.push_back(I(offset));
        u.op(OpCode::SWITCH, std::move(offsets));
        auto frame = run(u);
        EXPECT_EQ(frame->pc, std::uint32_t(c.pc));
        EXPECT_TRUE(frame->calcStack.empty());
    }
}

TEST_F(VmAssign, Switch) {
    runSwitchCases([this](UnitBuilder& u) { return runWith(u, {}); });
}

// The previous generation's rules change nothing: still the loose equality of today.
TEST_F(CompatVmAssign, Switch) {
    runSwitchCases([this](UnitBuilder& u) { return runWith(u, {}); });
}

TEST_F(VmAssign, MalformedOperandsAreIllegal) {
    const std::function<void(UnitBuilder&)> programs[] = {
        [](UnitBuilder& u) { u.op(OpCode::COMP_STO, {I(5), I(0), Primitive()}); },
        [](UnitBuilder& u) { u.op(OpCode::COMP_STO, {I(0), I(9), Primitive()}); },
        [](UnitBuilder& u) { u.op(OpCode::INCR_STO, {I(4), I(0), Primitive()}); },
        [](UnitBuilder& u) { u.op(OpCode::INCR_SET, {S(u"0"), Primitive()}); },
        [](UnitBuilder& u) { u.op(OpCode::INCR_SET, {I(0), I(9)}, OpFlags::AccVariable); },
        [](UnitBuilder& u) { u.op(OpCode::SWITCH, {}); },
        [](UnitBuilder& u) { u.op(OpCode::SWITCH, {I(0), S(u"x")}); },
        [](UnitBuilder& u) { u.op(OpCode::SUBSC, {Primitive(), I(9), Primitive()}, OpFlags::In1Variable); },
    };
    for (const auto& program : programs) {
        UnitBuilder u;
        u.variable(u"v");
        program(u);
        expectError(exceptions::SYS::is_Internal_IllegalOpCode, [&] { runWith(u, {}); });
    }
}

} // namespace
} // namespace jex::test
