// Full-width and half-width forms of Japanese text: the half-width form with and without the
// marks of voiced kana and with hiragana kept, the full-width form with and without joining
// the marks, the static String.halfp other libraries call, and the script members that change
// the object's value.

#include "extras/width_conversion.h"

#include <jex_core/objects/string_object.h>

#include "core_script_support.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace jex::test {
namespace {

using objects::core::StringObject;
using objects::core::toFullWidth;
using objects::core::toHalfWidth;

string_t text(const char* utf8) { return string_t(QString::fromUtf8(utf8)); }
std::string utf8(const string_t& value) { return value.q_str().toStdString(); }

struct HalfCase {
    const char* input;
    bool withMarks;
    bool keepHiragana;
    const char* expected;
};

TEST(WidthConversion, HalfWidth) {
    const HalfCase cases[] = {
        // Marks dropped, or kept as separate half-width marks.
        {"ガギ", false, false, "ｶｷ"},
        {"ガギ", true, false, "ｶﾞｷﾞ"},
        {"パ", true, false, "ﾊﾟ"},
        {"パ", false, false, "ﾊ"},
        {"ヴ", true, false, "ｳﾞ"},
        {"ヴ", false, false, "ｳ"},
        // Hiragana convert too, marked ones through their letter.
        {"あいう", false, false, "ｱｲｳ"},
        {"が", true, false, "ｶﾞ"},
        {"ぱぴぷぺぽ", true, false, "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        {"ぁをん", false, false, "ｧｦﾝ"},
        // The small tsu lies between two voiced kana and has no mark of its own.
        {"ぢっづ", true, false, "ﾁﾞｯﾂﾞ"},
        // Hiragana kept, marked or not; katakana still convert.
        {"あいう", false, true, "あいう"},
        {"が", true, true, "が"},
        {"ぱ", true, true, "ぱ"},
        {"カ", false, true, "ｶ"},
        {"ガパヴ", true, true, "ｶﾞﾊﾟｳﾞ"},
        // ASCII, the space and the typographic forms of quotes, yen and macron.
        {"ＡＢＣ１２３　！", false, false, "ABC123 !"},
        {"￥", false, false, "\\"},
        {"”", false, false, "\""},
        {"’", false, false, "'"},
        {"‘", false, false, "`"},
        {"￣", false, false, "~"},
        {"ー", false, false, "ｰ"},
        // No half-width form: left as they are.
        {"＂～ヶ漢字ゐゔ", true, false, "＂～ヶ漢字ゐゔ"},
        {"abc ｶ", true, false, "abc ｶ"},
        {"", true, false, ""},
    };
    for (const HalfCase& c : cases)
        EXPECT_EQ(utf8(toHalfWidth(text(c.input), c.withMarks, c.keepHiragana)), c.expected)
            << c.input << " marks " << c.withMarks << " keep hiragana " << c.keepHiragana;
}

TEST(WidthConversion, StaticHalfpConvertsHiragana) {
    EXPECT_EQ(utf8(StringObject::halfp(text("がぱＡ"), false)), "ｶﾊA");
    EXPECT_EQ(utf8(StringObject::halfp(text("がぱＡ"), true)), "ｶﾞﾊﾟA");
}

struct FullCase {
    const char* input;
    bool joinMarks;
    const char* expected;
};

TEST(WidthConversion, FullWidth) {
    const FullCase cases[] = {
        {"ABC 123", false, "ＡＢＣ　１２３"},
        {"\\", false, "￥"},
        {"~", false, "￣"},
        {"\"'`", false, "”’‘"},
        {"ｱｲｳｰ｡", false, "アイウー。"},
        // Without joining every half-width mark becomes a separate full-width mark.
        {"ｶﾞ", false, "カ゛"},
        {"ﾊﾟ", false, "ハ゜"},
        // Joined with the letter before, whether that came from the table or the input.
        {"ｶﾞ", true, "ガ"},
        {"ﾊﾟ", true, "パ"},
        {"ﾊﾞ", true, "バ"},
        {"ｳﾞ", true, "ヴ"},
        {"カﾞかﾞ", true, "ガが"},
        {"はﾟ", true, "ぱ"},
        // Letters that take no such mark keep it separate.
        {"aﾞ", true, "ａ゛"},
        {"ﾝﾞ", true, "ン゛"},
        {"ｱﾟ", true, "ア゜"},
        {"ｶﾟ", true, "カ゜"},
        {"ﾞ", true, "゛"},
        // A full-width mark in the input is never joined.
        {"カ゛", true, "カ゛"},
        // Already marked: a second mark stays separate.
        {"ｶﾞﾞ", true, "ガ゛"},
        {"", true, ""},
    };
    for (const FullCase& c : cases)
        EXPECT_EQ(utf8(toFullWidth(text(c.input), c.joinMarks)), c.expected) << c.input << " join " << c.joinMarks;
}

TEST(WidthConversion, RoundTripOfKatakanaWithMarks) {
    const string_t katakana = text("ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ");
    EXPECT_EQ(utf8(toFullWidth(toHalfWidth(katakana, true, false), true)), utf8(katakana));
}

struct ScriptCase {
    const char* source;
    std::vector<std::string> expected;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.source; }

class WidthMembers : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(WidthMembers, Reports) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

// Both members change the object's value and return it.
const ScriptCase kMembers[] = {
    {"var s = new String(\"ｶﾞ\"); out.report(s.fullp(true), s.value);", {"\"ガ\" \"ガ\""}},
    {"var s = new String(\"ｶﾞ\"); out.report(s.fullp(), s.value);", {"\"カ゛\" \"カ゛\""}},
    {"var s = new String(\"ガあ\"); out.report(s.halfp(), s.value);", {"\"ｶｱ\" \"ｶｱ\""}},
    {"var s = new String(\"ガあ\"); out.report(s.halfp(true), s.value);", {"\"ｶﾞｱ\" \"ｶﾞｱ\""}},
    {"var s = new String(\"ガが\"); out.report(s.halfp(true, true), s.value);", {"\"ｶﾞが\" \"ｶﾞが\""}},
    {"var s = new String(); out.report(s.fullp(true), s.halfp(true), s.length);", {"\"\" \"\" 0"}},
    {"var s = \"ABC\"; out.report(s.fullp());", {"\"ＡＢＣ\""}},
};
INSTANTIATE_TEST_SUITE_P(Members, WidthMembers, ::testing::ValuesIn(kMembers));

} // namespace
} // namespace jex::test
