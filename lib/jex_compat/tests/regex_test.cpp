// The compatibility pattern and matcher: the previous generation's flags, both text modes,
// splitting with a limit, stepwise search, groups and "$n" replacements.

#include "compat_actor_support.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// Errors as "! <namespace>-<code>", without the loaded message text.
std::vector<std::string> shortened(std::vector<std::string> lines) {
    for (std::string& line : lines)
        if (line.rfind("! ", 0) == 0)
            line = line.substr(0, line.find_first_of(" :", 2));
    return lines;
}

class CompatRegex : public CompatValueScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CompatRegex, Reports) {
    EXPECT_EQ(shortened(run(qualified(GetParam().source))), GetParam().expected);
}

// Native strings show without quotes, strings with them.
const ScriptCase kCases[] = {
    {"native mode by default, Unicode with mode 1; Pattern is always native",
     "var n = RegexPattern.Compile(\"a.c\"); var u = RegexPattern.Compile(\"a.c\", 0, 1);\n"
     "out.report(n.GetPattern(), n.Pattern, u.GetPattern(), u.Pattern);\n",
     {"a.c a.c \"a.c\" a.c"}},
    {"flags come back as the previous generation\"s numbers",
     "out.report(RegexPattern.Compile(\"x\", 8).Flags, RegexPattern.Compile(\"x\", 32).Flags,\n"
     "  RegexPattern.Compile(\"x\", 1024).Flags, RegexPattern.Compile(\"x\", 19).Flags,\n"
     "  RegexPattern.Compile(\"x\", 516).Flags);\n",
     {"8 0 0 19 516"}},
    {"an invalid pattern is an error in either mode",
     "try { RegexPattern.Compile(\"(\", 0, 1); } catch (e) { out.report(\"unicode\"); }\n"
     "RegexPattern.Compile(\"(\");\n",
     {"\"unicode\"", "! Func-4"}},
    {"Matches needs the whole input",
     "out.report(RegexPattern.Matches(\"b\", \"abc\"), RegexPattern.Matches(\"a.c\", \"abc\"),\n"
     "  RegexPattern.Matches(\"ABC\", \"abc\", 1), RegexPattern.Matches(\"ABC\", \"abc\"));\n",
     {"false true true false"}},
    {"splitting with limits",
     "var p = RegexPattern.Compile(\",\"); var u = RegexPattern.Compile(\",\", 0, 1);\n"
     "out.report(p.Split(\"a,b,,\").length, p.Split(\"a,b,,\", -1).length, p.Split(\"a,b,,\", 2)[1].value);\n"
     "var all = u.Split(\"a,b,,\", -1); out.report(all[0].value, all[1].value, all[2].value, all[3].value);\n"
     "out.report(p.Split(\"\").length, p.Split(\"\", -1).length, p.Split(\"a,b,,\", 2)[0].value);\n"
     "var e = RegexPattern.Compile(\"x*\", 0, 1).Split(\"abc\"); out.report(e.length, e[0].value, e[1].value, e[3].value);\n",
     {"2 4 b,,", "\"a\" \"b\" \"\" \"\"", "0 1 a", "4 \"\" \"a\" \"c\""}},
    {"a limit that meets an empty piece starts after the separator\"s match",
     "out.report(RegexPattern.Compile(\",\").Split(\"a,,b,c\", 3)[2].value, RegexPattern.Compile(\",\").Split(\"a,b\", 5).length);\n",
     {"b,c 2"}},
    {"stepwise search with groups",
     "var m = RegexPattern.Compile(\"[0-9]+\", 0, 1).Matcher(\"a1b22\");\n"
     "out.report(m.Find(), m.Start(), m.End(), m.Group());\n"
     "out.report(m.Find(), m.Group(), m.Start(), m.End());\n"
     "out.report(m.Find()); m.Group();\n",
     {"true 1 2 \"1\"", "true \"22\" 3 5", "false", "! Func-14"}},
    {"a group straight after Matcher is an error",
     "RegexPattern.Compile(\"a\").Matcher(\"a\").Group();\n", {"! Func-14"}},
    {"groups out of range and groups that did not take part",
     "var m = RegexPattern.Compile(\"(a)(b)?\", 0, 1).Matcher(\"ac\"); m.Find();\n"
     "out.report(m.Group(2), m.Start(2), m.End(2), m.GroupCount); m.Group(3);\n",
     {"\"\" -1 -1 2", "! Func-4"}},
    {"Find with a start outside the input",
     "var m = RegexPattern.Compile(\"a\").Matcher(\"\");\n"
     "try { m.Find(0); } catch (e) { out.report(\"empty\"); }\n"
     "m = RegexPattern.Compile(\"a\").Matcher(\"ab\"); m.Find(2);\n",
     {"\"empty\"", "! Func-4"}},
    {"replacing every match with references",
     "var m = RegexPattern.Compile(\"([a-z]+)([0-9]+)\", 0, 1).Matcher(\"ab12 cd34\"); m.Find();\n"
     "out.report(m.ReplaceAll(\"$2$1\"), m.ReplaceAll(\"<$0>\"), m.ReplaceAll(\"<$>\"));\n"
     "out.report(m.ReplaceAll(\"\\\\$1\"), m.ReplaceAll(\"\\\\1\"));\n"
     "m.ReplaceAll(\"$3\");\n",
     {"\"12ab 34cd\" \"<ab12> <cd34>\" \"<ab12> <cd34>\"", "\"\\$1 \\$1\" \"ab cd\"", "! Func-14"}},
    {"ReplaceAll in native mode gives a native string",
     "var m = RegexPattern.Compile(\"([a-z]+)([0-9]+)\").Matcher(\"ab12 cd34\"); m.Find();\n"
     "out.report(m.ReplaceAll(\"$2$1\"));\n",
     {"12ab 34cd"}},
    {"ReplaceFirst replaces up to the current match",
     "var m = RegexPattern.Compile(\"[0-9]\", 0, 1).Matcher(\"1a2b3\");\n"
     "out.report(m.ReplaceFirst(\"#\")); m.Find(); m.Find(); out.report(m.ReplaceFirst(\"#\"));\n",
     {"\"#a2b3\"", "\"#a#b3\""}},
    {"appending replacements and the tail",
     "var m = RegexPattern.Compile(\"[0-9]\", 0, 1).Matcher(\"a1b2c\");\n"
     "m.Find(); out.report(m.AppendReplacement(\"<$0>\")); m.Find(); out.report(m.AppendReplacement(\"<$0>\"));\n"
     "out.report(m.Find(), m.AppendTail());\n",
     {"\"a<1>\"", "\"b<2>\"", "false \"c\""}},
    {"LookingAt anchors at the start and Matches needs the whole input",
     "var m = RegexPattern.Compile(\"[a-z]+\", 0, 1).Matcher(\"ab1\");\n"
     "out.report(m.LookingAt(), m.Group(), m.Pattern.Flags, m.Matches());\n"
     "var w = RegexPattern.Compile(\"[a-z]+\", 0, 1).Matcher(\"ab\"); w.Matches();\n"
     "out.report(w.Pattern.GetPattern() != \"[a-z]+\", w.Group());\n",
     {"true \"ab\" 16 false", "true \"ab\""}},
    {"ANCHORED flags the matcher\"s searches but not Split",
     "var p = RegexPattern.Compile(\"b\", 16, 1); var m = p.Matcher(\"ab\");\n"
     "out.report(m.Find(), m.LookingAt(), p.Split(\"abc\").length);\n",
     {"false false 2"}},
    {"an empty match steps on, so a loop of searches ends",
     "var m = RegexPattern.Compile(\"x*\", 0, 1).Matcher(\"ab\"); var n = 0;\n"
     "while (m.Find()) { n++; if (n > 5) break; } out.report(n);\n",
     {"3"}},
    {"Reset returns the matcher and forgets the match",
     "var m = RegexPattern.Compile(\"[0-9]\", 0, 1).Matcher(\"a1b2\"); m.Find();\n"
     "out.report(m.Reset(\"xyz\") == m, m.InputString, m.GetInputString(), m.ReplaceFirst(\"#\"));\n"
     "out.report(m.AppendReplacement(\"#\"), m.Find()); m.Group();\n",
     {"true \"xyz\" \"xyz\" \"xyz\"", "\"\" false", "! Func-14"}},
    {"native inputs and texts",
     "var m = RegexPattern.Compile(\"b\").Matcher(\"abc\");\n"
     "out.report(m.InputString, m.GetInputString(), m.Find(), m.Group(), m.Start(), m.End());\n",
     {"abc abc true b 1 2"}},
};
INSTANTIATE_TEST_SUITE_P(Values, CompatRegex, ::testing::ValuesIn(kCases));

