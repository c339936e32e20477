#include <jexc/common/abstract_lexer.h>
#include <jexc/jex5/lexer.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace jex::compiler::common {
// Kinds print as their numbers in failure messages.
void PrintTo(TokenType type, std::ostream* os) { *os << static_cast<int>(type); }
} // namespace jex::compiler::common

namespace {

using jex::string_t;
using jex::compiler::common::AbstractLexer;
using jex::compiler::common::SourceHolder;
using jex::compiler::common::SourceLocation;
using jex::compiler::common::SourceRange;
using jex::compiler::common::Token;
using jex::compiler::common::token_pos_t;
using jex::compiler::common::TokenType;
using jex::compiler::common::Tokenizer;
using jex::compiler::jex5::Lexer;

SourceHolder holder(const char16_t* text) { return SourceHolder(QUrl(), string_t(text)); }

// The base cursor with the script language's options and no context rule; counts how
// often the context hook runs and exposes the protected tokenize for misuse tests.
class PlainLexer : public AbstractLexer {
public:
    explicit PlainLexer(const SourceHolder& source, Tokenizer::Option option = Tokenizer::Option{})
        : AbstractLexer(source, option) {}
    using AbstractLexer::tokenize;
    mutable int resolveCalls = 0;

protected:
    void resolvContextDependentToken(std::vector<Token>&) const override { ++resolveCalls; }
};

std::string text(const Token& t) { return t.getTokenString().toUtf8(); }

// ---------------------------------------------------------------------------
// Cursor

TEST(AbstractLexer, EmptyTextHoldsOnlyEof) {
    const SourceHolder src = holder(u"");
    PlainLexer lexer(src);
    EXPECT_EQ(lexer.firstToken().type, TokenType::Eof);
    EXPECT_EQ(lexer.firstMeaningfulToken().type, TokenType::Eof);
    EXPECT_EQ(lexer.curToken().type, TokenType::Eof);
    EXPECT_EQ(lexer.nextToken().type, TokenType::Eof);
    EXPECT_EQ(lexer.nextToken().type, TokenType::Eof);
    bool notInToken = false;
    EXPECT_TRUE(lexer.findTokenPos(SourceLocation(0), notInToken).empty());
    EXPECT_TRUE(notInToken);
}

TEST(AbstractLexer, TokenizesOnceOnFirstUse) {
    const SourceHolder src = holder(u"a b");
    PlainLexer lexer(src);
    EXPECT_EQ(lexer.resolveCalls, 0);
    EXPECT_EQ(lexer.tokens().size(), 3u);
    lexer.nextToken();
    lexer.findTokenPos(SourceLocation(1));
    EXPECT_EQ(lexer.resolveCalls, 1);
    EXPECT_EQ(&lexer.sourceHolder(), &src);
    EXPECT_EQ(lexer.src(), src.code().c_str());
    EXPECT_EQ(lexer.tokens().front().text, src.code().c_str());
}

TEST(AbstractLexer, EveryReaderTokenizesFirst) {
    const SourceHolder src = holder(u"a");
    PlainLexer a(src), b(src), c(src), d(src);
    a.ungetToken();
    Token semicolon(src.code().c_str(), TokenType::Semicolon, SourceLocation(1), 0);
    b.insertToken(semicolon);
    c.curToken();
    d.firstMeaningfulToken();
    for (PlainLexer* l : {&a, &b, &c, &d})
        EXPECT_EQ(l->resolveCalls, 1);
}

TEST(AbstractLexer, LexerOptionsReachTheTokenizer) {
    const SourceHolder src = holder(u"if true");
    PlainLexer plain(src);
    EXPECT_EQ(plain.firstToken().type, TokenType::If);
    PlainLexer noKeywords(src, Tokenizer::NoKeywords);
    EXPECT_EQ(noKeywords.firstToken().type, TokenType::Symbol);
    EXPECT_EQ(noKeywords.nextToken().type, TokenType::Symbol);
    EXPECT_EQ(noKeywords.nextToken().type, TokenType::Boolean);
}

TEST(AbstractLexer, ReadingPastTheEndKeepsAnsweringEof) {
    const SourceHolder src = holder(u"a b");
    PlainLexer lexer(src);
    EXPECT_EQ(text(lexer.nextToken()), "a");
    EXPECT_EQ(text(lexer.nextToken()), "b");
    EXPECT_EQ(lexer.nextToken().type, TokenType::Eof);
    EXPECT_EQ(lexer.nextToken().type, TokenType::Eof);
    EXPECT_EQ(lexer.curToken().type, TokenType::Eof);
    // The position went on growing: one step back is still past the end.
    lexer.ungetToken();
    EXPECT_EQ(lexer.curToken().type, TokenType::Eof);
    EXPECT_EQ(lexer.nextToken().type, TokenType::Eof);
}

TEST(AbstractLexer, StepsBackAndReadsAgain) {
    const SourceHolder src = holder(u"a b c");
    PlainLexer lexer(src);
    lexer.ungetToken(); // at 0: nothing to undo
    EXPECT_EQ(text(lexer.curToken()), "a");
    EXPECT_EQ(text(lexer.nextToken()), "a");
    EXPECT_EQ(text(lexer.curToken()), "a");
    EXPECT_EQ(text(lexer.nextToken()), "b");
    EXPECT_EQ(text(lexer.curToken()), "b");
    lexer.ungetToken();
    EXPECT_EQ(text(lexer.curToken()), "a");
    EXPECT_EQ(text(lexer.nextToken()), "b");
    lexer.ungetToken();
    lexer.ungetToken();
    lexer.ungetToken();
    EXPECT_EQ(text(lexer.nextToken()), "a");
}

TEST(AbstractLexer, ReleasedTokensAreTokenizedAgainWithTheSameAnswers) {
    const SourceHolder src = holder(u"a /* c */ b\nc");
    PlainLexer lexer(src);
    const std::vector<Token> before = lexer.tokens();
    EXPECT_EQ(text(lexer.nextToken()), "a");
    EXPECT_EQ(text(lexer.nextToken()), "b");
    lexer.releaseTokens();
    EXPECT_EQ(lexer.resolveCalls, 1);
    // The cursor keeps its place in the list made again.
    EXPECT_EQ(text(lexer.curToken()), "b");
    EXPECT_EQ(lexer.resolveCalls, 2);
    EXPECT_EQ(text(lexer.nextToken()), "c");
    const std::vector<Token>& after = lexer.tokens();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].type, before[i].type) << i;
        EXPECT_EQ(after[i].range, before[i].range) << i;
    }
    EXPECT_EQ(lexer.findTokenPos(SourceLocation(5)).id(), 0u); // the comment after "a"
}

