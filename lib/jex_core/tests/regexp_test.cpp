// The script classes "JEX::Common::Core::RegexPattern" and "JEX::Common::Core::RegexMatcher":
// their declarations, compiling with flags, testing, splitting, match positions and groups,
// replacement, and the wrapping of native expressions for other class libraries.

#include <jex_core/objects/regex_matcher_object.h>
#include <jex_core/objects/regex_pattern_object.h>

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/log_capture.h"

#include <jexrt/interfaces/array_interface.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <iterator>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::RegexMatcherObject;
using objects::core::RegexPatternObject;

// --- declarations ---

TEST(RegexDeclaration, PatternIsAnIndirectClassWithFlagConstants) {
    const ClassSpec& spec = RegexPatternObject::spec();
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::RegexPattern"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Indirect);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"pattern"));
    ASSERT_EQ(spec.methods(true).size(), 2u);
    ASSERT_EQ(spec.methods(false).size(), 2u);
    for (const MethodSpec& method : spec.methods(false))
        EXPECT_TRUE(method.isConstant()) << str(method.name().str());
    for (const PropertySpec& property : spec.properties(false))
        EXPECT_FALSE(property.isWritable()) << str(property.name().str());

    ASSERT_EQ(spec.enums().size(), 1u);
    const EnumSpec& flags = spec.enums().front();
    EXPECT_EQ(flags.name(), sym(u"RegexModeFlags"));
    EXPECT_EQ(flags.type(), EnumType::Flag);
    ASSERT_EQ(flags.constants().size(), 4u);
    EXPECT_EQ(flags.constants()[3].name(), sym(u"UNGREEDY"));
    EXPECT_EQ(flags.constants()[3].value().toInteger(), 512);
}

TEST(RegexDeclaration, MatcherIsAnIndirectClassWithReadOnlyProperties) {
    const ClassSpec& spec = RegexMatcherObject::spec();
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::RegexMatcher"));
    EXPECT_EQ(spec.features(), ClassFeature::Indirect);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"hasMatch"));
    EXPECT_TRUE(spec.methods(true).empty());
    EXPECT_EQ(spec.methods(false).size(), 6u);
    ASSERT_EQ(spec.properties(false).size(), 4u);
    for (const PropertySpec& property : spec.properties(false))
        EXPECT_FALSE(property.isWritable()) << str(property.name().str());
}

// --- scripts ---

class RegexScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(RegexScript, Reports) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

