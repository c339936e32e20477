#include "simple_object_support.h"
#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/types/exception.h>

#include <QDomDocument>

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using Mode = vm::StackFrame::Mode;
using Kind = PermanentReferenceType;

// A booted actor with the core classes that script classes and namespaces are made of.
class EnginePrepare : public SimpleObjectTest {
protected:
    explicit EnginePrepare(ContextOptions options = ContextOptions::None) : SimpleObjectTest(options) {
        defineCore(u"JEX::Common::Core::Object");
        defineCore(u"JEX::Common::Core::Record");
    }

    void defineCore(const char16_t* name) {
        SpecDraft draft(name);
        draft.base(u"__builtin::__Object");
        manager().registerClass(Class::make(context(), keep(draft), base.factory(), {}), false);
    }

    Engine& engine() { return context().engine(); }

    // Prepares a namespace section of the unit from a frame over its main section.
    void prepare(const std::shared_ptr<const vm::Executable>& unit, std::uint32_t section = 0) {
        vm::StackFrame frame(context(), Mode::Normal, unit, jex5::code_section_id_t(0), Reference::Local<IJEXObject>(),
                             namespace_t());
        engine().prepareNamespace(frame, jex5::ns_section_id_t(section));
        EXPECT_TRUE(frame.sourceLocation().empty()) << "cleared after a preparation that ends normally";
    }
    void prepareAll(const std::shared_ptr<const vm::Executable>& unit) {
        for (std::uint32_t i = 0; i < unit->bytecode->namespaces.size(); ++i)
            prepare(unit, i);
    }

    const Class& cls(const char16_t* name) { return manager().get(qn(name)); }

    // The SYS error that preparing every section of the script raises; "" when none.
    std::string errorOf(const QString& script) {
        const auto unit = compileModule(script);
        try {
            prepareAll(unit);
        } catch (const jex_exception& e) {
            return e.what();
        }
        return std::string();
    }

    Variant call(const Reference::Local<IJEXObject>& object, const char16_t* name, std::vector<Variant> args = {}) {
        return object->method(sym(name), -1).invoke(std::move(args), false);
    }
};

TEST_F(EnginePrepare, NamespaceConstantsAndClassesBecomeTheActors) {
    const auto unit = compileModule(QStringLiteral(
        "namespace A::B {\n"
        "  const K = 3;\n"
        "  class C { function add(a, b) { return a + b; } function keep(r : JEX::Common::Core::Record) : JEX::Common::Core::Record { return r; } }\n"
        "}\n"));
    prepare(unit);

    const auto nsInst = manager().findNamespaceInstance(namespace_t::fromString(string_t(u"A::B")));
    ASSERT_TRUE(nsInst);
    EXPECT_EQ(&nsInst->cls(), &cls(u"JEX::Common::Core::Record"));
    const Primitive* k = manager().findNamespaceConstant(qn(u"A::B::K"), ClassManager::ConstantType::Namespace);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->toInteger(), 3);

    const Class& c = cls(u"A::B::C");
    EXPECT_EQ(&c.super(), &cls(u"JEX::Common::Core::Object"));
    EXPECT_TRUE(flagged(c.features() & ClassFeature::ScriptDefined));
    EXPECT_EQ(c.spec().definedSourceUrl(), QUrl(QStringLiteral("file:///test/module.jex")));
    ASSERT_EQ(c.spec().enums().size(), 1u);
    EXPECT_EQ(str(c.spec().enums()[0].name().str()), "<constants:A::B::C>");
    const auto classInstance = context().objectManager().findPermanentReference(Kind::ClassInstance, qn(u"A::B::C"));
    ASSERT_TRUE(classInstance);
    EXPECT_EQ(nsInst->getChild(sym(u"C")).handleId(), classInstance.handleId()) << "attached to its namespace";

    const MethodSpec& add = c.spec().methods(false).at(0);
    EXPECT_EQ(static_cast<std::uint32_t>(add.modifiers()) & 0x10000u, 0x10000u);
    ASSERT_EQ(add.signatures().size(), 1u);
    EXPECT_EQ(add.signatures()[0].paramTypes().size(), 2u);
    const MethodSignature& keep = c.spec().methods(false).at(1).signatures().at(0);
    ASSERT_EQ(keep.paramTypes().size(), 1u);
    EXPECT_EQ(keep.returnType(), TypeInfo::Nullable(qn(u"JEX::Common::Core::Record")));

    const auto object = c.instantiation({}, sym(u"obj"), symbol_t(), false);
    ASSERT_TRUE(object);
    EXPECT_EQ(&object->cls(), &c);
    EXPECT_EQ(call(object, u"add", {Variant(Primitive::Integer(2)), Variant(Primitive::Integer(3))}).toInteger(), 5);
}

