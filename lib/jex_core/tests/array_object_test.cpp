// The list class "JEX::Common::Core::Array": scripts building, reading, changing, sorting,
// iterating and freezing arrays (array literals included), and the element operations,
// cloning and readable form that native code uses.

#include <jex_core/objects/array_object.h>

#include "class_support.h"
#include "context_support.h"
#include "core_script_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/vm/variant_digest.h>

#include <jex/logging/callstack.h>
#include <jex/types/text_excerpt.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::builtin::IntegerRangeIteratorObject;
using objects::core::ArrayObject;

TEST(ArrayDeclaration, IsACloneableListWhoseValueIsItsJoinedText) {
    const ClassSpec& spec = ArrayObject::spec();
    EXPECT_EQ(&spec, &ArrayObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Array"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());

    using MM = MethodModifier;
    const MM C = MM::Constant, P = MM::DisablePropagation, O = MM::Operator;
    struct MethodRow {
        const char16_t* name;
        MM modifiers;
        std::uint8_t api;
        bool hidden;
        std::uint64_t minArgs;
        std::size_t signatures;
    };
    const MethodRow methods[] = {
        {u"<init>", MM::None, 1, false, 0, 2}, {u"toString", C, 1, false, 0, 1},
        {u"join", C, 1, false, 0, 1},          {u"reverse", MM::None, 1, false, 0, 1},
        {u"sort", MM::None, 1, false, 0, 1},   {u"erase", MM::None, 1, false, 0, 2},
        {u"push", MM::None, 4, false, 1, 1},   {u"pop", MM::None, 4, false, 0, 1},
        {u"[]", C | O | P, 1, false, 1, 1},    {u"<<", O | P, 2, false, 1, 1},
        {u">>", C | O | P, 2, false, 1, 1},    {u"[]=", O | P, 1, true, 2, 1},
        {u"<freeze>", MM::None, 1, true, 0, 1}, {u"<iterator>", C, 1, true, 0, 1},
        {u"_freeze", MM::None, 1, true, 0, 1},
    };
    const std::vector<MethodSpec>& declared = spec.methods(false);
    ASSERT_EQ(declared.size(), std::size(methods));
    for (std::size_t i = 0; i < declared.size(); ++i) {
        SCOPED_TRACE(str(string_t(methods[i].name)));
        EXPECT_EQ(declared[i].name(), sym(methods[i].name));
        EXPECT_EQ(declared[i].modifiers(), methods[i].modifiers);
        EXPECT_EQ(std::uint8_t(declared[i].apiInfo().avail), methods[i].api);
        EXPECT_EQ(declared[i].apiInfo().isHidden(), methods[i].hidden);
        EXPECT_EQ(declared[i].minArgs(), methods[i].minArgs);
        EXPECT_EQ(declared[i].signatures().size(), methods[i].signatures);
    }
    const std::vector<PropertySpec>& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].name(), sym(u"value"));
    EXPECT_EQ(properties[1].name(), sym(u"length"));
    for (const PropertySpec& property : properties) {
        EXPECT_TRUE(property.isReadable());
        EXPECT_FALSE(property.isWritable());
    }
}

// --- scripts ---

class ArrayScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ArrayScript, Reports) {
    EXPECT_EQ(run(GetParam().source), GetParam().expected);
}

const ScriptCase kBuilding[] = {
    {"one integer gives that many void elements",
     "var a = new Array(3); out.report(a.length, a.join(), a[0], a[2]);", {"3 \",,\" null null"}},
    {"two integers are the elements", "var a = new Array(3, 4); out.report(a.length, a[0], a[1]);", {"2 3 4"}},
    {"one text or one number is the single element",
     "var a = new Array(\"3\"); var b = new Array(3.5); out.report(a.length, a[0], b.length, b[0]);",
     {"1 \"3\" 1 3.5"}},
    {"no arguments give an empty array", "var a = new Array(); var b = new Array; out.report(a.length, b.length);",
     {"0 0"}},
    {"a negative length is refused", "var a = new Array(-1); out.report(a.length);",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"a length no memory can hold is refused", "var a = new Array(4611686018427387904); out.report(a.length);",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"literals hold their elements in order, of mixed kinds",
     "var a = [1, \"a\", true, 2.5]; out.report(a.length, a[0], a[1], a[2], a[3], a);",
     {"4 1 \"a\" true 2.5 <JEX::Common::Core::Array>"}},
    {"an empty literal and a nested one", "var e = []; var n = [[1, 2], [3]]; out.report(e.length, n.length, n[0][1]);",
     {"0 2 2"}},
    {"parameter packs are arrays",
     "function tail(first, rest...) { out.report(rest.length, rest.join(\"-\"), rest); }\n"
     "tail(1, 2, 3); tail(1);",
     {"2 \"2-3\" <JEX::Common::Core::Array>", "0 \"\" <JEX::Common::Core::Array>"}},
};
INSTANTIATE_TEST_SUITE_P(Building, ArrayScript, ::testing::ValuesIn(kBuilding));

