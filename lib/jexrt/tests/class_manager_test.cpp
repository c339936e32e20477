// The class registry of an actor: class objects and namespace instances, lookups from inside
// namespaces, constants, using-declarations, custom parsers and disposal.

#include "core_classes_support.h"
#include "simple_object_support.h"
#include "support/log_capture.h"

#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/vm/executable.h>

#include <deque>

namespace jex::test {
namespace {

using objects::builtin::ClassObject;
using objects::builtin::SimpleFunctionObject;
using objects::builtin::MethodReference;
using CT = ClassManager::ConstantType;

namespace_t ns(const char16_t* text) {
    return namespace_t::fromString(string_t(text));
}

class ClassManagerTest : public SimpleObjectTest {
protected:
    // Makes, binds and registers the class, attached to its namespace or not.
    const Class& declare(const SpecDraft& draft, bool attach = true) {
        std::unique_ptr<Class> cls = ClassModelTest::make(draft);
        bindAll(*cls);
        return manager().registerClass(std::move(cls), attach);
    }

    Reference::Local<IJEXObject> permanent(PermanentReferenceType kind, const qname_t& name) {
        return context().objectManager().findPermanentReference(kind, name);
    }
    Reference::Local<IJEXObject> classObjectOf(const Class& cls) {
        return permanent(PermanentReferenceType::ClassInstance, cls.name());
    }
    Reference::Local<IJEXObject> globalFunction(const char16_t* name) {
        return permanent(PermanentReferenceType::GlobalFunction, qname_t(namespace_t(), sym(name)));
    }
    // The class whose static method a global function reference is bound to.
    const Class* boundClass(const char16_t* name) {
        const auto ref = globalFunction(name).cast<MethodReference>();
        return ref ? &ref->accessor().cls() : nullptr;
    }

    Primitive integer(long long value) { return Primitive::Integer(value); }
    long long constant(const Primitive* value) { return value ? value->getInteger() : -1; }

    std::deque<ClassSpec> mOwnSpecs;
};

// --- class objects ---

TEST_F(ClassManagerTest, EveryClassGetsAClassObjectWhoseClassIsTheClassOfClasses) {
    const Class& classOfClasses = manager().get(ClassObject::spec());
    const auto meta = classObjectOf(classOfClasses).cast<ClassObject>();
    ASSERT_TRUE(meta);
    EXPECT_EQ(&meta->cls(), &classOfClasses);
    EXPECT_EQ(&meta->targetClass(), &classOfClasses);

    const Class& c = declare(SpecDraft(u"A::C"));
    const auto object = classObjectOf(c).cast<ClassObject>();
    ASSERT_TRUE(object);
    EXPECT_EQ(&object->cls(), &classOfClasses);
    EXPECT_EQ(&object->targetClass(), &c);
}

TEST_F(ClassManagerTest, RegisteringBeforeTheClassOfClassesFailsAndLeavesNothing) {
    // A manager of its own: the actor's got the class of classes at boot-up.
    ClassManager fresh(context());
    try {
        fresh.registerClass(ClassModelTest::make(SpecDraft(u"A::Early")), false);
        ADD_FAILURE() << "registered without a class of classes";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e));
        EXPECT_TRUE(e.message().q_str().contains("__builtin::__Class")) << e.what();
    }
    EXPECT_EQ(fresh.find(qn(u"A::Early")), nullptr);
    EXPECT_TRUE(fresh.getAllClasses().empty());
}

TEST_F(ClassManagerTest, RegistrationLogsTheNameAndMarksHiddenClasses) {
    LogRecorder log;
    declare(SpecDraft(u"A::Shown"));
    const SpecDraft draft(u"A::Secret");
    const ClassSpec& hidden = mOwnSpecs.emplace_back(ApiInfo::hidden(1), draft.name, draft.super, draft.mixins,
                                                     draft.features, draft.parentRules, draft.childrenRules,
                                                     draft.enums, draft.staticProperties, draft.staticMethods,
                                                     draft.memberProperties, draft.memberMethods, draft.events,
                                                     draft.defaultPropertyName, SpecMetadataImpl::Metadata());
    manager().registerClass(Class::make(context(), hidden, testFactory(), {}), false);
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, "register class A::Shown"),
              std::vector<QString>{"register class A::Shown"});
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, "register class A::Secret"),
              std::vector<QString>{"register class A::Secret (hidden)"});
}

