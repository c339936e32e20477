// The creation instructions: functions, objects, arrays, custom literals and the end of an
// object definition, and where a declared value is hung.

#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using objects::builtin::CapturableFunctionObject;
using objects::builtin::FunctionObject;
using objects::builtin::SimpleFunctionObject;
using objects::builtin::SimpleObject;
using Mode = vm::StackFrame::Mode;
using SectionType = jex5::Bytecode::SectionType;
using ObjectRef = Reference::Local<IJEXObject>;

Primitive V() {
    return Primitive();
}

// A unit built by hand: section 0 runs the instructions, section 1 is a function body with
// the given number of captured variables ("return <first captured>", or "return null").
class CreateUnit {
public:
    explicit CreateUnit(std::uint32_t capturedInBody = 0, SectionType mainType = SectionType::Main)
        : mUnit(std::make_shared<jex5::Bytecode>()) {
        mUnit->src.setSource(
            compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/create.jex")), string_t(u"")));
        mUnit->codes[0].type = mainType;
        jex5::Bytecode::CodeSection& body = mUnit->codes.emplace_back();
        body.type = SectionType::Lambda;
        body.captured_num = capturedInBody;
        for (std::uint32_t i = 0; i < capturedInBody; ++i) {
            jex5::Bytecode::VariableInfo info;
            info.varId = jex5::variable_id_t(i);
            info.name = sym(u"c");
            body.all_vars.push_back(std::move(info));
        }
        const auto addOp = [&](OpCode opc, std::vector<Primitive> operands) {
            body.instructions.emplace_back(opc, OpFlags::None, compiler::common::SourceLocation(), std::move(operands));
        };
        if (capturedInBody > 0)
            addOp(OpCode::LOAD, {I(0)});
        else
            addOp(OpCode::PUSH, {I(constant(V()))});
        addOp(OpCode::RET, {V()});
    }

    long long constant(Primitive value) {
        mUnit->src.constants.push_back(std::move(value));
        return static_cast<long long>(mUnit->src.constants.size() - 1);
    }
    long long variable() {
        auto& section = mUnit->codes[0];
        jex5::Bytecode::VariableInfo info;
        info.varId = jex5::variable_id_t(static_cast<std::int64_t>(section.all_vars.size()));
        info.name = sym(u"v");
        section.all_vars.push_back(std::move(info));
        return info.varId.id();
    }
    Primitive symbol(const char16_t* name) {
        if (!*name)
            return I(0);
        return I(mUnit->src.symbols.add(sym(name)).id());
    }
    Primitive className(const char16_t* name) {
        const jex5::qname_id_t id = mUnit->src.symbols.add(qn(name));
        return Primitive::Binary(id.to_binary(mUnit->src.symbols));
    }
    CreateUnit& push(Primitive value) { return op(OpCode::PUSH, {I(constant(std::move(value)))}); }
    CreateUnit& op(OpCode opc, std::vector<Primitive> operands = {}, OpFlags flags = OpFlags::None) {
        mUnit->codes[0].instructions.emplace_back(opc, flags, compiler::common::SourceLocation(),
                                                  std::move(operands));
        return *this;
    }
    // NEW_FUNC of the body with n values captured from the stack.
    CreateUnit& newFunc(const char16_t* name, long long captured, OpFlags flags = OpFlags::None,
                        Primitive result = V()) {
        return op(OpCode::NEW_FUNC, {symbol(name), I(1), I(captured), std::move(result)}, flags);
    }
    // NEW_OBJ with its arguments as one group.
    CreateUnit& newObj(const char16_t* name, const char16_t* cls, std::vector<Primitive> arguments = {},
                       OpFlags flags = OpFlags::None, const char16_t* mode = u"") {
        const long long count = static_cast<long long>(arguments.size());
        for (Primitive& argument : arguments)
            push(std::move(argument));
        push(I(count));
        return op(OpCode::NEW_OBJ, {symbol(name), className(cls), symbol(u""), symbol(mode), I(1), V()}, flags);
    }
    CreateUnit& newArr(const char16_t* name, const char16_t* cls, long long count, OpFlags flags = OpFlags::None,
                       const char16_t* mode = u"") {
        push(I(count));
        return op(OpCode::NEW_ARR, {symbol(name), className(cls), symbol(u""), symbol(mode), V()}, flags);
    }
    std::shared_ptr<const vm::Executable> build() { return std::make_shared<const vm::Executable>(mUnit); }

private:
    std::shared_ptr<jex5::Bytecode> mUnit;
};

// A booted actor with a shell, the builtin classes, a root object and "T::Item" (generic
// objects whose "<init>" records its arguments and whether the object already had a parent,
// and whose "_onDefinitionComplete" counts), "T::Indirect" and "T::Abstract".
class VmCreateTest : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    explicit VmCreateTest(ContextOptions options = ContextOptions::None)
        : mActor(options), mScope(mActor.context().enter()) {
        context().setup();
        simple = &manager().get(SimpleObject::spec());
        item = &define(SpecDraft(u"T::Item")
                           .base(u"__builtin::__Object")
                           .with(ClassFeature::Cloneable)
                           .property(u"length", TypeInfo::Integer(),
                                     PropertyModifier::Readable | PropertyModifier::EnableIfArrayPrototype)
                           .method(u"<init>")
                           .method(u"_onDefinitionComplete"));
        define(SpecDraft(u"T::Indirect").base(u"__builtin::__Object").with(ClassFeature::Indirect));
        abstract = &define(SpecDraft(u"T::Abstract").base(u"__builtin::__Object").with(ClassFeature::Abstract));
        root = simple->allocate(sym(u"root"), symbol_t());
        context()._setRootObject(root);
    }

