// Function objects: what they are made of, how a call chooses `this` and binds the captured
// values, cloning, the tree they may hang in, and what they refuse.

#include "dump_reader.h"
#include "simple_object_support.h"
#include "support/fatal_log.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using objects::builtin::CapturableFunctionObject;
using objects::builtin::ClassObject;
using objects::builtin::FunctionObject;
using objects::builtin::SimpleFunctionObject;
using objects::builtin::SimpleObject;
using SectionType = jex5::Bytecode::SectionType;
using FunctionRef = Reference::Local<FunctionObject>;

const symbol_t& kInvoke() {
    return symbol_t::fromStringLiteral(u"<invoke>", 8);
}

Primitive V() {
    return Primitive();
}

// A unit whose section 1 is a function body: its captured variables, then its parameters,
// then its instructions. Section 0 only halts.
class BodyUnit {
public:
    BodyUnit(std::vector<const char16_t*> captured, std::vector<const char16_t*> params, bool pure = false)
        : mUnit(std::make_shared<jex5::Bytecode>()) {
        mUnit->src.setSource(
            compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/function.jex")), string_t(u"")));
        mUnit->codes[0].instructions.emplace_back(OpCode::HALT, OpFlags::None, compiler::common::SourceLocation(),
                                                  std::vector<Primitive>{});
        jex5::Bytecode::CodeSection& body = mUnit->codes.emplace_back();
        body.type = SectionType::Lambda;
        body.name = string_t(u"<lambda>");
        body.pure = pure;
        body.captured_start = 0;
        body.captured_num = static_cast<std::uint32_t>(captured.size());
        body.param_start = body.captured_num;
        body.param_num = static_cast<std::uint32_t>(params.size());
        body.variable_start = body.param_start + body.param_num;
        for (const char16_t* name : captured)
            addVariable(name, jex5::Bytecode::kCapturedVariable);
        for (const char16_t* name : params)
            addVariable(name, jex5::Bytecode::kParameter);
    }

    long long constant(Primitive value) {
        mUnit->src.constants.push_back(std::move(value));
        return static_cast<long long>(mUnit->src.constants.size() - 1);
    }
    BodyUnit& op(OpCode opc, std::vector<Primitive> operands = {}, OpFlags flags = OpFlags::None) {
        mUnit->codes[1].instructions.emplace_back(opc, flags, compiler::common::SourceLocation(),
                                                  std::move(operands));
        return *this;
    }
    std::shared_ptr<const vm::Executable> build() { return std::make_shared<const vm::Executable>(mUnit); }

private:
    void addVariable(const char16_t* name, std::uint32_t kind) {
        jex5::Bytecode::VariableInfo info;
        info.varId = jex5::variable_id_t(static_cast<std::int64_t>(mUnit->codes[1].all_vars.size()));
        info.kind = kind;
        info.name = sym(name);
        mUnit->codes[1].all_vars.push_back(std::move(info));
    }

    std::shared_ptr<jex5::Bytecode> mUnit;
};

const jex5::code_section_id_t kBody(1);

// The body "return this".
std::shared_ptr<const vm::Executable> returnsThis() {
    return BodyUnit({}, {}).op(OpCode::GET_THIS).op(OpCode::RET, {V()}).build();
}

// The body of a counter over its one captured variable: "n = n + 1; return n".
std::shared_ptr<const vm::Executable> counter() {
    BodyUnit unit({u"n"}, {});
    const long long one = unit.constant(Primitive::Integer(1));
    unit.op(OpCode::LOAD, {I(0)})
        .op(OpCode::PUSH, {I(one)})
        .op(OpCode::ADD, {V(), V(), V()})
        .op(OpCode::STO, {I(0), V()})
        .op(OpCode::LOAD, {I(0)})
        .op(OpCode::RET, {V()});
    return unit.build();
}

// What the root's exception handler receives.
class ExceptionProbe : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    std::shared_ptr<jex_exception_info> info;
};

// A booted actor with a shell (calls run through the engine), the builtin classes a function
// meets and a generic root object.
class FunctionObjectTest : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;

