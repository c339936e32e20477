// Name resolution and member access: what a name denotes on an object and from the running
// code's scope, dotted paths, the target-object instructions, super access, namespaces and
// constants, and the preparation instructions.

#include "core_classes_support.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/object_manager.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace jex::test {
namespace {

using objects::builtin::ClassObject;
using objects::builtin::MethodReference;
using objects::builtin::SimpleObject;
using vm::StackFrame;
using vm::Variable;
using ObjectRef = Reference::Local<IJEXObject>;

// A cell as "<kind> <what>": the value, the property or method name, or the unfound name.
std::string describe(const Variable& cell) {
    switch (cell.type()) {
    case Variable::Type::Value:
        return "value " + str(cell.to_variant().toHRString());
    case Variable::Type::FromProp:
        return "property " + str(cell.propName().str()) + " " + str(cell.to_variant().toHRString());
    case Variable::Type::FromMethod:
        return "method " + str(cell.mtdName().str());
    case Variable::Type::FromUnfound:
        return "unfound " + str(cell.unfoundName());
    default:
        return "array element";
    }
}

class NamesTest : public VmTest {
protected:
    explicit NamesTest(ContextOptions options = ContextOptions::None) : VmTest(options) {}

    // A frame of the unit's main section with the target and namespace.
    std::unique_ptr<StackFrame> frameOn(std::shared_ptr<const vm::Executable> unit, const ObjectRef& target,
                                        const namespace_t& ns = namespace_t()) {
        return std::make_unique<StackFrame>(context(), StackFrame::Mode::Normal, std::move(unit),
                                            jex5::code_section_id_t(0), target, ns);
    }

    // The cell that one GET_ANY of the path leaves on the stack, resolved against the target.
    std::string resolve(std::initializer_list<const char16_t*> names, const ObjectRef& target,
                        const namespace_t& ns = namespace_t()) {
        UnitBuilder u;
        u.op(OpCode::GET_ANY, {u.path(names), Primitive()});
        auto frame = frameOn(u.build(), target, ns);
        run(*frame);
        if (frame->calcStack.size() != 1)
            return "stack of " + std::to_string(frame->calcStack.size());
        return describe(frame->calcStack.back());
    }

    // The object that one GET_ANY of the path denotes.
    Handle::Id resolvedHandle(std::initializer_list<const char16_t*> names, const ObjectRef& target,
                              const namespace_t& ns = namespace_t()) {
        UnitBuilder u;
        u.op(OpCode::GET_ANY, {u.path(names), Primitive()});
        auto frame = frameOn(u.build(), target, ns);
        run(*frame);
        if (frame->calcStack.size() != 1)
            return Handle::Id();
        return frame->calcStack.back().to_variant().toReference(context(), TypeInfo()).handleId();
    }

    // The test class "T": property p, method m, property and method pm, static members, an
    // enumeration constant K = 5.
    const Class& probeClass() {
        return define(SpecDraft(u"T")
                          .property(u"p")
                          .method(u"m")
                          .property(u"pm")
                          .method(u"pm")
                          .staticProperty(u"sp")
                          .staticMethod(u"sm")
                          .enumeration(u"E", {{u"K", 5}}));
    }

    ObjectRef named(const Class& cls, const char16_t* name) {
        ObjectRef obj = object(cls);
        obj->_setName(sym(name));
        return obj;
    }
    static void adopt(const ObjectRef& parent, const ObjectRef& child, const char16_t* name) {
        parent->appendChild(child, sym(name), Handle::Id());
    }