const ScriptCase kPatterns[] = {
    {"compile keeps the pattern text exactly",
     R"~(var p = RegexPattern.compile("a(b)\\s*"); out.report(p.pattern, p.flags, p.className);)~",
     {R"~("a(b)\s*" 0 "JEX::Common::Core::RegexPattern")~"}},
    {"flags read back through the Qt options",
     "out.report(RegexPattern.compile(\"a\", RegexPattern.CASELESS + RegexPattern.DOTALL).flags, "
     "RegexPattern.compile(\"a\", 7).flags, RegexPattern.compile(\"a\", 8).flags, "
     "RegexPattern.compile(\"a\", 512 + 1024).flags);",
     {"5 7 0 512"}},
    {"an unclosed group does not compile", "out.report(RegexPattern.compile(\"(a\"));",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"scripts cannot make a pattern directly", "out.report(new RegexPattern());",
     {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::RegexPattern)"}},
    {"scripts cannot make a matcher directly", "out.report(new RegexMatcher());",
     {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::RegexMatcher)"}},
    {"matches finds a match anywhere",
     R"~(out.report(RegexPattern.matches("b", "abc"), RegexPattern.matches("^b", "abc"),
                   RegexPattern.matches("x", "abc"), RegexPattern.matches("", "")); )~",
     {"true false false true"}},
    {"matches with flags",
     R"~(out.report(RegexPattern.matches("^b", "a\nb", RegexPattern.MULTILINE), RegexPattern.matches("^b", "a\nb"),
                   RegexPattern.matches("B", "abc", RegexPattern.CASELESS), RegexPattern.matches("a.c", "a\nc"),
                   RegexPattern.matches("a.c", "a\nc", RegexPattern.DOTALL)); )~",
     {"true false true false true"}},
    {"matches with an invalid pattern is false", R"~(out.report(RegexPattern.matches("(a", "(a"));)~", {"false"}},
    {"ungreedy quantifiers take the least",
     R"~(out.report(RegexPattern.compile("a+", RegexPattern.UNGREEDY).matcher("aaa").group());)~", {"\"a\""}},
};
INSTANTIATE_TEST_SUITE_P(Patterns, RegexScript, ::testing::ValuesIn(kPatterns));

const ScriptCase kMatchers[] = {
    {"groups of a match",
     R"~(var m = RegexPattern.compile("(a)(b)?").matcher("xab");
        out.report(m.hasMatch, m.groupCount, m.start(), m.end(), m.group(), m.group(2), m.start(2), m.end(2),
                   m.inputString);)~",
     {R"~(true 2 1 3 "ab" "b" 2 3 "xab")~"}},
    {"a group that took no part",
     R"~(var m = RegexPattern.compile("(a)(b)?").matcher("ac"); out.report(m.group(2), m.start(2), m.end(2));)~",
     {R"~("" -1 -1)~"}},
    {"a group index above the count fails",
     R"~(out.report(RegexPattern.compile("(a)(b)?").matcher("ab").start(3));)~", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"a negative group index fails", R"~(out.report(RegexPattern.compile("(a)(b)?").matcher("ab").group(-1));)~",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"without a match",
     R"~(var m = RegexPattern.compile("z").matcher("abc");
        out.report(m.hasMatch, m.start(), m.end(), m.group(), m.replaceFirst("X"), m.replaceAll("X"));)~",
     {R"~(false -1 -1 "" "abc" "abc")~"}},
    {"without a match the index is still checked", R"~(out.report(RegexPattern.compile("z").matcher("abc").end(1));)~",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"offsets count UTF-16 units",
     R"~(var m = RegexPattern.compile("b").matcher("\u{1F600}b"); out.report(m.start(), m.end());)~", {"2 3"}},
    {"reset matches a new input and chains",
     R"~(var m = RegexPattern.compile("\\d+").matcher("ab"); var before = m.hasMatch;
        out.report(before, m.reset("a12").group(), m.hasMatch, m.inputString, m.reset().start());)~",
     {R"~(false "12" true "a12" 1)~"}},
    {"the matcher keeps the pattern",
     R"~(var m = RegexPattern.compile("a|B", RegexPattern.CASELESS).matcher("b"); var p = m.pattern;
        out.report(p.pattern, p.flags, m.group());)~",
     {R"~("a|B" 1 "b")~"}},
};
INSTANTIATE_TEST_SUITE_P(Matchers, RegexScript, ::testing::ValuesIn(kMatchers));

const ScriptCase kReplacements[] = {
    {"replace all and first",
     R"~(var m = RegexPattern.compile("\\d+").matcher("x1y22z333"); out.report(m.replaceAll("#"), m.replaceFirst("#"),
        m.group(), m.inputString);)~",
     {R"~("x#y#z#" "x#y22z333" "1" "x1y22z333")~"}},
    {"replaceFirst searches only the head up to the held match's end: a lookahead past it fails",
     R"~(var m = RegexPattern.compile("a(?=b)").matcher("ab"); out.report(m.replaceFirst("X"), m.replaceAll("X"));)~",
     {R"~("ab" "Xb")~"}},
    {"replaceFirst replaces every match of the head, the empty one at its end too",
     R"~(var m = RegexPattern.compile("x*").matcher("xxa"); out.report(m.replaceFirst("-"), m.replaceAll("-"));)~",
     {R"~("--a" "--a-")~"}},
    {"replaceFirst keeps the tail after the held match",
     R"~(var m = RegexPattern.compile("b").matcher("abab"); out.report(m.replaceFirst("X"));)~", {R"~("aXab")~"}},
    {"back-references",
     R"~(var m = RegexPattern.compile("(\\w+)=(\\w+)").matcher("x=y; k=v");
        out.report(m.replaceAll("\\2 and \\1"), m.replaceFirst("$1"), m.replaceFirst("\\0\\3\\\\1"));)~",
     {R"~("y and x; v and k" "$1; k=v" "\0\3\x; k=v")~"}},
    {"two-digit back-references need that many groups",
     R"~(var m = RegexPattern.compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)").matcher("abcdefghij");
        out.report(m.replaceFirst("\\10"), RegexPattern.compile("(a)").matcher("a").replaceAll("\\10"));)~",
     {R"~("j" "a0")~"}},
};
INSTANTIATE_TEST_SUITE_P(Replacements, RegexScript, ::testing::ValuesIn(kReplacements));