protected:
    FunctionObjectTest()
        : mScope(mActor.context().enter()),
          classOfClasses((mActor.context().setup(), manager().get(ClassObject::spec()))),
          simple(manager().get(SimpleObject::spec())),
          functionClass(manager().get(FunctionObject::spec())),
          root(defineRoot().allocate(sym(u"root"), symbol_t())) {
        context()._setRootObject(root);
    }

    // The root's class: a generic object whose "onException" counts what reaches it and
    // reports it handled.
    const Class& defineRoot() {
        mExceptionSpec = std::make_unique<ClassSpec>(SpecDraft(u"JEX::Common::Core::Exception").build());
        manager().registerClass(Class::make(context(), *mExceptionSpec,
                                            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                                                return Reference::Local<IJEXObject>(
                                                    Reference::Local<ExceptionProbe>::make(c, k, subType));
                                            },
                                            {}),
                                false);
        mRootSpec = std::make_unique<ClassSpec>(SpecDraft(u"T::Root")
                                                    .base(u"__builtin::__Object")
                                                    .method(u"onException", MethodModifier::None, 1, 1)
                                                    .build());
        std::unique_ptr<Class> cls = Class::make(context(), *mRootSpec, &SimpleObject::factory, {});
        cls->registerMemberMethod(
            sym(u"onException"), ApiVersion::undefined,
            [this](IJEXObject*, std::vector<Variant>&&) {
                ++handledExceptions;
                return Variant(Primitive::Boolean(true));
            },
            NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    ActorContext& context() { return mActor.context(); }
    ClassManager& manager() { return context().classManager(); }

    FunctionRef simpleFunction(std::shared_ptr<const vm::Executable> unit) {
        return Reference::Local<SimpleFunctionObject>::make(context(), sym(u"<function>"), std::move(unit), kBody,
                                                            namespace_t());
    }
    FunctionRef closure(std::shared_ptr<const vm::Executable> unit, std::vector<Variant> captures) {
        return Reference::Local<CapturableFunctionObject>::make(context(), sym(u"<function>"), std::move(unit),
                                                                kBody, namespace_t(), std::move(captures));
    }

    // Calls the function the way the virtual machine does: through its "<invoke>".
    static Variant call(const Reference::Local<IJEXObject>& function, std::vector<Variant> arguments = {}) {
        const Method::Accessor invoke = function->method(kInvoke(), -1);
        EXPECT_TRUE(invoke);
        return invoke.invoke(std::move(arguments), false);
    }
    static bool flag(const Reference::Local<IJEXObject>& function, const char16_t* name) {
        return function->property(sym(name), -1).get().toBoolean();
    }

    void collect() { context().referenceManager().fullGC(false); }

    std::unique_ptr<ClassSpec> mExceptionSpec;
    std::unique_ptr<ClassSpec> mRootSpec;
    const Class& classOfClasses;
    const Class& simple;
    const Class& functionClass;
    Reference::Local<IJEXObject> root;
    int handledExceptions = 0;
};

// Asked on every call: the answer a function keeps must follow its parent's moves.
TEST_F(FunctionObjectTest, IsPartOfAnArrayExactlyWhenItsParentIs) {
    const auto unit = BodyUnit({}, {}).op(OpCode::RET, {V()}).build();
    const Reference::Local<TestHolder> holder = Reference::Local<TestHolder>::make(context(), simple);
    const Reference::Local<IJEXObject> prototype = simple.allocate(sym(u"proto"), symbol_t());
    holder->setPrototype(prototype);
    const Reference::Local<IJEXObject> owner = simple.allocate(sym(u"owner"), symbol_t());
    const FunctionRef function = simpleFunction(unit);
    EXPECT_FALSE(function->isArrayParts());
    owner->appendChild(function, sym(u"f"), Handle::Id());
    EXPECT_FALSE(function->isArrayParts());
    EXPECT_FALSE(function->isArrayParts());

    prototype->appendChild(owner, sym(u"owner"), Handle::Id());
    EXPECT_TRUE(function->isArrayParts());
    ASSERT_TRUE(prototype->removeChild(sym(u"owner")));
    EXPECT_FALSE(function->isArrayParts());
    prototype->appendChild(owner, sym(u"owner"), Handle::Id());
    EXPECT_TRUE(function->isArrayParts());
}