TEST_F(ClassManagerTest, ADuplicatedClassNameEndsTheProcess) {
    // Both made before either is registered (making refuses a name already registered).
    std::unique_ptr<Class> first = ClassModelTest::make(SpecDraft(u"A::Twice"));
    std::unique_ptr<Class> second = ClassModelTest::make(SpecDraft(u"A::Twice"));
    manager().registerClass(std::move(first), false);
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            manager().registerClass(std::move(second), false);
        },
        "assert\\(mClassMaster\\.find\\(fullName\\) == mClassMaster\\.end\\(\\)\\) failed");
}

TEST_F(ClassManagerTest, FindBySpecificationIsByIdentity) {
    const Class& c = declare(SpecDraft(u"A::Spec"));
    EXPECT_EQ(manager().find(c.spec()), &c);
    const ClassSpec copy = SpecDraft(u"A::Spec").build();
    EXPECT_EQ(manager().find(copy), nullptr);
    EXPECT_THROW(manager().get(copy), jex_exception);
}

// --- namespaces ---

TEST_F(ClassManagerTest, AttachingCreatesTheNamespacesAndHangsTheClassObjectThere) {
    const Class& c = declare(SpecDraft(u"a::b::C"));
    const auto a = manager().findNamespaceInstance(ns(u"a"));
    const auto ab = manager().findNamespaceInstance(ns(u"a::b"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(ab);
    EXPECT_EQ(&a->cls(), &base);
    EXPECT_EQ(a->getChild(sym(u"b")).get(), ab.get());
    EXPECT_EQ(ab->getChild(sym(u"C")).get(), classObjectOf(c).get());
    EXPECT_EQ(permanent(PermanentReferenceType::NamespaceInstance, qn(u"a::b")).get(), ab.get());

    // Without attaching, neither the namespace nor the child appears.
    declare(SpecDraft(u"x::D"), false);
    EXPECT_FALSE(manager().findNamespaceInstance(ns(u"x")));
}

TEST_F(ClassManagerTest, ClassesInTheGlobalNamespaceAreNotAttached) {
    const Class& c = declare(SpecDraft(u"Top"));
    EXPECT_EQ(manager().find(qn(u"Top")), &c);
    EXPECT_TRUE(classObjectOf(c));
}

TEST_F(ClassManagerTest, RegisteringAnExistingNamespace) {
    manager().registerNamespace(ns(u"n"));
    const auto first = manager().findNamespaceInstance(ns(u"n"));
    EXPECT_THROW(manager().registerNamespace(ns(u"n")), jex_exception);
    try {
        manager().registerNamespace(ns(u"n"));
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_NamespaceDefinition_DuplicatedNamespace(e));
    }
    manager().registerNamespace(ns(u"n"), qn(u"__builtin::__Object"), true, true);
    EXPECT_EQ(manager().findNamespaceInstance(ns(u"n")).get(), first.get());
}

TEST_F(ClassManagerTest, AnUnknownInstanceClassKeepsTheEnclosingNamespacesMadeBeforeIt) {
    try {
        manager().registerNamespace(ns(u"p::q"), qn(u"No::Such"), false, false);
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e));
    }
    EXPECT_FALSE(manager().findNamespaceInstance(ns(u"p")));
    EXPECT_FALSE(manager().findNamespaceInstance(ns(u"p::q")));
}

TEST_F(ClassManagerTest, AttachClassesHangsTheClassesAlreadyRegisteredInTheNamespace) {
    const Class& c = declare(SpecDraft(u"m::C"), false);
    const Class& deeper = declare(SpecDraft(u"m::k::D"), false);
    manager().registerNamespace(ns(u"m"), qn(u"__builtin::__Object"), true, false);
    const auto m = manager().findNamespaceInstance(ns(u"m"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getChild(sym(u"C")).get(), classObjectOf(c).get());
    EXPECT_FALSE(m->getChild(sym(u"D")));
    (void)deeper;
}

TEST_F(ClassManagerTest, NamespaceInstancesHideTheMethodsThatWouldEmptyThem) {
    const Class& record = defineTest(SpecDraft(u"Test::Record")
                                         .method(u"clear")
                                         .method(u"clearChild")
                                         .method(u"delete")
                                         .method(u"deleteChild")
                                         .method(u"keep"));
    manager().registerNamespace(ns(u"r"), record.name(), false, false);
    const auto instance = manager().findNamespaceInstance(ns(u"r"));
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->name(), sym(u"r"));
    for (const char16_t* hidden : {u"clear", u"clearChild", u"delete", u"deleteChild"})
        EXPECT_FALSE(instance->method(sym(hidden), -1).valid()) << str(string_t(hidden));
    EXPECT_TRUE(instance->method(sym(u"keep"), -1).valid());
    EXPECT_TRUE(make(record)->method(sym(u"clear"), -1).valid());
}