TEST(AbstractLexer, InsertedTokenIsReadInFrontOfTheCurrentOne) {
    const SourceHolder src = holder(u"x = 1\ny");
    PlainLexer lexer(src);
    lexer.nextToken();
    lexer.nextToken();
    const Token current = lexer.nextToken();
    ASSERT_EQ(text(current), "1");
    EXPECT_EQ(text(lexer.nextToken()), "y");

    // The parser finds y where it wanted ";": it inserts one before y and reads again.
    lexer.insertToken(Token(src.code().c_str(), TokenType::Semicolon, current.range.end(), 0));
    lexer.ungetToken();
    const Token inserted = lexer.nextToken();
    EXPECT_EQ(inserted.type, TokenType::Semicolon);
    EXPECT_EQ(inserted.range, SourceRange(SourceLocation(5)));
    EXPECT_EQ(text(lexer.nextToken()), "y");
    EXPECT_EQ(lexer.nextToken().type, TokenType::Eof);
}

TEST(AbstractLexer, InsertedTokenDoesNotMoveThePosition) {
    const SourceHolder src = holder(u"a b");
    PlainLexer lexer(src);
    lexer.insertToken(Token(src.code().c_str(), TokenType::Semicolon, SourceLocation(0), 0));
    EXPECT_EQ(lexer.nextToken().type, TokenType::Semicolon);
    EXPECT_EQ(text(lexer.nextToken()), "a");
    // Once read, another token may wait.
    lexer.insertToken(Token(src.code().c_str(), TokenType::Comma, SourceLocation(1), 0));
    EXPECT_EQ(lexer.nextToken().type, TokenType::Comma);
    EXPECT_EQ(text(lexer.nextToken()), "b");
}

using AbstractLexerDeathTest = ::testing::Test;