TEST_F(FunctionObjectTest, WhatAFunctionIsMadeOf) {
    const auto unit = BodyUnit({}, {u"a", u"b"}).op(OpCode::RET, {V()}).build();
    const FunctionRef function = Reference::Local<SimpleFunctionObject>::make(
        context(), sym(u"<function>"), unit, kBody, namespace_t::fromString(string_t(u"A::B")));
    EXPECT_EQ(str(function->name().str()), "<function>");
    EXPECT_EQ(&function->cls(), &functionClass);
    EXPECT_EQ(str(function->cls().name().str()), "__builtin::__FunctionObject");
    EXPECT_TRUE(function->rawSubType().empty());
    EXPECT_EQ(function->nodeType(), NodeType::Normal);
    EXPECT_EQ(function->getExecutable(), unit);
    EXPECT_EQ(function->getBytecode(), unit->bytecode);
    EXPECT_EQ(function->getCodeSectionId(), kBody);
    EXPECT_EQ(str(function->getDefinedNamespace().str()), "A::B");
    EXPECT_EQ(function->getParameterNames(), (std::vector<symbol_t>{sym(u"a"), sym(u"b")}));
    EXPECT_EQ(function->getCaptureCount(), 0u);
    EXPECT_FALSE(function->isRootDirectNode());
    EXPECT_FALSE(function->isClassDirectNode());
    function->_addRootDirectNodeFlag();
    function->_addClassDirectNodeFlag();
    EXPECT_TRUE(function->isRootDirectNode());
    EXPECT_TRUE(function->isClassDirectNode());

    const FunctionRef captured = closure(BodyUnit({u"x", u"y"}, {u"p"}).op(OpCode::RET, {V()}).build(),
                                         {Variant(Primitive::Integer(1)), Variant(Primitive::Integer(2))});
    EXPECT_EQ(captured->getCaptureCount(), 2u);
    EXPECT_EQ(captured->getParameterNames(), (std::vector<symbol_t>{sym(u"p")}));
}

TEST_F(FunctionObjectTest, ClassIsRegisteredInTheBuiltinNamespace) {
    const Reference::Local<IJEXObject> ns = manager().findNamespaceInstance(namespace_t::fromString(string_t(u"__builtin")));
    ASSERT_TRUE(ns);
    const Reference::Local<IJEXObject> classObject = ns->getChild(sym(u"__FunctionObject"));
    ASSERT_TRUE(classObject);
    EXPECT_EQ(&static_cast<ClassObject*>(classObject.get())->targetClass(), &functionClass);
    EXPECT_TRUE(flagged(functionClass.features() & ClassFeature::Cloneable));
    EXPECT_TRUE(flagged(functionClass.features() & ClassFeature::Indirect));
}

TEST_F(FunctionObjectTest, InvokerFlags) {
    const auto plain = simpleFunction(BodyUnit({}, {}).op(OpCode::RET, {V()}).build());
    const auto constant = simpleFunction(BodyUnit({}, {}, true).op(OpCode::RET, {V()}).build());
    const auto capturing = closure(BodyUnit({u"c"}, {}, true).op(OpCode::RET, {V()}).build(), {Variant()});
    for (const auto& function : {plain, constant, capturing})
        EXPECT_FALSE(flag(function, u"<is_static_invoker>"));
    EXPECT_FALSE(flag(plain, u"<is_const_invoker>"));
    EXPECT_TRUE(flag(constant, u"<is_const_invoker>"));
    EXPECT_TRUE(flag(capturing, u"<is_const_invoker>"));
    EXPECT_FALSE(plain->method(kInvoke(), -1).isConstant());
    EXPECT_TRUE(constant->method(kInvoke(), -1).isConstant());
    EXPECT_FALSE(constant->method(kInvoke(), -1).isStatic());
    EXPECT_EQ(plain->enumVisibleMethods().count(kInvoke()), 1u);
    EXPECT_EQ(plain->enumVisibleProperties().size(), 2u);
}

TEST_F(FunctionObjectTest, ArgumentsReachTheParameters) {
    const auto second = simpleFunction(BodyUnit({}, {u"a", u"b"}).op(OpCode::LOAD, {I(1)}).op(OpCode::RET, {V()}).build());
    EXPECT_EQ(call(second, {Variant(Primitive::Integer(1)), Variant(Primitive::Integer(2))}).toInteger(), 2);
    EXPECT_TRUE(call(second, {Variant(Primitive::Integer(1))}).isVoid()) << "a missing argument leaves void";
}

TEST_F(FunctionObjectTest, ThisIsTheParentWhileItLivesElseTheRoot) {
    const auto function = simpleFunction(returnsThis());
    EXPECT_EQ(call(function).object(), root.get()) << "never appended";

    Reference::Local<IJEXObject> parent = simple.allocate(sym(u"p"), symbol_t());
    parent->appendChild(function, sym(u"f"), Handle::Id());
    EXPECT_EQ(str(function->name().str()), "f");
    EXPECT_EQ(function->getParent().get(), parent.get());
    EXPECT_EQ(call(function).object(), parent.get());

    // The parent goes; the function, kept by the test, stays.
    const Handle::Id parentId = parent.handleId();
    parent.reset();
    collect();
    ASSERT_FALSE(Reference::Local<IJEXObject>(parentId)) << "the parent was collected";
    EXPECT_FALSE(function->getParent()) << "refers to no object";
    EXPECT_EQ(call(function).object(), root.get());
}