TEST_F(EnginePrepare, ASectionIsPreparedOnceEvenWhenItFailed) {
    const auto good = compileModule(QStringLiteral("namespace N { const K = 1; class C { } }\n"));
    prepare(good);
    prepare(good); // a second registration would fail: nothing happens
    EXPECT_NE(manager().find(qn(u"N::C")), nullptr);

    const auto bad = compileModule(QStringLiteral("namespace M { class D extends Missing { } }\n"));
    vm::StackFrame frame(context(), Mode::Normal, bad, jex5::code_section_id_t(0), Reference::Local<IJEXObject>(),
                         namespace_t());
    EXPECT_THROW(engine().prepareNamespace(frame, jex5::ns_section_id_t(0)), jex_exception);
    EXPECT_FALSE(frame.sourceLocation().empty()) << "the failing declaration stays reported";
    EXPECT_NO_THROW(engine().prepareNamespace(frame, jex5::ns_section_id_t(0)));
    EXPECT_EQ(manager().find(qn(u"M::D")), nullptr);

    engine().dispose();
    EXPECT_THROW(prepare(bad), jex_exception) << "disposing forgets the prepared sections";
}

TEST_F(EnginePrepare, BadDeclarationsRaiseTheirErrors) {
    struct Case {
        const char* what;
        const char16_t* script;
        bool (*is)(const jex_exception&);
    };
    namespace SYS = exceptions::SYS;
    const Case cases[] = {
        {"missing base", u"namespace E1 { class C extends Missing { } }", &SYS::is_ClassDefinition_BaseClassNotFound},
        {"mixin as base", u"namespace E2 { mixin class M { } class C extends M { } }",
         &SYS::is_ClassDefinition_ExtendingMixinClass},
        {"abstract base", u"namespace E3 { @feature(value = \"Abstract\") class A { } class C extends A { } }",
         &SYS::is_ClassAccess_AbstractClassInheritanceFromScript},
        {"missing mixin", u"namespace E4 { class C mixin Missing { } }", &SYS::is_ClassDefinition_MixinClassNotFound},
        {"class as mixin", u"namespace E5 { class P { } class C mixin P { } }",
         &SYS::is_ClassDefinition_MixingNotMixinClass},
        {"property modifier", u"namespace E6 { class C { @modifier(value = \"Bogus\") property p { get { return 1; } } } }",
         &SYS::is_PropertyDefinition_InvalidModifierAnnotaion},
        {"method modifier", u"namespace E7 { class C { @modifier(value = \"Bogus\") function f() { } } }",
         &SYS::is_MethodDefinition_InvalidModifierAnnotaion},
        {"feature", u"namespace E8 { @feature(value = \"Bogus\") class C { } }",
         &SYS::is_ClassDefinition_InvalidFeatureAnnotaion},
        {"class constant twice", u"namespace E9 { class C { const X = 1; const X = 2; } }",
         &SYS::is_ClassConstantDefinition_DuplicatedClassConstantName},
    };
    for (const Case& c : cases) {
        const auto unit = compileModule(QString::fromUtf16(c.script));
        try {
            prepareAll(unit);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(c.is(e)) << c.what << ": " << e.what();
        }
    }
}

