#include <jexc/jexconf/parser.h>

#include "support/log_capture.h"

#include <jex/logging/log.h>
#include <jex/types/symbol.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrl>

#include <chrono>
#include <iterator>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using jex::LogLevel;
using jex::LogType;
using jex::Primitive;
using jex::string_t;
using jex::compiler::common::SourceHolder;
using jex::compiler::jexconf::Parser;
using jex::test::CaptureSink;
using jex::test::ScopedSink;

// A result as "key" -> "kind:value", keys lower-cased: keys compare without regard to case,
// and the letter case they print with is whichever the process interned first.
using Entries = std::map<std::string, std::string>;

std::string describe(const Primitive& v) {
    if (v.isNull())
        return "null";
    if (v.isBoolean())
        return v.getBoolean() ? "b:true" : "b:false";
    if (v.isInteger())
        return "i:" + std::to_string(v.getInteger());
    if (v.isNumber())
        return "n:" + QString::number(v.getNumber(), 'g', 17).toStdString();
    if (v.isString())
        return "s:" + v.getString().toUtf8();
    return "unexpected type " + std::to_string(static_cast<int>(v.type()));
}

Entries describe(const Parser::Result& result) {
    Entries out;
    for (const auto& [key, value] : result)
        out[QString(key.str()).toLower().toStdString()] = describe(value);
    return out;
}

// One expected warning: its category and its text, or for the hard-failure form the text
// after the "file:line - " prefix, whose line number is the parser's own business.
struct Warning {
    LogType type;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const Warning& w) {
    return os << static_cast<int>(w.type) << " \"" << w.text << '"';
}
bool operator==(const Warning& a, const Warning& b) { return a.type == b.type && a.text == b.text; }

Warning skipped(const char* at) { return {LogType::Compiler, std::string("jexconf parser error - @") + at}; }
Warning hardFailure(const char* at) { return {LogType::Other, std::string("error : @") + at}; }

struct Outcome {
    Entries entries;
    std::vector<Warning> warnings;
};

Outcome run(const SourceHolder& source, Parser::SeparatorMode mode) {
    CaptureSink sink;
    Outcome out;
    {
        ScopedSink scoped(&sink);
        out.entries = describe(Parser::parse(source, mode));
    }
    static const QRegularExpression prefix(QStringLiteral("^parser\\.cpp:[0-9]+ - "));
    for (const jex::test::LogEntry& e : sink.entries()) {
        EXPECT_EQ(e.level, LogLevel::Warning) << e.text.toStdString();
        QString text = e.text;
        if (e.type == LogType::Other) {
            EXPECT_TRUE(prefix.match(text).hasMatch()) << text.toStdString();
            text.remove(prefix);
        }
        out.warnings.push_back({e.type, text.toStdString()});
    }
    return out;
}

Outcome run(const char16_t* text, Parser::SeparatorMode mode) {
    return run(SourceHolder(QUrl(), string_t(text)), mode);
}

class JexconfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { jex::Log::setLogLevel(LogLevel::Verbose); }
    static void TearDownTestSuite() { jex::Log::setLogLevel(LogLevel::Silent); }
};

struct Case {
    const char* name;
    const char16_t* text;
    Entries entries;
    std::vector<Warning> warnings;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void expectCase(const Case& c, Parser::SeparatorMode mode) {
    const Outcome out = run(c.text, mode);
    EXPECT_EQ(out.entries, c.entries);
    EXPECT_EQ(out.warnings, c.warnings);
}

// ---------------------------------------------------------------------------
// Conf-file lines

class ConfFileCases : public JexconfTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ConfFileCases, ReadsEntriesAndWarnings) { expectCase(GetParam(), Parser::ConfFile); }