// --- split: the element texts of the returned String array ---

struct SplitCase {
    const char* expression;
    std::vector<std::string> elements;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.expression; }

class RegexSplit : public CoreScript, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(RegexSplit, GivesTheElements) {
    ASSERT_EQ(evaluate(GetParam().expression), "<JEX::Common::Core::String>");
    IJEXArrayHolder* array = dynamic_cast<IJEXArrayHolder*>(values.at(0).at(0).object());
    ASSERT_NE(array, nullptr);
    std::vector<std::string> elements;
    for (std::uint64_t i = 0; i < array->getArraySize(); ++i)
        elements.push_back(str(array->getArrayItemAt(i)->property(sym(u"value"), -1).get().toString()));
    EXPECT_EQ(elements, GetParam().elements);
}

INSTANTIATE_TEST_SUITE_P(
    Split, RegexSplit,
    ::testing::Values(SplitCase{R"(RegexPattern.compile(",").split("a,b,,c,"))", {"a", "b", "", "c", ""}},
                      SplitCase{R"(RegexPattern.compile(",").split(""))", {""}},
                      SplitCase{R"(RegexPattern.compile(";").split("a,b"))", {"a,b"}},
                      SplitCase{R"(RegexPattern.compile("\\s*,\\s*").split("a , b,c"))", {"a", "b", "c"}},
                      // A limit fills that many elements; the array keeps one per part.
                      SplitCase{R"(RegexPattern.compile(",").split("a,b,c", 2))", {"a", "b", ""}},
                      SplitCase{R"(RegexPattern.compile(",").split("a,b,c", 0))", {"a", "b", "c"}},
                      SplitCase{R"(RegexPattern.compile(",").split("a,b,c", -1))", {"a", "b", "c"}}));

// --- searches that the engine gives up on ---

// Exponential backtracking: the engine gives up on 25 "x" and a "z" at its backtracking limit,
// where Python's re answers at once (the second alternative matches), and on the second text,
// which no backtracking engine decides in reasonable time.
const char* const kHeavy = "^(?:(x+x+)+y|x+z)";
const std::string kHeavyInput = std::string(25, 'x') + "z";
const char* const kHeavyKey = R"((\w+\s?)+:)";
const std::string kHeavyKeyInput = std::string(31, 'a') + ".key:";

// The text as a script's string literal.
std::string literal(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '\\' || c == '"' ? std::string{'\\', c} : std::string{c};
    return quoted + "\"";
}

struct GaveUpCase {
    const char* member; // as the W line names it
    std::string script;
    std::string reported;
};

void PrintTo(const GaveUpCase& c, std::ostream* os) { *os << c.member; }

class RegexGaveUp : public CoreScript, public ::testing::WithParamInterface<GaveUpCase> {};

// The answer stays what the engine gives, and one W line names the member and the pattern.
TEST_P(RegexGaveUp, IsToldInOneWarningThatNamesThePattern) {
    const GaveUpCase& c = GetParam();
    LogRecorder log;
    EXPECT_EQ(run("var p = " + literal(kHeavy) + "; var s = " + literal(kHeavyInput) + ";\n" +
                  "var k = " + literal(kHeavyKey) + "; var t = " + literal(kHeavyKeyInput) + ";\n" + c.script),
              std::vector<std::string>{c.reported});
    const std::vector<QString> warned = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up at the engine's backtracking limit"));
    ASSERT_EQ(warned.size(), 1u) << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warned[0].contains(QString::fromUtf8(c.member) + QStringLiteral(": the search with \""))) << warned[0].toStdString();
    EXPECT_TRUE(warned[0].contains(QString::fromUtf8(kHeavy)) || warned[0].contains(QString::fromUtf8(kHeavyKey)))
        << warned[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryMember, RegexGaveUp,
    ::testing::Values(
        GaveUpCase{"RegexPattern.matches", "out.report(RegexPattern.matches(p, s));", "false"},
        GaveUpCase{"RegexPattern.matcher", "var m = RegexPattern.compile(p).matcher(s); out.report(m.hasMatch, m.group(1));",
                   "false \"\""},
        GaveUpCase{"RegexMatcher.reset", "var m = RegexPattern.compile(p).matcher(\"xz\"); out.report(m.hasMatch, m.reset(s).hasMatch);",
                   "true false"},
        // The first match is replaced; the search after it gives up, and the rest stays.
        GaveUpCase{"RegexMatcher.replaceAll", "out.report(RegexPattern.compile(k).matcher(\"a: \" + t).replaceAll(\"R\") == \"R \" + t);",
                   "true"},
        GaveUpCase{"RegexPattern.split", "out.report(RegexPattern.compile(k).split(\"a: \" + t).length);", "2"}));