    LogRecorder log;
};

TEST_F(NamesTest, MemberLookupOrderOnOneObject) {
    const Class& cls = probeClass();
    ObjectRef target = named(cls, u"self");
    as(target).stored = Variant(Primitive::Integer(3));
    ObjectRef child = named(cls, u"p");
    adopt(target, child, u"p"); // a child hides the property of the same name
    struct Case {
        const char16_t* name;
        const char* expected;
    } cases[] = {
        {u"p", "value (test)'p'"},
        {u"m", "method m"},
        {u"pm", "property pm (integer)'3'"}, // a property hides the method of the same name
        {u"K", "value (integer)'5'"},
        {u"sp", "property sp (integer)'7'"},
        {u"sm", "method sm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve({c.name}, target), c.expected) << str(string_t(c.name));
}

TEST_F(NamesTest, ScopeLookupFindsTheTargetAndItsAncestorsByName) {
    const Class& cls = define(SpecDraft(u"N"));
    define(SpecDraft(u"outer")); // a class of an ancestor's name does not win
    ObjectRef outer = named(cls, u"outer");
    ObjectRef middle = named(cls, u"middle");
    ObjectRef self = named(cls, u"self");
    adopt(outer, middle, u"middle");
    adopt(middle, self, u"self");
    EXPECT_EQ(resolve({u"self"}, self), "value (test)'self'");
    EXPECT_EQ(resolve({u"outer"}, self), "value (test)'outer'");
    EXPECT_EQ(resolve({u"OUTER"}, self), "value (test)'outer'") << "names ignore the case of A-Z";
}

TEST_F(NamesTest, AnUnresolvedNameLogsAndGivesAnUnfoundCell) {
    const Class& cls = define(SpecDraft(u"N"));
    ObjectRef target = named(cls, u"self");
    UnitBuilder u;
    u.op(OpCode::GET_ANY, {u.path({u"nothing", u"deeper"}), Primitive()});
    auto frame = frameOn(u.build(), target);
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 1u);
    const Variable& cell = frame->calcStack.back();
    ASSERT_TRUE(cell.isFromUnfound());
    EXPECT_EQ(str(cell.unfoundName()), "nothing.deeper") << "the whole path";
    EXPECT_TRUE(cell.isNullReference());
    EXPECT_TRUE(log.has(LogLevel::Warning, frame->toString(true).q_str() + QStringLiteral(" - 'nothing' is not found")));
}

TEST_F(NamesTest, APathWhoseSecondNameIsMissingNamesItAndKeepsTheFirstObject) {
    const Class& cls = define(SpecDraft(u"N"));
    ObjectRef target = named(cls, u"self");
    ObjectRef a = named(cls, u"a");
    adopt(target, a, u"a");
    UnitBuilder u;
    u.op(OpCode::GET_ANY, {u.path({u"a", u"b"}), Primitive()});
    auto frame = frameOn(u.build(), target);
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 1u);
    const Variable& cell = frame->calcStack.back();
    ASSERT_TRUE(cell.isFromUnfound());
    EXPECT_EQ(str(cell.unfoundName()), "a.b");
    EXPECT_TRUE(log.has(LogLevel::Warning, frame->toString(false).q_str() + QStringLiteral(" - 'b' is not found")));
    EXPECT_THROW(frame->calcStack.back().assignValue(context(), *frame, Variant(Primitive::Integer(1))), jex_exception)
        << "using the cell fails";
}

TEST_F(NamesTest, PathsWalkChildrenAndProperties) {
    const Class& cls = probeClass();
    ObjectRef target = named(cls, u"self");
    ObjectRef a = named(cls, u"a");
    ObjectRef b = named(cls, u"b");
    adopt(target, a, u"a");
    adopt(a, b, u"b");
    as(b).stored = Variant(Primitive::String(u"deep"));
    EXPECT_EQ(resolve({u"a", u"b"}, target), "value (test)'b'");
    EXPECT_EQ(resolve({u"a", u"b", u"pm"}, target), "property pm (string)'deep'");
    EXPECT_EQ(resolve({u"self", u"a", u"b", u"m"}, target), "method m");
}

TEST_F(NamesTest, SpecialConstantsHideEveryOtherName) {
    const Class& cls = probeClass();
    ObjectRef target = named(cls, u"self");
    ObjectRef holder = named(cls, u"holder");
    ObjectRef c = named(cls, u"c");
    adopt(holder, c, u"c");
    UnitBuilder u;
    u.op(OpCode::GET_ANY, {u.path({u"p"}), Primitive()}).op(OpCode::GET_ANY, {u.path({u"k", u"c"}), Primitive()});
    auto frame = frameOn(u.build(), target);
    frame->rare().specialConstants[sym(u"p")] = Variant(Primitive::Integer(9));
    frame->rare().specialConstants[sym(u"k")] = Variant(holder);
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 2u);
    EXPECT_EQ(describe(frame->calcStack[0]), "value (integer)'9'");
    // The rest of a path applies to the constant's value.
    EXPECT_EQ(describe(frame->calcStack[1]), "value (test)'c'");
}