TEST_F(EnginePrepare, DeclaringAClassOrConstantTwiceIsAnError) {
    prepare(compileModule(QStringLiteral("namespace Twice { const K = 1; class C { } }")));
    try {
        prepare(compileModule(QStringLiteral("namespace Twice { class C { } }")));
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_DuplicatedClassName(e)) << e.what();
    }
    try {
        prepare(compileModule(QStringLiteral("namespace Twice { const K = 2; }")));
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_NamespaceConstantDefinition_DuplicatedNamespaceConstantName(e)) << e.what();
    }
}

TEST_F(EnginePrepare, WhatWasRegisteredBeforeAFailureStays) {
    const auto unit = compileModule(QStringLiteral("namespace Part { class A { } class B extends Missing { } class C { } }"));
    EXPECT_THROW(prepare(unit), jex_exception);
    EXPECT_NE(manager().find(qn(u"Part::A")), nullptr);
    EXPECT_EQ(manager().find(qn(u"Part::B")), nullptr);
    EXPECT_EQ(manager().find(qn(u"Part::C")), nullptr);
}

TEST_F(EnginePrepare, ClassConstantsFormOneEnum) {
    prepare(compileModule(QStringLiteral("namespace K { class C { const X = 1; const Y = \"y\"; } }")));
    const Class& c = cls(u"K::C");
    EXPECT_EQ(c.getConstant(sym(u"X")).toInteger(), 1);
    EXPECT_EQ(str(c.getConstant(sym(u"Y")).toString()), "y");
    const EnumSpec& constants = c.spec().enums().at(0);
    EXPECT_EQ(constants.type(), EnumType::Mixed);
    ASSERT_EQ(constants.constants().size(), 2u);
    EXPECT_EQ(str(constants.constants()[0].name().str()), "X");
}

TEST_F(EnginePrepare, FeatureAnnotations) {
    prepare(compileModule(QStringLiteral(
        "namespace F {\n"
        "  @feature(value = \"Abstract\") class Abs { }\n"
        "  @feature(value = \"Abstract\") @feature(value = \"Indirect\") class Ind { }\n"
        "  @feature(value = \"BackgroundLayer\") @feature(value = \"Abstract\") @feature(value = \"Abstract\", remove = true) class Bg { }\n"
        "  mixin class Mx { }\n"
        "}\n")));
    const auto kind = [&](const char16_t* name) { return cls(name).features() & ClassFeature::KindMask; };
    EXPECT_EQ(kind(u"F::Abs"), ClassFeature::Abstract);
    EXPECT_FALSE(cls(u"F::Abs").hasFactory());
    EXPECT_EQ(kind(u"F::Ind"), ClassFeature::Indirect);
    EXPECT_TRUE(cls(u"F::Ind").hasFactory());
    EXPECT_EQ(kind(u"F::Bg"), ClassFeature::None);
    EXPECT_TRUE(flagged(cls(u"F::Bg").features() & ClassFeature::BackgroundLayer));
    EXPECT_EQ(kind(u"F::Mx"), ClassFeature::Mixin);
    EXPECT_FALSE(cls(u"F::Mx").hasSuper());
    EXPECT_TRUE(cls(u"F::Mx").hasMixinFactory());
}

TEST_F(EnginePrepare, MixinsJoinTheClassAndItsInstances) {
    prepare(compileModule(QStringLiteral("namespace X { mixin class M { } class C mixin M { } }")));
    const Class& c = cls(u"X::C");
    ASSERT_EQ(c.spec().mixins().size(), 1u);
    EXPECT_EQ(str(c.spec().mixins()[0].str()), "X::M");
    EXPECT_TRUE(c.inheritsFrom(qn(u"X::M")));
    const auto object = c.instantiation({}, sym(u"o"), symbol_t(), false);
    ASSERT_TRUE(object);
    EXPECT_NO_FATAL_FAILURE(Class::getMixinObjectFromSpec(*object, cls(u"X::M").spec()));
}