    ActorContext& context() { return mActor.context(); }
    ClassManager& manager() { return context().classManager(); }

    const Class& define(const SpecDraft& draft) {
        const ClassSpec& spec = mSpecs.emplace_back(draft.build());
        if (flagged(spec.features() & ClassFeature::Abstract))
            return manager().registerClass(Class::make(context(), spec, {}, {}), false);
        std::unique_ptr<Class> cls = Class::make(context(), spec, &SimpleObject::factory, {});
        for (const auto& [name, method] : cls->specTables().memberMethods[0]) {
            const std::string text = str(name.str());
            cls->registerMemberMethod(
                name, ApiVersion::undefined,
                [this, text](IJEXObject* object, std::vector<Variant>&& arguments) {
                    std::string entry = text + ":" + str(object->name().str());
                    for (const Variant& argument : arguments)
                        entry += " " + std::to_string(argument.toInteger());
                    if (text == "<init>")
                        entry += object->getParent() ? " linked" : " unlinked";
                    journal.push_back(entry);
                    return Variant();
                },
                NodeType::Normal);
        }
        // An array's prototype answers its element count.
        if (!cls->specTables().memberProperties[1].empty())
            cls->registerMemberProperty(
                sym(u"length"), ApiVersion(),
                [](IJEXObject* target) {
                    return Variant(Primitive::Integer(static_cast<long long>(target->getArrayHolder()->getArraySize())));
                },
                {}, TypeInfo::Unspecified(), NodeType::ArrayPrototype);
        return manager().registerClass(std::move(cls), false);
    }

    std::unique_ptr<vm::StackFrame> frameOf(std::shared_ptr<const vm::Executable> unit, Mode mode = Mode::Normal,
                                            const ObjectRef& target = ObjectRef()) {
        return std::make_unique<vm::StackFrame>(context(), mode, std::move(unit), jex5::code_section_id_t(0),
                                                target.empty() ? root : target, namespace_t());
    }
    // Runs the frame until interpret answers false.
    void run(vm::StackFrame& frame) {
        vm::Interpreter interpreter(context(), frame);
        for (int steps = 0; steps < 1000 && interpreter.interpret(); ++steps) {
        }
    }
    ObjectRef top(const vm::StackFrame& frame) {
        EXPECT_FALSE(frame.calcStack.empty());
        return frame.calcStack.empty() ? ObjectRef() : frame.calcStack.back().to_variant().toReference(context(), TypeInfo());
    }
    template <typename Error>
    void expectError(vm::StackFrame& frame, Error is, const char* what) {
        try {
            run(frame);
            ADD_FAILURE() << what << ": no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(is(e)) << what << ": " << e.what();
        }
    }