TEST_F(NamesTest, ResultsArePushedDroppedOrStored) {
    const Class& cls = probeClass();
    ObjectRef target = named(cls, u"self");
    as(target).stored = Variant(Primitive::Integer(4));
    UnitBuilder u;
    const long long var = u.variable(u"v");
    const long long self = u.variable(u"self");
    u.op(OpCode::GET_ANY, {u.path({u"pm"}), Primitive()}, OpFlags::AccDiscard)
        .op(OpCode::GET_ANY, {u.path({u"pm"}), I(var)}, OpFlags::AccVariable)
        .op(OpCode::GET_PROP, {u.path({u"pm"}), I(self), Primitive()}, OpFlags::AccDiscard | OpFlags::In0Variable)
        .op(OpCode::GET_THIS)
        .op(OpCode::GET_PROP, {u.path({u"pm"}), Primitive(), Primitive()});
    auto frame = frameOn(u.build(), target);
    frame->storeVariable(jex5::variable_id_t(self), Variant(target));
    run(*frame);
    EXPECT_EQ(str(frame->loadVariable(jex5::variable_id_t(var)).toHRString()), "(integer)'4'");
    ASSERT_EQ(frame->calcStack.size(), 1u);
    EXPECT_EQ(describe(frame->calcStack.back()), "property pm (integer)'4'");
}

TEST_F(NamesTest, GetPropReadsItsObjectFromAVariableOrAConstant) {
    CoreClasses::registerAll(context());
    const Class& cls = probeClass();
    ObjectRef target = named(cls, u"self");
    ObjectRef other = named(cls, u"other");
    as(other).stored = Variant(Primitive::Integer(8));
    UnitBuilder u;
    const long long var = u.variable(u"o");
    u.op(OpCode::GET_PROP, {u.path({u"pm"}), I(var), Primitive()}, OpFlags::In0Variable)
        .op(OpCode::GET_PROP, {u.path({u"value"}), I(u.constant(Primitive::Integer(6))), Primitive()},
            OpFlags::In0Constant)
        .op(OpCode::GET_PROP, {u.path({}), I(var), Primitive()}, OpFlags::In0Variable);
    auto frame = frameOn(u.build(), target);
    frame->storeVariable(jex5::variable_id_t(var), Variant(other));
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 3u);
    EXPECT_EQ(describe(frame->calcStack[0]), "property pm (integer)'8'");
    EXPECT_EQ(describe(frame->calcStack[1]), "property value (number)'6'") << "a primitive is boxed";
    EXPECT_EQ(describe(frame->calcStack[2]), "value (test)'other'") << "an empty path gives the object";
}

TEST_F(NamesTest, TargetInstructions) {
    CoreClasses::registerAll(context());
    const Class& cls = define(SpecDraft(u"N"));
    ObjectRef root = named(cls, u"root");
    ObjectRef self = named(cls, u"self");
    adopt(root, self, u"self");
    context()._setRootObject(root);
    UnitBuilder u;
    const long long var = u.variable(u"v");
    u.op(OpCode::GET_THIS)
        .op(OpCode::GET_ROOT)
        .op(OpCode::GET_THIS)
        .op(OpCode::GET_PARENT)
        .op(OpCode::PUSH, {I(u.constant(Primitive::Integer(12)))})
        .op(OpCode::PUSH_THIS)
        .op(OpCode::GET_THIS)
        .op(OpCode::POP_THIS, {I(var)}, OpFlags::AccVariable)
        .op(OpCode::GET_THIS);
    auto frame = frameOn(u.build(), self);
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 5u);
    EXPECT_EQ(describe(frame->calcStack[0]), "value (test)'self'");
    EXPECT_EQ(describe(frame->calcStack[1]), "value (test)'root'");
    EXPECT_EQ(describe(frame->calcStack[2]), "value (test)'root'");
    // A number made the target is boxed into its core class.
    const ObjectRef boxed = frame->calcStack[3].to_variant().toReference(context(), TypeInfo());
    ASSERT_TRUE(boxed);
    EXPECT_EQ(CoreClasses::className(boxed), "JEX::Common::Core::Number");
    EXPECT_EQ(CoreClasses::held(boxed), "(number)'12'");
    EXPECT_EQ(frame->loadVariable(jex5::variable_id_t(var)).toReference(context(), TypeInfo()).handleId(),
              boxed.handleId())
        << "POP_THIS delivers the target it removes";
    EXPECT_EQ(describe(frame->calcStack[4]), "value (test)'self'");
    EXPECT_EQ(frame->targetStack.size(), 1u);
}

