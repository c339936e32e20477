// The String class "JEX::Common::Core::String": its declaration, the script members on String
// objects and on boxed string values (positions, slices, search, split, case, trim, the static
// format, character codes and URL encoding), the change notifications, equivalence, cloning
// and marshalling.

#include <jex_core/objects/string_object.h>

#include "core_script_support.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::StringObject;

// --- declaration ---

TEST(StringDeclaration, NamesBaseFeaturesAndMembers) {
    const ClassSpec& spec = StringObject::spec();
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::String"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Primitive"));
    EXPECT_EQ(static_cast<std::uint64_t>(spec.features()), 0x1000013u);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    ASSERT_EQ(spec.properties(false).size(), 2u);
    EXPECT_TRUE(spec.properties(false)[0].isWritable());
    EXPECT_FALSE(spec.properties(false)[1].isWritable());

    // Members that change the value are exactly those not constant.
    const char16_t* const changing[] = {u"<init>",          u"concat",            u"replace", u"toLowerCase",
                                        u"toLocaleLowerCase", u"toUpperCase", u"toLocaleUpperCase", u"trim",
                                        u"fullp",           u"halfp"};
    ASSERT_EQ(spec.methods(false).size(), 22u);
    for (const MethodSpec& method : spec.methods(false)) {
        const bool changes = std::any_of(std::begin(changing), std::end(changing),
                                         [&](const char16_t* name) { return sym(name) == method.name(); });
        EXPECT_EQ(method.isConstant(), !changes) << str(method.name().str());
    }
    ASSERT_EQ(spec.methods(true).size(), 7u);
    for (const MethodSpec& method : spec.methods(true))
        EXPECT_TRUE(method.isConstant()) << str(method.name().str());
}

// --- scripts ---

class StringScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(StringScript, Reports) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

const ScriptCase kObjects[] = {
    {"the constructor joins its arguments", "out.report(new String(\"a\", 1, true).value, new String().length);",
     {"\"a1true\" 0"}},
    {"boxed values are String objects", "out.report(\"abc\".length, \"abc\".value, \"abc\".className);",
     {"3 \"abc\" \"JEX::Common::Core::String\""}},
    {"the value property converts what is assigned",
     "var s = new String(\"a\"); s.value = 12; out.report(s.value, s.length);", {"\"12\" 2"}},
    {"lengths and codes count UTF-16 units",
     "var s = \"\\u{1F600}\"; out.report(s.length, s.charCodeAt(0), s.charCodeAt(1));", {"2 55357 56832"}},
    {"conversions are inherited", "out.report(new String(\"12\").toInteger(), \"false\".toBoolean());",
     {"12 true"}},
    {"a function declared to return a String converts what it returns",
     "function text(x) : String { return x; }\n"
     "function sum(a, b) : String { return a + b; }\n"
     "out.report(text(12) + text(3), sum(1, 2) + \"x\");",
     {"\"123\" \"3x\""}},
};
INSTANTIATE_TEST_SUITE_P(Objects, StringScript, ::testing::ValuesIn(kObjects));

const ScriptCase kCharacters[] = {
    {"charAt inside the value", "out.report(\"abc\".charAt(2), \"abc\".charCodeAt(0));", {"\"c\" 97"}},
    {"charAt at the length", "out.report(\"abc\".charAt(3));", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"charAt before the start", "out.report(\"abc\".charAt(-1));", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"charCodeAt outside", "out.report(\"\".charCodeAt(0));", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"fromCharCode takes the low 16 bits",
     "out.report(String.fromCharCode(72, 105), String.fromCharCode(65601));", {"\"Hi\" \"A\""}},
};
INSTANTIATE_TEST_SUITE_P(Characters, StringScript, ::testing::ValuesIn(kCharacters));