const ScriptCase kElements[] = {
    {"writing past the end grows the array with void elements",
     "var a = []; a[5] = \"x\"; out.report(a.length, a[0], a[4], a[5]);", {"6 null null \"x\""}},
    {"reading outside the array gives void",
     "var a = [1, 2]; out.report(a[-1], a[2], a[100]);", {"null null null"}},
    {"indices are converted to integers", "var a = [\"p\", \"q\", \"r\"]; out.report(a[\"1\"], a[2.9], a[true]);",
     {"\"q\" \"r\" \"q\""}},
    {"a negative index is refused", "var a = [1]; a[-1] = 2; out.report(a.length);",
     {"! SYS-24:1 ArrayAccess_IndexOutOfBounds"}},
    {"an index no memory can reach is refused and leaves the array",
     "var a = [1]; a[4611686018427387904] = 2; out.report(a.length);",
     {"! SYS-24:1 ArrayAccess_IndexOutOfBounds"}},
    {"push appends and returns the new length",
     "var a = []; out.report(a.push(1, 2, 3), a.join()); out.report(a.push(\"x\"), a[3]);",
     {"3 \"1,2,3\"", "4 \"x\""}},
    {"pop removes and returns the last element",
     "var a = [1, 2, 3]; out.report(a.pop(), a.pop(), a.length);", {"3 2 1"}},
    {"erase with an index removes it, out of range changes nothing, without one empties",
     "var a = [1, 2, 3]; a.erase(7); a.erase(-1); out.report(a.join()); a.erase(1); out.report(a.join());\n"
     "a.erase(); out.report(a.length);",
     {"\"1,2,3\"", "\"1,3\"", "0"}},
    {"reverse swaps from both ends",
     "var a = [1, 2, 3, 4]; var b = [1, 2, 3]; var c = []; a.reverse(); b.reverse(); c.reverse();\n"
     "out.report(a.join(), b.join(), c.length);",
     {"\"4,3,2,1\" \"3,2,1\" 0"}},
};
INSTANTIATE_TEST_SUITE_P(Elements, ArrayScript, ::testing::ValuesIn(kElements));

const ScriptCase kTexts[] = {
    {"join, toString and value put their separator between the element texts",
     "var a = [1, \"a\", true]; out.report(a.join(), a.join(\"\"), a.join(\" - \"), a.toString(), a.value);",
     {"\"1,a,true\" \"1atrue\" \"1 - a - true\" \"1,a,true\" \"1,a,true\""}},
    {"an empty array and a single element", "var e = []; var one = [7]; out.report(e.join(\";\"), one.join(\";\"));", {"\"\" \"7\""}},
    {"an element that is an array gives its own comma-joined text",
     "var a = [[1, 2], [3], 4]; out.report(a.join(\"|\"), \"<\" + [1, [2, 3]] + \">\");", {"\"1,2|3|4\" \"<1,2,3>\""}},
    {"the separator is converted to text", "var a = [1, 2]; out.report(a.join(0));", {"\"102\""}},
    {"texts alone, empty ones among them, join as any elements do",
     "var a = [\"ab\", \"\", \"c\"]; var one = [\"x\"]; var blank = [\"\", \"\"];\n"
     "out.report(a.join(\", \"), a.join(\"\"), one.join(\"-\"), blank.join());",
     {"\"ab, , c\" \"abc\" \"x\" \",\""}},
};
INSTANTIATE_TEST_SUITE_P(Texts, ArrayScript, ::testing::ValuesIn(kTexts));