TEST_F(NamesTest, ParentOfTheRootOrOfNullIsNullWithAWarning) {
    const Class& cls = define(SpecDraft(u"N"));
    ObjectRef root = named(cls, u"root");
    UnitBuilder u;
    u.op(OpCode::GET_THIS).op(OpCode::GET_PARENT).op(OpCode::PUSH, {I(u.constant(Primitive::Null()))})
        .op(OpCode::GET_PARENT);
    auto frame = frameOn(u.build(), root);
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 2u);
    EXPECT_TRUE(frame->calcStack[0].isNullReference());
    EXPECT_TRUE(frame->calcStack[1].isNullReference());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral(" - parent is not found")).size(), 2u);
}

TEST_F(NamesTest, PushThisOfNullMakesANullTarget) {
    const Class& cls = define(SpecDraft(u"N"));
    UnitBuilder u;
    u.op(OpCode::PUSH, {I(u.constant(Primitive::Null()))})
        .op(OpCode::PUSH_THIS)
        .op(OpCode::GET_ANY, {u.path({u"x"}), Primitive()})
        .op(OpCode::GET_THIS);
    auto frame = frameOn(u.build(), named(cls, u"self"));
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 2u);
    EXPECT_TRUE(frame->calcStack[0].isFromUnfound());
    EXPECT_TRUE(frame->calcStack[1].isNullReference());
}

// Namespace constants, dollar constants and the lookups that the class manager answers.
TEST_F(NamesTest, DollarConstantsAreSeenFromTheFramesNamespace) {
    const Class& cls = define(SpecDraft(u"N"));
    manager().registerNamespaceConstant(qn(u"a::$D"), Primitive::Integer(4));
    UnitBuilder u;
    u.op(OpCode::GET_DCONST, {I(u.symbol(u"$D"))}).op(OpCode::GET_DCONST, {I(u.symbol(u"$Missing"))});
    auto frame = frameOn(u.build(), named(cls, u"self"), namespace_t::fromString(string_t(u"a::b")));
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 2u);
    EXPECT_EQ(describe(frame->calcStack[0]), "value (integer)'4'");
    EXPECT_EQ(describe(frame->calcStack[1]), "unfound $Missing");
    EXPECT_TRUE(log.has(LogLevel::Warning, frame->toString(false).q_str() + QStringLiteral(" - '$Missing' is not found")));
}

TEST_F(NamesTest, NamespaceConstantsAreFoundFromOutsideANamespaceOnly) {
    const Class& cls = define(SpecDraft(u"N"));
    manager().registerNamespaceConstant(qn(u"a::C"), Primitive::Integer(2));
    EXPECT_EQ(resolve({u"C"}, named(cls, u"self"), namespace_t::fromString(string_t(u"a"))), "value (integer)'2'");
    EXPECT_EQ(resolve({u"C"}, named(cls, u"self")), "unfound C") << "not from the global namespace";
}

TEST_F(NamesTest, ClassesResolveToTheirClassObjects) {
    const Class& cls = probeClass();
    const Class& inner = define(SpecDraft(u"a::Inner"));
    const ObjectRef self = named(cls, u"self");
    auto classObject = [this](const Class& c) {
        return context().objectManager().findPermanentReference(PermanentReferenceType::ClassInstance, c.name());
    };
    ASSERT_TRUE(classObject(cls));
    EXPECT_EQ(resolvedHandle({u"T"}, self), classObject(cls).handleId());
    EXPECT_EQ(resolvedHandle({u"Inner"}, self, namespace_t::fromString(string_t(u"a"))),
              classObject(inner).handleId());
    // On a class object: its target's constants and statics.
    EXPECT_EQ(resolve({u"T", u"K"}, self), "value (integer)'5'");
    EXPECT_EQ(resolve({u"T", u"sm"}, self), "method sm");
}

