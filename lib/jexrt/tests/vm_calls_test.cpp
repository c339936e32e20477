// CALL, RET and HALT: argument groups, the three kinds of callee, result destinations, the
// errors of calling what cannot be called, the post-instruction flag, and script code called
// in nested frames through the engine.

#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using objects::builtin::ClassObject;
using objects::builtin::MethodReference;
using objects::builtin::SimpleObject;
using Mode = vm::StackFrame::Mode;
using vm::Variable;

// A generic object whose native members record their calls; a callable one also answers
// "<invoke>" through `body` when a test gives one.
class CallProbe : public SimpleObject {
public:
    using SimpleObject::SimpleObject;

    std::vector<std::vector<Variant>> calls;
    std::function<Variant(std::vector<Variant>&&)> body;
    bool constInvoker = false;
    Handle::Id spawned;
};

CallProbe& probe(IJEXObject* object) {
    return *static_cast<CallProbe*>(object);
}

Variant recordCall(IJEXObject* target, std::vector<Variant>&& args) {
    const auto count = static_cast<long long>(args.size());
    probe(target).calls.push_back(std::move(args));
    return Variant(Primitive::Integer(count));
}

class VmCalls : public ::testing::Test {
    // First: the objects below die before their actor.
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    VmCalls() : mScope(mActor.context().enter()) {
        context().setup();
        base = &manager().get(SimpleObject::spec());
        calleeClass = &defineCallee();
        callableClass = &defineCallable();
        root = base->allocate(symbol_t(), symbol_t());
        context()._setRootObject(root);
        callee = make(*calleeClass);
    }

    ActorContext& context() { return mActor.context(); }
    ClassManager& manager() { return context().classManager(); }
    Engine& engine() { return context().engine(); }

