#include "comment_stripper.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <string>

namespace jex::vesk {
namespace {

struct StripCase {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const StripCase& c, std::ostream* os) {
    jex::test::printCaseName(os, c.name);
}

class RemoveCommentTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(RemoveCommentTest, RewritesInPlace) {
    const StripCase& c = GetParam();
    binary_t bytes = binary_t::fromBytes(c.input.data(), c.input.size());
    removeComment(bytes);
    EXPECT_EQ(bytes.native_str(), c.expected);
}

const StripCase kStripCases[] = {
    {"Empty", "", ""},
    {"NoComment", "a = 1\nb = 2\n", "a = 1\nb = 2\n"},
    {"LineCommentKeepsLineEnd", "a = 1 # note\nb\n", "a = 1 \nb\n"},
    {"LineCommentKeepsCrLf", "a # x\r\nb", "a \r\nb"},
    {"HashInStringThenComment", "s = \"a#b\" # note\nnext", "s = \"a#b\" \nnext"},
    {"BlockCommentAcrossLines", "a /* one\ntwo\nthree */b\nc\n", "a b\nc\n"},
    {"TwoSlashesAreNoComment", "// not a comment\nx", "// not a comment\nx"},
    {"LoneSlashCopied", "a / b", "a / b"},
    {"SlashStarInString", "\"/* no */\" x", "\"/* no */\" x"},
    {"HashInBlockComment", "a/* # */b\n", "ab\n"},
    {"HashRightAfterBlockComment", "a/* c */# rest\nb", "a\nb"},
    {"SingleQuotesDoNotProtect", "'#' tail\nb", "'\nb"},
    {"CarriageReturnsAloneEndNothing", "a # c\rb\rc", "a "},
    {"EscapedQuoteKeepsString", "\"a\\\"#b\" # c\n", "\"a\\\"#b\" \n"},
    {"EscapedBackslashEndsEscape", "\"a\\\\\"# c\n", "\"a\\\\\"\n"},
    {"UnterminatedBlockComment", "a /* open\nstill", "a "},
    {"UnterminatedLineComment", "a # open", "a "},
    {"UnterminatedString", "\"a # b", "\"a # b"},
    {"BackslashAtEndOfString", "\"a\\", "\"a\\"},
    {"SlashAtEnd", "a/", "a/"},
    {"StarSlashOutsideComment", "a */ b", "a */ b"},
    {"StarAtEndOfBlockComment", "/* x *", ""},
    {"Utf8Untouched", "\"\xE3\x81\x82#\" # \xE3\x81\x82\n\xE3\x81\x82", "\"\xE3\x81\x82#\" \n\xE3\x81\x82"},
    {"NulBytesCopied", std::string("a\0b#c", 5), std::string("a\0b", 3)},
};

INSTANTIATE_TEST_SUITE_P(Table, RemoveCommentTest, ::testing::ValuesIn(kStripCases),
                         [](const ::testing::TestParamInfo<StripCase>& info) { return info.param.name; });

TEST(RemoveComment, LeavesOtherCopiesOfSharedBytesAlone) {
    const binary_t original = binary_t::fromBytes("a # b", 5);
    binary_t copy = original;
    removeComment(copy);
    EXPECT_EQ(copy.native_str(), "a ");
    EXPECT_EQ(original.native_str(), "a # b");
}

TEST(RemoveComment, LargeInputInOnePass) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        input += "x = \"#\" /* c */ # tail\n";
        expected += "x = \"#\"  \n";
    }
    binary_t bytes = binary_t::fromBytes(input.data(), input.size());
    removeComment(bytes);
    EXPECT_EQ(bytes.native_str(), expected);
}

TEST(IsScriptSource, SuffixContainsJexOrJxe) {
    const struct {
        const char* name;
        bool script;
    } cases[] = {
        {"app.jex", true},      {"APP.JEX", true},     {"app.jex60", true},   {"app.jxe", true},
        {"app.Jxe60", true},    {"sub/dir/x.jex", true}, {"logo.png", false}, {"style.css", false},
        {"project.xml", false}, {"jex", false},        {"jex.txt", false},    {"a.jex.bak", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isScriptSource(QString::fromUtf8(c.name)), c.script) << c.name;
}

} // namespace
} // namespace jex::vesk
