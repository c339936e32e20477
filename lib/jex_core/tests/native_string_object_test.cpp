// The NativeString class "JEX::Common::Core::NativeString": its declaration, the script members
// on 8-bit texts without a multibyte code page and under code page 932 (byte positions against
// character units), the display format, the width conversions, the change notifications,
// equivalence, cloning and marshalling. Native strings are in code page 932 here, which this
// program asks for before anything converts, so that a Japanese actor's strings have its
// double-byte characters.

#include <cstdlib>

namespace {
const int kJapaneseCodePage = ::setenv("JEX_ANSI_CODEPAGE", "932", 1);
} // namespace

#include <jex_core/objects/native_string_object.h>
#include <jex_core/objects/string_object.h>

#include "core_script_support.h"
#include "default_locale_support.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>

#include <jex/types/mbcs.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::NativeStringObject;

// Native texts as n"..." when they are printable ASCII, else as their bytes in hexadecimal.
std::string shownBytes(const std::string& bytes) {
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (plain)
        return "n\"" + bytes + "\"";
    std::string shown = "<";
    for (const char c : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        shown += (shown.size() > 1 ? " " : "") + std::string(hex);
    }
    return shown + ">";
}

std::string shownNative(const Variant& value) {
    if (value.isNativeString())
        return shownBytes(value.getPrimitive().getNativeString());
    return shownValue(value);
}

// --- declaration ---

TEST(NativeStringDeclaration, NamesBaseFeaturesAndMembers) {
    const ClassSpec& spec = NativeStringObject::spec();
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::NativeString"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Primitive"));
    EXPECT_EQ(static_cast<std::uint64_t>(spec.features()), 0x1000013u);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    ASSERT_EQ(spec.properties(false).size(), 2u);
    EXPECT_TRUE(spec.properties(false)[0].isWritable());
    EXPECT_FALSE(spec.properties(false)[1].isWritable());

    const char16_t* const changing[] = {u"<init>",      u"concat",            u"replace", u"toLowerCase",
                                        u"toLocaleLowerCase", u"toUpperCase", u"toLocaleUpperCase",
                                        u"trim",        u"fullp",             u"halfp"};
    ASSERT_EQ(spec.methods(false).size(), 25u);
    for (const MethodSpec& method : spec.methods(false)) {
        const bool changes = std::any_of(std::begin(changing), std::end(changing),
                                         [&](const char16_t* name) { return sym(name) == method.name(); });
        EXPECT_EQ(method.isConstant(), !changes) << str(method.name().str());
    }
    // fromCharCode is published; the five helpers after it are hidden.
    const std::vector<MethodSpec>& statics = spec.methods(true);
    ASSERT_EQ(statics.size(), 6u);
    for (const MethodSpec& method : statics) {
        EXPECT_TRUE(method.isConstant()) << str(method.name().str());
        EXPECT_EQ(method.apiInfo().isHidden(), method.name() != sym(u"fromCharCode")) << str(method.name().str());
    }
}

// --- scripts ---

// Runs scripts on an actor of the given locale; the fixture's first NativeString selects the
// code page that locale implies, as every object made in the actor does.
class NativeScriptBase : private DefaultLocale, public CoreScript {
protected:
    explicit NativeScriptBase(const char* locale) : DefaultLocale(QLocale(QString::fromLatin1(locale))) {
        context().makeNativeStringObject(std::string());
    }

    // The reported lines with native texts shown byte by byte, then the exception line if any.
    std::vector<std::string> runShowingBytes(const std::string& source) {
        const std::vector<std::string> seen = run(source);
        std::vector<std::string> shown;
        for (const std::vector<Variant>& reported : values) {
            std::string line;
            for (const Variant& value : reported)
                line += (line.empty() ? "" : " ") + shownNative(value);
            shown.push_back(line);
        }
        if (seen.size() > values.size())
            shown.push_back(seen.back());
        return shown;
    }
};