const ScriptCase kPositions[] = {
    {"indexOf with negative starts",
     "var s = \"abcabc\"; out.report(s.indexOf(\"c\"), s.indexOf(\"c\", -2), s.indexOf(\"c\", -10), s.indexOf(\"x\"));",
     {"2 5 -1 -1"}},
    {"indexOf of the empty text",
     "var s = \"abcabc\"; out.report(s.indexOf(\"\", 3), s.indexOf(\"\", 6), s.indexOf(\"\", 7));", {"3 6 -1"}},
    {"indexOf takes the low 32 bits of the start", "out.report(\"abcabc\".indexOf(\"a\", 4294967297));", {"3"}},
    {"lastIndexOf counts overlaps and compares the limit unsigned",
     "var s = \"abcabc\"; out.report(\"aaa\".lastIndexOf(\"aa\"), s.lastIndexOf(\"c\", 4), s.lastIndexOf(\"c\", -1), "
     "s.lastIndexOf(\"c\", 1), s.lastIndexOf(\"x\"));",
     {"1 2 5 -1 -1"}},
    {"lastIndexOf of the empty text",
     "out.report(\"abc\".lastIndexOf(\"\"), \"abc\".lastIndexOf(\"\", 1), \"abc\".lastIndexOf(\"\", -1));",
     {"3 1 3"}},
    {"slice counts negatives from the end",
     "var s = \"abcdef\"; out.report(s.slice(-2), s.slice(2, -1), s.slice(4, 2), s.slice(-10, 2), s.slice(6), "
     "s.slice(1, 100));",
     {"\"ef\" \"cde\" \"\" \"ab\" \"\" \"bcdef\""}},
    {"substring swaps and clamps",
     "var s = \"abcdef\"; out.report(s.substring(4, 1), s.substring(-3, 2), s.substring(2, 100), s.substring(9, 9));",
     {"\"bcd\" \"ab\" \"cdef\" \"\""}},
    {"left and right",
     "var s = \"abc\"; out.report(s.left(-1), s.right(-1), s.right(5), s.left(5), s.left(2), s.right(2), s.left(0), "
     "s.right(0));",
     {"\"abc\" \"\" \"abc\" \"abc\" \"ab\" \"bc\" \"\" \"\""}},
};
INSTANTIATE_TEST_SUITE_P(Positions, StringScript, ::testing::ValuesIn(kPositions));

const ScriptCase kSplit[] = {
    {"split gives an array of String objects",
     "var a = \"a,b,,c\".split(\",\"); out.report(a.length, \"a,b,,c\".split(\",\", 2).length, a);",
     {"4 2 <JEX::Common::Core::String>"}},
};
INSTANTIATE_TEST_SUITE_P(Split, StringScript, ::testing::ValuesIn(kSplit));

const ScriptCase kChanging[] = {
    {"concat appends to the object's own value",
     "var s = new String(\"ab\"); out.report(s.concat(\"c\", 1), s.value);", {"\"abc1\" \"abc1\""}},
    {"replace every occurrence without rescanning",
     "var s = new String(\"aaa\"); out.report(s.replace(\"a\", \"aa\"), s.value);", {"\"aaaaaa\" \"aaaaaa\""}},
    {"replace with an empty search leaves the value",
     "var s = new String(\"abc\"); out.report(s.replace(\"\", \"x\"), s.value);", {"\"abc\" \"abc\""}},
    {"case conversion changes the value",
     "var s = new String(\"AbÇ\"); out.report(s.toLowerCase(), s.value, s.toUpperCase(), s.value);",
     {"\"abç\" \"abç\" \"ABÇ\" \"ABÇ\""}},
    {"trim removes the blanks at both ends",
     "var s = new String(\"\\t a b \\r\\n\"); out.report(s.trim(), s.value, s.length);", {"\"a b\" \"a b\" 3"}},
    {"trim with a set of characters",
     "out.report(\"xyaxy\".trim(\"xy\"), \"  \".trim(), \"ab\".trim(\"\"), \"\".trim());", {"\"a\" \"\" \"ab\" \"\""}},
};
INSTANTIATE_TEST_SUITE_P(Changing, StringScript, ::testing::ValuesIn(kChanging));

const ScriptCase kCompare[] = {
    {"localeCompare orders", "out.report(\"a\".localeCompare(\"b\") < 0, \"b\".localeCompare(\"a\") > 0, "
                             "\"a\".localeCompare(\"a\"));",
     {"true true 0"}},
    {"equalsIgnoreCase leaves the value",
     "var s = new String(\"ABC\"); out.report(s.equalsIgnoreCase(\"abc\"), s.equalsIgnoreCase(\"abd\"), s.value);",
     {"true false \"ABC\""}},
};
INSTANTIATE_TEST_SUITE_P(Compare, StringScript, ::testing::ValuesIn(kCompare));

const ScriptCase kFormat[] = {
    {"place markers", "out.report(String.format(\"%1-%2\", \"a\", \"b\"), String.format(\"%2 %1\", \"a\", \"b\"));",
     {"\"a-b\" \"b a\""}},
    {"one parameter fills every lowest marker", "out.report(String.format(\"%1%1%2\", \"x\"));", {"\"xx%2\""}},
    {"double percent signs become one, in parameters too",
     "out.report(String.format(\"100%%\"), String.format(\"%1\", \"50%%\"));", {"\"100%\" \"50%\""}},
    {"nine parameters",
     "out.report(String.format(\"%9%8%7%6%5%4%3%2%1\", 1, 2, 3, 4, 5, 6, 7, 8, 9));", {"\"987654321\""}},
    {"ten parameters are too many", "out.report(String.format(\"%1\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));",
     {"! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Core::String, format)"}},
};
INSTANTIATE_TEST_SUITE_P(Format, StringScript, ::testing::ValuesIn(kFormat));