TEST_F(AbstractLexerDeathTest, OnlyOneTokenMayWait) {
    const SourceHolder src = holder(u"a");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            PlainLexer lexer(src);
            lexer.insertToken(Token(src.code().c_str(), TokenType::Semicolon, SourceLocation(1), 0));
            lexer.insertToken(Token(src.code().c_str(), TokenType::Semicolon, SourceLocation(1), 0));
        },
        "assert\\(mInsertedToken.type == TokenType::Unknown\\) failed");
}

TEST_F(AbstractLexerDeathTest, InsertedTokenMustHaveNoLength) {
    const SourceHolder src = holder(u"a");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            PlainLexer lexer(src);
            lexer.insertToken(Token(src.code().c_str(), TokenType::Semicolon, SourceLocation(0), 1));
        },
        "assert\\(newToken.range.distance\\(\\) == 0\\) failed");
}

TEST_F(AbstractLexerDeathTest, TokenizingTwiceIsMisuse) {
    const SourceHolder src = holder(u"a");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            PlainLexer lexer(src);
            lexer.tokens();
            lexer.tokenize();
        },
        "assert\\(mTokens.empty\\(\\)\\) failed");
}

// A lexer that skips names (and, when asked, everything) as meaningless.
class PickyLexer : public AbstractLexer {
public:
    PickyLexer(const SourceHolder& source, bool nothingMeans)
        : AbstractLexer(source, Tokenizer::Option{}), mNothingMeans(nothingMeans) {}
    bool isMeaningfulToken(TokenType type) const override {
        return !mNothingMeans && type != TokenType::Symbol;
    }

private:
    bool mNothingMeans;
};

TEST(AbstractLexer, FirstMeaningfulTokenAsksTheDerivedLexer) {
    const SourceHolder src = holder(u"a b 42 c");
    PickyLexer lexer(src, false);
    EXPECT_EQ(lexer.firstToken().type, TokenType::Symbol);
    EXPECT_EQ(lexer.firstMeaningfulToken().getInteger(), 42);
}

TEST_F(AbstractLexerDeathTest, NoMeaningfulTokenIsMisuse) {
    const SourceHolder src = holder(u"a");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            PickyLexer lexer(src, true);
            lexer.firstMeaningfulToken();
        },
        "assert\\(found != mTokens.end\\(\\)\\) failed");
}

TEST(AbstractLexer, BaseLexerJudgesCommentsAndLineBreaksMeaningless) {
    const SourceHolder src = holder(u"");
    PlainLexer lexer(src);
    EXPECT_FALSE(lexer.isMeaningfulToken(TokenType::Comment));
    EXPECT_FALSE(lexer.isMeaningfulToken(TokenType::NewLine));
    EXPECT_TRUE(lexer.isMeaningfulToken(TokenType::Eof));
    EXPECT_TRUE(lexer.isMeaningfulToken(TokenType::Symbol));
}

// ---------------------------------------------------------------------------
// Locations to tokens

constexpr std::uint64_t kNone = ~std::uint64_t(0);

TEST(AbstractLexerFindTokenPos, SmallTexts) {
    struct Case {
        const char16_t* text;
        std::int64_t location;
        std::uint64_t index;
        bool notInToken;
    } cases[] = {
        {u"ab cd", 0, 0, false},  {u"ab cd", 1, 0, false}, {u"ab cd", 2, 0, true},
        {u"ab cd", 3, 1, false},  {u"ab cd", 4, 1, false}, {u"ab cd", 5, 1, true},
        {u"ab cd", 99, 1, true},  {u"ab cd", -1, kNone, true},
        {u" ab cd", 0, kNone, true}, {u" ab cd", 1, 0, false},
        {u"", 0, kNone, true},    {u"   ", 1, kNone, true},
        {u"x", 0, 0, false},      {u"x", 1, 0, true},
        // Comments are not in the list: their text lies in the gap after a token.
        {u"a /* c */ b", 4, 0, true}, {u"a /* c */ b", 10, 1, false},
    };
    for (const Case& c : cases) {
        const SourceHolder src = holder(c.text);
        PlainLexer lexer(src);
        bool notInToken = !c.notInToken;
        const token_pos_t pos = lexer.findTokenPos(SourceLocation(c.location), notInToken);
        EXPECT_EQ(pos.id(), c.index) << string_t(c.text).toUtf8() << " @" << c.location;
        EXPECT_EQ(notInToken, c.notInToken) << string_t(c.text).toUtf8() << " @" << c.location;
        // The one-argument form answers only for gaps.
        EXPECT_EQ(lexer.findTokenPos(SourceLocation(c.location)).id(), c.notInToken ? c.index : kNone)
            << string_t(c.text).toUtf8() << " @" << c.location;
    }
}