class NativeScript : public NativeScriptBase, public ::testing::WithParamInterface<ScriptCase> {
protected:
    NativeScript() : NativeScriptBase("en_US") {}
};

class NativeScriptCp932 : public NativeScriptBase, public ::testing::WithParamInterface<ScriptCase> {
protected:
    NativeScriptCp932() : NativeScriptBase("ja_JP") {}
};

TEST_P(NativeScript, Reports) {
    ASSERT_EQ(Mbcs::codepage(), CodePage::SingleByte);
    EXPECT_EQ(runShowingBytes(GetParam().source), GetParam().expected);
}

TEST_P(NativeScriptCp932, Reports) {
    ASSERT_EQ(kJapaneseCodePage, 0);
    ASSERT_EQ(Mbcs::codepage(), CodePage::Japanese);
    EXPECT_EQ(runShowingBytes(GetParam().source), GetParam().expected);
}

const ScriptCase kObjects[] = {
    {"the constructor joins its arguments",
     "var s = new NativeString(\"a\", 1, true); out.report(s.value, s.length, new NativeString().length);",
     {"n\"a1true\" 6 0"}},
    {"the value property converts what is assigned",
     "var s = new NativeString(\"a\"); s.value = 12; out.report(s.value, s.length, s.className);",
     {"n\"12\" 2 \"JEX::Common::Core::NativeString\""}},
    {"native values are boxed into NativeString objects",
     "var n = new NativeString(\"abc\").toNativeString(); out.report(n.length, n.className, n.toString());",
     {"3 \"JEX::Common::Core::NativeString\" \"abc\""}},
    {"conversions are inherited", "out.report(new NativeString(\"12\").toInteger(), new NativeString(\"x\").toString());",
     {"12 \"x\""}},
};
INSTANTIATE_TEST_SUITE_P(Objects, NativeScript, ::testing::ValuesIn(kObjects));

