// Byte positions under the Japanese code page 932, where a hiragana counts two bytes: the
// worksheet's LENB, LEFTB, RIGHTB, MIDB, REPLACEB and FINDB.

#include <jex_ui_spread/base/dbcs_string.h>

#include <jex/types/codepage.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace jex {
namespace {

// The code page is chosen once per process, on first use: before any test runs.
const bool kJapanese = [] { return setenv("JEX_ANSI_CODEPAGE", "932", 1) == 0; }();

using size_type = dbcs_string_t::size_type;
constexpr size_type npos = dbcs_string_t::npos;

std::string utf8(const string_t& s) {
    return s.q_str().toStdString();
}

TEST(DbcsString, CountsBytesInTheAnsiCodePage) {
    ASSERT_TRUE(kJapanese);
    ASSERT_EQ(ansiCodePage(), 932);
    const dbcs_string_t none;
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.lenB(), 0u);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(dbcs_string_t(string_t(u"abc")).lenB(), 3u);
    const dbcs_string_t kana(string_t(u"あいう"));
    EXPECT_EQ(kana.len(), 3u);
    EXPECT_EQ(kana.lenB(), 6u);
    // A character outside the BMP: two units, each measured alone; one code point for left.
    const dbcs_string_t wide(string_t(u"a\U0001F600b"));
    EXPECT_EQ(wide.len(), 4u);
    EXPECT_EQ(wide.lenB(), 4u);
    EXPECT_EQ(utf8(wide.left(2)), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8(wide.right(2)), "\xF0\x9F\x98\x80" "b");
}

struct Cut {
    const char16_t* text;
    char op;
    size_type pos;
    size_type n;
    const char16_t* expected;
};

TEST(DbcsString, CutsByCharacterAndByByte) {
    const Cut cuts[] = {
        {u"abc", 'l', 0, 0, u""}, {u"abc", 'L', 0, 0, u""}, {u"abc", 'l', 1, 0, u"a"},
        {u"abc", 'L', 1, 0, u"a"}, {u"abc", 'l', 4, 0, u"abc"}, {u"abc", 'L', 4, 0, u"abc"},
        {u"abc", 'r', 0, 0, u""}, {u"abc", 'R', 0, 0, u""}, {u"abc", 'r', 1, 0, u"c"},
        {u"abc", 'R', 1, 0, u"c"}, {u"abc", 'R', 3, 0, u"abc"}, {u"abc", 'R', 4, 0, u"abc"},
        {u"あいう", 'l', 1, 0, u"あ"}, {u"あいう", 'l', 4, 0, u"あいう"}, {u"あいう", 'L', 1, 0, u" "},
        {u"あいう", 'L', 2, 0, u"あ"}, {u"あいう", 'L', 5, 0, u"あい "}, {u"あいう", 'L', 6, 0, u"あいう"},
        {u"あいう", 'L', 7, 0, u"あいう"}, {u"あいう", 'r', 1, 0, u"う"}, {u"あいう", 'R', 1, 0, u" "},
        {u"あいう", 'R', 2, 0, u"う"}, {u"あいう", 'R', 5, 0, u" いう"}, {u"あいう", 'R', 7, 0, u"あいう"},
        {u"abcde", 'm', 0, 0, u""}, {u"abcde", 'M', 0, 0, u""}, {u"abcde", 'm', 0, 1, u"a"},
        {u"abcde", 'M', 0, 1, u"a"}, {u"abcde", 'M', 1, 3, u"bcd"}, {u"abcde", 'M', 3, 2, u"de"},
        {u"abcde", 'm', 4, 2, u"e"}, {u"abcde", 'M', 4, 2, u"e"}, {u"abcde", 'm', 5, 1, u""},
        {u"abcde", 'M', 5, 1, u""}, {u"abcde", 'M', 9, 1, u""},
        {u"あいうえお", 'M', 2, 1, u" "}, {u"あいうえお", 'M', 2, 2, u"い"}, {u"あいうえお", 'M', 2, 3, u"い "},
        {u"あいうえお", 'M', 1, 2, u"  "}, {u"あいうえお", 'M', 1, 3, u" い"}, {u"あいうえお", 'M', 1, 4, u" い "},
        {u"あいうえお", 'M', 3, 0, u""},
    };
    for (const Cut& c : cuts) {
        const dbcs_string_t s{string_t(c.text)};
        SCOPED_TRACE(utf8(string_t(c.text)) + " " + c.op + " " + std::to_string(c.pos) + "," + std::to_string(c.n));
        string_t got;
        switch (c.op) {
        case 'l': got = s.left(c.pos); break;
        case 'L': got = s.leftB(c.pos); break;
        case 'r': got = s.right(c.pos); break;
        case 'R': got = s.rightB(c.pos); break;
        case 'm': got = s.mid(c.pos, c.n); break;
        default: got = s.midB(c.pos, c.n); break;
        }
        EXPECT_EQ(utf8(got), utf8(string_t(c.expected)));
    }
}

TEST(DbcsString, FindsByteOffsets) {
    const dbcs_string_t latin{string_t(u"abcdef")};
    for (const auto& [needle, start, found] : {std::tuple{u"", 0, npos}, {u"g", 0, npos}, {u"abc", 0, size_type(0)},
                                             {u"def", 0, size_type(3)}, {u"efg", 0, npos}, {u"bc", 1, size_type(1)},
                                             {u"bc", 2, npos}}) {
        SCOPED_TRACE(utf8(string_t(needle)));
        EXPECT_EQ(latin.find(string_t(needle), start), found);
        EXPECT_EQ(latin.findB(string_t(needle), start), found);
    }
    const dbcs_string_t kana{string_t(u"あいうえお")};
    EXPECT_EQ(kana.findB(string_t(u"う")), 4u);
    EXPECT_EQ(kana.findB(string_t(u"いう"), 3), npos); // byte 3 is inside "い"
    EXPECT_EQ(kana.findB(string_t(u"う"), 3), 4u);
    EXPECT_EQ(kana.findB(string_t(u"お"), 10), npos);
}

TEST(DbcsString, ReplacesByBytesWithSpacesForCutCharacters) {
    EXPECT_EQ(utf8(dbcs_string_t(string_t(u"あいう")).replaceB(1, 2, string_t(u"abc"))), utf8(string_t(u" abc う")));
    EXPECT_EQ(utf8(dbcs_string_t(string_t(u"abc")).replaceB(1, 5, string_t(u"abc"))), "aabc");
    EXPECT_EQ(utf8(dbcs_string_t(string_t(u"abc")).replaceB(0, 0, string_t(u"x"))), "xabc");
}

TEST(DbcsString, ACopyKeepsItsMeasure) {
    dbcs_string_t a{string_t(u"あい")};
    const dbcs_string_t b = a;
    a = string_t(u"x");
    EXPECT_EQ(a.lenB(), 1u);
    EXPECT_EQ(b.lenB(), 4u);
    EXPECT_EQ(utf8(b.midB(2, 2)), utf8(string_t(u"い")));
}

} // namespace
} // namespace jex
