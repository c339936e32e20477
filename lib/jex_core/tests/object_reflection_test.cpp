// The reflective members of every script object: members read, written and invoked by name,
// the propagation of such writes to array elements, per-object property variables, change
// notices, propagation targets, and "eval", refused when its setting is off.

#include <jex_core/objects/object.h>

#include "core_script_support.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/context_property.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// A script class deriving from the base object, so that its own members are reachable by name.
const std::string kItem =
    "namespace Shop {\n"
    "  class Item extends JEX::Common::Core::Object {\n"
    "    property price { get { return mPrice; } set(v) { mPrice = v; } var mPrice = 7; }\n"
    "    property label { get { return \"item\"; } }\n"
    "    function total(count, extra) { return price * count + extra; }\n"
    "    function none() { return \"none\"; }\n"
    "  }\n"
    "}\n"
    "var it = new Shop::Item();\n";

class Reflection : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Reflection, Reports) { EXPECT_EQ(run(kItem + GetParam().source), GetParam().expected); }

const ScriptCase kMembers[] = {
    {"getProperty reads like the property itself",
     "out.report(it.__getProperty(\"price\"), it.price, it.__getProperty(\"LABEL\"), it.__getProperty(\"className\"));",
     {"7 7 \"item\" \"Shop::Item\""}},
    {"getProperty of an unknown name is void", "out.report(it.__getProperty(\"nothing\"));", {"null"}},
    {"setProperty writes through the setter",
     "it.__setProperty(\"price\", 12); out.report(it.price, it.total(2, 1));", {"12 25"}},
    {"setProperty of an unknown name fails", "it.__setProperty(\"nothing\", 1);",
     {"! SYS-22:1 PropertyAccess_PropertyNotFound(Shop::Item, nothing)"}},
    {"setProperty of a read-only property fails", "it.__setProperty(\"label\", \"x\");",
     {"! SYS-22:4 PropertyAccess_NonWritableProperty(Shop::Item, label)"}},
    {"invokeMethod passes the remaining arguments",
     "out.report(it.__invokeMethod(\"none\"), it.__invokeMethod(\"total\", 3, 4), it.__invokeMethod(\"Total\", 1, 0));",
     {"\"none\" 25 7"}},
    {"invokeMethod of an unknown name fails", "it.__invokeMethod(\"nothing\", 1);",
     {"! SYS-23:1 MethodAccess_MethodNotFound(Shop::Item, nothing)"}},
    {"invokeMethod reaches the base class's members",
     "var s = new String(\"ab\"); out.report(s.__invokeMethod(\"toUpperCase\"), s.value, s.__getProperty(\"length\"));",
     {"\"AB\" \"AB\" 2"}},
    {"notifyChange of an object nobody watches does nothing", "it.__notifyChange(\"price\"); out.report(it.price);",
     {"7"}},
    {"an ordinary object is its own propagation target",
     "var a = it.__enumPropagateTarget(); out.report(a.length, a[0].className, a[0].price);", {"1 \"Shop::Item\" 7"}},
};
INSTANTIATE_TEST_SUITE_P(Members, Reflection, ::testing::ValuesIn(kMembers));

const ScriptCase kVariables[] = {
    {"a stored variable reads back, by short name, full name or class object",
     "it.__setPropertyInternalVariable(\"JEX::Common::Core::String\", \"value\", \"v\", 5);\n"
     "out.report(it.__getPropertyInternalVariable(\"String\", \"value\", \"v\"),\n"
     "           it.__getPropertyInternalVariable(String, \"VALUE\", \"V\"),\n"
     "           it.__getPropertyInternalVariable(\"JEX::Common::Core::String\", \"value\", \"v\", 9));",
     {"5 5 5"}},
    {"a variable never set gives the default or void",
     "out.report(it.__getPropertyInternalVariable(\"String\", \"value\", \"w\", 9),\n"
     "           it.__getPropertyInternalVariable(\"String\", \"value\", \"w\"),\n"
     "           it.__getPropertyInternalVariable(\"Number\", \"value\", \"v\", 1));",
     {"9 null 1"}},
    {"variables of different classes are apart",
     "it.__setPropertyInternalVariable(\"String\", \"value\", \"v\", 1);\n"
     "it.__setPropertyInternalVariable(Shop::Item, \"value\", \"v\", 2);\n"
     "out.report(it.__getPropertyInternalVariable(\"String\", \"value\", \"v\"),\n"
     "           it.__getPropertyInternalVariable(\"Shop::Item\", \"value\", \"v\"));",
     {"1 2"}},
    {"an unknown class fails", "it.__getPropertyInternalVariable(\"No::Such\", \"value\", \"v\");",
     {"! SYS-21:1 ClassAccess_ClassNotFound(No::Such)"}},
};
INSTANTIATE_TEST_SUITE_P(Variables, Reflection, ::testing::ValuesIn(kVariables));