TEST_F(EnginePrepare, MemberModifiers) {
    const auto unit = compileModule(QStringLiteral(
        "namespace Mod { class C {\n"
        "  function plain() { g(); }\n"
        "  function fixed() const { }\n"
        "  @modifier(value = \"Constant\", remove = true) function unfixed() const { }\n"
        "  @modifier(value = \"DisablePropagation\") function local() { g(); }\n"
        "  function proto[...]() { g(); }\n"
        "  function elem[]() { g(); }\n"
        "  function op() { }\n"
        "  @modifier(value = \"DisablePropagation\") property p { get { return 1; } set(v) { } }\n"
        "  property r { get { return 2; } }\n"
        "} }\n"));
    // Code without side effects counts as constant, as "const" does; the others call g.
    // Operator names cannot be written as method names; the unit says one.
    auto& bytecode = const_cast<jex5::Bytecode&>(*unit->bytecode);
    bytecode.classes[0].methods.back().name = sym(u"<<");
    prepare(unit);

    const Class& c = cls(u"Mod::C");
    const auto methodBits = [&](const char16_t* name, NodeType node = NodeType::Normal) {
        for (const MethodSpec& m : c.spec().methods(false))
            if (m.name() == sym(name))
                return static_cast<std::uint32_t>(m.modifiers());
        ADD_FAILURE() << "no method " << str(string_t(name));
        (void)node;
        return 0u;
    };
    EXPECT_EQ(methodBits(u"plain") & 0x1u, 0u);
    EXPECT_EQ(methodBits(u"fixed") & 0x1u, 0x1u);
    EXPECT_EQ(methodBits(u"unfixed") & 0x1u, 0u);
    EXPECT_EQ(methodBits(u"local"), 0x10400u);
    EXPECT_EQ(methodBits(u"proto") & 0xFFFFFu, 0x10100u);
    EXPECT_EQ(methodBits(u"elem") & 0xFFFFFu, 0x10200u);
    EXPECT_EQ(methodBits(u"<<") & 0x40000u, 0x40000u);

    const auto propertyBits = [&](const char16_t* name) {
        for (const PropertySpec& p : c.spec().properties(false))
            if (p.name() == sym(name))
                return static_cast<std::uint32_t>(p.modifiers());
        ADD_FAILURE() << "no property";
        return 0u;
    };
    EXPECT_EQ(propertyBits(u"p"), 0x10403u);
    EXPECT_EQ(propertyBits(u"r"), 0x10001u);

    const auto object = c.instantiation({}, sym(u"o"), symbol_t(), false);
    EXPECT_EQ(object->property(sym(u"r"), -1).get().toInteger(), 2);
}

TEST_F(EnginePrepare, StaticMembersRunOnTheClassInstance) {
    prepare(compileModule(QStringLiteral(
        "namespace S { class C {\n"
        "  static property v { get { return 7; } set(x) { } }\n"
        "  static function twice(a) { return a * 2; }\n"
        "} }\n")));
    const Class& c = cls(u"S::C");
    EXPECT_EQ(c.findStaticProperty(sym(u"v")).get().toInteger(), 7);
    EXPECT_EQ(c.findStaticMethod(sym(u"twice")).invoke({Variant(Primitive::Integer(4))}, false).toInteger(), 8);

    // Without its class instance object a static property reads void and ignores writes.
    context().objectManager().unregisterPermanentReference(Kind::ClassInstance, qn(u"S::C"));
    EXPECT_TRUE(c.findStaticProperty(sym(u"v")).get().isVoid());
    EXPECT_NO_THROW(c.findStaticProperty(sym(u"v")).set(Variant(Primitive::Integer(1)), false));
}