const ScriptCase kBytes[] = {
    {"charAt and charCodeAt read bytes",
     "var s = new NativeString(\"abc\"); out.report(s.charAt(2), s.charCodeAt(0), s.isLeadByte(0));",
     {"n\"c\" 97 false"}},
    {"charAt at the length", "out.report(new NativeString(\"abc\").charAt(3));", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"charAt before the start", "out.report(new NativeString(\"abc\").charAt(-1));",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"charCodeAt of the empty value", "out.report(new NativeString().charCodeAt(0));",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"isLeadByte outside", "out.report(new NativeString(\"a\").isLeadByte(1));",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"fromCharCode takes the low 16 bits, high byte first",
     "out.report(NativeString.fromCharCode(0x82A0, 0x41), NativeString.fromCharCode(0x10041), "
     "NativeString.fromCharCode(0, 66));",
     {"<82 A0 41> n\"A\" <00 42>"}},
    {"slice counts negatives from the end",
     "var s = new NativeString(\"abcd\"); out.report(s.slice(-2), s.slice(1, -1), s.slice(5), s.slice(-9, 1), "
     "s.slice(3, 1));",
     {"n\"cd\" n\"bc\" n\"\" n\"a\" n\"\""}},
    {"substring swaps and clamps",
     "var s = new NativeString(\"abcd\"); out.report(s.substring(3, 1), s.substring(-5, 2), s.substring(4, 4), "
     "s.substring(2, 99));",
     {"n\"bc\" n\"ab\" n\"\" n\"cd\""}},
    {"indexOf", "var s = new NativeString(\"abab\"); out.report(s.indexOf(\"b\"), s.indexOf(\"b\", 2), "
                "s.indexOf(\"a\", -3), s.indexOf(\"\"), s.indexOf(\"a\", 4), s.indexOf(\"x\"), "
                "new NativeString().indexOf(\"a\"));",
     {"1 3 0 -1 -1 -1 -1"}},
    {"indexOf takes the low 32 bits of the start",
     "out.report(new NativeString(\"abab\").indexOf(\"a\", 4294967298));", {"2"}},
    {"lastIndexOf", "var s = new NativeString(\"aXa\"); out.report(s.lastIndexOf(\"a\"), s.lastIndexOf(\"a\", 1), "
                    "s.lastIndexOf(\"a\", -5), s.lastIndexOf(\"\"), s.lastIndexOf(\"Xa\", 99));",
     {"2 0 0 -1 1"}},
    {"localeCompare compares unsigned bytes",
     "var s = new NativeString(\"ab\"); out.report(s.localeCompare(\"abc\"), new NativeString(\"abc\").localeCompare(\"ab\"), "
     "s.localeCompare(\"ab\"), s.localeCompare(NativeString.fromCharCode(0x61, 0xE0)), s.localeCompare(\"aa\"));",
     {"-1 1 0 -1 1"}},
    {"equalsIgnoreCase folds ASCII letters only",
     "var s = new NativeString(\"abc\"); out.report(s.equalsIgnoreCase(\"ABC\"), s.equalsIgnoreCase(\"abcd\"), "
     "s.equalsIgnoreCase(\"ab\"), new NativeString(\"a[\").equalsIgnoreCase(\"A{\"));",
     {"true false false false"}},
    {"equalsIgnoreCase ignores what follows a NUL byte",
     "var s = new NativeString(NativeString.fromCharCode(0x61, 0, 0x62)); out.report(s.equalsIgnoreCase(\"A\"));",
     {"true"}},
    {"without a multibyte code page every unit is a byte",
     "var s = new NativeString(\"abc\"); out.report(s.left(2), s.left(2, true), s.right(2, true), s.mid(1, 1), "
     "NativeString._length(NativeString.fromCharCode(0x82A0), true));",
     {"n\"ab\" n\"ab\" n\"bc\" n\"b\" 2"}},
    {"left, right and mid clamp",
     "var s = new NativeString(\"abc\"); out.report(s.left(-1), s.left(9), s.right(0), s.right(-2), s.right(9), "
     "s.mid(-1, 2), s.mid(2, 9), s.mid(5, 1));",
     {"n\"\" n\"abc\" n\"\" n\"\" n\"abc\" n\"ab\" n\"c\" n\"\""}},
};
INSTANTIATE_TEST_SUITE_P(Bytes, NativeScript, ::testing::ValuesIn(kBytes));

const ScriptCase kSplit[] = {
    {"split gives an array of NativeString objects",
     "var a = new NativeString(\"a,b,\").split(\",\"); out.report(a.length, a[0], a[1].value, a[2].value);",
     {"3 <JEX::Common::Core::NativeString> n\"b\" n\"\""}},
    {"split limits", "var s = new NativeString(\"a,b,c\"); out.report(s.split(\",\", 2).length, s.split(\",\", 2)[1].value, "
                     "s.split(\",\", 0).length, s.split(\",\", -1).length, new NativeString().split(\",\").length);",
     {"2 n\"b\" 0 3 1"}},
    {"split with an empty separator",
     "var s = new NativeString(\"ab\"); out.report(s.split(\"\").length, s.split(\"\")[0].value, s.split(\"\", 2).length, "
     "s.split(\"\", 2)[1].value);",
     {"1 n\"ab\" 2 n\"\""}},
};
INSTANTIATE_TEST_SUITE_P(Split, NativeScript, ::testing::ValuesIn(kSplit));