TEST_F(FunctionObjectTest, RemovalFromTheParentFallsBackToTheRoot) {
    const auto function = simpleFunction(returnsThis());
    root->appendChild(function, sym(u"f"), Handle::Id());
    const Reference::Local<IJEXObject> parent = simple.allocate(sym(u"p"), symbol_t());
    EXPECT_TRUE(root->removeChild(sym(u"f")));
    EXPECT_TRUE(function->getParent().empty());
    parent->appendChild(function, sym(u"g"), Handle::Id());
    EXPECT_EQ(str(function->name().str()), "g") << "renamed while without parent";
    EXPECT_EQ(call(function).object(), parent.get());
}

TEST_F(FunctionObjectTest, ClosureKeepsItsStateAndClonesContinueFromTheirOwn) {
    const auto function = closure(counter(), {Variant(Primitive::Integer(0))});
    EXPECT_EQ(call(function).toInteger(), 1);
    EXPECT_EQ(call(function).toInteger(), 2);

    const Reference::Local<IJEXObject> copy = function->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.handleId(), function.handleId());
    EXPECT_EQ(static_cast<FunctionObject*>(copy.get())->getCaptureCount(), 1u);
    EXPECT_EQ(call(copy).toInteger(), 3);
    EXPECT_EQ(call(copy).toInteger(), 4);
    EXPECT_EQ(call(function).toInteger(), 3) << "the clone's calls do not reach the original";
}

TEST_F(FunctionObjectTest, CloneHasNoParentAndRunsOnTheRoot) {
    const auto function = simpleFunction(returnsThis());
    const Reference::Local<IJEXObject> parent = simple.allocate(sym(u"p"), symbol_t());
    parent->appendChild(function, sym(u"f"), Handle::Id());
    function->_addRootDirectNodeFlag();

    const Reference::Local<IJEXObject> copy = function->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(str(copy->name().str()), "f");
    EXPECT_TRUE(copy->getParent().empty());
    EXPECT_FALSE(copy->isRootDirectNode());
    EXPECT_EQ(&copy->cls(), &functionClass);
    EXPECT_EQ(call(copy).object(), root.get());
    EXPECT_EQ(call(function).object(), parent.get());
}

TEST_F(FunctionObjectTest, CapturedObjectsLiveAsLongAsTheClosure) {
    Reference::Local<IJEXObject> held = simple.allocate(sym(u"held"), symbol_t());
    const Handle::Id heldId = held.handleId();
    Reference::Local<IJEXObject> function =
        closure(BodyUnit({u"o"}, {}).op(OpCode::LOAD, {I(0)}).op(OpCode::RET, {V()}).build(), {Variant(held)});
    held.reset();
    collect();
    ASSERT_TRUE(Reference::Local<IJEXObject>(heldId)) << "kept by the closure";
    EXPECT_EQ(call(function).object()->handleId(), heldId);

    function.reset();
    collect();
    EXPECT_FALSE(Reference::Local<IJEXObject>(heldId)) << "released with the closure";
}

TEST_F(FunctionObjectTest, ErrorsOfTheBodyPassThroughAndTheStateStays) {
    // "n = n + 1; if (fail) <an instruction that cannot run>; return n".
    BodyUnit unit({u"n"}, {u"fail"});
    const long long one = unit.constant(Primitive::Integer(1));
    unit.op(OpCode::LOAD, {I(0)})
        .op(OpCode::PUSH, {I(one)})
        .op(OpCode::ADD, {V(), V(), V()})
        .op(OpCode::STO, {I(0), V()})
        .op(OpCode::LOAD, {I(1)})
        .op(OpCode::JF, {I(1), V()})
        .op(OpCode::LABEL)
        .op(OpCode::LOAD, {I(0)})
        .op(OpCode::RET, {V()});
    const auto function = closure(unit.build(), {Variant(Primitive::Integer(0))});
    const std::vector<Variant> failing{Variant(Primitive::Boolean(true))};
    {
        // Called from running script code: the error reaches the caller.
        vm::StackFrame caller(context(), vm::StackFrame::Mode::Normal, returnsThis(), jex5::code_section_id_t(0),
                              root, namespace_t());
        const Engine::PushedFrame running(context().engine(), caller);
        try {
            call(function, failing);
            ADD_FAILURE() << "the body fails";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(e)) << e.what();
        }
        EXPECT_EQ(context().engine().getStackDepth(), 1u) << "the function's frame is gone";
    }
    // The outermost execution offers it to the root object, which takes it.
    EXPECT_TRUE(call(function, failing).isVoid());
    EXPECT_EQ(handledExceptions, 1);
    EXPECT_EQ(call(function, {Variant(Primitive::Boolean(false))}).toInteger(), 3)
        << "the failed calls kept what they assigned";
}

