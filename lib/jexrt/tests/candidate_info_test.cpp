#include <jexrt/runtime/candidate_info.h>

#include "support/fatal_log.h"

#include <jex/logging/log.h>
#include <jex/types/fixed.h>

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <thread>
#include <vector>

namespace {

using jex::CandidateInfo;
using jex::Primitive;
using jex::string_t;
using jex::symbol_t;

std::vector<CandidateInfo> parse(const char16_t* text) {
    return CandidateInfo::fromStringLiteral(text, std::char_traits<char16_t>::length(text));
}

symbol_t symbolOf(const CandidateInfo& c) { return std::any_cast<symbol_t>(c.value()); }
const Primitive& primitiveOf(const CandidateInfo& c) { return std::any_cast<const Primitive&>(c.value()); }

TEST(CandidateInfoTest, FactoriesHoldTheirValues) {
    const CandidateInfo e = CandidateInfo::Enum(symbol_t(string_t(u"WindowState")));
    EXPECT_EQ(e.type(), CandidateInfo::Type::Enum);
    EXPECT_EQ(symbolOf(e), symbol_t(string_t(u"WindowState")));
    const CandidateInfo d = CandidateInfo::DollarConstant(symbol_t(string_t(u"$KEY")));
    EXPECT_EQ(d.type(), CandidateInfo::Type::DollarConstant);
    EXPECT_EQ(symbolOf(d).str(), string_t(u"$KEY"));
    const CandidateInfo i = CandidateInfo::Immediate(Primitive::Integer(5));
    EXPECT_EQ(i.type(), CandidateInfo::Type::Immediate);
    const CandidateInfo copy = i;
    EXPECT_EQ(primitiveOf(copy), Primitive::Integer(5));
}

TEST(CandidateInfoTest, EmptyTextGivesEmptyList) {
    EXPECT_TRUE(CandidateInfo::fromStringLiteral(u"", 0).empty());
    EXPECT_TRUE(parse(u"   ").empty());
}

TEST(CandidateInfoTest, SymbolCandidates) {
    struct Case {
        const char16_t* text;
        std::vector<std::pair<CandidateInfo::Type, const char16_t*>> expected;
    };
    using T = CandidateInfo::Type;
    const std::vector<Case> cases = {
        {u"enum:WindowState", {{T::Enum, u"WindowState"}}},
        {u"ENUM:WindowState", {{T::Enum, u"WindowState"}}},
        {u"Enum : WindowState", {{T::Enum, u"WindowState"}}},
        {u"enum:CryptoAlgorithm, enum:CryptpPadding, enum:CryptpMode",
         {{T::Enum, u"CryptoAlgorithm"}, {T::Enum, u"CryptpPadding"}, {T::Enum, u"CryptpMode"}}},
        {u"enum:A ,enum:B", {{T::Enum, u"A"}, {T::Enum, u"B"}}},
        {u"const:$KEY", {{T::DollarConstant, u"$KEY"}}},
        {u"CONST:$Key, enum:Mode", {{T::DollarConstant, u"$Key"}, {T::Enum, u"Mode"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string_t(c.text).q_str().toStdString());
        const std::vector<CandidateInfo> list = parse(c.text);
        ASSERT_EQ(list.size(), c.expected.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].type(), c.expected[i].first);
            // The exact text is kept, not only a case-blind equal symbol.
            EXPECT_EQ(symbolOf(list[i]).str(), string_t(c.expected[i].second));
        }
    }
}

TEST(CandidateInfoTest, ImmediateCandidates) {
    struct Case {
        const char16_t* text;
        Primitive expected;
    };
    const std::vector<Case> cases = {
        {u"immediate:\"abc\"", Primitive::String(string_t(u"abc"))},
        {u"immediate:'x y'", Primitive::String(string_t(u"x y"))},
        {u"IMMEDIATE:42", Primitive::Integer(42)},
        {u"immediate:1.5", Primitive::Number(1.5)},
        {u"immediate:2.25f", Primitive::Fixed(jex::fixed_t::fromString(string_t(u"2.25")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string_t(c.text).q_str().toStdString());
        const std::vector<CandidateInfo> list = parse(c.text);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].type(), CandidateInfo::Type::Immediate);
        EXPECT_EQ(primitiveOf(list[0]).type(), c.expected.type());
        EXPECT_EQ(primitiveOf(list[0]), c.expected);
    }
}

TEST(CandidateInfoTest, EachCallGetsItsOwnCopy) {
    static const char16_t kText[] = u"enum:A, immediate:1";
    std::vector<CandidateInfo> first = CandidateInfo::fromStringLiteral(kText, 19);
    first.clear();
    EXPECT_EQ(CandidateInfo::fromStringLiteral(kText, 19).size(), 2u);
    // A shorter view of the same literal is a text of its own.
    EXPECT_EQ(CandidateInfo::fromStringLiteral(kText, 6).size(), 1u);

    std::vector<std::size_t> sizes(3);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        threads.emplace_back([&sizes, i] { sizes[i] = CandidateInfo::fromStringLiteral(kText, 19).size(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(sizes, std::vector<std::size_t>(3, 2u));
}

class CandidateInfoDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void expectMalformed(const char16_t* text, const std::string& report) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            jex::Log::setLogLevel(jex::LogType::Runtime, jex::LogLevel::Fatal);
            (void)parse(text);
        },
        report);
}

TEST_F(CandidateInfoDeathTest, MalformedTextsEndTheProcessAtTheOffendingToken) {
    struct Case {
        const char16_t* text;
        const char* report;
    };
    const std::vector<Case> cases = {
        // A trailing comma is found wanting at the end of the text.
        {u"enum:A,", "invalid signature \n'enum:A,' @7\n        \\^\n"},
        {u"const:KEY", "invalid signature \n'const:KEY' @6\n       \\^\\^\\^\n"},
        {u"const:$", "invalid signature \n'const:\\$' @6\n       \\^\n"},
        {u"immediate:true", "invalid signature \n'immediate:true' @10\n           \\^\\^\\^\\^\n"},
        {u"immediate:-1", "invalid signature \n'immediate:-1' @10\n           \\^\n"},
        {u"enum WindowState", "invalid signature \n'enum WindowState' @5\n      \\^+\n"},
        {u"value:A", "invalid signature \n'value:A' @0\n \\^\\^\\^\\^\\^\n"},
        {u"enum:A enum:B", "invalid signature \n'enum:A enum:B' @7\n        \\^\\^\\^\\^\n"},
        {u"enum:$A", "invalid signature \n'enum:\\$A' @5\n      \\^\\^\n"},
        {u",enum:A", "invalid signature \n',enum:A' @0\n \\^\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        expectMalformed(c.text, c.report);
    }
}

} // namespace