// The answer by a plain walk over the list, to check the halving search against.
token_pos_t referenceFind(const std::vector<Token>& tokens, SourceLocation l, bool& notInToken) {
    notInToken = true;
    if (tokens.size() <= 1 || l < tokens.front().range.begin())
        return token_pos_t();
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].range.contains(l)) {
            notInToken = false;
            return token_pos_t(i);
        }
        if (l < tokens[i + 1].range.begin())
            return token_pos_t(i);
    }
    return token_pos_t(tokens.size() - 2);
}

TEST(AbstractLexerFindTokenPos, HalvingSearchAgreesWithAPlainWalk) {
    // Tokens of varying lengths and gaps, including zero-length literal bodies.
    QString text;
    for (int i = 0; i < 120; ++i) {
        text += QString(i % 4, QLatin1Char(' '));
        text += QString::number(i * 37);
        if (i % 9 == 0)
            text += QStringLiteral(" x << {}");
        if (i % 5 == 0)
            text += QStringLiteral("  // c\n");
    }
    const SourceHolder src{QUrl(), string_t(text)};
    PlainLexer lexer(src);
    const std::vector<Token>& tokens = lexer.tokens();
    ASSERT_GT(tokens.size(), 200u);
    for (std::int64_t l = -2; l <= text.size() + 2; ++l) {
        bool expectedFlag = false;
        bool flag = false;
        const token_pos_t expected = referenceFind(tokens, SourceLocation(l), expectedFlag);
        EXPECT_EQ(lexer.findTokenPos(SourceLocation(l), flag), expected) << l;
        EXPECT_EQ(flag, expectedFlag) << l;
    }
}

// ---------------------------------------------------------------------------
// The script lexer's context rule

std::vector<TokenType> kinds(const char16_t* text) {
    const SourceHolder src = holder(text);
    Lexer lexer(src);
    std::vector<TokenType> out;
    for (const Token& t : lexer.tokens())
        out.push_back(t.type);
    return out;
}