const ScriptCase kChanging[] = {
    {"concat appends", "var s = new NativeString(\"ab\"); out.report(s.concat(\"c\", 1), s.value, s.length);",
     {"n\"abc1\" n\"abc1\" 4"}},
    {"replace never searches inserted text",
     "var s = new NativeString(\"aaaa\"); out.report(s.replace(\"aa\", \"a\"), s.value);", {"n\"aa\" n\"aa\""}},
    {"replace grows the value",
     "var s = new NativeString(\"a-b-c\"); out.report(s.replace(\"-\", \"--\"), s.replace(\"x\", \"y\"));",
     {"n\"a--b--c\" n\"a--b--c\""}},
    {"replace with an empty search", "var s = new NativeString(\"abc\"); out.report(s.replace(\"\", \"x\"), s.value);",
     {"n\"abc\" n\"abc\""}},
    {"case conversion changes the value",
     "var s = new NativeString(\"AbC1\"); out.report(s.toLowerCase(), s.value, s.toLocaleUpperCase(), s.value, "
     "new NativeString().toUpperCase());",
     {"n\"abc1\" n\"abc1\" n\"ABC1\" n\"ABC1\" n\"\""}},
    {"case conversion ends at a NUL byte",
     "var s = new NativeString(NativeString.fromCharCode(0x61, 0, 0x62)); out.report(s.toUpperCase(), s.length);",
     {"n\"A\" 1"}},
    {"trim without a set",
     "var s = new NativeString(\" \\tx y\\r\\n\"); out.report(s.trim(), s.value, s.length);", {"n\"x y\" n\"x y\" 3"}},
    {"trim with a set", "out.report(new NativeString(\"xyaxy\").trim(\"xy\"), new NativeString(\"  \").trim(), "
                        "new NativeString(\"ab\").trim(\"\"), new NativeString().trim());",
     {"n\"a\" n\"\" n\"ab\" n\"\""}},
    {"_trim collapses white space",
     "out.report(NativeString._trim(\" x   y \"), NativeString._trim(\"\\t\\n \"), NativeString._trim(NativeString.fromCharCode(0x61, 0x0B, 0x62)));",
     {"n\"x y\" n\"\" n\"a b\""}},
    {"width conversion changes nothing without code page 932",
     "var s = new NativeString(NativeString.fromCharCode(0x41, 0xB6, 0xDE)); out.report(s.fullp(true), s.halfp(true));",
     {"<41 B6 DE> <41 B6 DE>"}},
};
INSTANTIATE_TEST_SUITE_P(Changing, NativeScript, ::testing::ValuesIn(kChanging));

// Native values are copied by sharing their bytes: no write through one name shows in another.
const ScriptCase kSharedValues[] = {
    {"appending to a value leaves its copies alone",
     "var a = new NativeString(\"ab\").toNativeString(); var b = a; a += a; a += b; out.report(a, b, a.length);",
     {"n\"ababab\" n\"ab\" 6"}},
    {"an argument grown in the callee leaves the caller's value alone",
     "function grow(t) { t += t; return t; } var a = new NativeString(\"ab\").toNativeString(); var b = grow(a); "
     "out.report(a, b, grow(b));",
     {"n\"ab\" n\"abab\" n\"abababab\""}},
    {"values kept while a text grows keep their own length",
     "var piece = new NativeString(\"xy\").toNativeString(); var s = piece; var kept = new Array(); "
     "for (var i = 0; i < 4; i++) { s += piece; kept.push(s); } "
     "out.report(kept[0].toString(), kept[3].toString(), s.length, piece);",
     {"\"xyxy\" \"xyxyxyxyxy\" 10 n\"xy\""}},
};
INSTANTIATE_TEST_SUITE_P(Shared, NativeScript, ::testing::ValuesIn(kSharedValues));

const ScriptCase kFormatted[] = {
    {"toNativeString and toString with a format",
     "var s = new NativeString(\"ghijkl\"); out.report(s.toNativeString(\"S2.3\"), s.toString(\"\\\"<\\\"@\"), "
     "s.toNativeString());",
     {"n\"ijk\" \"<ghijkl\" n\"ghijkl\""}},
};
INSTANTIATE_TEST_SUITE_P(Formatted, NativeScript, ::testing::ValuesIn(kFormatted));