    const Class* simple = nullptr;
    const Class* item = nullptr;
    const Class* abstract = nullptr;
    ObjectRef root;
    std::vector<std::string> journal;
};

TEST_F(VmCreateTest, NewFuncMakesSimpleOrCapturingFunctions) {
    {
        CreateUnit unit;
        unit.newFunc(u"f", 0);
        const auto frame = frameOf(unit.build());
        run(*frame);
        const ObjectRef function = top(*frame);
        ASSERT_NE(dynamic_cast<SimpleFunctionObject*>(function.get()), nullptr);
        EXPECT_EQ(str(function->name().str()), "<function>");
        EXPECT_TRUE(function->getParent().empty()) << "not attached without the flag";
        EXPECT_EQ(static_cast<FunctionObject*>(function.get())->getCodeSectionId().id(), 1u);
        EXPECT_EQ(static_cast<FunctionObject*>(function.get())->getExecutable(), frame->executable());
    }
    {
        // Two values pushed in order: the first pushed is captured variable 0.
        CreateUnit unit(2);
        unit.push(I(10)).push(I(20)).newFunc(u"f", 2);
        const auto frame = frameOf(unit.build());
        run(*frame);
        ASSERT_EQ(frame->calcStack.size(), 1u) << "the captured values were taken";
        const ObjectRef function = top(*frame);
        auto* closure = dynamic_cast<CapturableFunctionObject*>(function.get());
        ASSERT_NE(closure, nullptr);
        EXPECT_EQ(closure->getCaptureCount(), 2u);
        const Method::Accessor invoke = function->method(sym(u"<invoke>"), -1);
        EXPECT_EQ(invoke.invoke({}, false).toInteger(), 10);
    }
}

TEST_F(VmCreateTest, NewFuncStoresIntoAResultVariable) {
    CreateUnit unit;
    const long long v = unit.variable();
    unit.newFunc(u"f", 0, OpFlags::AccVariable, I(v));
    const auto frame = frameOf(unit.build());
    run(*frame);
    EXPECT_TRUE(frame->calcStack.empty());
    EXPECT_NE(dynamic_cast<FunctionObject*>(frame->loadVariable(jex5::variable_id_t(v)).object()), nullptr);
}

TEST_F(VmCreateTest, NewFuncWithAMalformedBodyIsAnIllegalInstruction) {
    struct Case {
        const char* what;
        std::function<void(CreateUnit&)> program;
    };
    const Case cases[] = {
        {"section beyond the unit", [](CreateUnit& u) { u.op(OpCode::NEW_FUNC, {I(0), I(9), I(0), V()}); }},
        {"capture count differs", [](CreateUnit& u) { u.push(I(1)).op(OpCode::NEW_FUNC, {I(0), I(1), I(1), V()}); }},
        {"negative capture count", [](CreateUnit& u) { u.op(OpCode::NEW_FUNC, {I(0), I(1), I(-1), V()}); }},
        {"missing operands", [](CreateUnit& u) { u.op(OpCode::NEW_FUNC, {I(0)}); }},
    };
    for (const Case& c : cases) {
        CreateUnit unit;
        c.program(unit);
        const auto frame = frameOf(unit.build());
        expectError(*frame, exceptions::SYS::is_Internal_IllegalOpCode, c.what);
    }
}