TEST_F(ClassManagerTest, FindingANamespaceInstanceFromANamespace) {
    manager().registerNamespace(ns(u"a::b::x"));
    manager().registerNamespace(ns(u"x::y"));
    const auto abx = manager().findNamespaceInstance(ns(u"a::b::x"));
    EXPECT_EQ(manager().findNamespaceInstance(ns(u"x"), ns(u"a::b")).get(), abx.get());
    EXPECT_EQ(manager().findNamespaceInstance(ns(u"x::y"), ns(u"a::b")).get(),
              manager().findNamespaceInstance(ns(u"x::y")).get());
    EXPECT_EQ(manager().findNamespaceInstance(ns(u"a"), ns(u"q")).get(),
              manager().findNamespaceInstance(ns(u"a")).get());
    EXPECT_FALSE(manager().findNamespaceInstance(ns(u"zz"), ns(u"a::b")));
    EXPECT_FALSE(manager().findNamespaceInstance(namespace_t()));
}

// --- finding classes from a namespace ---

TEST_F(ClassManagerTest, FindingAClassFromANamespace) {
    declare(SpecDraft(u"a::b::C"));
    declare(SpecDraft(u"a::C"));
    declare(SpecDraft(u"C"));
    declare(SpecDraft(u"a::x::C"));
    declare(SpecDraft(u"u::OnlyUsed"));
    declare(SpecDraft(u"v::x::E"));
    manager().addUsingClass(qn(u"u::OnlyUsed"), sym(u"D"));
    manager().addUsingClass(qn(u"u::OnlyUsed"), sym(u"C"));

    struct Case {
        const char16_t* name;
        const char16_t* from;
        const char16_t* expected; // null: not found
    };
    const Case cases[] = {
        {u"C", u"a::b", u"a::b::C"},       {u"C", u"a", u"a::C"},       {u"C", u"", u"C"},
        {u"C", u"q::r", u"C"},             {u"x::C", u"a::b", u"a::x::C"}, {u"x::C", u"", nullptr},
        {u"D", u"a::b", u"u::OnlyUsed"},   {u"x::D", u"a", nullptr},    {u"E", u"v", nullptr},
        {u"x::E", u"v", u"v::x::E"},       {u"c", u"A::B", u"a::b::C"},
    };
    for (const Case& c : cases) {
        const Class* found = manager().find(qn(c.name), ns(c.from));
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << str(string_t(c.name)) << " from " << str(string_t(c.from));
            continue;
        }
        ASSERT_NE(found, nullptr) << str(string_t(c.name)) << " from " << str(string_t(c.from));
        EXPECT_EQ(found->name(), qn(c.expected)) << str(string_t(c.name)) << " from " << str(string_t(c.from));
    }
    EXPECT_THROW(manager().get(qn(u"x::C"), namespace_t()), jex_exception);
    EXPECT_EQ(&manager().get(qn(u"C"), ns(u"a")), manager().find(qn(u"a::C")));
}

// --- using classes ---

TEST_F(ClassManagerTest, UsingAllClassesOfANamespace) {
    EXPECT_THROW(manager().addUsingClass(qn(u"a::*"), sym(u"X")), jex_exception);
    try {
        manager().addUsingClass(qn(u"a::*"), sym(u"X"));
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_AmbiguousAliasTarget(e));
    }
    // Only classes registered now become visible.
    manager().addUsingClass(qn(u"a::*"), symbol_t());
    EXPECT_TRUE(manager().getUsingClasses().empty());
    declare(SpecDraft(u"a::P"));
    declare(SpecDraft(u"a::k::Q"));
    EXPECT_EQ(manager().find(qn(u"P"), namespace_t()), nullptr);
    manager().addUsingClass(qn(u"a::*"), symbol_t());
    EXPECT_EQ(manager().find(qn(u"P"), namespace_t()), manager().find(qn(u"a::P")));
    EXPECT_EQ(manager().getUsingClasses().size(), 1u);
}

