// Native-mode positions of the compatibility matcher are byte offsets into the code page 932
// text of a Japanese actor, both set for this program before anything converts.

#include <QLocale>

#include <cstdlib>

namespace {
const int kJapaneseCodePage = ::setenv("JEX_ANSI_CODEPAGE", "932", 1);
const bool kJapaneseLocale = (QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)), true);
} // namespace

#include "compat_actor_support.h"

#include <jex/types/codepage.h>
#include <gtest/gtest.h>

namespace jex::test {
namespace {

TEST_F(CompatValueScript, NativePositionsAreByteOffsets) {
    ASSERT_EQ(kJapaneseCodePage, 0);
    ASSERT_EQ(ansiCodePage(), 932);
    ASSERT_TRUE(kJapaneseLocale);
    const std::vector<std::string> lines =
        run(qualified("var m = RegexPattern.Compile(\"[0-9]\").Matcher(\"\xe3\x81\x82" "1\");\n"
            "out.report(m.GetInputString().length, m.Find(), m.Start(), m.End());\n"
            "out.report(m.Find(1), m.Start(), m.Find(0), m.Start(0));\n"
            "m.Find(3);\n"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "3 true 2 3");
    EXPECT_EQ(lines[1], "true 2 true 2");
    EXPECT_EQ(lines[2].rfind("! Func-4", 0), 0u) << lines[2];
}

} // namespace
} // namespace jex::test