// The actor's thread measures its native stack from its start; here the test's frame is the start.
class ArrayScriptOnGuardedStack : public CoreScript {
protected:
    ArrayScriptOnGuardedStack() { CppCallStack::setStackBottom(); }
};

TEST_F(ArrayScriptOnGuardedStack, AnArrayThatContainsItselfIsRefusedNotWalkedWithoutEnd) {
    EXPECT_EQ(run("var a = [1]; a[1] = a; out.report(a.length); out.report(a.join());"),
              std::vector<std::string>({"2", "! SYS-100:200 Script_StackOverFlow"}));
}

// A digest (stack trace, debugger, core dump) reads values for display only: arrays nested
// deeper than a bound read as empty, so a dump of a deeply nested structure is not a walk to
// the native stack's end for each of its levels.
TEST_F(ArrayScriptOnGuardedStack, ADigestReadsNestedArraysOnlyToABoundedDepth) {
    run("var deep = [\"x\"]; for (var i = 0; i < 100; ++i) deep = [deep, i];\n"
        "out.report(deep, [[1, [2]], 3]);");
    ASSERT_EQ(values.size(), 1u);
    const Variant& deep = values[0][0];
    const Variant& shallow = values[0][1];
    const QString whole = deep.toString().q_str();
    EXPECT_TRUE(whole.startsWith(QStringLiteral("x,0,1,2,"))) << "outside a digest the whole text is read";
    EXPECT_EQ(vm::VariantDigest::fromVariant(deep).str().q_str(), whole);
    context().enterStackDigestMode();
    const vm::VariantDigest deepDigest = vm::VariantDigest::fromVariant(deep);
    const vm::VariantDigest shallowDigest = vm::VariantDigest::fromVariant(shallow);
    context().leaveStackDigestMode();
    EXPECT_EQ(shallowDigest.str(), string_t(u"1,2,3"));
    // The outer 64 levels are read; the 37 below them, the text "x" among them, are not.
    EXPECT_EQ(deepDigest.str().q_str(), QStringLiteral(",") + whole.mid(whole.indexOf(QStringLiteral(",36,")) + 1));
}

// A digest (every exception takes one of each variable on the stack) shows a person the start
// of a large array's or map's text, written only as far as it is shown; a small one whole.
TEST_F(ArrayScriptOnGuardedStack, ADigestShowsTheStartOfALargeArrayOrMap) {
    run("var many = []; for (var i = 0; i < 100000; ++i) many[i] = i;\n"
        "var long = \"x\"; for (var k = 0; k < 22; ++k) long = long + long;\n"
        "var map = new Map(); for (var j = 0; j < 100000; ++j) map[\"k\" + j] = j;\n"
        "out.report(many, [[long], 1], map, [1, \"two\"], [], [\"\xF0\x9F\x98\x80\"]);");
    ASSERT_EQ(values.size(), 1u);
    ASSERT_EQ(values[0].size(), 6u);
    for (const Variant& value : values[0]) {
        const QString whole = value.toHRString().q_str();
        const QString shown = vm::VariantDigest::fromVariant(value).hr_str().q_str();
        EXPECT_EQ(shown, textExcerpt(whole, vm::VariantDigest::kShownCharacters)) << whole.left(40).toStdString();
        EXPECT_LE(shown.size(), vm::VariantDigest::kShownCharacters + 3);
    }
    EXPECT_EQ(vm::VariantDigest::fromVariant(values[0][3]).hr_str(), values[0][3].toHRString());
}