TEST_F(ClassManagerTest, ALaterUsingOfTheSameShortNameOverrides) {
    const Class& ac = declare(SpecDraft(u"a::C"));
    const Class& bc = declare(SpecDraft(u"b::C"));
    LogRecorder log;
    manager().addUsingClass(ac.name(), symbol_t());
    manager().addUsingClass(ac.name(), symbol_t());
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, "using class a::C").size(), 2u);
    manager().addUsingClass(bc.name(), symbol_t());
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, "using class"),
              std::vector<QString>{"using class b::C (override)"});
    EXPECT_EQ(manager().getUsingClasses().at(sym(u"C")), &bc);
    EXPECT_THROW(manager().addUsingClass(qn(u"b::Missing"), symbol_t()), jex_exception);
}

TEST_F(ClassManagerTest, UsingANamespaceOpensItsClassesAndDollarConstantsOnly) {
    const Class& c = declare(SpecDraft(u"n::C"));
    manager().registerNamespaceConstant(qn(u"n::K"), integer(1));
    manager().registerNamespaceConstant(qn(u"n::$D"), integer(2));
    std::vector<namespace_t> opened = manager().getUsingNamespaces();
    manager().addUsingNamespace(ns(u"n"));
    manager().addUsingNamespace(ns(u"n"));
    opened.push_back(ns(u"n"));
    EXPECT_EQ(manager().getUsingNamespaces(), opened) << "once, after the ones opened at boot-up";
    EXPECT_EQ(manager().find(qn(u"C"), namespace_t()), &c);
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"$D"), namespace_t(), CT::Both)), 2);
    EXPECT_EQ(manager().findNamespaceConstant(sym(u"K"), namespace_t(), CT::Both), nullptr);
}

// --- constants ---

TEST_F(ClassManagerTest, ConstantsAreKeptByKind) {
    const std::size_t atBoot = manager().enumAllNamespaceConstants().size();
    manager().registerNamespaceConstant(qn(u"a::K"), integer(1));
    manager().registerNamespaceConstant(qn(u"a::$K"), integer(2));
    try {
        manager().registerNamespaceConstant(qn(u"a::K"), integer(3));
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_NamespaceConstantDefinition_DuplicatedNamespaceConstantName(e));
    }
    EXPECT_EQ(constant(manager().findNamespaceConstant(qn(u"a::K"), CT::Both)), 1);
    EXPECT_EQ(constant(manager().findNamespaceConstant(qn(u"a::$K"), CT::Dollar)), 2);
    EXPECT_EQ(manager().findNamespaceConstant(qn(u"a::$K"), CT::Namespace), nullptr);
    EXPECT_EQ(manager().findNamespaceConstant(qn(u"a::K"), CT::Dollar), nullptr);
    EXPECT_EQ(manager().enumAllNamespaceConstants().size(), atBoot + 2);

    manager().unregisterNamespaceConstant(qn(u"a::Absent"));
    manager().unregisterNamespaceConstant(qn(u"a::K"));
    EXPECT_EQ(manager().findNamespaceConstant(qn(u"a::K"), CT::Both), nullptr);
    EXPECT_EQ(manager().findNamespaceConstant(sym(u"K"), ns(u"a"), CT::Both), nullptr);
    manager().registerNamespaceConstant(qn(u"a::K"), integer(4));
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"K"), ns(u"a"), CT::Both)), 4);
}

TEST_F(ClassManagerTest, FindingAConstantFromANamespace) {
    manager().registerNamespaceConstant(qn(u"a::b::K"), integer(1));
    manager().registerNamespaceConstant(qn(u"a::L"), integer(2));
    manager().registerNamespaceConstant(qn(u"G"), integer(3));
    manager().registerNamespaceConstant(qn(u"o1::K"), integer(4));
    manager().registerNamespaceConstant(qn(u"o2::K"), integer(5));
    manager().registerNamespaceConstant(qn(u"a::b::$S"), integer(6));

    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"K"), ns(u"a::b"), CT::Both)), 1);
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"L"), ns(u"a::b"), CT::Both)), 2);
    // The global namespace is not on the chain; the qualified form finds it.
    EXPECT_EQ(manager().findNamespaceConstant(sym(u"G"), ns(u"a::b"), CT::Both), nullptr);
    EXPECT_EQ(constant(manager().findNamespaceConstant(qn(u"G"), CT::Both)), 3);
    EXPECT_EQ(manager().findNamespaceConstant(sym(u"K"), namespace_t(), CT::Both), nullptr);
    // A dollar constant needs the Dollar flag.
    EXPECT_EQ(manager().findNamespaceConstant(sym(u"$S"), ns(u"a::b"), CT::Namespace), nullptr);
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"$S"), ns(u"a::b"), CT::Dollar)), 6);

    // Opened namespaces win, the newest first.
    manager().addUsingNamespaceConstants(ns(u"o1"), CT::Both);
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"K"), ns(u"a::b"), CT::Both)), 4);
    manager().addUsingNamespaceConstants(ns(u"o2"), CT::Namespace);
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"K"), ns(u"a::b"), CT::Both)), 5);
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"K"), namespace_t(), CT::Both)), 5);
    manager().addUsingNamespaceConstants(ns(u"o1"), CT::Both);
    EXPECT_EQ(constant(manager().findNamespaceConstant(sym(u"K"), ns(u"a::b"), CT::Both)), 5);
}