// A static property's own variable lives with the instance of its class's namespace that the
// actor holds now: one registered in place of the first starts without the value written before.
TEST_F(EnginePrepare, AStaticPropertysOwnVariableLivesWithTheNamespaceInstanceHeldNow) {
    prepare(compileModule(QStringLiteral(
        "namespace S { class C { static property v { get { return k; } set(x) { k = x; } var k = 7; } } }\n")));
    const Property::Accessor v = cls(u"S::C").findStaticProperty(sym(u"v"));
    EXPECT_EQ(v.get().toInteger(), 7);
    v.set(Variant(Primitive::Integer(8)), false);
    EXPECT_EQ(v.get().toInteger(), 8) << "read again from the same instance";

    const Reference::Local<IJEXObject> first = manager().findNamespaceInstance(namespace_t::fromString(string_t(u"S")));
    ASSERT_TRUE(first);
    context().objectManager().unregisterPermanentReference(Kind::NamespaceInstance, qn(u"S"));
    const Reference::Local<IJEXObject> second = make(first->cls(), u"S");
    context().objectManager().registerPermanentReference(Kind::NamespaceInstance, qn(u"S"), second);
    EXPECT_TRUE(v.get().isVoid()) << "the new instance holds no value yet";
    v.set(Variant(Primitive::Integer(9)), false);
    EXPECT_EQ(v.get().toInteger(), 9);

    context().objectManager().unregisterPermanentReference(Kind::NamespaceInstance, qn(u"S"));
    context().objectManager().registerPermanentReference(Kind::NamespaceInstance, qn(u"S"), first);
    EXPECT_EQ(v.get().toInteger(), 8) << "the first instance kept its own";
}

TEST_F(EnginePrepare, MetaAnnotationsFillTheMetadata) {
    prepare(compileModule(QStringLiteral(
        "namespace Meta { @meta(ide.count = 5) @meta(ide.title = \"t\") @meta(ide.gone = 1) @meta(ide.gone = void) class C { } }")));
    const auto& metadata = cls(u"Meta::C").spec().metadata();
    ASSERT_EQ(metadata.count(qn(u"ide.count")), 1u);
    EXPECT_EQ(std::any_cast<long long>(metadata.at(qn(u"ide.count"))), 5);
    EXPECT_EQ(str(std::any_cast<string_t>(metadata.at(qn(u"ide.title")))), "t");
    EXPECT_EQ(metadata.count(qn(u"ide.gone")), 0u);
    EXPECT_EQ(metadata.count(qn(u"ide.classdef.xml")), 0u);
}

TEST_F(EnginePrepare, CodeCompletionDocumentGivesTheClassElement) {
    const auto compiled = compileModule(QStringLiteral("namespace Doc { class Found { } class Lost { } }"));
    QDomDocument document;
    document.setContent(QStringLiteral(
        "<jex><namespace name=\"Doc\"><namespace name=\"Inner\"/>"
        "<class full_name=\"::Doc::Found\"/></namespace></jex>"));
    const auto unit = std::make_shared<const vm::Executable>(compiled->bytecode, document);
    LogRecorder log;
    prepare(unit);
    const auto& found = cls(u"Doc::Found").spec().metadata();
    ASSERT_EQ(found.count(qn(u"ide.classdef.xml")), 1u);
    EXPECT_EQ(std::any_cast<QDomNode>(found.at(qn(u"ide.classdef.xml"))).toElement().attribute(QStringLiteral("full_name")),
              QStringLiteral("::Doc::Found"));
    EXPECT_EQ(cls(u"Doc::Lost").spec().metadata().count(qn(u"ide.classdef.xml")), 0u);
    EXPECT_TRUE(log.mentions(QStringLiteral("Engine : prepareNamespace - class 'Doc::Lost' codeCompDoc is not found : OK")));
    EXPECT_FALSE(log.mentions(QStringLiteral("class 'Doc::Found' codeCompDoc")));
}

class EnginePrepareInIde : public EnginePrepare {
protected:
    EnginePrepareInIde() : EnginePrepare(ContextOptions::IdeMode) {}
};

TEST_F(EnginePrepareInIde, DuplicatedClassesAreSkippedWhenTheDesignerAsks) {
    prepare(compileModule(QStringLiteral("namespace D { class C { } }")));
    const Class* first = manager().find(qn(u"D::C"));
    context().ideProperty()[qn(u"engine.ignore_duplicated_class")] = true;
    prepare(compileModule(QStringLiteral("namespace D { class C { } class Other { } }")));
    EXPECT_EQ(manager().find(qn(u"D::C")), first);
    EXPECT_NE(manager().find(qn(u"D::Other")), nullptr);

    context().ideProperty()[qn(u"engine.ignore_duplicated_class")] = false;
    EXPECT_THROW(prepare(compileModule(QStringLiteral("namespace D { class C { } }"))), jex_exception);
}

} // namespace
} // namespace jex::test