// A search for a pattern whose required character the text lacks is answered at once, before
// any backtracking, on every road that searches: no W line.
class RegexRequiredCharacter : public CoreScript {};

TEST_F(RegexRequiredCharacter, ARequiredCharacterTheTextLacksAnswersAtOnce) {
    const std::string as = std::string(30, 'a');
    LogRecorder log;
    EXPECT_EQ(run("var s = \"" + as + "!\"; var p = RegexPattern.compile(\"(a+)+b\");\n"
                  "var m = p.matcher(s);\n"
                  "out.report(RegexPattern.matches(\"(a+)+b\", s), m.hasMatch, m.reset(s + \"!\").hasMatch, "
                  "m.replaceAll(\"R\") == s + \"!\", p.split(s).length, RegexPattern.matches(\"(x+x+)+y\", \"" +
                  std::string(30, 'x') + "\"));\n"),
              std::vector<std::string>{"false false false true 1 false"});
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up")).empty())
        << log.texts().join(QLatin1Char('\n')).toStdString();
}

// The search reads a subject's units in blocks to know it is valid UTF-16 before the engine
// takes it unchecked: a pair at any place (across a block's end too) is searched through, and
// half of a pair alone at any place is told as the text the engine refuses.
TEST_F(RegexRequiredCharacter, HalvesOfPairsAreFoundAtEveryPlace) {
    std::string script;
    const int places[] = {0, 1, 62, 63, 64, 65, 127, 128, 199};
    for (const int at : places) {
        const std::string before = "\"" + std::string(at, 'a') + "\"";
        const std::string after = "\"" + std::string(200 - at, 'a') + "b\"";
        script += "out.report(RegexPattern.matches(\"b\", " + before + " + \"\\ud83d\\ude00\" + " + after + "), " +
                  "RegexPattern.matches(\"b\", " + before + " + \"\\ud83d\" + " + after + "), " +
                  "RegexPattern.matches(\"b\", " + before + " + \"\\ude00\" + " + after + "), " +
                  "RegexPattern.matches(\"b\", " + before + " + \"b\\ud83d\"));\n";
    }
    LogRecorder log;
    const std::vector<std::string> seen = run(script);
    ASSERT_EQ(seen.size(), std::size(places));
    for (std::size_t i = 0; i < std::size(places); ++i)
        EXPECT_EQ(seen[i], "true false false false") << places[i];
    const std::vector<QString> told = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("lone surrogate at position"));
    ASSERT_EQ(told.size(), 3 * std::size(places)) << log.texts().join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < std::size(places); ++i) {
        EXPECT_TRUE(told[3 * i].contains(QStringLiteral("position %1,").arg(places[i]))) << told[3 * i].toStdString();
        EXPECT_TRUE(told[3 * i + 2].contains(QStringLiteral("position %1,").arg(places[i] + 1))) << told[3 * i + 2].toStdString();
    }
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up")).empty());
}

class RegexAgainstPython : public CoreScript {};

// The JSON array that the Python program prints; a program that fails is a test failure.
QJsonArray pythonJsonArray(const std::string& program) {
    QProcess process;
    const ProgramRun python =
        runProgram(process, QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromStdString(program)});
    EXPECT_EQ(python.code, 0) << python.err.toStdString();
    return QJsonDocument::fromJson(python.out.toUtf8()).array();
}