TEST_F(NamesTest, GetNSPushesClassObjectsAndNamespaceInstances) {
    const Class& cls = define(SpecDraft(u"x::C"));
    manager().registerNamespace(namespace_t::fromString(string_t(u"x::y")));
    const ObjectRef classObject =
        context().objectManager().findPermanentReference(PermanentReferenceType::ClassInstance, cls.name());
    const ObjectRef instance = manager().findNamespaceInstance(namespace_t::fromString(string_t(u"x::y")));
    ASSERT_TRUE(classObject);
    ASSERT_TRUE(instance);
    UnitBuilder u;
    auto ns = [&u](bool relative, std::initializer_list<const char16_t*> names) {
        std::vector<Primitive> operands{Primitive::Boolean(relative)};
        for (const char16_t* name : names)
            operands.push_back(I(u.symbol(name)));
        return operands;
    };
    u.op(OpCode::GET_NS, ns(true, {u"C"}))
        .op(OpCode::GET_NS, ns(true, {u"y"}))
        .op(OpCode::GET_NS, ns(false, {u"x", u"C"}))
        .op(OpCode::GET_NS, ns(false, {u"x", u"y"}))
        .op(OpCode::GET_NS, ns(false, {u"C"}))
        .op(OpCode::GET_NS, ns(true, {u"q", u"r"}));
    auto frame = frameOn(u.build(), ObjectRef(), namespace_t::fromString(string_t(u"x")));
    frame->targetStack.push_back(instance);
    run(*frame);
    ASSERT_EQ(frame->calcStack.size(), 6u);
    auto handleOf = [&](std::size_t i) {
        return frame->calcStack[i].to_variant().toReference(context(), TypeInfo()).handleId();
    };
    EXPECT_EQ(handleOf(0), classObject.handleId());
    EXPECT_EQ(handleOf(1), instance.handleId());
    EXPECT_EQ(handleOf(2), classObject.handleId());
    EXPECT_EQ(handleOf(3), instance.handleId());
    EXPECT_EQ(describe(frame->calcStack[4]), "unfound C") << "absolute names are not seen from the namespace";
    EXPECT_EQ(describe(frame->calcStack[5]), "unfound q::r");
    EXPECT_TRUE(log.has(LogLevel::Warning, frame->toString(false).q_str() + QStringLiteral(" - 'q::r' is not found")));
}

TEST_F(NamesTest, NamespaceInstancesAnswerTheirOwnConstants) {
    const namespace_t ns = namespace_t::fromString(string_t(u"x"));
    manager().registerNamespace(ns);
    manager().registerNamespaceConstant(qn(u"x::C"), Primitive::Integer(1));
    manager().registerNamespaceConstant(qn(u"x::$D"), Primitive::Integer(2));
    const ObjectRef instance = manager().findNamespaceInstance(ns);
    ASSERT_TRUE(instance);
    EXPECT_EQ(resolve({u"C"}, instance), "value (integer)'1'");
    EXPECT_EQ(resolve({u"$D"}, instance), "value (integer)'2'");
    EXPECT_EQ(resolve({u"x", u"C"}, instance), "value (integer)'1'") << "the instance by its own name";
}

class SuperTest : public NamesTest {
protected:
    SuperTest() {
        base = &define(SpecDraft(u"B").method(u"m").property(u"q").method(u"onlyBase"));
        derived = &define(SpecDraft(u"D").base(u"B").method(u"m").property(u"q"));
    }

    // GET_SUPER of the name on a D object with the scope that `scope` pushes.
    std::unique_ptr<StackFrame> superOf(const char16_t* name, const std::function<void(UnitBuilder&)>& scope) {
        UnitBuilder u;
        u.op(OpCode::GET_THIS);
        scope(u);
        u.op(OpCode::GET_SUPER, {I(u.symbol(name))});
        auto frame = frameOn(u.build(), object(*derived));
        run(*frame);
        return frame;
    }
    static void classObjectOfD(UnitBuilder& u) { u.op(OpCode::GET_NS, {Primitive::Boolean(false), I(u.symbol(u"D"))}); }
    static void noScope(UnitBuilder& u) { u.op(OpCode::PUSH, {I(u.constant(Primitive::Null()))}); }