const ScriptCase kUrl[] = {
    {"encodeUrl with a charset",
     "out.report(String.encodeUrl(\"あ b\", \"Shift_JIS\"), String.encodeUrl(\"あ\", \"no-such-charset\"));",
     {"\"%82%A0%20b\" \"%E3%81%82\""}},
    {"encodeUrl of bytes", "out.report(String.encodeUrl(new ByteArray(0x41, 0x20)), String.encodeUrl(\"-._~\"));",
     {"\"A%20\" \"-._~\""}},
    {"decodeUrl with and without a charset",
     "out.report(String.decodeUrl(\"%82%A0\", \"Shift_JIS\"), String.decodeUrl(\"%E3%81%82+\"), "
     "String.decodeUrl(\"\"));",
     {"\"あ\" \"あ+\" \"\""}},
};
INSTANTIATE_TEST_SUITE_P(Url, StringScript, ::testing::ValuesIn(kUrl));

// API version 1 sees the first encodeUrl and decodeUrl: texts only, always UTF-8.
class StringScriptV1 : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {
protected:
    StringScriptV1() : CoreScript(ContextOptions::None, ApiVersion(1)) {}
};

TEST_P(StringScriptV1, Reports) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

const ScriptCase kUrlV1[] = {
    {"texts only", "out.report(String.encodeUrl(\"a b\"), String.decodeUrl(\"a%20b\"), String.encodeUrl(\"é\"));",
     {"\"a%20b\" \"a b\" \"%C3%A9\""}},
    {"no charset argument", "out.report(String.decodeUrl(\"a\", \"UTF-8\"));",
     {"! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Core::String, decodeUrl)"}},
};
INSTANTIATE_TEST_SUITE_P(UrlV1, StringScriptV1, ::testing::ValuesIn(kUrlV1));

// The locale conversions follow the actor's locale, here Turkish with its dotted and dotless i.
// The actor copies the application's default locale when it starts, so it is set before the
// actor is made and put back afterwards.
struct TurkishLocale {
    const QLocale previous = ContextWorld::app().defaultLocale();
    TurkishLocale() { ContextWorld::app().setDefaultLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
};

class TurkishScript : private TurkishLocale, public CoreScript {
protected:
    ~TurkishScript() override { ContextWorld::app().setDefaultLocale(previous); }
};

TEST_F(TurkishScript, LocaleCaseFollowsTheActorsLocale) {
    EXPECT_EQ(run("var s = new String(\"ıi\"); out.report(s.toLocaleUpperCase(), s.value);\n"
                  "var t = new String(\"Iİ\"); out.report(t.toLocaleLowerCase(), \"i\".toUpperCase());\n"
                  "out.report(\"I\".equalsIgnoreCase(\"ı\"), \"I\".equalsIgnoreCase(\"i\"));\n"),
              (std::vector<std::string>{"\"Iİ\" \"Iİ\"", "\"ıi\" \"I\"", "true false"}));
}

// --- native ---

class StringNative : public CoreScript {
protected:
    Reference::Local<IJEXObject> make(const char16_t* value) { return context().makeStringObject(string_t(value)); }