class CompatRegexLimit : public CompatValueScript {};

// The search the engine gives up on at its backtracking limit (25 "x" and a "z", which the
// expression matches whole) is told in one W line a call, as the core classes tell it.
TEST_F(CompatRegexLimit, ASearchThatGaveUpIsToldForEachMember) {
    LogRecorder log;
    const std::string input = std::string(25, 'x') + "z";
    EXPECT_EQ(shortened(run(qualified("var p = \"(?:(x+x+)+y|x+z)\"; var s = \"" + input + "\";\n"
                                      "out.report(RegexPattern.Matches(p, s, 0, 1));\n"
                                      "var m = RegexPattern.Compile(p, 0, 1).Matcher(s);\n"
                                      "out.report(m.Find(), m.LookingAt(), m.Matches());\n"))),
              (std::vector<std::string>{"false", "false false false"}));
    std::vector<std::string> members;
    for (const QString& line : log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up at the engine"))) {
        EXPECT_TRUE(line.contains(QStringLiteral("(?:(x+x+)+y|x+z)"))) << line.toStdString();
        members.push_back(line.section(QStringLiteral(": the search with"), 0, 0).section(QLatin1Char(' '), -1).toStdString());
    }
    EXPECT_EQ(members, (std::vector<std::string>{"RegexPattern.Matches", "RegexPattern.Matcher", "RegexMatcher.Find",
                                                 "RegexMatcher.LookingAt", "RegexMatcher.Matches"}));
}

