// The compatibility number and fixed-point value: texts as native strings, fixed fraction
// digits with halves rounded toward positive infinity, and the range of the digit count.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class CompatNumberTexts : public CompatValueScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(CompatNumberTexts, Reports) {
    EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected);
}

#define NUM "new JEX::Compatible::V51::System::Number"
#define FX "new JEX::Compatible::V51::System::Fixed"

// Native strings show without quotes.
const ExpressionCase kCases[] = {
    {NUM "(2.5).ToFixed()", "3"},
    {NUM "(-2.5).ToFixed()", "-2"},
    {NUM "(0.5).toFixed()", "1"},
    {NUM "(-0.5).ToFixed()", "0"},
    {NUM "(7).ToFixed()", "7"},
    {NUM "(1234.5678).ToFixed(2)", "1234.57"},
    {NUM "(2.5).ToFixed(3)", "2.500"},
    {NUM "(0.125).ToFixed(2)", "0.13"},
    {NUM "(-0.125).ToFixed(2)", "-0.12"},
    {NUM "(-0.006).ToFixed(2)", "-0.01"},
    {NUM "(0.000001234).ToFixed(15)", "0.000001234000000"},
    {NUM "(1.015).ToFixed(2)", "1.01"},
    {NUM "(123456789012.3456).ToFixed(4)", "123456789012.3460"},
    {NUM "(3).ToFixed(2)", "3.00"},
    {NUM "(0.001).ToFixed(2)", "0.00"},
    {NUM "(1).ToFixed(0)", "1"},
    {NUM "(1234567.5).ToLocaleString()", "1234567.5"},
    {NUM "(1234567.5).ToString()", "1234567.5"},
    {NUM "(255.5).ToString(16)", "ff.8"},
    {NUM "(1).ToExponential(2)", "1.00e+00"},
    {NUM "(1234.5).ToPrecision(2)", "1.2e+03"},
    {FX "().ToString()", "0"},
    {FX "(1234.5678).ToString()", "1234.5678"},
    {FX "(1.5).ToString()", "1.5"},
    {FX "(2).ToString()", "2"},
    {FX "(-2).ToString()", "-2"},
    {FX "(-0.5).ToString()", "-0.5"},
    {FX "(0.0001).ToString()", "0.0001"},
};
INSTANTIATE_TEST_SUITE_P(Values, CompatNumberTexts, ::testing::ValuesIn(kCases));

// In compatibility mode a format character that the language does not know is echoed with "?",
// as the previous generation did, and the compatibility class's toString gives the same text.
class CompatModeNumberTexts : public CompatConsoleScript {
protected:
    CompatModeNumberTexts() : CompatConsoleScript(ApiVersion(8), ContextOptions::CompatMode) {}
};

TEST_F(CompatModeNumberTexts, AnUnknownFormatCharacterIsEchoed) {
    EXPECT_EQ(evaluate(NUM "(1234.5).ToString(\"#,##0.00\")"), "#?4.50 ! #?#?");
    EXPECT_EQ(evaluate(NUM "(5).ToString(\"MX999\")"), "?X?5");
}

// The digit count is checked before the value is looked at, and a refused one leaves it.
TEST_F(CompatValueScript, NumberDigitCountsOutsideZeroToFifteenAreRangeErrors) {
    for (const char* digits : {"-1", "16"}) {
        const std::vector<std::string> lines =
            run(std::string("var n = new JEX::Compatible::V51::System::Number(2); n.ToFixed(") + digits + ");\n");
        ASSERT_EQ(lines.size(), 1u) << digits;
        EXPECT_EQ(lines.front().rfind("! jex-146", 0), 0u) << lines.front();
    }
    EXPECT_EQ(run("var n = new JEX::Compatible::V51::System::Number(2);\n"
                  "out.report(n.ToFixed(15).length, n.ToFixed(0), n.value);\n"),
              std::vector<std::string>{"17 2 2"});
    const std::vector<std::string> lines = run("new JEX::Compatible::V51::System::Number(2).ToString(1);\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("MethodAccess_InvalidArgs"), std::string::npos) << lines.front();
}

} // namespace
} // namespace jex::test