// Python's re finds the match that the engine gives up on: the "no match" the script sees is
// no answer, which the W line says; where the engine decides, the two agree and nothing is
// told.
TEST_F(RegexAgainstPython, WhereTheEngineDecidesBothAgreeAndElseItSaysItGaveUp) {
    const std::string python =
        pythonBytes(("(str(bool(__import__('re').search(r'" + std::string(kHeavy) + "', '" + kHeavyInput + "')))" +
                     " + ' ' + str(bool(__import__('re').search(r'" + kHeavy + "', 'xxxxxxxxz')))" +
                     " + ' ' + str(bool(__import__('re').search(r'" + kHeavy + "', 'xxxxxxxxy')))).encode()")
                        .c_str())
            .toStdString();
    ASSERT_EQ(python, "True True True");
    LogRecorder log;
    EXPECT_EQ(run("var p = " + literal(kHeavy) + ";\n"
                  "out.report(RegexPattern.matches(p, \"xxxxxxxxz\"), RegexPattern.matches(p, \"xxxxxxxxy\"));\n"),
              std::vector<std::string>{"true true"});
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up")).empty());
    EXPECT_EQ(run("out.report(RegexPattern.matches(" + literal(kHeavy) + ", " + literal(kHeavyInput) + "));\n"),
              std::vector<std::string>{"false"});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up")).size(), 1u);
}

// Patterns that match the empty text at the end: the step past that match makes Qt report
// the search after it as it reports one that gave up, and nothing gave up. No W line, and the
// answers are Python's re.sub and re.split for the same patterns.
TEST_F(RegexAgainstPython, AnEmptyMatchAtTheEndIsNoSearchThatGaveUp) {
    struct EmptyEnd {
        const char* pattern; // as Python's raw literal holds it
        const char* flags;   // a script expression
        const char* python;  // re's flags
    };
    const EmptyEnd patterns[] = {{"x*", "0", "0"},   {"$", "RegexPattern.MULTILINE", "re.M"},
                                 {"\\b", "0", "0"}, {"a?", "0", "0"},
                                 {"(?=)", "0", "0"}, {"", "0", "0"}};
    // The replaced text and the pieces joined by "|", from one Python run.
    std::string program = "import re, json\ns = 'ab\\nb a'\nprint(json.dumps([";
    std::string script = "var s = \"ab\\nb a\";\n";
    for (const EmptyEnd& p : patterns) {
        program += std::string("[re.sub(r'") + p.pattern + "', '-', s, flags=" + p.python + "), '|'.join(re.split(r'" +
                   p.pattern + "', s, flags=" + p.python + "))],";
        script += "var p = RegexPattern.compile(" + literal(p.pattern) + ", " + p.flags + ");\n"
                  "var parts = p.split(s); var joined = \"\"; for (var i = 0; i < parts.length; i++) "
                  "joined = joined + (i ? \"|\" : \"\") + parts[i];\n"
                  "out.report(p.matcher(s).replaceAll(\"-\"), joined);\n";
    }
    program += "]))\n";
    const QJsonArray expected = pythonJsonArray(program);
    ASSERT_EQ(expected.size(), static_cast<int>(std::size(patterns)));
    LogRecorder log;
    run(script);
    ASSERT_EQ(values.size(), std::size(patterns)) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
        const QJsonArray answer = expected[static_cast<int>(i)].toArray();
        EXPECT_EQ(values[i][0].toQString().toStdString(), answer[0].toString().toStdString()) << patterns[i].pattern;
        EXPECT_EQ(values[i][1].toQString().toStdString(), answer[1].toString().toStdString()) << patterns[i].pattern;
    }
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up")).empty())
        << log.texts().join(QLatin1Char('\n')).toStdString();
}

// A look-ahead before an optional part and what must follow it: the engine's start-up
// optimisations lost such matches ("(?=a)b*a" found nothing in "a"), which Python's re finds;
// the patterns read back as they were given.
TEST_F(RegexAgainstPython, ALookAheadBeforeAnOptionalPartFindsPythonsMatch) {
    struct Case {
        const char* pattern;  // as Python's raw literal holds it
        const char* subject;
        const char* flags;    // a script expression
        const char* python;   // re's flags
    };
    const Case cases[] = {{"(?=a)b*a", "a", "0", "0"},           {"(?=a)x?a", "ba", "0", "0"},
                          {"(?=a)1{0,3}?a", ".ac", "0", "0"},    {"(?=a)b*?a", "a", "0", "0"},
                          {"(?=a)x??a", "ba", "0", "0"},         {"(?=a).*a", "xa", "RegexPattern.DOTALL", "re.S"},
                          {"(?=a)(b)*a", "ca", "0", "0"},        {"(?=a)\\d{0,2}a", "1a", "RegexPattern.CASELESS", "re.I"}};
    std::string program = "import re, json\nprint(json.dumps([";
    std::string script;
    for (const Case& c : cases) {
        program += std::string("(lambda m: [m.start(), m.end()] if m else None)(re.search(r'") + c.pattern + "', '" +
                   c.subject + "', " + c.python + ")),";
        script += "var p = RegexPattern.compile(" + literal(c.pattern) + ", " + c.flags + "); var m = p.matcher(\"" +
                  c.subject + "\");\nout.report(m.hasMatch, m.start(), m.end(), p.pattern == " + literal(c.pattern) +
                  ", m.pattern.pattern == p.pattern);\n";
    }
    program += "]))\n";
    const QJsonArray expected = pythonJsonArray(program);
    ASSERT_EQ(expected.size(), static_cast<int>(std::size(cases)));
    run(script);
    ASSERT_EQ(lines.size(), std::size(cases)) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QJsonArray span = expected[static_cast<int>(i)].toArray();
        ASSERT_EQ(span.size(), 2) << cases[i].pattern << ": Python finds it";
        EXPECT_EQ(lines[i], "true " + std::to_string(span[0].toInt()) + " " + std::to_string(span[1].toInt()) + " true true")
            << cases[i].pattern << " on " << cases[i].subject;
    }
}