// Under code page 932: 0x82A0 is hiragana a, 0x82A2 hiragana i.
const ScriptCase kCp932Units[] = {
    {"bytes against characters",
     "var s = new NativeString(NativeString.fromCharCode(0x82A0, 0x61)); out.report(s.length, "
     "NativeString._length(s), NativeString._length(s, true), s.charAt(1), s.isLeadByte(0), s.isLeadByte(1), "
     "s.charCodeAt(0));",
     {"3 2 3 <A0> true false 130"}},
    {"left takes whole characters",
     "var s = new NativeString(NativeString.fromCharCode(0x82A0, 0x61)); out.report(s.left(1), s.left(1, true), "
     "s.left(2, true), s.left(2));",
     {"<82 A0> <82 A0> <82 A0> <82 A0 61>"}},
    {"right leaves out a character across the cut",
     "var s = new NativeString(NativeString.fromCharCode(0x82A0, 0x61)); out.report(s.right(1), s.right(2, true), "
     "s.right(3, true), s.right(2));",
     {"n\"a\" n\"a\" <82 A0 61> <82 A0 61>"}},
    {"mid counts characters",
     "var s = new NativeString(NativeString.fromCharCode(0x82A0, 0x82A2, 0x61)); out.report(s.mid(1, 1), "
     "s.mid(1, 1, true), s.mid(2, 1, true), s.mid(0, 3, true));",
     {"<82 A2> <82 A2> <82 A2> <82 A0 82 A2>"}},
    {"a lone lead byte at the end is one character",
     "var s = new NativeString(NativeString.fromCharCode(0x61, 0x82)); out.report(s.left(2), s.right(1), s.mid(1, 1), "
     "NativeString._length(s), NativeString._length(s, true), s.split(\",\")[0].value);",
     {"<61 82> <82> <82> 2 3 <61 82>"}},
    {"a lone lead byte at the end is never trimmed",
     "var s = new NativeString(NativeString.fromCharCode(0x20, 0x82)); out.report(s.trim(NativeString.fromCharCode(0x20, 0x82)));",
     {"<82>"}},
    {"_find skips matches on second bytes; indexOf does not",
     "var s = new NativeString(NativeString.fromCharCode(0x82A0, 0x61)); var t = NativeString.fromCharCode(0xA0); "
     "out.report(NativeString._find(s, t, 0), s.indexOf(t), NativeString._find(s, \"a\", 0), "
     "NativeString._find(s, \"a\", 0, true), NativeString._find(s, \"a\", 2), NativeString._find(s, \"\", 1));",
     {"-1 1 1 2 -1 1"}},
    {"_find goes on after a match on a second byte",
     "var s = new NativeString(NativeString.fromCharCode(0x8341, 0x41)); "
     "out.report(NativeString._find(s, \"A\", 0), NativeString._find(s, \"A\", 0, true));",
     {"1 2"}},
    {"_mid and _replace cut whole characters",
     "var s = NativeString.fromCharCode(0x82A0, 0x82A2, 0x61); out.report(NativeString._mid(s, 1, 2), "
     "NativeString._mid(s, 1, 1, true), NativeString._replace(s, 1, 1, \"-\"), NativeString._replace(s, 9, 1, \"-\"), "
     "NativeString._replace(s, 0, 1, \"\", true));",
     {"<82 A2 61> <82 A2> <82 A0 2D 61> <82 A0 82 A2 61 2D> <82 A2 61>"}},
    {"split never finds a separator on a second byte",
     "var s = new NativeString(NativeString.fromCharCode(0x8341, 0x41, 0x62)); var a = s.split(\"A\"); "
     "out.report(a.length, a[0].value, a[1].value);",
     {"2 <83 41> n\"b\""}},
    {"replace only on character boundaries",
     "var s = new NativeString(NativeString.fromCharCode(0x8341, 0x41)); out.report(s.replace(\"A\", \"x\"));",
     {"<83 41 78>"}},
    {"trim looks for double-byte characters whole",
     "var s = new NativeString(NativeString.fromCharCode(0x8140, 0x61, 0x8140)); "
     "out.report(s.trim(NativeString.fromCharCode(0x8140)), new NativeString(NativeString.fromCharCode(0x8140)).trim());",
     {"n\"a\" <81 40>"}},
    {"equalsIgnoreCase: a case difference in a second byte",
     "var s = new NativeString(NativeString.fromCharCode(0x8341)); "
     "out.report(s.equalsIgnoreCase(NativeString.fromCharCode(0x8361)), s.equalsIgnoreCase(s));",
     {"false true"}},
    {"case conversion of double-byte letters",
     "var s = new NativeString(NativeString.fromCharCode(0x8260, 0x61)); out.report(s.toLowerCase());",
     {"<82 81 61>"}},
};
INSTANTIATE_TEST_SUITE_P(Units, NativeScriptCp932, ::testing::ValuesIn(kCp932Units));