    static const Class& methodClass(const Variable& cell) {
        const Variant value = cell.to_variant();
        auto* reference = dynamic_cast<MethodReference*>(value.getReference().get());
        EXPECT_NE(reference, nullptr);
        return reference->accessor().cls();
    }

    const Class* base = nullptr;
    const Class* derived = nullptr;
};

TEST_F(SuperTest, AScopeClassSelectsItsBaseClassMembers) {
    auto method = superOf(u"m", classObjectOfD);
    ASSERT_EQ(method->calcStack.size(), 1u);
    EXPECT_EQ(&methodClass(method->calcStack[0]), base);

    auto property = superOf(u"q", classObjectOfD);
    ASSERT_EQ(property->calcStack.size(), 1u);
    ASSERT_TRUE(property->calcStack[0].isFromProp());
    EXPECT_EQ(&property->calcStack[0].propAccr().cls(), base);
}

TEST_F(SuperTest, WithoutScopeTheTargetsOwnClassAnswers) {
    auto method = superOf(u"m", noScope);
    ASSERT_EQ(method->calcStack.size(), 1u);
    EXPECT_EQ(&methodClass(method->calcStack[0]), derived);
}

TEST_F(SuperTest, AMissingMemberOrANullTargetIsAnInvalidSuperOperator) {
    try {
        superOf(u"nothing", classObjectOfD);
        FAIL() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_Script_InvalidSuperOperator(e));
    }
    UnitBuilder u;
    u.op(OpCode::PUSH, {I(u.constant(Primitive::Null()))})
        .op(OpCode::PUSH, {I(u.constant(Primitive::Null()))})
        .op(OpCode::GET_SUPER, {I(u.symbol(u"m"))});
    auto frame = frameOn(u.build(), object(*derived));
    try {
        run(*frame);
        FAIL() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_Script_InvalidSuperOperator(e));
    }
}

// External resource constants from the locale manager.
class ExtResTest : public NamesTest {
protected:
    explicit ExtResTest(ContextOptions options = ContextOptions::None) : NamesTest(options) {
        writeTree(mTemp.filePath(QStringLiteral("res")),
                  {{"resource.xml", QByteArray("<?xml version=\"1.0\"?><res><title>Hi</title></res>")}});
    }

    std::unique_ptr<StackFrame> econst(std::initializer_list<const char16_t*> names) {
        UnitBuilder u;
        u.unit().src.extResPath = string_t(QUrl::fromLocalFile(mTemp.filePath(QStringLiteral("res"))).toString());
        for (const char16_t* name : names)
            u.op(OpCode::GET_ECONST, {I(u.symbol(name))});
        auto frame = frameOn(u.build(), object(define(SpecDraft(u"N"))));
        run(*frame);
        return frame;
    }

    QTemporaryDir mTemp;
};

TEST_F(ExtResTest, ExternalConstantsAreStrings) {
    auto frame = econst({u"$$title", u"$$nope"});
    ASSERT_EQ(frame->calcStack.size(), 2u);
    EXPECT_EQ(describe(frame->calcStack[0]), "value (string)'Hi'");
    EXPECT_EQ(describe(frame->calcStack[1]), "unfound $$nope");
    EXPECT_TRUE(log.has(LogLevel::Warning, QStringLiteral("$$nope is not found.")));
}

TEST_F(ExtResTest, PrepSrcLoadsTheConstantsBesideTheSource) {
    UnitBuilder u;
    u.unit().src.setSource(compiler::common::SourceHolder(
        QUrl::fromLocalFile(mTemp.filePath(QStringLiteral("script.jex"))), string_t(u"")));
    u.unit().src.extResPath = string_t(u"res/");
    u.op(OpCode::PREP_SRC);
    auto frame = frameOn(u.build(), object(define(SpecDraft(u"N"))));
    run(*frame);
    bool found = false;
    EXPECT_EQ(str(context().localeManager().findExtResConst(sym(u"$$title"), &found)), "Hi");
    EXPECT_TRUE(found);
}

class CompatExtResTest : public ExtResTest {
protected:
    CompatExtResTest() : ExtResTest(ContextOptions::CompatMode) {}
};