// --- eval: refused when the setting is off ---

const ScriptCase kBuiltInDefault[] = {
    {"the built-in settings allow eval", "out.report(it.eval(\"1 + 2;\"));", {"3"}},
};
INSTANTIATE_TEST_SUITE_P(BuiltInDefault, Reflection, ::testing::ValuesIn(kBuiltInDefault));

// The setting written where an actor's defaults go, as a settings file would.
class EvalSetting : public CoreScript {
protected:
    explicit EvalSetting(bool allowed = true) {
        EXPECT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(u"security.class.object.eval")),
                                             Primitive::Boolean(allowed)));
    }
};

class EvalSettingOff : public EvalSetting {
protected:
    EvalSettingOff() : EvalSetting(false) {}
};

class Evaluation : public EvalSetting, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Evaluation, Reports) { EXPECT_EQ(run(kItem + GetParam().source), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Eval, Evaluation,
    ::testing::Values(
        ScriptCase{"the value of the text", "out.report(it.eval(\"1 + 2;\"), it.eval(\"var x = 4; x * 2;\"));",
                   {"3 8"}},
        ScriptCase{"the last expression statement executed",
                   "out.report(it.eval(\"if (true) { 5; } else { 6; } var y = 1;\"), it.eval(\"var z = 1;\"));",
                   {"5 null"}},
        ScriptCase{"this is the object eval was called on",
                   "it.price = 11; out.report(it.eval(\"this.price + 1;\"), it.eval(\"this.total(2, 0);\"));",
                   {"12 22"}},
        ScriptCase{"eval inside evaluated text", "out.report(it.eval(\"this.eval('2 * 3;') + 1;\"));", {"7"}},
        ScriptCase{"script errors leave eval as they are",
                   "it.eval(\"throw new JEX::Common::Core::Exception(\\\"App::Err\\\", 4, 1, \\\"boom\\\");\");",
                   {"! App::Err-4:1 boom"}}));

TEST_F(EvalSetting, ASyntaxErrorIsTheCompilersAtTheEvaluatedText) {
    const std::vector<std::string> seen = run(kItem + "it.eval(\"1 +\");");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind("! Compiler-20:1 Syntax_SyntaxError(file:///test/start.jex#eval, 1, 4,", 0), 0u) << seen[0];
}

TEST_F(EvalSettingOff, AFalseSettingRefusesAsWell) {
    EXPECT_EQ(run(kItem + "it.eval(\"1;\");"),
              std::vector<std::string>{"! SYS-80:1 SecurityControl_ExecuteNotPermitted"});
}

// --- propagation to the elements of an object array ---

class ReflectionOnArrays : public CoreScript {
protected:
    // A String array of three elements under the root, named "names".
    Reference::Local<IJEXArrayHolder> names() {
        Reference::Local<IJEXArrayHolder> array = context().makeStringArrayObject(3);
        context().rootObject()->appendChild(Reference::Local<IJEXObject>(array), sym(u"names"), Handle::Id());
        return array;
    }

    static std::vector<std::string> valuesOf(IJEXArrayHolder& array) {
        std::vector<std::string> seen;
        for (std::uint64_t i = 0; i < array.getArraySize(); ++i)
            seen.push_back(str(array.getArrayItemAt(i)->property(sym(u"value"), -1).get().toString()));
        return seen;
    }
};

TEST_F(ReflectionOnArrays, SetPropertyOnThePrototypeWritesEveryElement) {
    Reference::Local<IJEXArrayHolder> array = names();
    ASSERT_EQ(run("names.__setProperty(\"value\", \"z\"); out.report(names.value);"),
              std::vector<std::string>{"\"z\""});
    EXPECT_EQ(valuesOf(*array), (std::vector<std::string>{"z", "z", "z"}));
}

TEST_F(ReflectionOnArrays, SetPropertyOnAnElementWritesOnlyThatElement) {
    Reference::Local<IJEXArrayHolder> array = names();
    array->getArrayItemAt(1)->method(sym(u"__setProperty"), -1)
        .invoke({Variant(Primitive::String(string_t(u"value"))), Variant(Primitive::String(string_t(u"b")))}, false);
    EXPECT_EQ(valuesOf(*array), (std::vector<std::string>{"", "b", ""}));
}

TEST_F(ReflectionOnArrays, ThePrototypeListsTheElementsAsTargets) {
    Reference::Local<IJEXArrayHolder> array = names();
    ASSERT_EQ(run("var t = names.__enumPropagateTarget(); out.report(t.length, t[0], t[1], t[2]);"),
              std::vector<std::string>{
                  "3 <JEX::Common::Core::String> <JEX::Common::Core::String> <JEX::Common::Core::String>"});
    for (std::uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(values.at(0).at(i + 1).object(), array->getArrayItemAt(i).get()) << i;
}

} // namespace
} // namespace jex::test