const ScriptCase kCp932Width[] = {
    {"fullp of ASCII and half-width kana",
     "var s = new NativeString(NativeString.fromCharCode(0x41, 0xDC, 0x07, 0x8ABF)); out.report(s.fullp(), s.value);",
     {"<82 60 83 8F 07 8A BF> <82 60 83 8F 07 8A BF>"}},
    {"fullp keeps a mark apart without the flag",
     "out.report(new NativeString(NativeString.fromCharCode(0xB6, 0xDE)).fullp());", {"<83 4A 81 4A>"}},
    {"fullp joins marks with the flag",
     "out.report(new NativeString(NativeString.fromCharCode(0xB6, 0xDE)).fullp(true), "
     "new NativeString(NativeString.fromCharCode(0xB3, 0xDE)).fullp(true), "
     "new NativeString(NativeString.fromCharCode(0xCA, 0xDF)).fullp(true), "
     "new NativeString(NativeString.fromCharCode(0xB1, 0xDE)).fullp(true), "
     "new NativeString(NativeString.fromCharCode(0xDE)).fullp(true), "
     "new NativeString(NativeString.fromCharCode(0x82A9, 0xDE)).fullp(true));",
     {"<83 4B> <83 94> <83 70> <83 41 81 4A> <81 4A> <82 AA>"}},
    {"halfp splits marks with the flag",
     "out.report(new NativeString(NativeString.fromCharCode(0x834B)).halfp(), "
     "new NativeString(NativeString.fromCharCode(0x834B)).halfp(true), "
     "new NativeString(NativeString.fromCharCode(0x82AA)).halfp(true, true), "
     "new NativeString(NativeString.fromCharCode(0x8370)).halfp(true), "
     "new NativeString(NativeString.fromCharCode(0x8394)).halfp(true), "
     "new NativeString(NativeString.fromCharCode(0x8260, 0x8ABF, 0x82)).halfp(true));",
     {"<B6> <B6 DE> <B6 DE> <CA DF> <B3 DE> <41 8A BF 82>"}},
    {"halfp then fullp gives the kana back",
     "var s = new NativeString(NativeString.fromCharCode(0x834B, 0x8370)); s.halfp(true); out.report(s.fullp(true));",
     {"<83 4B 83 70>"}},
    {"both end at a NUL byte",
     "var s = new NativeString(NativeString.fromCharCode(0x41, 0, 0x42)); out.report(s.fullp(), s.length, "
     "new NativeString(NativeString.fromCharCode(0x8260, 0, 0x42)).halfp());",
     {"<82 60> 2 n\"A\""}},
};
INSTANTIATE_TEST_SUITE_P(Width, NativeScriptCp932, ::testing::ValuesIn(kCp932Width));

// --- the format language ---

struct FormatCase {
    std::string format;
    std::string value;
    std::string expected;
};

class NativeFormat : public NativeScriptBase {
protected:
    explicit NativeFormat(const char* locale = "en_US") : NativeScriptBase(locale) {}

    void expectFormats(const std::vector<FormatCase>& cases) {
        for (const FormatCase& c : cases) {
            EXPECT_EQ(shownBytes(NativeStringObject::format(context(), c.format, c.value)), shownBytes(c.expected))
                << "format " << shownBytes(c.format) << " on " << shownBytes(c.value);
        }
    }
};

class NativeFormatCp932 : public NativeFormat {
protected:
    NativeFormatCp932() : NativeFormat("ja_JP") {}
};