const Case kConfFileCases[] = {
    {"Empty", u"", {}, {}},
    {"OnlyCommentsAndBlankLines", u"# a\n\n   // b\n\t\r\n/* c\n d */\n;\n;;", {}, {}},
    {"NoFinalLineBreak", u"a = 1", {{"a", "i:1"}}, {}},
    {"ValueKinds",
     u"timeout = 30\nname = 'x y'\nflag = TRUE\nratio = -0.5\nmode = fast",
     {{"timeout", "i:30"}, {"name", "s:x y"}, {"flag", "b:true"}, {"ratio", "n:-0.5"}, {"mode", "s:fast"}},
     {}},
    {"MoreValueKinds",
     u"f = False\nq = \"a\\tb\"\nneg = -7\nspaced = - 7\nexp = 1.5e3\nraw = `Hello World`\n"
     u"uni = 値",
     {{"f", "b:false"},
      {"q", "s:a\tb"},
      {"neg", "i:-7"},
      {"spaced", "i:-7"},
      {"exp", "n:1500"},
      {"raw", "s:Hello World"},
      {"uni", "s:値"}},
     {}},
    {"IntegerBeyondRangeIsNumber", u"big = 9223372036854775808\nsmall = -9223372036854775808",
     {{"big", "n:9.2233720368547758e+18"}, {"small", "i:-9223372036854775808"}}, {}},
    {"DottedKeysIgnoreCaseFirstWins", u"a.b = 1\nA.B = 2", {{"a::b", "i:1"}}, {}},
    {"DashSeparatesLikeDot", u"a-b = 1\na.b = 2", {{"a::b", "i:1"}}, {}},
    {"RepeatedKeyFirstWins", u"Timeout = 1\ntimeout = 'two'\nTIMEOUT = 3", {{"timeout", "i:1"}}, {}},
    {"EmptyBackquotedKeyPart", u"`` = 1\n``.`` = 2", {{"", "i:1"}, {"::", "i:2"}}, {}},
    {"KeywordsAreWords", u"if.for = while\n`my key` = 1", {{"if::for", "s:while"}, {"my key", "i:1"}}, {}},
    {"MissingValueIsNull", u"a =\nb = ;c=", {{"a", "null"}, {"b", "null"}, {"c", "null"}}, {}},
    {"NullLiteralStoredThenReported", u"a = null", {{"a", "null"}}, {skipped("1, 1")}},
    {"SecondValueSkipsLineAfterStoring", u"x = 0\n  a = 1 2", {{"x", "i:0"}, {"a", "i:1"}}, {skipped("2, 3")}},
    {"FixedLiteralIsNoValue", u"a = 1.5f", {{"a", "null"}}, {skipped("1, 1")}},
    {"MinusWordIsNoValue", u"a = - b", {{"a", "null"}}, {skipped("1, 1")}},
    {"LineWithoutEqualSkipped", u"x y\nb = 2", {{"b", "i:2"}}, {skipped("1, 1")}},
    {"LineStartingWithValueSkipped", u"b = 2\n=1\n 'k' = 3", {{"b", "i:2"}}, {skipped("2, 1"), skipped("3, 2")}},
    {"UnknownCharactersSkipped", u"@@@ ~ \\\nb=1", {{"b", "i:1"}}, {skipped("1, 1")}},
    {"SemicolonEndsLine", u"a = 1; b = 2", {{"a", "i:1"}, {"b", "i:2"}}, {}},
    {"AmpersandIsNoSeparator", u"a = 1 & b = 2", {{"a", "i:1"}}, {skipped("1, 1")}},
    {"CommentsAfterValues", u"a = 1 # one\nb = 2 // two\nc = /* three */ 3", {{"a", "i:1"}, {"b", "i:2"}, {"c", "i:3"}},
     {}},
    {"CrLfLineEnds", u"a = 1\r\nb = 2\r\n", {{"a", "i:1"}, {"b", "i:2"}}, {}},
    {"UnquotedUrlKeepsWordBeforeColon", u"home = http://example.org/x\nb = 2", {{"home", "s:http"}, {"b", "i:2"}},
     {skipped("1, 1")}},
    {"UnterminatedStringIsLeftOutWithTheRest", u"a = 1\nb = \"x\nc = 2", {{"a", "i:1"}},
     {{LogType::Compiler, "jexconf parser error - @2, 5: the string of b does not end: b = \"x (the setting and the "
                          "rest of the text are not read)"}}},
    {"QuoteAfterABackslashEndsNothing", u"b = 'x\\'", {},
     {{LogType::Compiler, "jexconf parser error - @1, 5: the string of b does not end: b = 'x\\' (the setting and "
                          "the rest of the text are not read)"}}},
    {"DotWithoutKeyPartEndsParse", u"a = 1\na. = 1\nb = 2", {{"a", "i:1"}}, {hardFailure("2, 4")}},
    {"DashBeforeNumberEndsParse", u"size-1 = 2\nb = 3", {}, {hardFailure("1, 6")}},
    {"DotAtEndOfTextEndsParse", u"a.", {}, {hardFailure("1, 3")}},
};