// --- using functions ---

TEST_F(ClassManagerTest, UsingAllStaticMethodsOfAClassTakesTheMostDerived) {
    const Class& parent = declare(SpecDraft(u"f::Base").staticMethod(u"f").staticMethod(u"g"));
    const Class& derived = declare(SpecDraft(u"f::Derived").base(u"f::Base").staticMethod(u"g"));
    manager().addUsingFunction(derived.name(), sym(u"*"));
    EXPECT_EQ(boundClass(u"f"), &parent);
    EXPECT_EQ(boundClass(u"g"), &derived);

    // The newest declaration of a short name replaces the older one.
    const Class& other = declare(SpecDraft(u"f::Other").staticMethod(u"f"));
    manager().addUsingFunction(other.name(), sym(u"f"));
    EXPECT_EQ(boundClass(u"f"), &other);
    const auto ref = globalFunction(u"f").cast<MethodReference>();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->accessor().invoke({}, false).getString(), string_t(u"Other.f"));
}

TEST_F(ClassManagerTest, UsingAFunctionThatDoesNotExist) {
    declare(SpecDraft(u"f::C").staticMethod(u"f"));
    manager().registerNamespace(ns(u"g"));
    const struct {
        const char16_t* name;
        const char16_t* function;
        bool (*is)(const jex_exception&);
    } cases[] = {
        {u"f::C", u"nope", exceptions::SYS::is_MethodAccess_MethodNotFound},
        {u"g", u"nope", exceptions::SYS::is_MethodAccess_MethodNotFound},
        {u"h::Missing", u"f", exceptions::SYS::is_ClassAccess_ClassNotFound},
    };
    for (const auto& c : cases) {
        try {
            manager().addUsingFunction(qn(c.name), sym(c.function));
            ADD_FAILURE() << str(string_t(c.name));
        } catch (const jex_exception& e) {
            EXPECT_TRUE(c.is(e)) << str(string_t(c.name)) << ": " << e.what();
        }
    }
    manager().addUsingFunction(qn(u"g"), sym(u"*"));
    EXPECT_FALSE(globalFunction(u"f"));
}

// A unit whose section 1 is an empty function body.
std::shared_ptr<const vm::Executable> emptyBody() {
    auto unit = std::make_shared<compiler::jex5::Bytecode>();
    unit->src.setSource(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/f.jex")), string_t(u"")));
    compiler::jex5::Bytecode::CodeSection& body = unit->codes.emplace_back();
    body.type = compiler::jex5::Bytecode::SectionType::Lambda;
    body.name = string_t(u"<lambda>");
    return std::make_shared<const vm::Executable>(unit);
}

TEST_F(ClassManagerTest, UsingTheFunctionsOfANamespace) {
    manager().registerNamespace(ns(u"g"));
    const auto g = manager().findNamespaceInstance(ns(u"g"));
    const auto body = emptyBody();
    const auto function = [&](const char16_t* name) {
        Reference::Local<IJEXObject> fn(Reference::Local<SimpleFunctionObject>::make(
            context(), sym(name), body, compiler::jex5::code_section_id_t(1), ns(u"g")));
        g->appendChild(fn, sym(name), Handle::Id());
        return fn;
    };
    const auto f1 = function(u"f1");
    const auto f2 = function(u"f2");
    g->appendChild(make(base), sym(u"plain"), Handle::Id());

    manager().addUsingFunction(qn(u"g"), sym(u"*"));
    EXPECT_EQ(globalFunction(u"f1").get(), f1.get());
    EXPECT_EQ(globalFunction(u"f2").get(), f2.get());
    EXPECT_FALSE(globalFunction(u"plain"));

    // A static method of the same short name replaces the function, and back again.
    declare(SpecDraft(u"h::C").staticMethod(u"f1"));
    manager().addUsingFunction(qn(u"h::C"), sym(u"f1"));
    EXPECT_TRUE(globalFunction(u"f1").cast<MethodReference>());
    manager().addUsingFunction(qn(u"g"), sym(u"f1"));
    EXPECT_EQ(globalFunction(u"f1").get(), f1.get());
    try {
        manager().addUsingFunction(qn(u"g"), sym(u"plain"));
        ADD_FAILURE() << "a child that is no function";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_MethodAccess_MethodNotFound(e));
    }
}

