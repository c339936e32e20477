// The using-declarations: USING_NS, USING_CLS, USING_FUNC and USING_CONST hand their names to
// the actor's class manager; its errors pass through; malformed operands are refused.

#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace jex::test {
namespace {

using jex5::OpCode;
using objects::builtin::MethodReference;
using objects::builtin::SimpleObject;
using CT = ClassManager::ConstantType;

namespace_t ns(const char16_t* text) {
    return namespace_t::fromString(string_t(text));
}

class VmUsing : public VmTest {
protected:
    const Class& declare(const SpecDraft& draft) {
        std::unique_ptr<Class> cls = make(draft);
        bindAll(*cls);
        return manager().registerClass(std::move(cls), true);
    }

    // A unit of one instruction whose operands are the symbols' ids, then HALT.
    std::shared_ptr<const vm::Executable> unitOf(OpCode opc, std::initializer_list<const char16_t*> symbols) {
        UnitBuilder u;
        std::vector<Primitive> operands;
        for (const char16_t* s : symbols)
            operands.push_back(I(u.symbol(s)));
        u.op(opc, std::move(operands)).op(OpCode::HALT);
        return u.build();
    }

    // Runs the unit in a frame of the namespace; the steps taken.
    int runIn(std::shared_ptr<const vm::Executable> unit, const namespace_t& frameNs = namespace_t()) {
        vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal, std::move(unit), jex5::code_section_id_t(0),
                             Reference::Local<IJEXObject>(), frameNs);
        return run(frame);
    }

    void expectError(bool (*is)(const jex_exception&), std::shared_ptr<const vm::Executable> unit,
                     const char* what) {
        try {
            runIn(std::move(unit));
            ADD_FAILURE() << what << ": no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(is(e)) << what << ": " << e.what();
        }
    }

    const Class* visible(const char16_t* name) { return manager().find(qn(name), namespace_t()); }
};

TEST_F(VmUsing, UsingNamespaceOpensItsClasses) {
    const Class& c = declare(SpecDraft(u"a::b::C"));
    // After the namespaces every actor boots with.
    std::vector<namespace_t> expected = manager().getUsingNamespaces();
    expected.push_back(ns(u"a::b"));
    EXPECT_EQ(runIn(unitOf(OpCode::USING_NS, {u"a", u"b"})), 1);
    EXPECT_EQ(manager().getUsingNamespaces(), expected);
    EXPECT_EQ(visible(u"C"), &c);
}

TEST_F(VmUsing, UsingNamespaceWithoutOperandsOpensTheFramesNamespace) {
    std::vector<namespace_t> expected = manager().getUsingNamespaces();
    expected.push_back(ns(u"own::space"));
    runIn(unitOf(OpCode::USING_NS, {}), ns(u"own::space"));
    EXPECT_EQ(manager().getUsingNamespaces(), expected);
}

TEST_F(VmUsing, UsingClassUnderItsNameOrAnAlias) {
    const Class& c = declare(SpecDraft(u"a::C"));
    runIn(unitOf(OpCode::USING_CLS, {u"Alias", u"a", u"C"}));
    EXPECT_EQ(visible(u"Alias"), &c);
    EXPECT_EQ(visible(u"C"), nullptr);
}

TEST_F(VmUsing, UsingFunctionMakesAStaticMethodAGlobalFunction) {
    const Class& c = declare(SpecDraft(u"f::C").staticMethod(u"make"));
    runIn(unitOf(OpCode::USING_FUNC, {u"f", u"C", u"make"}));
    const auto ref = context()
                         .objectManager()
                         .findPermanentReference(PermanentReferenceType::GlobalFunction, qn(u"make"))
                         .cast<MethodReference>();
    ASSERT_TRUE(ref);
    EXPECT_EQ(&ref->accessor().cls(), &c);
}

TEST_F(VmUsing, UsingConstantsOpensBothKindsAndIgnoresTheLastSymbol) {
    manager().registerNamespaceConstant(qn(u"o::p::K"), Primitive::Integer(1));
    manager().registerNamespaceConstant(qn(u"o::p::$D"), Primitive::Integer(2));
    runIn(unitOf(OpCode::USING_CONST, {u"o", u"p", u"whatever"}));
    const Primitive* k = manager().findNamespaceConstant(sym(u"K"), namespace_t(), CT::Both);
    const Primitive* d = manager().findNamespaceConstant(sym(u"$D"), namespace_t(), CT::Both);
    ASSERT_TRUE(k && d);
    EXPECT_EQ(k->getInteger(), 1);
    EXPECT_EQ(d->getInteger(), 2);
}

TEST_F(VmUsing, ErrorsOfTheClassManagerPassThrough) {
    declare(SpecDraft(u"f::C").staticMethod(u"make"));
    expectError(exceptions::SYS::is_ClassAccess_ClassNotFound, unitOf(OpCode::USING_CLS, {u"X", u"no", u"Such"}),
                "unknown class");
    expectError(exceptions::SYS::is_ClassDefinition_AmbiguousAliasTarget,
                unitOf(OpCode::USING_CLS, {u"X", u"f", u"*"}), "alias of all classes");
    expectError(exceptions::SYS::is_MethodAccess_MethodNotFound, unitOf(OpCode::USING_FUNC, {u"f", u"C", u"nope"}),
                "unknown static method");
}

TEST_F(VmUsing, MalformedOperandsAreIllegal) {
    UnitBuilder outOfTable;
    outOfTable.op(OpCode::USING_NS, {I(999)}).op(OpCode::HALT);
    expectError(exceptions::SYS::is_Internal_IllegalOpCode, outOfTable.build(), "symbol id outside the table");
    UnitBuilder notAnId;
    notAnId.op(OpCode::USING_CLS, {Primitive::String(string_t(u"C"))}).op(OpCode::HALT);
    expectError(exceptions::SYS::is_Internal_IllegalOpCode, notAnId.build(), "string operand");
    expectError(exceptions::SYS::is_Internal_IllegalOpCode, unitOf(OpCode::USING_CLS, {}), "no short name");
}

TEST_F(VmUsing, FunctionAndConstantDeclarationsWithoutOperandsEndTheProcess) {
    for (OpCode opc : {OpCode::USING_FUNC, OpCode::USING_CONST}) {
        auto unit = unitOf(opc, {});
        EXPECT_DEATH(
            {
                routeClassFatalsToStderr();
                runIn(unit);
            },
            "assert\\(path\\.size\\(\\) > 0\\) failed");
    }
}

} // namespace
} // namespace jex::test