// A text with a lone surrogate, which Python's re searches, is one the engine refuses whole:
// its "no match" is told as no answer, and not as a search that gave up.
TEST_F(RegexAgainstPython, ATextTheEngineRefusesIsToldAsSuch) {
    ASSERT_EQ(pythonBytes("str(bool(__import__('re').search('a', '\\ud800a'))).encode()").toStdString(), "True");
    LogRecorder log;
    EXPECT_EQ(run("out.report(RegexPattern.matches(\"a\", \"\\ud800a\"));\n"), std::vector<std::string>{"false"});
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up")).empty());
    const std::vector<QString> told = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("lone surrogate"));
    ASSERT_EQ(told.size(), 1u) << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("RegexPattern.matches: the text holds a lone surrogate at position 0")))
        << told[0].toStdString();
}

// --- reads and the native interface ---

class RegexObjects : public CoreScript {};

TEST_F(RegexObjects, EachPatternReadIsANewObject) {
    ASSERT_EQ(run("var m = RegexPattern.compile(\"a\").matcher(\"a\"); out.report(m.pattern, m.pattern);"),
              std::vector<std::string>{"<JEX::Common::Core::RegexPattern> <JEX::Common::Core::RegexPattern>"});
    IJEXObject* first = values.at(0).at(0).object();
    IJEXObject* second = values.at(0).at(1).object();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(static_cast<RegexPatternObject*>(first)->getQRegExp(),
              static_cast<RegexPatternObject*>(second)->getQRegExp());
}

TEST_F(RegexObjects, WrapsAndGivesBackNativeExpressions) {
    // Options without a script flag stay in the expression; the flags show only the four.
    const QRegularExpression expression(QStringLiteral("a b"), QRegularExpression::CaseInsensitiveOption |
                                                                   QRegularExpression::ExtendedPatternSyntaxOption);
    Reference::Local<IJEXObject> wrapped = RegexPatternObject::fromQRegExp(context(), expression);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->cls().name(), qn(u"JEX::Common::Core::RegexPattern"));
    const RegexPatternObject* pattern = dynamic_cast<RegexPatternObject*>(wrapped.get());
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->getQRegExp(), expression);
    EXPECT_EQ(wrapped->property(sym(u"flags"), -1).get().toInteger(), 1);
    EXPECT_EQ(str(wrapped->property(sym(u"pattern"), -1).get().toString()), "a b");

    // An invalid expression is taken as it is; its matcher counts -1 groups.
    Reference::Local<IJEXObject> invalid = RegexPatternObject::fromQRegExp(context(), QRegularExpression("(a"));
    Variant matcher = invalid->method(sym(u"matcher"), -1).invoke({Variant(Primitive::String(string_t(u"(a")))}, false);
    ASSERT_NE(matcher.object(), nullptr);
    EXPECT_EQ(matcher.object()->property(sym(u"groupCount"), -1).get().toInteger(), -1);
    EXPECT_FALSE(matcher.object()->property(sym(u"hasMatch"), -1).get().toBoolean());
    EXPECT_EQ(str(matcher.object()->method(sym(u"replaceAll"), -1)
                      .invoke({Variant(Primitive::String(string_t(u"x")))}, false)
                      .toString()),
              "(a");
}

} // namespace
} // namespace jex::test
