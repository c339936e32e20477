// Byte positions under a code page whose characters take up to four bytes (GB 18030): a cut
// inside one character at both ends still gives a text, never an end of the process.

#include <jex_ui_spread/base/dbcs_string.h>

#include <jex/types/codepage.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace jex {
namespace {

// The code page is chosen once per process, on first use: before any test runs.
const bool kWide = [] { return setenv("JEX_ANSI_CODEPAGE", "54936", 1) == 0; }();

std::string utf8(const string_t& s) {
    return s.q_str().toStdString();
}

TEST(DbcsStringWide, ACutInsideOneCharacterGivesOneSpace) {
    ASSERT_TRUE(kWide);
    if (ansiCodePage() != 54936)
        GTEST_SKIP() << "no GB 18030 codec here";
    // U+00C0 takes four bytes in GB 18030.
    const dbcs_string_t s{string_t(u"a\u00C0b")};
    ASSERT_EQ(s.lenB(), 6u);
    EXPECT_EQ(utf8(s.midB(2, 1)), " ");
    EXPECT_EQ(utf8(s.midB(2, 2)), " ");
    EXPECT_EQ(utf8(s.midB(0, 3)), "a ");
    EXPECT_EQ(utf8(s.midB(2, 4)), " b");
    EXPECT_EQ(utf8(s.leftB(3)), "a ");
    EXPECT_EQ(utf8(s.replaceB(2, 1, string_t(u"x"))), "a x b");
}

} // namespace
} // namespace jex
