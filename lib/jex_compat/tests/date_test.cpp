// The compatibility date: two-digit years as 1950 to 2049, setters without milliseconds,
// native texts "yyyy/MM/dd hh:mm:ss", the 1900 floor of the UTC members and clearing to the
// empty date.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class CompatDate : public CompatValueScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(CompatDate, Reports) {
    EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected);
}

#define DATE "JEX::Compatible::V51::System::Date"

// Native strings show without quotes.
const ExpressionCase kCases[] = {
    {"new " DATE "(\"05/3/1\").ToString()", "2005/03/01 00:00:00"},
    {"new " DATE "(\"99/12/31 23:59:59\").ToString()", "1999/12/31 23:59:59"},
    {"new " DATE "(\"49/12/31\").ToString()", "2049/12/31 00:00:00"},
    {"new " DATE "(\"50/1/1\").ToString()", "1950/01/01 00:00:00"},
    {"new " DATE "(\"1949/01/01\").ToString()", "1949/01/01 00:00:00"},
    {"new " DATE "(2020, 0, 31).ToString()", "2020/01/31 00:00:00"},
    {"new " DATE "(2020, 0, 5, 13, 4, 9, 750).ToString()", "2020/01/05 13:04:09"},
    {"new " DATE "(0).ValueOf()", "0"},
    {"new " DATE "(\"nothing\").ToString().length", "0"},
    {DATE ".Parse(\"00/01/01\") == new " DATE "(2000, 0, 1).getTime()", "true"},
    {DATE ".parse(\"49/1/1\") == new " DATE "(2049, 0, 1).getTime()", "true"},
    {DATE ".Utc(1800, 0, 1)", "-2208988800000"},
    {DATE ".Utc(1900, 0, 1)", "-2208988800000"},
    {DATE ".utc(2000, 0, 1)", "946684800000"},
    {"new " DATE "(-2208988800001).ToUTCString().length", "0"},
    {"new " DATE "(-2208988800000).ToUTCString()", "1900/01/01 00:00:00"},
    {"new " DATE "(946684800000).toUTCString()", "2000/01/01 00:00:00"},
};
INSTANTIATE_TEST_SUITE_P(Values, CompatDate, ::testing::ValuesIn(kCases));

TEST_F(CompatValueScript, DateSettersDropMillisecondsAndReturnNothing) {
    EXPECT_EQ(run("var d = new JEX::Compatible::V51::System::Date(2020, 0, 5, 1, 2, 3, 750);\n"
                  "out.report(d.SetHours(10, 20, 30, 999), d.ToString(), d.getMilliseconds());\n"
                  "d.setMilliseconds(0); d = new JEX::Compatible::V51::System::Date(2020, 0, 5, 1, 2, 3, 750);\n"
                  "d.SetHours(10); out.report(d.getMinutes(), d.getMilliseconds());\n"
                  "d.SetMilliSeconds(500); d.SetUtcMilliSeconds(500); out.report(d.getMilliseconds());\n"
                  "d.SetMinutes(5, 6, 7); out.report(d.ToString(), d.getMilliseconds());\n"
                  "d.SetSeconds(8, 9); d.SetUtcSeconds(10, 11); out.report(d.getSeconds(), d.getMilliseconds());\n"),
              (std::vector<std::string>{"null 2020/01/05 10:20:30 0", "2 750", "750", "2020/01/05 10:05:06 0", "10 0"}));
}

// A cleared compatibility date is empty, where the core one takes the current time.
TEST_F(CompatValueScript, ClearingADateEmptiesIt) {
    EXPECT_EQ(run("var d = new JEX::Compatible::V51::System::Date(2020, 0, 5);\n"
                  "d.clear(); out.report(d.ToString().length, d.isEmpty());\n"),
              std::vector<std::string>{"0 true"});
}

} // namespace
} // namespace jex::test