    static std::string valueOf(IJEXObject& object) {
        return str(object.property(sym(u"value"), -1).get().toString());
    }
    Variant call(IJEXObject& object, const char16_t* name, std::vector<Variant> args = {}) {
        return object.method(sym(name), -1).invoke(std::move(args), false);
    }
    bool pending(IJEXObject& object, const char16_t* property) {
        return context().pvo().pendingKeys().count(reflect::Key(&object, sym(property))) == 1;
    }
};

TEST_F(StringNative, ChangesNotifyValueAndLength) {
    Reference::Local<IJEXObject> s = make(u"AbC");
    ASSERT_TRUE(s->setMonitorable());
    call(*s, u"toLowerCase");
    EXPECT_EQ(valueOf(*s), "abc");
    EXPECT_TRUE(pending(*s, u"value"));
    EXPECT_TRUE(pending(*s, u"length"));
}

TEST_F(StringNative, ConstantMembersAndAnEmptyReplaceNotifyNoLength) {
    Reference::Local<IJEXObject> s = make(u"abc");
    ASSERT_TRUE(s->setMonitorable());
    call(*s, u"slice", {Variant(Primitive::Integer(1))});
    call(*s, u"replace", {Variant(Primitive::String(u"")), Variant(Primitive::String(u"x"))});
    EXPECT_FALSE(pending(*s, u"length"));
    EXPECT_EQ(valueOf(*s), "abc");
}

TEST_F(StringNative, ClearEmptiesAndNotifies) {
    Reference::Local<IJEXObject> s = make(u"abc");
    ASSERT_TRUE(s->setMonitorable());
    dynamic_cast<StringObject&>(*s).clear();
    EXPECT_EQ(valueOf(*s), "");
    EXPECT_TRUE(pending(*s, u"value"));
    EXPECT_TRUE(pending(*s, u"length"));
}

TEST_F(StringNative, EquivalenceByTextAndClass) {
    Reference::Local<IJEXObject> a = make(u"x");
    Reference::Local<IJEXObject> b = make(u"x");
    Reference::Local<IJEXObject> c = make(u"X");
    const auto& sa = dynamic_cast<const StringObject&>(*a);
    EXPECT_TRUE(sa.equalsEquivalent(dynamic_cast<const StringObject&>(*b)));
    EXPECT_FALSE(sa.equalsEquivalent(dynamic_cast<const StringObject&>(*c)));
    EXPECT_FALSE(Variant(a).equalsEquivalent(Variant(Primitive::String(u"x"))));
}

TEST_F(StringNative, ClonesAndMarshalsTheValue) {
    Reference::Local<IJEXObject> source = make(u"日本 text");
    Reference::Local<IJEXObject> clone = source->clone();
    EXPECT_EQ(valueOf(*clone), "日本 text");
    EXPECT_TRUE(dynamic_cast<const StringObject&>(*source).equalsEquivalent(dynamic_cast<const StringObject&>(*clone)));

    ObjectManager& objects = context().objectManager();
    const Reference::Local<IJEXObject> copy = objects.unmarshal(objects.marshal(source));
    ASSERT_NE(dynamic_cast<StringObject*>(copy.get()), nullptr);
    EXPECT_EQ(valueOf(*copy), "日本 text");
}

struct SplitCase {
    const char16_t* value;
    const char16_t* separator;
    std::optional<std::int64_t> limit;
    std::vector<std::string> pieces;
};

// The pieces are the values of String objects, the elements of the returned array.
TEST_F(StringNative, SplitPieces) {
    const SplitCase cases[] = {
        {u"a,b,,c", u",", std::nullopt, {"a", "b", "", "c"}},
        {u"a,b,,c", u",", 2, {"a", "b"}},
        {u"a,b,,c", u",", 0, {}},
        {u"a,b,,c", u",", -1, {"a", "b", "", "c"}},
        {u"a,b,,c", u",", -7, {"a", "b", "", "c"}},
        {u"a,b,,c", u",", 4, {"a", "b", "", "c"}},
        {u"a,b,,c", u",", 9, {"a", "b", "", "c"}},
        {u"", u",", std::nullopt, {""}},
        {u"a,", u",", std::nullopt, {"a", ""}},
        {u",a", u",", std::nullopt, {"", "a"}},
        {u"a--b--", u"--", std::nullopt, {"a", "b", ""}},
        {u"abc", u"x", std::nullopt, {"abc"}},
        // The empty separator is found where each piece starts: a limit gives that many
        // empty pieces; without one the value stays whole.
        {u"ab", u"", 3, {"", "", ""}},
        {u"ab", u"", std::nullopt, {"ab"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(str(string_t(c.value)) + " at '" + str(string_t(c.separator)) + "'");
        std::vector<Variant> args{Variant(Primitive::String(c.separator))};
        if (c.limit)
            args.emplace_back(Primitive::Integer(*c.limit));
        Reference::Local<IJEXObject> s = make(c.value);
        const Variant result = call(*s, u"split", std::move(args));
        auto* array = dynamic_cast<IJEXArrayHolder*>(result.object());
        ASSERT_NE(array, nullptr);
        std::vector<std::string> pieces;
        for (std::uint64_t i = 0; i < array->getArraySize(); ++i) {
            Reference::Local<IJEXObject> element = array->getArrayItemAt(i);
            ASSERT_NE(dynamic_cast<StringObject*>(element.get()), nullptr);
            pieces.push_back(valueOf(*element));
        }
        EXPECT_EQ(pieces, c.pieces);
    }
}

} // namespace
} // namespace jex::test