    static Class::Factory probeFactory() {
        return [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<CallProbe>::make(c, k, subType));
        };
    }

    Reference::Local<IJEXObject> make(const Class& cls) { return cls.allocate(symbol_t(), symbol_t()); }

    // "record" takes any arguments, "peek" is constant, "pair" takes exactly two, "spawn" and
    // "spawnConst" leave an unreferenced object behind.
    const Class& defineCallee() {
        const ClassSpec& spec = mSpecs.emplace_back(SpecDraft(u"T::Callee")
                                                        .base(u"__builtin::__Object")
                                                        .method(u"record")
                                                        .method(u"peek", MethodModifier::Constant)
                                                        .method(u"pair", MethodModifier::None, 2, 2)
                                                        .method(u"spawn")
                                                        .method(u"spawnConst", MethodModifier::Constant)
                                                        .build());
        std::unique_ptr<Class> cls = Class::make(context(), spec, probeFactory(), {});
        cls->registerMemberMethod(sym(u"record"), ApiVersion::undefined, recordCall, NodeType::Normal);
        cls->registerMemberMethod(sym(u"peek"), ApiVersion::undefined, recordCall, NodeType::Normal);
        cls->registerMemberMethod(sym(u"pair"), ApiVersion::undefined, recordCall, NodeType::Normal);
        const auto spawn = [this](IJEXObject* target, std::vector<Variant>&&) {
            probe(target).spawned = make(*base).handleId();
            return Variant();
        };
        cls->registerMemberMethod(sym(u"spawn"), ApiVersion::undefined, spawn, NodeType::Normal);
        cls->registerMemberMethod(sym(u"spawnConst"), ApiVersion::undefined, spawn, NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    const Class& defineCallable() {
        const ClassSpec& spec = mSpecs.emplace_back(SpecDraft(u"T::Callable")
                                                        .base(u"__builtin::__Object")
                                                        .method(u"<invoke>", MethodModifier::Constant)
                                                        .property(u"<is_static_invoker>", TypeInfo::Boolean(),
                                                                  PropertyModifier::Readable)
                                                        .property(u"<is_const_invoker>", TypeInfo::Boolean(),
                                                                  PropertyModifier::Readable)
                                                        .build());
        std::unique_ptr<Class> cls = Class::make(context(), spec, probeFactory(), {});
        cls->registerMemberMethod(
            sym(u"<invoke>"), ApiVersion::undefined,
            [](IJEXObject* target, std::vector<Variant>&& args) {
                CallProbe& p = probe(target);
                return p.body ? p.body(std::move(args)) : recordCall(target, std::move(args));
            },
            NodeType::Normal);
        cls->registerMemberProperty(
            sym(u"<is_static_invoker>"), ApiVersion::undefined,
            [](IJEXObject*) { return Variant(Primitive::Boolean(false)); }, {}, TypeInfo::Unspecified(),
            NodeType::Normal);
        cls->registerMemberProperty(
            sym(u"<is_const_invoker>"), ApiVersion::undefined,
            [](IJEXObject* target) { return Variant(Primitive::Boolean(probe(target).constInvoker)); }, {},
            TypeInfo::Unspecified(), NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    Variable methodCell(const Reference::Local<IJEXObject>& object, const char16_t* name) {
        return Variable::fromMethod(object, object->method(sym(name), -1));
    }

    // A frame over a unit made of one CALL of `groups` groups whose result goes where `acc`
    // says (variable 0 for a stored result); the stack holds `cells`, bottom first.
    std::unique_ptr<vm::StackFrame> callFrame(long long groups, std::vector<Variable>&& cells,
                                              OpFlags acc = OpFlags::None) {
        UnitBuilder unit;
        const long long result = unit.variable(u"result");
        unit.op(OpCode::CALL, {I(groups), acc == OpFlags::AccVariable ? I(result) : Primitive::Void()}, acc);
        auto frame = std::make_unique<vm::StackFrame>(context(), Mode::Normal, unit.build(),
                                                      jex5::code_section_id_t(0), root, namespace_t());
        for (Variable& cell : cells)
            frame->push(std::move(cell));
        return frame;
    }

    // One step; the exception it lets out, if any.
    std::optional<jex_exception> step(vm::StackFrame& frame) {
        vm::Interpreter interpreter(context(), frame);
        try {
            interpreter.interpret();
        } catch (const jex_exception& e) {
            return e;
        }
        return std::nullopt;
    }

    const Class* base = nullptr;
    const Class* calleeClass = nullptr;
    const Class* callableClass = nullptr;
    Reference::Local<IJEXObject> root;
    Reference::Local<IJEXObject> callee;
};

Variable value(long long v) {
    return Variable(Variant(Primitive::Integer(v)));
}
Variable text(const char16_t* t) {
    return Variable(Variant(Primitive::String(string_t(t))));
}

std::vector<long long> integers(const std::vector<Variant>& values) {
    std::vector<long long> out;
    for (const Variant& v : values)
        out.push_back(v.isInteger() ? v.getInteger() : -1);
    return out;
}

TEST_F(VmCalls, ArgumentGroupsArriveInTheOrderTheyWerePushed) {
    struct Case {
        const char* what;
        std::vector<long long> stack; // values and counts, bottom first
        long long groups;
        std::vector<long long> expected;
    };
    const Case cases[] = {
        {"no arguments", {}, 0, {}},
        {"one group of three", {1, 2, 3, 3}, 1, {1, 2, 3}},
        {"an empty group", {0}, 1, {}},
        {"two values and an empty spread", {1, 2, 2, 0}, 2, {1, 2}},
        {"three groups", {1, 2, 2, 3, 1, 4, 5, 2}, 3, {1, 2, 3, 4, 5}},
        {"an empty spread first", {0, 7, 8, 2}, 2, {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe(callee.get()).calls.clear();
        std::vector<Variable> cells;
        cells.push_back(value(99)); // below the call: left alone
        for (long long v : c.stack)
            cells.push_back(value(v));
        cells.push_back(methodCell(callee, u"record"));
        auto frame = callFrame(c.groups, std::move(cells));

        ASSERT_FALSE(step(*frame));
        ASSERT_EQ(probe(callee.get()).calls.size(), 1u);
        EXPECT_EQ(integers(probe(callee.get()).calls.front()), c.expected);
        ASSERT_EQ(frame->calcStack.size(), 2u);
        EXPECT_EQ(frame->calcStack[0].to_variant().getInteger(), 99);
        EXPECT_EQ(frame->calcStack[1].to_variant().getInteger(), static_cast<long long>(c.expected.size()));
    }
}

TEST_F(VmCalls, ASpreadOfOneValueAndCellsAreDetachedToTheirValues) {
    std::vector<Variable> cells;
    cells.push_back(text(u"a"));
    cells.push_back(value(1));
    // A method cell passed as an argument arrives as a method reference.
    cells.push_back(methodCell(callee, u"peek"));
    cells.push_back(value(1));
    cells.push_back(methodCell(callee, u"record"));
    auto frame = callFrame(2, std::move(cells));

    ASSERT_FALSE(step(*frame));
    const std::vector<Variant>& args = probe(callee.get()).calls.at(0);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].toQString(), QStringLiteral("a"));
    ASSERT_TRUE(args[1].isReference());
    EXPECT_TRUE(args[1].object()->cls().inheritsFrom(MethodReference::spec()));
}

TEST_F(VmCalls, TheResultIsPushedDiscardedOrStored) {
    for (OpFlags acc : {OpFlags::None, OpFlags::AccDiscard, OpFlags::AccVariable}) {
        std::vector<Variable> cells;
        cells.push_back(value(5));
        cells.push_back(value(6));
        cells.push_back(value(2));
        cells.push_back(methodCell(callee, u"record"));
        auto frame = callFrame(1, std::move(cells), acc);
        ASSERT_FALSE(step(*frame));
        switch (acc) {
        case OpFlags::None:
            ASSERT_EQ(frame->calcStack.size(), 1u);
            EXPECT_EQ(frame->calcStack[0].to_variant().getInteger(), 2);
            EXPECT_TRUE(frame->loadVariable(jex5::variable_id_t(0)).isVoid());
            break;
        case OpFlags::AccDiscard:
            EXPECT_TRUE(frame->calcStack.empty());
            EXPECT_TRUE(frame->loadVariable(jex5::variable_id_t(0)).isVoid());
            break;
        default:
            EXPECT_TRUE(frame->calcStack.empty());
            EXPECT_EQ(frame->loadVariable(jex5::variable_id_t(0)).getInteger(), 2);
            break;
        }
    }
}

TEST_F(VmCalls, CallingWhatCannotBeCalledFailsAndLeavesTheArguments) {
    const Reference::Local<IJEXObject> classObject(
        Reference::Local<ClassObject>::make(context(), manager().get(ClassObject::spec()), *calleeClass));
    struct Case {
        const char* what;
        std::function<Variable()> cell;
        bool (*test)(const jex_exception&);
        QString argument;
    };
    const Case cases[] = {
        {"an unresolved name", [] { return Variable::fromUnfound(string_t(u"no.such"), {}); },
         exceptions::SYS::is_MethodAccess_MethodNotFound, QStringLiteral("no.such")},
        {"void", [] { return Variable(Variant()); }, exceptions::SYS::is_MethodAccess_NonCallableObject,
         QStringLiteral("null")},
        {"a null reference", [] { return Variable(Variant(Reference::Local<IJEXObject>())); },
         exceptions::SYS::is_MethodAccess_NonCallableObject, QStringLiteral("null")},
        {"an object without <invoke>", [this] { return Variable(Variant(callee)); },
         exceptions::SYS::is_MethodAccess_NonCallableObject, QStringLiteral("T::Callee")},
        {"a class object", [&] { return Variable(Variant(classObject)); },
         exceptions::SYS::is_MethodAccess_NonCallableObject, classObject->name().str().q_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Variable> cells;
        cells.push_back(value(1));
        cells.push_back(value(2));
        cells.push_back(value(2));
        cells.push_back(c.cell());
        auto frame = callFrame(1, std::move(cells));
        const std::optional<jex_exception> e = step(*frame);
        ASSERT_TRUE(e);
        EXPECT_TRUE(c.test(*e)) << e->what();
        EXPECT_TRUE(e->message().q_str().contains(c.argument)) << e->message().q_str().toStdString();
        // Only the callee was popped.
        EXPECT_EQ(frame->calcStack.size(), 3u);
    }
}

TEST_F(VmCalls, AnUnresolvedNameCarriesTheSpreadsheetErrorNumber) {
    std::vector<Variable> cells;
    cells.push_back(Variable::fromUnfound(string_t(u"missing"), root));
    auto frame = callFrame(0, std::move(cells));
    const std::optional<jex_exception> e = step(*frame);
    ASSERT_TRUE(e);
    const auto& extra = e->info()->extraInfo();
    const auto it = extra.find(qname_t::fromString(string_t(u"spread.errno")));
    ASSERT_NE(it, extra.end());
    EXPECT_EQ(std::any_cast<std::int64_t>(it->second), 6);
}

TEST_F(VmCalls, TheMethodChecksTheNumberOfArguments) {
    struct Case {
        long long count;
        bool (*test)(const jex_exception&);
    };
    const Case cases[] = {{1, exceptions::SYS::is_MethodAccess_TooFewArgs},
                          {3, exceptions::SYS::is_MethodAccess_TooManyArgs}};
    for (const Case& c : cases) {
        std::vector<Variable> cells;
        for (long long i = 0; i < c.count; ++i)
            cells.push_back(value(i));
        cells.push_back(value(c.count));
        cells.push_back(methodCell(callee, u"pair"));
        auto frame = callFrame(1, std::move(cells));
        const std::optional<jex_exception> e = step(*frame);
        ASSERT_TRUE(e);
        EXPECT_TRUE(c.test(*e)) << e->what();
        EXPECT_TRUE(probe(callee.get()).calls.empty());
    }
}

TEST_F(VmCalls, ACallableObjectIsCalledThroughItsInvokeMethod) {
    const Reference::Local<IJEXObject> callable = make(*callableClass);
    std::vector<Variable> cells;
    cells.push_back(value(3));
    cells.push_back(value(4));
    cells.push_back(value(2));
    cells.push_back(Variable(Variant(callable)));
    auto frame = callFrame(1, std::move(cells));
    ASSERT_FALSE(step(*frame));
    ASSERT_EQ(probe(callable.get()).calls.size(), 1u);
    EXPECT_EQ(integers(probe(callable.get()).calls[0]), (std::vector<long long>{3, 4}));
    EXPECT_EQ(frame->calcStack.back().to_variant().getInteger(), 2);
}

TEST_F(VmCalls, AMethodReferenceValueCallsItsMethod) {
    std::vector<Variable> cells;
    cells.push_back(value(8));
    cells.push_back(value(1));
    cells.push_back(Variable(methodCell(callee, u"record").to_variant()));
    auto frame = callFrame(1, std::move(cells));
    ASSERT_FALSE(step(*frame));
    ASSERT_EQ(probe(callee.get()).calls.size(), 1u);
    EXPECT_EQ(integers(probe(callee.get()).calls[0]), (std::vector<long long>{8}));
}

TEST_F(VmCalls, AMethodReferenceWithoutTargetGivesNull) {
    const Reference::Local<IJEXObject> reference =
        MethodReference::create(context(), {}, callee->method(sym(u"record"), -1));
    std::vector<Variable> cells;
    cells.push_back(value(8));
    cells.push_back(value(1));
    cells.push_back(Variable(Variant(reference)));
    auto frame = callFrame(1, std::move(cells));
    ASSERT_FALSE(step(*frame));
    EXPECT_TRUE(probe(callee.get()).calls.empty());
    EXPECT_TRUE(frame->calcStack.back().to_variant().isNullReference());
}

// The post-instruction work collects unreferenced objects: an object made and dropped by the
// called method survives the step exactly when the call counted as constant.
TEST_F(VmCalls, OnlyCallsThatMayChangeStateRunThePostInstructionWork) {
    const Reference::Local<IJEXObject> callable = make(*callableClass);
    struct Case {
        const char* what;
        bool constant;
        std::function<Variable()> cell;
    };
    const Case cases[] = {
        {"a mutating method", false, [this] { return methodCell(callee, u"spawn"); }},
        {"a constant method", true, [this] { return methodCell(callee, u"spawnConst"); }},
        {"a callable whose code changes state", false, [&] { return Variable(Variant(callable)); }},
        {"a callable whose code is constant", true, [&] { return Variable(Variant(callable)); }},
        {"a reference to a mutating method", false,
         [this] { return Variable(methodCell(callee, u"spawn").to_variant()); }},
        {"a reference to a constant method", true,
         [this] { return Variable(methodCell(callee, u"spawnConst").to_variant()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context().referenceManager().fastGC(false);
        probe(callable.get()).constInvoker = c.constant;
        probe(callable.get()).body = [this, &callable](std::vector<Variant>&&) {
            probe(callable.get()).spawned = make(*base).handleId();
            return Variant();
        };
        std::vector<Variable> cells;
        cells.push_back(c.cell());
        auto frame = callFrame(0, std::move(cells), OpFlags::AccDiscard);
        ASSERT_FALSE(step(*frame));
        const Handle::Id spawned =
            probe(callee.get()).spawned.empty() ? probe(callable.get()).spawned : probe(callee.get()).spawned;
        ASSERT_FALSE(spawned.empty());
        EXPECT_EQ(static_cast<bool>(Reference::Local<IJEXObject>(spawned)), c.constant);
        probe(callee.get()).spawned = Handle::Id();
        probe(callable.get()).spawned = Handle::Id();
    }
}

TEST_F(VmCalls, AMutatingCallOnATemporaryObjectWithItsResultDroppedIsReported) {
    struct Case {
        const char* what;
        const char16_t* method;
        OpFlags acc;
        bool reported;
    };
    const Case cases[] = {
        {"mutating, dropped", u"record", OpFlags::AccDiscard, true},
        {"mutating, pushed", u"record", OpFlags::None, false},
        {"mutating, stored", u"record", OpFlags::AccVariable, false},
        {"constant, dropped", u"peek", OpFlags::AccDiscard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reference::Local<IJEXObject> temporary = make(*calleeClass);
        ASSERT_TRUE(temporary->isTemporaryObject());
        LogRecorder log;
        std::vector<Variable> cells;
        cells.push_back(methodCell(temporary, c.method));
        auto frame = callFrame(0, std::move(cells), c.acc);
        ASSERT_FALSE(step(*frame));
        EXPECT_EQ(probe(temporary.get()).calls.size(), 1u) << "the call happens either way";

        const QString tail = QStringLiteral("一時オブジェクト('T::Callee'クラス)の'") + QString::fromUtf16(c.method) +
                             QStringLiteral("'メソッドを呼び出しました。実行結果は反映されません。");
        const QString where = frame->toString(false).q_str();
        const auto runtime = log.find(LogLevel::Verbose, LogType::Runtime, where + QStringLiteral(" - ") + tail);
        const auto ide = log.find(LogLevel::Warning, LogType::Ide, tail + QStringLiteral("@") + where);
        EXPECT_EQ(runtime.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(ide.size(), c.reported ? 1u : 0u);
    }
}

TEST_F(VmCalls, RetSetsTheResultAndEndsTheFrame) {
    // Constant 0 and variable 0 both hold 7; for operand 0 from the stack, 7 is pushed.
    const OpFlags sources[] = {OpFlags::None, OpFlags::In0Constant, OpFlags::In0Variable};
    for (OpFlags source : sources) {
        SCOPED_TRACE(static_cast<int>(source));
        UnitBuilder unit;
        unit.constant(Primitive::Integer(7));
        const long long var = unit.variable(u"v");
        unit.op(OpCode::RET, {I(0)}, source).op(OpCode::PUSH, {I(0)});
        vm::StackFrame frame(context(), Mode::Normal, unit.build(), jex5::code_section_id_t(0), root, namespace_t());
        frame.storeVariable(jex5::variable_id_t(var), Variant(Primitive::Integer(7)));
        if (source == OpFlags::None)
            frame.push(Variant(Primitive::Integer(7)));
        vm::Interpreter interpreter(context(), frame);
        EXPECT_FALSE(interpreter.interpret());
        EXPECT_EQ(frame.result().getInteger(), 7);
        EXPECT_TRUE(frame.calcStack.empty());
        EXPECT_EQ(frame.pc, 1u);
    }
}

TEST_F(VmCalls, HaltEndsTheFrameWithoutAResult) {
    UnitBuilder unit;
    unit.op(OpCode::HALT).op(OpCode::NOP);
    vm::StackFrame frame(context(), Mode::Normal, unit.build(), jex5::code_section_id_t(0), root, namespace_t());
    vm::Interpreter interpreter(context(), frame);
    EXPECT_FALSE(interpreter.interpret());
    EXPECT_TRUE(frame.result().isVoid());
}

// A section with one parameter that returns it: RET 0v.
std::shared_ptr<const vm::Executable> identitySection() {
    auto unit = std::make_shared<jex5::Bytecode>();
    unit->src.setSource(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/callee.jex")), string_t(u"")));
    auto& section = unit->codes[0];
    jex5::Bytecode::VariableInfo param;
    param.varId = jex5::variable_id_t(0);
    param.kind = jex5::Bytecode::kParameter;
    param.name = symbol_t(u"p");
    section.all_vars.push_back(param);
    section.param_num = 1;
    section.instructions.emplace_back(OpCode::RET, OpFlags::In0Variable, compiler::common::SourceLocation(),
                                      std::vector<Primitive>{I(0)});
    return std::make_shared<const vm::Executable>(unit);
}

// A section with one parameter, a callable, that calls it with itself: endless recursion.
std::shared_ptr<const vm::Executable> recursiveSection() {
    auto unit = std::make_shared<jex5::Bytecode>();
    unit->src.setSource(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/again.jex")), string_t(u"")));
    unit->src.constants.push_back(Primitive::Integer(1));
    auto& section = unit->codes[0];
    jex5::Bytecode::VariableInfo param;
    param.varId = jex5::variable_id_t(0);
    param.kind = jex5::Bytecode::kParameter;
    param.name = symbol_t(u"f");
    section.all_vars.push_back(param);
    section.param_num = 1;
    const auto op = [&](OpCode opc, std::vector<Primitive> operands, OpFlags flags = OpFlags::None) {
        section.instructions.emplace_back(opc, flags, compiler::common::SourceLocation(), std::move(operands));
    };
    op(OpCode::LOAD, {I(0)});
    op(OpCode::PUSH, {I(0)});
    op(OpCode::LOAD, {I(0)});
    op(OpCode::CALL, {I(1), Primitive::Void()});
    op(OpCode::RET, {I(0)});
    return std::make_shared<const vm::Executable>(unit);
}

TEST_F(VmCalls, ScriptCodeRunsInANestedFrameAndItsResultComesBack) {
    const Reference::Local<IJEXObject> callable = make(*callableClass);
    const std::shared_ptr<const vm::Executable> code = identitySection();
    // What the frame saw while it was being bound.
    struct Inside {
        Engine& engine;
        std::uint64_t depth = 0;
        string_t caption;
    } inside{engine(), 0, string_t()};
    probe(callable.get()).body = [&](std::vector<Variant>&& args) {
        return engine().callSection(
            code, jex5::code_section_id_t(0), callable, namespace_t(), std::move(args),
            [](const void*) { return string_t(u"identity()"); }, nullptr,
            [](vm::StackFrame& frame, const void* data) {
                auto& seen = *static_cast<Inside*>(const_cast<void*>(data));
                seen.depth = seen.engine.getStackDepth();
                seen.caption = frame.makeCaption();
            },
            &inside);
    };

    UnitBuilder unit;
    const long long f = unit.variable(u"f");
    unit.constant(Primitive::Integer(41));
    unit.constant(Primitive::Integer(1));
    unit.op(OpCode::PUSH, {I(0)}).op(OpCode::PUSH, {I(1)}).op(OpCode::LOAD, {I(f)});
    unit.op(OpCode::CALL, {I(1), Primitive::Void()}).op(OpCode::RET, {I(0)});
    vm::StackFrame frame(context(), Mode::Normal, unit.build(), jex5::code_section_id_t(0), root, namespace_t());
    frame.storeVariable(jex5::variable_id_t(f), Variant(callable));

    engine().execute(frame);
    EXPECT_EQ(frame.result().getInteger(), 41);
    EXPECT_EQ(inside.depth, 1u) << "bound before the callee's frame runs";
    EXPECT_EQ(inside.caption.q_str(), QStringLiteral("identity()"));
    EXPECT_EQ(engine().getStackDepth(), 0u);
}

TEST_F(VmCalls, EndlessRecursionStopsAtTheDepthLimit) {
    const Reference::Local<IJEXObject> callable = make(*callableClass);
    const std::shared_ptr<const vm::Executable> code = recursiveSection();
    int entered = 0;
    std::uint64_t deepest = 0;
    probe(callable.get()).body = [&](std::vector<Variant>&& args) {
        ++entered;
        deepest = std::max(deepest, engine().getStackDepth());
        return engine().callSection(code, jex5::code_section_id_t(0), callable, namespace_t(), std::move(args),
                                    nullptr, nullptr);
    };
    engine().setMaxStackDepth(8);

    // The outer frame stands on the engine's stack, so the nested executions are not the
    // outermost one and leave the exception to their callers.
    vm::StackFrame outer(context(), Mode::Normal, code, jex5::code_section_id_t(0), root, namespace_t());
    outer.setParams(std::vector<Variant>{Variant(callable)});
    Engine::PushedFrame pushed(engine(), outer);
    std::optional<jex_exception> error;
    {
        vm::Interpreter interpreter(context(), outer);
        try {
            while (interpreter.interpret()) {
            }
        } catch (const jex_exception& e) {
            error = e;
        }
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(exceptions::SYS::is_Script_StackOverFlow(*error)) << error->what();
    // The outer frame and eight nested ones; the ninth nested execution is refused.
    EXPECT_EQ(entered, 9);
    EXPECT_EQ(deepest, 9u);
    EXPECT_EQ(engine().getStackDepth(), 1u);
    EXPECT_FALSE(engine().isAborted());
}

} // namespace
} // namespace jex::test