TEST_F(CompatExtResTest, ExternalConstantsAreNativeStringsInCompatibilityMode) {
    auto frame = econst({u"$$title"});
    ASSERT_EQ(frame->calcStack.size(), 1u);
    EXPECT_TRUE(frame->calcStack[0].to_variant().getPrimitive().isNativeString());
}

// PREP_PROP: captured values of a property's getter stored on the target object.
class PrepPropTest : public NamesTest {
protected:
    PrepPropTest() : simpleClass(manager().get(SimpleObject::spec())) {}

    // Class section 0 "C" with property "p" whose getter captures the variables.
    static void declareProperty(UnitBuilder& u, std::initializer_list<const char16_t*> captured,
                                std::size_t setterCaptures) {
        auto section = [&](std::size_t count) {
            jex5::Bytecode::CodeSection code;
            std::size_t i = 0;
            for (const char16_t* name : captured) {
                if (i++ == count)
                    break;
                jex5::Bytecode::VariableInfo info;
                info.varId = jex5::variable_id_t(static_cast<std::int64_t>(code.all_vars.size()));
                info.name = sym(name);
                code.all_vars.push_back(std::move(info));
            }
            code.captured_num = static_cast<std::uint32_t>(code.all_vars.size());
            u.unit().codes.push_back(std::move(code));
            return jex5::code_section_id_t(static_cast<std::uint32_t>(u.unit().codes.size() - 1));
        };
        jex5::Bytecode::PropertyInfo property;
        property.name = sym(u"p");
        property.getter = section(captured.size());
        property.setter = section(setterCaptures);
        jex5::Bytecode::ClassSection cls;
        cls.name = qn(u"C");
        cls.properties.push_back(std::move(property));
        u.unit().classes.push_back(std::move(cls));
    }

    const Class& simpleClass;
};

TEST_F(PrepPropTest, CapturedValuesArePoppedIntoTheLastVariableFirst) {
    UnitBuilder u;
    declareProperty(u, {u"v1", u"v2", u"v3"}, 3);
    for (long long v : {1, 2, 3})
        u.op(OpCode::PUSH, {I(u.constant(Primitive::Integer(v)))});
    u.op(OpCode::PREP_PROP, {I(0), I(0)});
    const ObjectRef target = simpleClass.allocate(symbol_t(), symbol_t());
    auto frame = frameOn(u.build(), target);
    run(*frame);
    EXPECT_TRUE(frame->calcStack.empty());
    auto* obj = dynamic_cast<SimpleObject*>(target.get());
    ASSERT_NE(obj, nullptr);
    const struct {
        const char16_t* variable;
        const char* value;
    } expected[] = {{u"v1", "(integer)'1'"}, {u"v2", "(integer)'2'"}, {u"v3", "(integer)'3'"}};
    for (const auto& e : expected) {
        const symbol_t key = SimpleObject::makeSpecialKeyForPropertyValue(qn(u"C"), sym(u"p"), sym(e.variable));
        EXPECT_EQ(str(obj->getSpecialValue(key, Variant()).toHRString()), e.value) << str(key.str());
    }
}

TEST_F(PrepPropTest, OperandsOutsideTheUnitAreIllegal) {
    const std::vector<Primitive> operands[] = {{I(1), I(0)}, {I(0), I(1)}, {I(-1), I(0)}, {I(0)}};
    for (const auto& ops : operands) {
        UnitBuilder u;
        declareProperty(u, {u"v1"}, 1);
        u.op(OpCode::PREP_PROP, ops);
        auto frame = frameOn(u.build(), simpleClass.allocate(symbol_t(), symbol_t()));
        try {
            run(*frame);
            ADD_FAILURE() << "no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(e));
        }
    }
}

using PrepPropDeathTest = PrepPropTest;

TEST_F(PrepPropDeathTest, DifferingCapturesOrAnotherTargetAreBrokenInvariants) {
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            UnitBuilder u;
            declareProperty(u, {u"v1", u"v2"}, 1);
            u.op(OpCode::PREP_PROP, {I(0), I(0)});
            auto frame = frameOn(u.build(), simpleClass.allocate(symbol_t(), symbol_t()));
            run(*frame);
        },
        "captured_num");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            UnitBuilder u;
            declareProperty(u, {u"v1"}, 1);
            u.op(OpCode::PREP_PROP, {I(0), I(0)});
            auto frame = frameOn(u.build(), object(define(SpecDraft(u"N"))));
            run(*frame);
        },
        "obj != nullptr");
}

