// The compatibility native and Unicode strings: the native string's "toString" keeps the
// bytes a native string and takes no format; everything else is the core classes'.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class CompatStrings : public CompatValueScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(CompatStrings, Reports) {
    EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected);
}

#define STR "new JEX::Compatible::V51::System::String"
#define USTR "new JEX::Compatible::V51::System::UString"

const ExpressionCase kCases[] = {
    {STR "(\"abc\").toString()", "abc"},
    {STR "().toString().length", "0"},
    {STR "(\"a,b\").split(\",\").length", "2"},
    {STR "(\"abc\").indexOf(\"c\")", "2"},
    {USTR "(\"abc\").toString()", "\"abc\""},
    {USTR "().length", "0"},
};
INSTANTIATE_TEST_SUITE_P(Values, CompatStrings, ::testing::ValuesIn(kCases));

TEST_F(CompatValueScript, NativeStringTextIsTheSameBytesAndTakesNoFormat) {
    ASSERT_EQ(run("var s = new JEX::Compatible::V51::System::String(new JEX::Compatible::V51::System::ByteArray("
                  "0x82, 0xA0).ToString());\n"
                  "out.report(s.toString());\n"
                  "s.toString(\"x\"); out.report(\"formatted\");\n")
                  .size(),
              2u);
    EXPECT_NE(lines.back().find("TooManyArgs"), std::string::npos) << lines.back();
    const Primitive& text = values.front().front().getPrimitive();
    ASSERT_EQ(text.type(), Primitive::Type::NativeString);
    EXPECT_EQ(text.getNativeString(), std::string("\x82\xa0"));
}

} // namespace
} // namespace jex::test