class CompatRegexReset : public CompatValueScript {};

// A matcher that first searched a valid text searches the text it is reset to, and the pattern
// it gives searches any other text, with that text's own check: a lone half of a surrogate pair
// is refused (a W line, no match), where the engine read it unchecked and a match ran past the
// text's end.
TEST_F(CompatRegexReset, ATextWithALoneSurrogateIsCheckedAfterAValidOne) {
    LogRecorder log;
    EXPECT_EQ(shortened(run(qualified("var m = RegexPattern.Compile(\".\", 0, 1).Matcher(\"abc\");\n"
                                      "m.Reset(\"x\\ud83d\");\n"
                                      "var t = \"\"; while (m.Find()) t = t + str(m.Start()) + \"-\" + str(m.End()) + \" \";\n"
                                      "var p = m.Pattern;\n"
                                      "out.report(t == \"\", m.LookingAt(), p.Matcher(\"\\ude00y\").Find(), "
                                      "p.Split(\"a\\ud83db\").length);\n"))),
              (std::vector<std::string>{"true false false 1"}));
    std::vector<std::string> members;
    for (const QString& line : log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("lone surrogate")))
        members.push_back(line.section(QStringLiteral(": the text holds"), 0, 0).section(QLatin1Char(' '), -1).toStdString());
    EXPECT_EQ(members, (std::vector<std::string>{"RegexMatcher.Find", "RegexMatcher.LookingAt", "RegexPattern.Matcher",
                                                 "RegexMatcher.Find", "RegexPattern.Split"}))
        << log.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace jex::test