TEST_F(NativeFormat, CommandsAndCuts) {
    expectFormats({
        {"S2.3", "ghijkl", "ijk"},
        {"S4", "ghijkl", "kl"},
        {"S", "ghijkl", "ghijkl"},
        {"S1.0", "ghijkl", "hijkl"},
        {"S1.", "ghijkl", "hijkl"},
        {"S9", "ghijkl", ""},
        {"S2.3S0.1", "ghijkl", "ijkg"},
        {"@N@", "ghijkl", "ghijklghijkl"},
        {"s", "ghijkl", "s?"},
        {"S2.x", "ghijkl", "ijklx?"},
        {"\"A-B\"@", "ghijkl", "A-Bghijkl"},
        {"\"A\"\"B", "ghijkl", "AB"},
        {"", "ghijkl", ""},
        {"@S0.2", "", ""},
    });
}

TEST_F(NativeFormatCp932, KeepsDoubleByteCharactersWhole) {
    const std::string ai = "\x82\xA0\x82\xA2";
    expectFormats({
        {"S1", ai, "\x82\xA2"},
        {"S0.1", ai, ""},
        {"S0.3", ai, "\x82\xA0"},
        {"S0.4", ai, ai},
        // 0x22 as the second byte of a character does not close the literal.
        {"\"\x81\x22x\"@", "v", "\x81\x22xv"},
        // An unclosed literal with a lead byte last copies it alone.
        {"\"a\x82", "v", "a\x82"},
        {"\x82\xA0", "v", "\x82?\xA0?"},
        {"S1", "\x82", ""},
    });
}

// The String class lays out its UTF-16 units through the same language.
TEST_F(NativeFormat, StringFormatSharesTheLanguage) {
    EXPECT_EQ(str(objects::core::StringObject::format(context(), string_t(u"\"<\"S1.2x"), string_t(u"あいう"))),
              "<いうx?");
}

// --- native ---

class NativeStringNative : public NativeScriptBase {
protected:
    NativeStringNative() : NativeScriptBase("en_US") {}

    Reference::Local<IJEXObject> make(const std::string& value) { return context().makeNativeStringObject(value); }

    static std::string valueOf(IJEXObject& object) {
        return object.property(sym(u"value"), -1).get().toNativeString();
    }
    Variant call(IJEXObject& object, const char16_t* name, std::vector<Variant> args = {}) {
        return object.method(sym(name), -1).invoke(std::move(args), false);
    }
    bool pending(IJEXObject& object, const char16_t* property) {
        return context().pvo().pendingKeys().count(reflect::Key(&object, sym(property))) == 1;
    }
};

TEST_F(NativeStringNative, ChangesNotifyValueAndLength) {
    const std::vector<std::pair<const char16_t*, std::vector<Variant>>> changes = {
        {u"concat", {Variant(Primitive::NativeString(""))}},
        {u"toUpperCase", {}},
        {u"trim", {}},
        {u"fullp", {}},
        {u"replace", {Variant(Primitive::NativeString("a")), Variant(Primitive::NativeString("b"))}},
    };
    for (const auto& [name, args] : changes) {
        Reference::Local<IJEXObject> s = make(name == std::u16string(u"toUpperCase") ? "" : "abc");
        ASSERT_TRUE(s->setMonitorable());
        call(*s, name, args);
        EXPECT_TRUE(pending(*s, u"value")) << str(string_t(name));
        EXPECT_TRUE(pending(*s, u"length")) << str(string_t(name));
    }
}

// The runtime itself notifies the default property after a member that is not constant.
TEST_F(NativeStringNative, ConstantMembersAndAnEmptyReplaceNotifyNoLength) {
    Reference::Local<IJEXObject> s = make("abc");
    ASSERT_TRUE(s->setMonitorable());
    call(*s, u"slice", {Variant(Primitive::Integer(1))});
    call(*s, u"left", {Variant(Primitive::Integer(1))});
    call(*s, u"replace", {Variant(Primitive::NativeString("")), Variant(Primitive::NativeString("x"))});
    EXPECT_FALSE(pending(*s, u"length"));
    EXPECT_EQ(valueOf(*s), "abc");
}