INSTANTIATE_TEST_SUITE_P(Table, ConfFileCases, ::testing::ValuesIn(kConfFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// URL-query pairs

class UrlQueryCases : public JexconfTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UrlQueryCases, ReadsEntriesAndWarnings) { expectCase(GetParam(), Parser::UrlQuery); }

const Case kUrlQueryCases[] = {
    {"Empty", u"", {}, {}},
    {"Pairs", u"a=1&b=two&c='x y'", {{"a", "i:1"}, {"b", "s:two"}, {"c", "s:x y"}}, {}},
    {"DoubleAmpersandIsTwoSeparators", u"a=1&&b=2", {{"a", "i:1"}, {"b", "i:2"}}, {}},
    {"TrailingAndEmptyPairs", u"&&a=1&", {{"a", "i:1"}}, {}},
    {"SemicolonIsNoSeparator", u"a=1;b=2", {{"a", "i:1"}}, {skipped("1, 1")}},
    {"LineBreakIsNoSeparator", u"a=1\nb=2", {{"a", "i:1"}}, {skipped("1, 1")}},
    {"BadPairSkipped", u"a=1&x y&c=3", {{"a", "i:1"}, {"c", "i:3"}}, {skipped("1, 5")}},
    {"FirstOccurrenceWins", u"user.Name=a&USER.name=b", {{"user::name", "s:a"}}, {}},
    {"UnquotedUrlEndsInComment", u"url=http://x.org/y&b=1", {{"url", "s:http"}}, {skipped("1, 1")}},
    {"HashStartsComment", u"a=1#&b=2", {{"a", "i:1"}}, {}},
    {"DotWithoutKeyPartEndsParse", u"a=1&b.=2&c=3", {{"a", "i:1"}}, {hardFailure("1, 7")}},
};

INSTANTIATE_TEST_SUITE_P(Table, UrlQueryCases, ::testing::ValuesIn(kUrlQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Messages, modes and values

TEST_F(JexconfTest, SkippedLineNamesTheSourceUrl) {
    const SourceHolder source(QUrl(QStringLiteral("file:///opt/app/settings.jexconf")), string_t(u"a = 1\n  oops\n"));
    const Outcome out = run(source, Parser::ConfFile);
    EXPECT_EQ(out.entries, (Entries{{"a", "i:1"}}));
    EXPECT_EQ(out.warnings, (std::vector<Warning>{
                                {LogType::Compiler, "jexconf parser error - file:///opt/app/settings.jexconf@2, 3"}}));
}

TEST_F(JexconfTest, UnknownModeGivesNothingAndLogsNothing) {
    const Outcome out = run(u"a = 1\nbad line\nb. = 2", static_cast<Parser::SeparatorMode>(2));
    EXPECT_TRUE(out.entries.empty());
    EXPECT_TRUE(out.warnings.empty());
}

TEST_F(JexconfTest, WarningsFollowTheCategoryLevels) {
    jex::Log::setLogLevel(LogType::Compiler, LogLevel::Error);
    jex::Log::setLogLevel(LogType::Other, LogLevel::Error);
    const Outcome out = run(u"bad line\na. = 1", Parser::ConfFile);
    jex::Log::setLogLevel(LogLevel::Verbose);
    EXPECT_TRUE(out.warnings.empty());
}

TEST_F(JexconfTest, WordValueKeepsItsOwnLetterCase) {
    // Another spelling of the same symbol, interned first as the runtime might have done.
    (void)jex::symbol_t::intern(jex::symbol_t::fromString(string_t(u"LOUDVALUE")));
    (void)jex::symbol_t::intern(jex::symbol_t::fromString(string_t(u"QUIET")));
    const Outcome out = run(u"a = LoudValue\nb = `quiet`", Parser::ConfFile);
    EXPECT_EQ(out.entries, (Entries{{"a", "s:LoudValue"}, {"b", "s:quiet"}}));
}

TEST_F(JexconfTest, ResultValuesAreTyped) {
    const Parser::Result r =
        Parser::parse(SourceHolder(QUrl(), string_t(u"n = 2.25\ni = 4\ns = '4'")), Parser::ConfFile);
    ASSERT_EQ(r.size(), 3u);
    const auto key = [](const char16_t* k) { return jex::qname_t::fromString(string_t(k)); };
    EXPECT_TRUE(r.at(key(u"n")).isNumber());
    EXPECT_DOUBLE_EQ(r.at(key(u"N")).getNumber(), 2.25);
    EXPECT_EQ(r.at(key(u"i")).getInteger(), 4);
    EXPECT_EQ(r.at(key(u"s")).getString(), string_t(u"4"));
}

// Each entry's value as the text writes it, for messages that name a value no Primitive holds
// as written; the first occurrence of a key gives it, as it gives the value.
TEST_F(JexconfTest, GivesTheValueTextsAsWritten) {
    Parser::Written written;
    const Parser::Result r = Parser::parse(
        SourceHolder(QUrl(), string_t(u"a = 9223372036854775808\nb = - 1e309 // far\nc = 'x' ; d =\n"
                                      "e = 5.0\ne = 6\nf = `Word`\ng = \"never ends")),
        Parser::ConfFile, &written);
    const auto text = [&](const char16_t* k) {
        const auto it = written.find(jex::qname_t::fromString(string_t(k)));
        return it == written.end() ? std::string("<none>") : it->second.toUtf8();
    };
    EXPECT_EQ(text(u"a"), "9223372036854775808");
    EXPECT_EQ(text(u"b"), "- 1e309");
    EXPECT_EQ(text(u"c"), "'x'");
    EXPECT_EQ(text(u"d"), "");
    EXPECT_EQ(text(u"E"), "5.0");
    EXPECT_EQ(text(u"f"), "`Word`");
    EXPECT_EQ(text(u"g"), "<none>");
    EXPECT_EQ(written.size(), r.size());
    EXPECT_TRUE(r.at(jex::qname_t::fromString(string_t(u"b"))).isNumber());
}

TEST_F(JexconfTest, ParsesOnSeveralThreadsAtOnce) {
    const SourceHolder source(QUrl(), string_t(u"a.b = 1\nc = 'two'\nd = true\ne = -2.5"));
    const Entries expected{{"a::b", "i:1"}, {"c", "s:two"}, {"d", "b:true"}, {"e", "n:-2.5"}};
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                if (describe(Parser::parse(source, t % 2 ? Parser::ConfFile : Parser::UrlQuery)) !=
                    (t % 2 ? expected : Entries{{"a::b", "i:1"}}))
                    ++mismatches[static_cast<std::size_t>(t)];
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

// ---------------------------------------------------------------------------
// Malformed input: never a crash, a hang or a value the language cannot hold

void expectWellFormed(const Parser::Result& result) {
    for (const auto& entry : result) {
        const Primitive& value = entry.second;
        EXPECT_TRUE(value.isNull() || value.isBoolean() || value.isInteger() || value.isNumber() || value.isString())
            << static_cast<int>(value.type());
    }
}

TEST_F(JexconfTest, MalformedTextsReturn) {
    using namespace std::string_literals;
    jex::Log::setLogLevel(LogLevel::Silent);
    const std::u16string texts[] = {
        u"a = 'unterminated"s,
        u"a = \"unterminated\\"s,
        u"`unterminated = 1"s,
        u"a = `"s,
        u"``= 1"s,
        u"a = 1\0b = 2"s,
        u"a = 1\x1A b = 2"s,
        u"\xD800 = \xDC00"s,
        u"a = /* open comment"s,
        u"a.-b = 1"s,
        u"-a = 1"s,
        u"a = --1"s,
        u"a == 1"s,
        u"a = 0x"s,
        u"a = 0xFFFFFFFFFFFFFFFFFFFF"s,
        u"a = 1e99999"s,
        u"a = .5"s,
        u"a = 5."s,
        u"$a = 1\n$$b.c = 2\n@x = 3"s,
        u"a = <<{x}\nb = CSV{1}"s,
        u"\n\n\n;;;&&&...---==="s,
    };
    for (const std::u16string& text : texts)
        for (const auto mode : {Parser::ConfFile, Parser::UrlQuery})
            expectWellFormed(Parser::parse(SourceHolder(QUrl(), string_t(text)), mode));
    jex::Log::setLogLevel(LogLevel::Verbose);
}

TEST_F(JexconfTest, LongTextsParseInLinearTime) {
    jex::Log::setLogLevel(LogLevel::Silent);
    std::u16string manyLines, longKey = u"k", oneBadLine;
    for (int i = 0; i < 20000; ++i) {
        manyLines += u"key" + std::u16string(QString::number(i).toStdU16String()) + u" = " +
                     QString::number(i).toStdU16String() + u"\n";
        longKey += u".k";
        oneBadLine += u"x ";
    }
    longKey += u" = 1";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Parser::parse(SourceHolder(QUrl(), string_t(manyLines)), Parser::ConfFile).size(), 20000u);
    EXPECT_EQ(Parser::parse(SourceHolder(QUrl(), string_t(longKey)), Parser::ConfFile).begin()->first.to_symbols().size(),
              20001u);
    EXPECT_TRUE(Parser::parse(SourceHolder(QUrl(), string_t(oneBadLine)), Parser::UrlQuery).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    jex::Log::setLogLevel(LogLevel::Verbose);
}

TEST_F(JexconfTest, RandomTextsReturn) {
    jex::Log::setLogLevel(LogLevel::Silent);
    // Pieces that matter to the language, so the texts reach deep into the grammar.
    const char16_t* const pieces[] = {u"a", u"B", u"=", u".", u"-", u";", u"&", u"\n", u" ", u"1",
                                      u"2.5", u"3f", u"'s'", u"\"", u"`", u"#", u"//", u"/*", u"*/",
                                      u"true", u"NULL", u"\\", u"@", u":", u"\r", u"0x1", u"値"};
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), length(0, 40);
    for (int i = 0; i < 3000; ++i) {
        std::u16string text;
        for (std::size_t n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        expectWellFormed(Parser::parse(SourceHolder(QUrl(), string_t(text)),
                                       i % 2 ? Parser::ConfFile : Parser::UrlQuery));
    }
    jex::Log::setLogLevel(LogLevel::Verbose);
}

} // namespace