TEST_F(VmCreateTest, AttachedValuesHangUnderTheTarget) {
    const ObjectRef other = simple->allocate(sym(u"other"), symbol_t());
    CreateUnit unit;
    unit.newFunc(u"f", 0, OpFlags::SpecialStore)
        .newObj(u"o", u"T::Item", {}, OpFlags::SpecialStore)
        .newArr(u"a", u"T::Item", 2, OpFlags::SpecialStore);
    const auto frame = frameOf(unit.build(), Mode::Normal, other);
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 3u);
    const ObjectRef function = other->getChild(sym(u"f"));
    ASSERT_TRUE(function);
    EXPECT_EQ(str(function->name().str()), "f");
    EXPECT_EQ(function->getParent().get(), other.get());
    const ObjectRef object = other->getChild(sym(u"o"));
    ASSERT_TRUE(object);
    EXPECT_EQ(frame->calcStack[1].to_variant().object(), object.get()) << "delivered too";
    const ObjectRef array = other->getChild(sym(u"a"));
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->isArrayHolder());
    EXPECT_EQ(dynamic_cast<IJEXArrayHolder*>(array.get())->getArraySize(), 2u);
}

TEST_F(VmCreateTest, AttachingWithoutATargetFails) {
    CreateUnit unit;
    unit.newFunc(u"f", 0, OpFlags::SpecialStore);
    const auto frame = std::make_unique<vm::StackFrame>(context(), Mode::Normal, unit.build(),
                                                        jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    expectError(*frame, exceptions::SYS::is_ObjectAccess_ObjectsCannotBeCreatedInTheCurrentScope, "no target");
}

TEST_F(VmCreateTest, TopLevelDeclarationsOfAnImportedScriptBecomeGlobalObjects) {
    CreateUnit unit;
    unit.newFunc(u"g", 0, OpFlags::SpecialStore).newObj(u"o", u"T::Item", {}, OpFlags::SpecialStore);
    const auto frame = frameOf(unit.build(), Mode::Import);
    run(*frame);
    EXPECT_TRUE(root->getChild(sym(u"g")).empty()) << "not a child of the root";
    const ObjectRef global = context().objectManager().findPermanentReference(PermanentReferenceType::GlobalObject, qn(u"g"));
    ASSERT_TRUE(global);
    EXPECT_EQ(str(global->name().str()), "<function>");
    EXPECT_TRUE(global->getParent().empty());
    EXPECT_TRUE(context().objectManager().findPermanentReference(PermanentReferenceType::GlobalObject, qn(u"o")));

    // The same name again.
    CreateUnit again;
    again.newFunc(u"g", 0, OpFlags::SpecialStore);
    const auto second = frameOf(again.build(), Mode::Import);
    expectError(*second, exceptions::SYS::is_ObjectAccess_DuplicatedGlobalObjectName, "duplicated global");

    // Inside a PUSH_THIS block the pushed target takes it.
    const ObjectRef other = simple->allocate(sym(u"other"), symbol_t());
    CreateUnit nested;
    nested.op(OpCode::PUSH_THIS).newFunc(u"h", 0, OpFlags::SpecialStore);
    const auto inner = frameOf(nested.build(), Mode::Import);
    inner->calcStack.emplace_back(Variant(other));
    run(*inner);
    EXPECT_TRUE(other->getChild(sym(u"h")));
    EXPECT_FALSE(context().objectManager().findPermanentReference(PermanentReferenceType::GlobalObject, qn(u"h")));
}

TEST_F(VmCreateTest, DeclarationsMarkDirectNodes) {
    struct Case {
        const char* what;
        Mode mode;
        SectionType section;
        bool rootDirect;
        bool classDirect;
    };
    const Case cases[] = {
        {"login main section", Mode::Login, SectionType::Main, true, false},
        {"class body", Mode::Normal, SectionType::Class, false, true},
        {"other code", Mode::Normal, SectionType::Main, false, false},
    };
    for (const Case& c : cases) {
        CreateUnit unit(0, c.section);
        unit.newFunc(u"f", 0, OpFlags::SpecialDeclared)
            .newObj(u"o", u"T::Item", {}, OpFlags::SpecialDeclared)
            .newArr(u"a", u"T::Item", 1, OpFlags::SpecialDeclared);
        const auto frame = frameOf(unit.build(), c.mode);
        run(*frame);
        ASSERT_EQ(frame->calcStack.size(), 3u) << c.what;
        for (const vm::Variable& cell : frame->calcStack) {
            const IJEXObject* object = cell.to_variant().object();
            EXPECT_EQ(object->isRootDirectNode(), c.rootDirect) << c.what << " " << str(object->cls().name().str());
            EXPECT_EQ(object->isClassDirectNode(), c.classDirect) << c.what << " " << str(object->cls().name().str());
        }
    }
}

TEST_F(VmCreateTest, NewObjConstructsThenAppends) {
    CreateUnit unit;
    unit.newObj(u"o", u"T::Item", {I(4), I(5)}, OpFlags::SpecialStore);
    const auto frame = frameOf(unit.build());
    run(*frame);
    EXPECT_EQ(journal, (std::vector<std::string>{"<init>:o 4 5 unlinked"}));
    const ObjectRef object = top(*frame);
    EXPECT_EQ(&object->cls(), item);
    EXPECT_EQ(root->getChild(sym(u"o")).get(), object.get());
}

TEST_F(VmCreateTest, NewObjClassesAndModes) {
    struct Case {
        const char* what;
        const char16_t* cls;
        const char16_t* mode;
        std::function<bool(const jex_exception&)> error; // empty: made
    };
    const Case cases[] = {
        {"unknown class", u"T::Missing", u"", exceptions::SYS::is_ClassAccess_ClassNotFound},
        {"abstract", u"T::Abstract", u"", exceptions::SYS::is_ClassAccess_AbstractClassInstanciation},
        {"indirect", u"T::Indirect", u"", exceptions::SYS::is_ClassAccess_IndirectClassInstanciation},
        {"indirect allowed", u"T::Indirect", u"allow_indirect", {}},
        {"mode in capitals", u"T::Indirect", u"ALLOW_Indirect", {}},
        {"unknown mode", u"T::Indirect", u"allow_indirect ", exceptions::SYS::is_ClassAccess_IndirectClassInstanciation},
    };
    for (const Case& c : cases) {
        CreateUnit unit;
        unit.newObj(u"", c.cls, {}, OpFlags::None, c.mode);
        const auto frame = frameOf(unit.build());
        if (c.error) {
            expectError(*frame, c.error, c.what);
        } else {
            run(*frame);
            EXPECT_EQ(str(top(*frame)->cls().name().str()), str(string_t(c.cls))) << c.what;
        }
    }
}

TEST_F(VmCreateTest, UnknownNewModeIsLogged) {
    CaptureSink sink;
    Log::addLogger(&sink);
    const LogLevel saved = Log::getLogLevel(LogType::Runtime);
    Log::setLogLevel(LogType::Runtime, LogLevel::Debug);
    CreateUnit unit;
    unit.newObj(u"", u"T::Item", {}, OpFlags::None, u"strange");
    const auto frame = frameOf(unit.build());
    run(*frame);
    Log::setLogLevel(LogType::Runtime, saved);
    Log::removeLogger(&sink);
    const auto lines = sink.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Engine : unknown new mode 'strange' @"));
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(VmCreateTest, NewArrSizes) {
    for (long long count : {0LL, 3LL}) {
        CreateUnit unit;
        unit.newArr(u"a", u"T::Item", count);
        const auto frame = frameOf(unit.build());
        run(*frame);
        const ObjectRef holder = top(*frame);
        ASSERT_TRUE(holder);
        EXPECT_TRUE(holder->isArrayHolder());
        EXPECT_EQ(dynamic_cast<IJEXArrayHolder*>(holder.get())->getArraySize(), static_cast<std::uint64_t>(count));
        EXPECT_TRUE(holder->getParent().empty());
    }
    CreateUnit negative;
    negative.newArr(u"a", u"T::Item", -1);
    const auto frame = frameOf(negative.build());
    expectError(*frame, exceptions::SYS::is_ArrayAccess_IllegalArraySize, "negative size");
}

TEST_F(VmCreateTest, NewCConstCallsTheRegisteredParser) {
    std::vector<std::string> seen;
    manager().registerCustomParser(sym(u"CSV"), [&](ActorContext&, const string_t& text,
                                                    const std::vector<string_t>& options) {
        std::string entry = str(text);
        for (const string_t& option : options)
            entry += "|" + str(option);
        seen.push_back(entry);
        return simple->allocate(sym(u"csv"), symbol_t());
    });
    CreateUnit unit;
    unit.op(OpCode::NEW_CCONST, {unit.symbol(u"CSV"), Primitive::String(u"a,b"), I(2), Primitive::String(u"x.y"),
                                 Primitive::String(u"z")});
    const auto frame = frameOf(unit.build());
    run(*frame);
    EXPECT_EQ(seen, (std::vector<std::string>{"a,b|x.y|z"}));
    EXPECT_EQ(str(top(*frame)->name().str()), "csv");

    CreateUnit unknown;
    unknown.op(OpCode::NEW_CCONST, {unknown.symbol(u"XML"), Primitive::String(u""), I(0)});
    const auto failing = frameOf(unknown.build());
    expectError(*failing, exceptions::SYS::is_ConstantAccess_UnknownCustomConstant, "unknown parser");

    CreateUnit malformed;
    malformed.op(OpCode::NEW_CCONST, {malformed.symbol(u"CSV"), Primitive::String(u""), I(3), Primitive::String(u"")});
    const auto broken = frameOf(malformed.build());
    expectError(*broken, exceptions::SYS::is_Internal_IllegalOpCode, "fewer options than counted");
}

TEST_F(VmCreateTest, DefinitionCompleteCallsTheTargetsHandler) {
    const ObjectRef withHandler = item->instantiation({}, sym(u"w"), symbol_t(), false);
    journal.clear();
    CreateUnit unit;
    unit.op(OpCode::CB_OBJDEF_COMP);
    const auto frame = frameOf(unit.build(), Mode::Normal, withHandler);
    run(*frame);
    EXPECT_EQ(journal, (std::vector<std::string>{"_onDefinitionComplete:w"}));

    // A target without the handler: nothing happens.
    CreateUnit plain;
    plain.op(OpCode::CB_OBJDEF_COMP);
    const auto other = frameOf(plain.build());
    run(*other);
    EXPECT_EQ(journal.size(), 1u);
}

class VmCreateCompatTest : public VmCreateTest {
protected:
    VmCreateCompatTest() : VmCreateTest(ContextOptions::CompatMode) {}
};

TEST_F(VmCreateCompatTest, AttachedObjectIsLinkedBeforeItsConstructorRuns) {
    CreateUnit unit;
    unit.newObj(u"o", u"T::Item", {I(1)}, OpFlags::SpecialStore).newObj(u"p", u"T::Item", {I(2)});
    const auto frame = frameOf(unit.build());
    run(*frame);
    EXPECT_EQ(journal, (std::vector<std::string>{"<init>:o 1 linked", "<init>:p 2 unlinked"}));
    EXPECT_TRUE(root->getChild(sym(u"o")));
}

// Compiled scripts: a function literal and a closure, called from the script.
TEST_F(VmCreateTest, CompiledClosureCountsAcrossCalls) {
    auto unit = compileScript(QStringLiteral("var counter = lambda[n = 0]() { n = n + 1; return n; };\n"
                                             "counter(); counter(); counter();\n"));
    vm::StackFrame frame(context(), Mode::Eval, unit, jex5::code_section_id_t(0), root, namespace_t());
    context().engine().execute(frame);
    EXPECT_EQ(frame.result().toInteger(), 3);
}

} // namespace
} // namespace jex::test