TEST_F(NativeStringNative, ClearEmptiesAndNotifies) {
    Reference::Local<IJEXObject> s = make("abc");
    ASSERT_TRUE(s->setMonitorable());
    dynamic_cast<NativeStringObject&>(*s).clear();
    EXPECT_EQ(valueOf(*s), "");
    EXPECT_TRUE(pending(*s, u"value"));
    EXPECT_TRUE(pending(*s, u"length"));
}

TEST_F(NativeStringNative, EquivalenceByBytesAndClass) {
    Reference::Local<IJEXObject> a = make(std::string("x\0y", 3));
    Reference::Local<IJEXObject> b = make(std::string("x\0y", 3));
    Reference::Local<IJEXObject> c = make("x");
    const auto& na = dynamic_cast<const NativeStringObject&>(*a);
    EXPECT_TRUE(na.equalsEquivalent(dynamic_cast<const NativeStringObject&>(*b)));
    EXPECT_FALSE(na.equalsEquivalent(dynamic_cast<const NativeStringObject&>(*c)));
    Reference::Local<IJEXObject> text = context().makeStringObject(string_t(u"x"));
    EXPECT_FALSE(dynamic_cast<const NativeStringObject&>(*c).equalsEquivalent(
        dynamic_cast<const IJEXComparableObject&>(*text)));
}

TEST_F(NativeStringNative, ClonesAndMarshalsEveryByte) {
    const std::string bytes("\x82\xA0\0z", 4);
    Reference::Local<IJEXObject> source = make(bytes);
    Reference::Local<IJEXObject> clone = source->clone();
    EXPECT_EQ(valueOf(*clone), bytes);

    ObjectManager& objects = context().objectManager();
    const Reference::Local<IJEXObject> copy = objects.unmarshal(objects.marshal(source));
    ASSERT_NE(dynamic_cast<NativeStringObject*>(copy.get()), nullptr);
    EXPECT_EQ(valueOf(*copy), bytes);
}

TEST_F(NativeStringNative, SplitPiecesAreNativeStringElements) {
    Reference::Local<IJEXObject> s = make("a,b,");
    const Variant result = call(*s, u"split", {Variant(Primitive::NativeString(","))});
    auto* array = dynamic_cast<IJEXArrayHolder*>(result.object());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->getArraySize(), 3u);
    const std::vector<std::string> expected = {"a", "b", ""};
    for (std::uint64_t i = 0; i < 3; ++i) {
        auto element = array->getArrayItemAt(i);
        ASSERT_NE(dynamic_cast<NativeStringObject*>(element.get()), nullptr);
        EXPECT_EQ(valueOf(*element), expected[i]);
    }
}

// Each new object selects the code page of its own actor's locale.
TEST(NativeStringCodePage, FollowsTheConstructingActorsLocale) {
    const QLocale previous = ContextWorld::app().defaultLocale();
    {
        ContextWorld::app().setDefaultLocale(QLocale(QStringLiteral("ja_JP")));
        ShellActor actor(ContextOptions::None, ApiVersion(5), {string_t(u"jex_core")});
        ActorContextScope scope(actor.context().enter());
        actor.context().setup();
        actor.context().makeNativeStringObject(std::string());
        EXPECT_EQ(Mbcs::codepage(), CodePage::Japanese);
    }
    {
        ContextWorld::app().setDefaultLocale(QLocale(QStringLiteral("de_DE")));
        ShellActor actor(ContextOptions::None, ApiVersion(5), {string_t(u"jex_core")});
        ActorContextScope scope(actor.context().enter());
        actor.context().setup();
        actor.context().makeNativeStringObject(std::string());
        EXPECT_EQ(Mbcs::codepage(), CodePage::SingleByte);
    }
    ContextWorld::app().setDefaultLocale(previous);
}

} // namespace
} // namespace jex::test