TEST(ScriptLexer, ContextDecidesVarClassAndMixin) {
    using T = TokenType;
    struct Case {
        const char16_t* text;
        std::vector<TokenType> kinds;
    } cases[] = {
        {u"var x = 1;", {T::Var, T::Symbol, T::Equal, T::Integer, T::Semicolon, T::Eof}},
        {u"var x;", {T::Var, T::Symbol, T::Semicolon, T::Eof}},
        {u"var x : y", {T::Var, T::Symbol, T::Colon, T::Symbol, T::Eof}},
        {u"f(var a, var b)",
         {T::Symbol, T::LeftParen, T::Var, T::Symbol, T::Comma, T::Var, T::Symbol, T::RightParen, T::Eof}},
        {u"for (var i in s)", {T::For, T::LeftParen, T::Var, T::Symbol, T::In, T::Symbol, T::RightParen, T::Eof}},
        {u"VAR x = 1", {T::Var, T::Symbol, T::Equal, T::Integer, T::Eof}},
        {u"var x", {T::Symbol, T::Symbol, T::Eof}},
        {u"var x + 1", {T::Symbol, T::Symbol, T::Plus, T::Integer, T::Eof}},
        {u"var = 1", {T::Symbol, T::Equal, T::Integer, T::Eof}},
        {u"var 1 = 1", {T::Symbol, T::Integer, T::Equal, T::Integer, T::Eof}},
        {u"var var = 1", {T::Var, T::Symbol, T::Equal, T::Integer, T::Eof}},
        {u"variable x = 1", {T::Symbol, T::Symbol, T::Equal, T::Integer, T::Eof}},
        {u"`var` x = 1", {T::Symbol, T::Symbol, T::Equal, T::Integer, T::Eof}},
        {u"$var x = 1", {T::DollarName, T::Symbol, T::Equal, T::Integer, T::Eof}},
        {u"var /* c */ x # d\n = 1", {T::Var, T::Symbol, T::Equal, T::Integer, T::Eof}},

        {u"class A {}", {T::Class, T::Symbol, T::LeftBrace, T::RightBrace, T::Eof}},
        {u"Class A", {T::Class, T::Symbol, T::Eof}},
        {u"class {}", {T::Symbol, T::LeftBrace, T::RightBrace, T::Eof}},
        {u"x = class;", {T::Symbol, T::Equal, T::Symbol, T::Semicolon, T::Eof}},
        {u"class class A", {T::Class, T::Class, T::Symbol, T::Eof}},

        {u"mixin class A {}", {T::Mixin, T::Class, T::Symbol, T::LeftBrace, T::RightBrace, T::Eof}},
        {u"class A mixin B { mixin }",
         {T::Class, T::Symbol, T::Mixin, T::Symbol, T::LeftBrace, T::Symbol, T::RightBrace, T::Eof}},
        {u"class A extends B mixin C {}",
         {T::Class, T::Symbol, T::Extends, T::Symbol, T::Mixin, T::Symbol, T::LeftBrace, T::RightBrace, T::Eof}},
        {u"class A {} mixin class B {}",
         {T::Class, T::Symbol, T::LeftBrace, T::RightBrace, T::Mixin, T::Class, T::Symbol, T::LeftBrace,
          T::RightBrace, T::Eof}},
        {u"mixin = 1", {T::Symbol, T::Equal, T::Integer, T::Eof}},
        {u"mixin mixin class A",
         {T::Symbol, T::Mixin, T::Class, T::Symbol, T::Eof}},
        {u"x mixin class A", {T::Symbol, T::Mixin, T::Class, T::Symbol, T::Eof}},
        {u"var class = 1", {T::Var, T::Symbol, T::Equal, T::Integer, T::Eof}},
        // The words in any letter case; names that only begin like them stay names.
        {u"MiXiN ClAsS A", {T::Mixin, T::Class, T::Symbol, T::Eof}},
        {u"vars x = 1; classes A; mixins class B",
         {T::Symbol, T::Symbol, T::Equal, T::Integer, T::Semicolon, T::Symbol, T::Symbol, T::Semicolon, T::Symbol,
          T::Class, T::Symbol, T::Eof}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kinds(c.text), c.kinds) << string_t(c.text).toUtf8();
}

TEST(ScriptLexer, KindsKeepTheirFixedNumbers) {
    EXPECT_EQ(static_cast<int>(kinds(u"var x;").front()), 300);
    EXPECT_EQ(static_cast<int>(kinds(u"class A").front()), 307);
    EXPECT_EQ(static_cast<int>(kinds(u"mixin class A").front()), 317);
}

// Exposes the context rule, to run it over a list that still holds comments and breaks.
class OpenScriptLexer : public Lexer {
public:
    using Lexer::Lexer;
    using Lexer::resolvContextDependentToken;
};

TEST(ScriptLexer, ContextRuleSkipsCommentsAndLineBreaks) {
    const SourceHolder src = holder(u"mixin # m\n class /* c */ A\n{ var\n x\n = 1 }");
    std::vector<Token> tokens = Tokenizer::tokenize(src, Tokenizer::Option{}, {});
    OpenScriptLexer lexer(src);
    lexer.resolvContextDependentToken(tokens);
    std::vector<TokenType> meaningful;
    for (const Token& t : tokens) {
        if (t.type != TokenType::Comment && t.type != TokenType::NewLine)
            meaningful.push_back(t.type);
    }
    using T = TokenType;
    EXPECT_EQ(meaningful, (std::vector<TokenType>{T::Mixin, T::Class, T::Symbol, T::LeftBrace, T::Var,
                                                    T::Symbol, T::Equal, T::Integer, T::RightBrace, T::Eof}));
}

TEST(ScriptLexer, ContextRuleCopesWithListsWithoutEof) {
    const SourceHolder src = holder(u"mixin class A var x");
    std::vector<Token> tokens = Tokenizer::tokenize(src, Tokenizer::NoEofToken, {});
    OpenScriptLexer lexer(src);
    lexer.resolvContextDependentToken(tokens);
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].type, TokenType::Mixin);
    EXPECT_EQ(tokens[1].type, TokenType::Class);
    EXPECT_EQ(tokens[3].type, TokenType::Symbol);
}

} // namespace