// --- custom parsers ---

TEST_F(ClassManagerTest, CustomParsers) {
    EXPECT_FALSE(manager().findCustomParser(sym(u"CSV")));
    int calls = 0;
    manager().registerCustomParser(sym(u"CSV"), [&calls](ActorContext&, const string_t&, const std::vector<string_t>&) {
        ++calls;
        return Reference::Local<IJEXObject>();
    });
    const auto parser = manager().findCustomParser(sym(u"csv"));
    ASSERT_TRUE(parser);
    parser(context(), string_t(u"a,b"), {});
    EXPECT_EQ(calls, 1);
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            manager().registerCustomParser(sym(u"CSV"), ClassManager::CustomParser());
        },
        "assert\\(found == mCustomParsers\\.end\\(\\)\\) failed");
}

// --- enumeration and disposal ---

TEST_F(ClassManagerTest, SortedExportOrdersByNamespaceThenName) {
    declare(SpecDraft(u"b::A"));
    declare(SpecDraft(u"a::Z"));
    declare(SpecDraft(u"a::B"));
    std::vector<qname_t> names;
    for (const auto& [name, cls] : manager().exportSortedAllClasses()) {
        EXPECT_EQ(cls->name(), name);
        names.push_back(name);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.size(), manager().getAllClasses().size());
}

TEST_F(ClassManagerTest, DisposeEmptiesTheRegistryButKeepsTheParsers) {
    declare(SpecDraft(u"d::C"));
    manager().registerNamespaceConstant(qn(u"d::K"), integer(1));
    manager().addUsingNamespace(ns(u"d"));
    manager().registerCustomParser(sym(u"XML"), [](ActorContext&, const string_t&, const std::vector<string_t>&) {
        return Reference::Local<IJEXObject>();
    });
    ClassSpec& stored = manager().storeSpec(std::make_unique<ClassSpec>(SpecDraft(u"d::Stored").build()));
    EXPECT_EQ(stored.name(), qn(u"d::Stored"));

    // As the actor does: the object manager goes first, with the class objects.
    context().objectManager().dispose();
    manager().dispose();
    EXPECT_EQ(manager().find(qn(u"d::C")), nullptr);
    EXPECT_EQ(manager().find(qn(u"C"), namespace_t()), nullptr);
    EXPECT_THROW(manager().get(qn(u"d::C")), jex_exception);
    EXPECT_EQ(manager().findNamespaceConstant(qn(u"d::K"), CT::Both), nullptr);
    EXPECT_TRUE(manager().getAllClasses().empty());
    EXPECT_TRUE(manager().getUsingClasses().empty());
    EXPECT_TRUE(manager().getUsingNamespaces().empty());
    EXPECT_TRUE(manager().enumAllNamespaceConstants().empty());
    EXPECT_TRUE(manager().findCustomParser(sym(u"XML")));
}

// --- validation once per process ---

TEST_F(ClassManagerTest, LibraryClassesAreValidatedOnceScriptClassesEveryTime) {
    // A defect (an indexer without "length") that validation refuses.
    const auto defective = [](const char16_t* name, ClassFeature features) {
        return SpecDraft(name).with(features).method(u"[]", MethodModifier::Operator);
    };
    declare(SpecDraft(u"v::Lib").method(u"[]", MethodModifier::Operator).property(u"length"), false);
    BootedActor other;
    std::unique_ptr<Class> again = Class::make(other.context(), keep(defective(u"v::Lib", ClassFeature::None)),
                                               testFactory(), {});
    bindAll(*again);
    EXPECT_NO_THROW(other.context().classManager().registerClass(std::move(again), false));

    const ClassSpec& script = keep(defective(u"v::Script", ClassFeature::ScriptDefined));
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            std::unique_ptr<Class> cls = Class::make(context(), script, testFactory(), {});
            bindAll(*cls);
            manager().registerClass(std::move(cls), false);
        },
        "'v::Script\\.length' property is required");
}

} // namespace
} // namespace jex::test