TEST_F(FunctionObjectTest, WhatAFunctionRefuses) {
    const auto function = simpleFunction(returnsThis());
    try {
        function->marshal();
        ADD_FAILURE() << "not marshallable";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e)) << e.what();
    }
    Parcel parcel;
    EXPECT_THROW(function->unmarshal(parcel), jex_exception);
    try {
        function->appendChild(simple.allocate(sym(u"c"), symbol_t()), sym(u"c"), Handle::Id());
        ADD_FAILURE() << "no children";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonChildAppendableObject(e)) << e.what();
    }
    EXPECT_FALSE(function->setMonitorable());
    EXPECT_FALSE(function->isMonitorable());
    EXPECT_TRUE(function->getChild(sym(u"any")).empty());
    EXPECT_FALSE(function->removeChild(sym(u"any")));
    EXPECT_FALSE(function->removeChild(root.handleId()));
    int visited = 0;
    function->enumChildren([&](Reference::Local<IJEXObject>&&) { ++visited; }, IJEXObject::EnumChildrenMode::None);
    EXPECT_EQ(visited, 0);
    EXPECT_TRUE(function->getArrayHolder().empty());
    EXPECT_EQ(function->getArrayElementIndex(), -1);
}

TEST_F(FunctionObjectTest, DumpWritesTheParentSerial) {
    const auto function = simpleFunction(returnsThis());
    const auto sectionOf = [&](std::uint64_t parentSerial, const QString& name) {
        const std::vector<Chunk> chunks = dumpChunks(context(), [&](Dump& dump) {
            dump.issueClassNumber(qn(u"__builtin::__Object"));
            dump.issueClassNumber(qn(u"__builtin::__FunctionObject"));
            function->coreDump(dump);
        });
        ASSERT_EQ(chunks.size(), 1u);
        const Chunk& head = chunks.front();
        EXPECT_EQ(head.kind, ObjectDumpFXSection::kKind);
        EXPECT_EQ(head.tagOrder, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 17}));
        EXPECT_EQ(head.field(1).value.size(), 8u);
        EXPECT_EQ(static_cast<std::uint64_t>(fieldNumber(head.field(1))), function.handleId().id());
        EXPECT_EQ(fieldNumber(head.field(2)), 2);
        EXPECT_EQ(head.field(3).value, Bytes{});
        EXPECT_EQ(fieldNumber(head.field(4)), 0);
        EXPECT_EQ(head.field(5).text(), name);
        EXPECT_EQ(head.field(17).value.size(), 8u);
        EXPECT_EQ(static_cast<std::uint64_t>(fieldNumber(head.field(17))), parentSerial);
    };
    sectionOf(0, QStringLiteral("<function>"));
    root->appendChild(function, sym(u"f"), Handle::Id());
    sectionOf(root.handleId().id(), QStringLiteral("f"));
}

using FunctionObjectDeathTest = FunctionObjectTest;

TEST_F(FunctionObjectDeathTest, BrokenInvariantsEndTheProcess) {
    const auto capturing = BodyUnit({u"c"}, {}).op(OpCode::RET, {V()}).build();
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            simpleFunction(capturing);
        },
        "executable->code\\(sectionId\\).captured_num == 0");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            closure(capturing, {});
        },
        "executable->code\\(sectionId\\).captured_num == captures.size\\(\\)");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            simpleFunction(nullptr);
        },
        "mExecutable");
    const auto function = simpleFunction(returnsThis());
    root->appendChild(function, sym(u"f"), Handle::Id());
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            function->_setName(sym(u"other"));
        },
        "mParent.target\\(\\) == Handle::Id\\(\\)");
}

} // namespace
} // namespace jex::test