TEST_F(ArrayScriptOnGuardedStack, ACoreDumpOfDeeplyNestedArraysEnds) {
    run("var a = []; for (var i = 0; i < 20000; ++i) a = [a]; out.report(a.length);");
    ASSERT_EQ(lines, std::vector<std::string>({"1"}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    context().coreDump(nullptr, string_t(dir.path()));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.core")}, QDir::Files).size(), 1);
}

const ScriptCase kSorting[] = {
    {"texts sort by their UTF-16 units, case first, empty texts last",
     "var a = [\"b\", \"\", \"a\", \"B\", \"ab\"]; a.sort(); out.report(a.join(\"|\"));", {"\"B|a|ab|b|\""}},
    {"numbers sort by their texts", "var a = [10, 9, 100, -1]; a.sort(); out.report(a.join());",
     {"\"-1,10,100,9\""}},
    {"units above the basic plane sort by their surrogates",
     "var a = [\"\xEF\xBC\xA1\", \"\xF0\x9F\x98\x80\", \"z\"]; a.sort(); out.report(a[0] == \"z\", a[1] == \"\xF0\x9F\x98\x80\");",
     {"true true"}},
    {"equal texts keep their order",
     "var a = [\"b\", 1, \"1\", \"a\", 2, 1.0]; a.sort(); out.report(a[0], a[1], a[2], a[3], a[4], a[5]);",
     {"1 \"1\" 1 2 \"a\" \"b\""}},
    {"void elements and empty texts end up last in their former order",
     "var a = new Array(1); a[1] = \"\"; a[2] = \"c\"; a[3] = \"a\"; a.sort(); out.report(a[0], a[1], a[2], a[3]);",
     {"\"a\" \"c\" null \"\""}},
    {"texts that agree in their first units sort by the units after them",
     "var a = [\"abcdefghij2\", \"abcdefghij10\", \"abcdefghij\", \"abcdefgh\", \"abcdefghij1\"]; a.sort();"
     " out.report(a.join(\"|\"));",
     {"\"abcdefgh|abcdefghij|abcdefghij1|abcdefghij10|abcdefghij2\""}},
    {"a zero unit sorts after the end of a text and before every other unit",
     "var a = [String.fromCharCode(97, 1), String.fromCharCode(97, 0), \"a\", String.fromCharCode(97, 0, 0)];"
     " a.sort(); out.report(a[0].length, a[1].length, a[2].length, a[3].length, a[3].charCodeAt(1));",
     {"1 2 3 2 1"}},
    {"negative and large integers sort by their texts",
     "var a = [-5, 9223372036854775807, -9223372036854775807 - 1, 0, -50]; a.sort(); out.report(a.join(\"|\"));",
     {"\"-5|-50|-9223372036854775808|0|9223372036854775807\""}},
    {"elements of several permutation cycles all reach their places",
     "var a = [7, 3, 11, 0, 5, 9, 1, 8, 2, 10, 6, 4, 3]; a.sort(); out.report(a.join(\"|\"));",
     {"\"0|1|10|11|2|3|3|4|5|6|7|8|9\""}},
    {"an array of arrays sorts by their joined texts",
     "var a = [[2, 1], [1, 9], [1]]; a.sort(); out.report(a.join(\"|\"));", {"\"1|1,9|2,1\""}},
};
INSTANTIATE_TEST_SUITE_P(Sorting, ArrayScript, ::testing::ValuesIn(kSorting));

const ScriptCase kIterationAndStreams[] = {
    {"for-in yields the indices",
     "var seen = []; var sum = 0; var a = [7, 8, 9]; for (var i in a) { seen.push(i); sum += a[i]; }\n"
     "for (var j in []) seen.push(-1); out.report(seen.join(), sum);",
     {"\"0,1,2\" 24"}},
    {"elements added during the loop are not visited",
     "var a = [1, 2]; var n = 0; for (var i in a) { a.push(0); n++; } out.report(n, a.length);", {"2 4"}},
    {">> copies into the argument and leaves the source",
     "var a = [1, 2]; var b = [9, 9, 9]; var r = a >> b; out.report(a.join(), b.join(), r.length);",
     {"\"1,2\" \"1,2\" 2"}},
    {"<< takes the argument's elements",
     "var a = [1, 2]; var b = [3]; var r = a << b; out.report(a.join(), b.join(), r.length);",
     {"\"3\" \"3\" 1"}},
    {"streaming an array into itself changes nothing",
     "var a = [1, 2]; a << a; a >> a; out.report(a.join());", {"\"1,2\""}},
};
INSTANTIATE_TEST_SUITE_P(IterationAndStreams, ArrayScript, ::testing::ValuesIn(kIterationAndStreams));

const ScriptCase kFrozen[] = {
    {"reading still works",
     "var a = [3, 1, 2]; a._freeze(); a._freeze(); out.report(a[0], a.length, a.join(), a.value);",
     {"3 3 \"3,1,2\" \"3,1,2\""}},
    {"streams still work and << still replaces",
     "var a = [1, 2]; a._freeze(); var b = []; a >> b; out.report(b.join()); a << [5]; out.report(a.join());",
     {"\"1,2\"", "\"5\""}},
    {"push is refused", "var a = [1]; a._freeze(); a.push(2);", {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"pop is refused", "var a = [1]; a._freeze(); a.pop();", {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"erase is refused", "var a = [1]; a._freeze(); a.erase();", {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"erase of one is refused", "var a = [1]; a._freeze(); a.erase(0);",
     {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"reverse is refused", "var a = [1]; a._freeze(); a.reverse();", {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"sort is refused", "var a = [1]; a._freeze(); a.sort();", {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"elements can no longer be written", "var a = [1]; a._freeze(); out.report(a.length); a[0] = 5;",
     {"1", "! SYS-500:2 Internal_IllegalAssignOperation(Set)"}},
};
INSTANTIATE_TEST_SUITE_P(Frozen, ArrayScript, ::testing::ValuesIn(kFrozen));

// A call site that calls a native member again and again remembers it: it follows the object
// the variable holds, reports the member's errors and carries on after them.
const ScriptCase kRememberedCalls[] = {
    {"a site alternating between an array and an object of its own push calls each one's member",
     "namespace S { class Pile extends JEX::Common::Core::Object {\n"
     "  property seen { get { return s; } set(v) { s = v; } var s = 0; }\n"
     "  function push(v) { seen = seen * 10 + v; return -1; } } }\n"
     "var plain = []; var pile = new S::Pile(); var got = [];\n"
     "for (var i = 0; i < 6; i++) { var a = i % 3 == 1 ? pile : plain; var n = a.push(i); got.push(n); }\n"
     "out.report(plain.join(), got.join(), pile.seen);",
     {"\"0,2,3,5\" \"1,-1,2,3,-1,4\" 14"}},
    {"a remembered push refused by an array frozen meanwhile reports the error",
     "var a = []; for (var i = 0; i < 3; i++) { if (i == 2) a._freeze(); out.report(a.push(i)); }",
     {"1", "2", "! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"the error leaves the stack as a caught one finds it",
     "var a = []; var n = 0;\n"
     "for (var i = 0; i < 4; i++) { if (i == 2) a._freeze(); try { n = a.push(i, i); } catch (e) { n = -n; } }\n"
     "out.report(n, a.join());",
     {"4 \"0,0,1,1\""}},
};
INSTANTIATE_TEST_SUITE_P(RememberedCalls, ArrayScript, ::testing::ValuesIn(kRememberedCalls));

// --- native code ---

class ArrayNative : public CoreScript {
protected:
    // A new empty array, made the way other class libraries make one.
    Reference::Local<ArrayObject> makeArray(const char16_t* subType = u"") {
        const Class& cls = context().classManager().get(ArrayObject::spec());
        const Reference::Local<IJEXObject> made = cls.instantiation({}, symbol_t(), sym(subType), false);
        EXPECT_TRUE(dynamic_cast<ArrayObject*>(made.get()));
        return Reference::Local<ArrayObject>(made.handleId());
    }

    Reference::Local<IJEXObject> makeRecord() { return context().makeRecordObject(); }

    static Variant call(IJEXObject& object, const char16_t* member, std::vector<Variant> args = {}) {
        const Method::Accessor accessor = object.method(sym(member), -1);
        EXPECT_TRUE(accessor) << str(string_t(member));
        return accessor.invoke(std::move(args), false);
    }

    static std::string joined(IJEXObject& array) { return str(call(array, u"join", {}).toString()); }

    std::uint64_t holders(const IJEXObject& object) {
        return context().referenceManager().getStrongReferencedCount(object.handleId());
    }
};

TEST_F(ArrayNative, TheRuntimeMakesArraysOfThisClassEmpty) {
    const Reference::Local<IJEXObject> made = context().makeArrayObject();
    auto* array = dynamic_cast<ArrayObject*>(made.get());
    ASSERT_NE(array, nullptr);
    EXPECT_FALSE(array->hasArrayElement(0));
    EXPECT_TRUE(made->cls().inheritsFrom(ArrayObject::spec().name()));
}

TEST_F(ArrayNative, ElementOperationsBuildAndReadTheList) {
    const Reference::Local<ArrayObject> array = makeArray();
    EXPECT_FALSE(array->hasArrayElement(0));
    EXPECT_TRUE(array->getArrayElement(0).isVoid());

    // Consecutive indexes from 0 build the list in order.
    for (std::int64_t i = 0; i < 3; ++i)
        array->setArrayElement(i, Variant(Primitive::Integer(i * 10)));
    std::vector<long long> read;
    for (std::int64_t i = 0; array->hasArrayElement(i); ++i)
        read.push_back(array->getArrayElement(i).getInteger());
    EXPECT_EQ(read, std::vector<long long>({0, 10, 20}));
    EXPECT_FALSE(array->hasArrayElement(-1));
    EXPECT_TRUE(array->getArrayElement(-1).isVoid());
    EXPECT_TRUE(array->getArrayElement(3).isVoid());

    array->setArrayElement(5, Variant(Primitive::String(string_t(u"x"))));
    EXPECT_TRUE(array->hasArrayElement(5));
    EXPECT_TRUE(array->getArrayElement(3).isVoid());
    EXPECT_TRUE(array->hasArrayElement(4));
    EXPECT_FALSE(array->hasArrayElement(6));

    try {
        array->setArrayElement(-1, Variant(Primitive::Integer(1)));
        ADD_FAILURE() << "a negative key was taken";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ArrayAccess_IndexOutOfBounds(e));
    }

    array->removeArrayElement(6);
    array->removeArrayElement(-1);
    array->removeArrayElement(0);
    EXPECT_EQ(array->getArrayElement(0).getInteger(), 10);
    EXPECT_FALSE(array->hasArrayElement(5));
}

TEST_F(ArrayNative, ElementOperationsIgnoreTheReadOnlyFlag) {
    const Reference::Local<ArrayObject> array = makeArray();
    array->setArrayElement(0, Variant(Primitive::Integer(1)));
    call(*array, u"<freeze>");
    array->setArrayElement(1, Variant(Primitive::Integer(2)));
    array->removeArrayElement(0);
    EXPECT_EQ(joined(*array), "2");
}

TEST_F(ArrayNative, ObjectElementsAreHeldStronglyWhileTheyAreInTheList) {
    const Reference::Local<ArrayObject> array = makeArray();
    const Reference::Local<IJEXObject> record = makeRecord();
    ASSERT_EQ(holders(*record), 0u);
    array->setArrayElement(0, Variant(record));
    EXPECT_EQ(holders(*record), 1u);
    EXPECT_EQ(array->getArrayElement(0).object(), record.get());
    call(*array, u"push", {Variant(record)});
    EXPECT_EQ(holders(*record), 2u);
    array->setArrayElement(0, Variant(Primitive::Integer(1)));
    EXPECT_EQ(holders(*record), 1u);
    call(*array, u"erase");
    EXPECT_EQ(holders(*record), 0u);
}

TEST_F(ArrayNative, PopOnAnEmptyArrayGivesNull) {
    const Reference::Local<ArrayObject> array = makeArray();
    const Variant popped = call(*array, u"pop");
    EXPECT_TRUE(popped.isNull());
    EXPECT_FALSE(popped.isVoid());
}

TEST_F(ArrayNative, ARefusedChangeOfAFrozenArrayLeavesItUnchanged) {
    const Reference::Local<ArrayObject> array = makeArray();
    call(*array, u"push", {Variant(Primitive::Integer(2)), Variant(Primitive::Integer(1))});
    ASSERT_TRUE(array->method(sym(u"[]="), -1));
    call(*array, u"<freeze>");
    EXPECT_FALSE(array->method(sym(u"[]="), -1));
    const std::vector<std::pair<const char16_t*, std::vector<Variant>>> refused = {
        {u"push", {Variant(Primitive::Integer(3))}}, {u"pop", {}}, {u"erase", {}}, {u"erase", {Variant(Primitive::Integer(0))}},
        {u"reverse", {}}, {u"sort", {}}};
    for (const auto& [member, args] : refused) {
        SCOPED_TRACE(str(string_t(member)));
        try {
            call(*array, member, args);
            ADD_FAILURE() << "the frozen array took the call";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ArrayAccess_ModifyReadOnlyArray(e));
        }
        EXPECT_EQ(joined(*array), "2,1");
    }
}

TEST_F(ArrayNative, NativeStringArraysSortByUnsignedBytes) {
    const Reference::Local<ArrayObject> array = makeArray(u"NativeString");
    ASSERT_EQ(array->subType(), Primitive::Type::NativeString);
    const char* const bytes[] = {"\x80", "", "a", "\x7f", "ab"};
    for (const char* b : bytes)
        call(*array, u"push", {Variant(Primitive::NativeString(std::string(b)))});
    call(*array, u"sort");
    std::vector<std::string> sorted;
    for (std::int64_t i = 0; array->hasArrayElement(i); ++i)
        sorted.push_back(array->getArrayElement(i).toNativeString());
    EXPECT_EQ(sorted, std::vector<std::string>({"a", "ab", "\x7f", "\x80", ""}));
}

TEST_F(ArrayNative, TheIteratorYieldsTheIndicesAtTheTimeOfTheCall) {
    const Reference::Local<ArrayObject> array = makeArray();
    call(*array, u"push", {Variant(Primitive::Integer(7)), Variant(Primitive::Integer(8)), Variant(Primitive::Integer(9))});
    const Variant made = call(*array, u"<iterator>");
    auto* iterator = dynamic_cast<IntegerRangeIteratorObject*>(made.object());
    ASSERT_NE(iterator, nullptr);
    call(*array, u"push", {Variant(Primitive::Integer(10))});
    std::vector<long long> yielded;
    while (iterator->hasNext())
        yielded.push_back(call(*iterator, u"next").getInteger());
    EXPECT_EQ(yielded, std::vector<long long>({0, 1, 2}));
    try {
        call(*iterator, u"next");
        ADD_FAILURE() << "the iterator went past its end";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_IteratorAccess_InvalidState(e));
    }
}

TEST_F(ArrayNative, TheReadableFormListsTheElementsReadableForms) {
    const Reference::Local<ArrayObject> array = makeArray();
    EXPECT_EQ(str(array->toHRString()), "[]");
    array->setArrayElement(0, Variant(Primitive::Integer(1)));
    array->setArrayElement(1, Variant(Primitive::String(string_t(u"two"))));
    EXPECT_EQ(str(array->toHRString()), "[" + str(Primitive::Integer(1).toHRString()) + ", " +
                                            str(Primitive::String(string_t(u"two")).toHRString()) + "]");
    // An array inside itself is shown once, not walked again.
    const Reference::Local<ArrayObject> inner = makeArray();
    inner->setArrayElement(0, Variant(Reference::Local<IJEXObject>(array)));
    array->setArrayElement(0, Variant(Reference::Local<IJEXObject>(inner)));
    EXPECT_EQ(str(array->toHRString()),
              "[[[...]], " + str(Primitive::String(string_t(u"two")).toHRString()) + "]");
}

TEST_F(ArrayNative, ACloneHoldsTheSameElementsAndIsWritable) {
    const Reference::Local<ArrayObject> source = makeArray();
    const Reference::Local<IJEXObject> record = makeRecord();
    source->setArrayElement(0, Variant(Primitive::Integer(1)));
    source->setArrayElement(1, Variant(record));
    call(*source, u"<freeze>");

    const Reference::Local<IJEXObject> copied = source->clone();
    auto* copy = dynamic_cast<ArrayObject*>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source.get());
    EXPECT_EQ(copy->getArrayElement(0).getInteger(), 1);
    EXPECT_EQ(copy->getArrayElement(1).object(), record.get());
    EXPECT_EQ(holders(*record), 2u);

    EXPECT_TRUE(copy->method(sym(u"[]="), -1));
    call(*copy, u"push", {Variant(Primitive::Integer(3))});
    call(*copy, u"[]=", {Variant(Primitive::Integer(0)), Variant(Primitive::Integer(5))});
    EXPECT_EQ(copy->getArrayElement(0).getInteger(), 5);
    EXPECT_TRUE(copy->hasArrayElement(2));
    EXPECT_EQ(source->getArrayElement(0).getInteger(), 1);
    EXPECT_FALSE(source->hasArrayElement(2));
}

TEST_F(ArrayNative, ArraysAreNotMarshalled) {
    const Reference::Local<ArrayObject> array = makeArray();
    try {
        array->marshal();
        ADD_FAILURE() << "an array was marshalled";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e));
    }
}

} // namespace
} // namespace jex::test