// Operands that the decoder refuses: the instruction raises Internal_IllegalOpCode.
TEST_F(NamesTest, MalformedNameOperandsAreIllegal) {
    struct Case {
        const char* name;
        std::function<void(UnitBuilder&)> program;
    } cases[] = {
        {"path not binary", [](UnitBuilder& u) { u.op(OpCode::GET_ANY, {I(1), Primitive()}); }},
        {"empty path", [](UnitBuilder& u) { u.op(OpCode::GET_ANY, {u.path({}), Primitive()}); }},
        {"ragged path",
         [](UnitBuilder& u) { u.op(OpCode::GET_ANY, {Primitive::Binary(binary_t::fromBytes("\1\0\0", 3)), Primitive()}); }},
        {"symbol outside the table",
         [](UnitBuilder& u) {
             u.op(OpCode::GET_ANY, {Primitive::Binary(binary_t::fromBytes("\xff\0\0\0", 4)), Primitive()});
         }},
        {"result variable outside", [](UnitBuilder& u) {
             u.op(OpCode::GET_ANY, {u.path({u"x"}), I(3)}, OpFlags::AccVariable);
         }},
        {"dollar symbol id", [](UnitBuilder& u) { u.op(OpCode::GET_DCONST, {I(999)}); }},
        {"namespace without name", [](UnitBuilder& u) { u.op(OpCode::GET_NS, {Primitive::Boolean(true)}); }},
        {"namespace flag", [](UnitBuilder& u) { u.op(OpCode::GET_NS, {I(1), I(u.symbol(u"x"))}); }},
        {"namespace section", [](UnitBuilder& u) { u.op(OpCode::PREP_NS, {I(0)}); }},
    };
    const Class& cls = define(SpecDraft(u"N"));
    for (const Case& c : cases) {
        UnitBuilder u;
        c.program(u);
        auto frame = frameOn(u.build(), object(cls));
        try {
            run(*frame);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(e)) << c.name;
        }
    }
}

// Compiled scripts in evaluation mode: names read through GET_ANY and GET_PROP, merged into
// one path by the optimiser or not.
TEST_F(NamesTest, CompiledNamesAndPaths) {
    const Class& cls = probeClass();
    ObjectRef target = named(cls, u"self");
    ObjectRef a = named(cls, u"a");
    adopt(target, a, u"a");
    as(a).stored = Variant(Primitive::Integer(21));
    for (bool optimize : {false, true}) {
        auto frame = frameOn(compileScript(QStringLiteral("a.pm;"), optimize), target);
        run(*frame);
        EXPECT_EQ(str(frame->result().toHRString()), "(integer)'21'") << optimize;
        auto missing = frameOn(compileScript(QStringLiteral("a.nothing;"), optimize), target);
        run(*missing);
        EXPECT_TRUE(missing->result().isNullReference()) << optimize;
    }
}

// A namespace block of a module: its PREP_NS registers the namespace and its constants, which
// names then reach through the namespace instance.
TEST_F(NamesTest, PreparedNamespacesAreReachedByName) {
    const Class& simple = manager().get(SimpleObject::spec());
    for (const char16_t* name : {u"JEX::Common::Core::Object", u"JEX::Common::Core::Record"}) {
        SpecDraft draft(name);
        draft.base(u"__builtin::__Object");
        manager().registerClass(Class::make(context(), keep(draft), simple.factory(), {}), false);
    }
    const ObjectRef target = named(define(SpecDraft(u"N")), u"self");
    auto frame = frameOn(compileModule(QStringLiteral("namespace Space { const K = 7; }\n")), target);
    context().engine().execute(*frame);
    EXPECT_EQ(resolve({u"Space", u"K"}, target), "value (integer)'7'");
    EXPECT_EQ(resolve({u"K"}, target, namespace_t::fromString(string_t(u"Space"))), "value (integer)'7'");
}

} // namespace
} // namespace jex::test
