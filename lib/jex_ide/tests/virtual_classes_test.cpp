// The design-time descriptions of a script's declarations: their declarations (hidden, the
// indirect feature, the common base), the answers of objects made the way the class view makes
// them, their read-only properties, and that scripts cannot make them with `new`.

#include "ui_script_support.h"

#include <jex_ide/objects/virtual_class_object.h>
#include <jex_ide/objects/virtual_constant_object.h>
#include <jex_ide/objects/virtual_function_object.h>
#include <jex_ide/objects/virtual_method_object.h>
#include <jex_ide/objects/virtual_namespace_object.h>
#include <jex_ide/objects/virtual_object.h>
#include <jex_ide/objects/virtual_property_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::test {
namespace {

namespace vc = objects::ide::virtual_classes;

qname_t qn(const char* text) { return qname_t::fromString(string_t(QString::fromLatin1(text))); }

class VirtualClasses : public UiScript {
protected:
    VirtualClasses() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}

    // Made as the class view makes them: natively, the script constructor given the arguments,
    // and linked under the root by name, so that scripts reach them.
    IJEXObject& make(const char* cls, std::vector<Variant>&& args, const char* name) {
        const Class* found = context().classManager().find(qn(cls));
        EXPECT_NE(found, nullptr) << cls;
        Reference::Local<IJEXObject> object = found->instantiation(std::move(args), symbol_t(), symbol_t(), true);
        context().rootObject()->appendChild(object, symbol_t(string_t(QString::fromLatin1(name))), Handle::Id());
        return *object;
    }
};

struct Declared {
    const ClassSpec& spec;
    const char* name;
    const char* super;
    const char* defaultProperty;
};

TEST_F(VirtualClasses, AreHiddenIndirectAndShareTheirBase) {
    const Declared all[] = {
        {vc::Object::spec(), "JEX::IDE::__virtual::__Object", "__builtin::__Object", ""},
        {vc::NamespaceObject::spec(), "JEX::IDE::__virtual::__Namespace", "JEX::IDE::__virtual::__Object", "isPackage"},
        {vc::ClassObject::spec(), "JEX::IDE::__virtual::__Class", "JEX::IDE::__virtual::__Object", "superclass"},
        {vc::FunctionObject::spec(), "JEX::IDE::__virtual::__Function", "JEX::IDE::__virtual::__Object", ""},
        {vc::MethodObject::spec(), "JEX::IDE::__virtual::__Method", "JEX::IDE::__virtual::__Object", "isStatic"},
        {vc::PropertyObject::spec(), "JEX::IDE::__virtual::__Property", "JEX::IDE::__virtual::__Object", "isStatic"},
        {vc::ConstantObject::spec(), "JEX::IDE::__virtual::__Constant", "JEX::IDE::__virtual::__Object", ""},
    };
    for (const Declared& d : all) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.spec.name(), qn(d.name));
        EXPECT_EQ(d.spec.super(), qn(d.super));
        EXPECT_EQ(d.spec.apiInfo(), ApiInfo::hidden(1));
        EXPECT_EQ(std::uint32_t(d.spec.features()), 0x200u);
        EXPECT_EQ(d.spec.defaultPropertyName(), symbol_t(string_t(QString::fromLatin1(d.defaultProperty))));
        const Class* cls = context().classManager().find(d.spec.name());
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(cls->inheritsFrom(qn("JEX::IDE::__virtual::__Object")));
    }
}

struct Made {
    const char* cls;
    std::vector<Variant> args;
    const char* report;
    const char* expected;
};

TEST_F(VirtualClasses, AnswerWhatTheirDeclarationSaid) {
    const auto b = [](bool v) { return Variant(Primitive::Boolean(v)); };
    const auto s = [](const char16_t* v) { return Variant(Primitive::String(string_t(v))); };
    const Made cases[] = {
        {"JEX::IDE::__virtual::__Property", {b(true), b(false)}, "v.isStatic, v.isReadOnly", "true false"},
        {"JEX::IDE::__virtual::__Property", {b(false), b(true)}, "v.isStatic, v.isReadOnly", "false true"},
        {"JEX::IDE::__virtual::__Namespace", {b(true)}, "v.isPackage", "true"},
        {"JEX::IDE::__virtual::__Namespace", {b(false)}, "v.isPackage", "false"},
        {"JEX::IDE::__virtual::__Method", {b(true)}, "v.isStatic", "true"},
        {"JEX::IDE::__virtual::__Method", {b(false)}, "v.isStatic", "false"},
        {"JEX::IDE::__virtual::__Class", {s(u"JEX::Common::UI::Form")}, "v.superclass", "\"JEX::Common::UI::Form\""},
        {"JEX::IDE::__virtual::__Class", {s(u"JEX::Common::Core::Object")}, "v.superclass",
         "\"JEX::Common::Core::Object\""},
        {"JEX::IDE::__virtual::__Function", {}, "v != null", "true"},
        {"JEX::IDE::__virtual::__Constant", {}, "v != null", "true"},
    };
    for (const Made& m : cases) {
        SCOPED_TRACE(std::string(m.cls) + " " + m.expected);
        EXPECT_EQ(make(m.cls, std::vector<Variant>(m.args), "v").cls().name(), qn(m.cls));
        EXPECT_EQ(run(std::string("out.report(") + m.report + ");\n"), std::vector<std::string>{m.expected});
    }
}

TEST_F(VirtualClasses, NativeCallersReadTheStoredValues) {
    auto& cls = dynamic_cast<vc::ClassObject&>(
        make("JEX::IDE::__virtual::__Class", {Variant(Primitive::String(string_t(u"JEX::Common::UI::Form")))}, "c"));
    EXPECT_EQ(cls.superclass(), qn("JEX::Common::UI::Form"));
    auto& ns = dynamic_cast<vc::NamespaceObject&>(
        make("JEX::IDE::__virtual::__Namespace", {Variant(Primitive::Boolean(true))}, "n"));
    EXPECT_TRUE(ns.isPackage());
    // Never initialised: nothing was stored.
    const Reference::Local<IJEXObject> bare =
        context().classManager().find(qn("JEX::IDE::__virtual::__Class"))->allocate(symbol_t(), symbol_t());
    EXPECT_EQ(dynamic_cast<vc::ClassObject&>(*bare).superclass(), qname_t());
}

TEST_F(VirtualClasses, RefuseWritesAndScriptConstruction) {
    make("JEX::IDE::__virtual::__Property", {Variant(Primitive::Boolean(true)), Variant(Primitive::Boolean(true))}, "p");
    make("JEX::IDE::__virtual::__Class", {Variant(Primitive::String(string_t(u"A::B")))}, "c");
    const std::pair<const char*, const char*> refused[] = {
        {"p.isStatic = false;\n",
         "! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::IDE::__virtual::__Property, isStatic)"},
        {"p.isReadOnly = false;\n",
         "! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::IDE::__virtual::__Property, isReadOnly)"},
        {"c.superclass = \"X\";\n",
         "! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::IDE::__virtual::__Class, superclass)"},
        {"new JEX::IDE::__virtual::__Method(true);\n",
         "! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::IDE::__virtual::__Method)"},
    };
    for (const auto& [script, error] : refused)
        EXPECT_EQ(run(script), std::vector<std::string>{error});
    EXPECT_EQ(run("out.report(p.isStatic, p.isReadOnly, c.superclass);\n"), std::vector<std::string>{"true true \"A::B\""});
}

} // namespace
} // namespace jex::test
