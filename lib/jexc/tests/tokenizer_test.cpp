#include <jexc/common/pegtl_util.h>
#include <jexc/common/tokenizer.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using jex::fixed_t;
using jex::string_t;
using jex::symbol_t;
using namespace jex::compiler::common;
using T = TokenType;
using O = Tokenizer::Option;

namespace {

const std::unordered_set<TokenType> kCommentsOnly{T::Comment};
const std::unordered_set<TokenType> kNothing{};

// One tokenized text; the holder lives as long as its tokens.
struct Scan {
    Scan(const std::u16string& text, O option = O(0),
         const std::unordered_set<TokenType>& leftOut = DEFAULT_MEANINGLESS_TOKEN_SET)
        : holder(QUrl(), string_t(text)), tokens(Tokenizer::tokenize(holder, option, leftOut)) {}

    std::vector<TokenType> kinds() const {
        std::vector<TokenType> k;
        for (const Token& t : tokens)
            k.push_back(t.type);
        return k;
    }
    string_t text(std::size_t i) const { return tokens.at(i).getTokenString(); }

    SourceHolder holder;
    std::vector<Token> tokens;
};

std::vector<TokenType> kinds(const std::u16string& text, O option = O(0)) { return Scan(text, option).kinds(); }

std::string describe(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

SourceRange range(std::int64_t b, std::int64_t e) { return SourceRange(SourceLocation(b), SourceLocation(e)); }

std::uint64_t hashOf(const char16_t* text) { return symbol_t::calcHash(string_t(text)); }

} // namespace

TEST(Tokenizer, KindsOfTexts) {
    const struct {
        std::u16string text;
        std::vector<TokenType> kinds;
    } cases[] = {
        {u"", {T::Eof}},
        {u"  \t\r\n ", {T::Eof}},
        {u"! != !=& % %= & && &= ( ) * *= + ++ += , - -- -= . ... / /= : :: ; < <= << = == ==& > >= >> ? ?? [ ] ^ { | || }",
         {T::Exclamation, T::ExclamationEqual, T::ExclamationEqualAmpersand, T::Percent, T::PercentEqual,
          T::Ampersand, T::AmpersandAmpersand, T::AmpersandEqual, T::LeftParen, T::RightParen, T::Asterisk,
          T::AsteriskEqual, T::Plus, T::PlusPlus, T::PlusEqual, T::Comma, T::Minus, T::MinusMinus, T::MinusEqual,
          T::Dot, T::Ellipsis, T::Slash, T::SlashEqual, T::Colon, T::ColonColon, T::Semicolon, T::Less,
          T::LessEqual, T::LessLess, T::Equal, T::EqualEqual, T::EqualEqualAmpersand, T::Greater,
          T::GreaterEqual, T::GreaterGreater, T::Question, T::QuestionQuestion, T::LeftBracket, T::RightBracket,
          T::Caret, T::LeftBrace, T::Bar, T::BarBar, T::RightBrace, T::Eof}},
        {u"!=&", {T::ExclamationEqualAmpersand, T::Eof}},
        {u"!= &", {T::ExclamationEqual, T::Ampersand, T::Eof}},
        {u"a&&b", {T::Symbol, T::AmpersandAmpersand, T::Symbol, T::Eof}},
        {u"+++", {T::PlusPlus, T::Plus, T::Eof}},
        {u"<<=", {T::LessLess, T::Equal, T::Eof}},
        {u"..", {T::Dot, T::Dot, T::Eof}},
        {u"....", {T::Ellipsis, T::Dot, T::Eof}},
        {u"a // b", {T::Symbol, T::SlashSlash, T::Symbol, T::Eof}},
        {u"a /* b */ c # d", {T::Symbol, T::Symbol, T::Eof}},
        {u"IF If if", {T::If, T::If, T::If, T::Eof}},
        {u"TRUE False NULL", {T::Boolean, T::Boolean, T::Null, T::Eof}},
        {u"instanceof INSTANCEOF", {T::InstanceOf, T::InstanceOf, T::Eof}},
        {u"var class mixin", {T::Symbol, T::Symbol, T::Symbol, T::Eof}},
        {u"$a.b", {T::DollarName, T::Dot, T::Symbol, T::Eof}},
        {u"$$a.b.c", {T::DollarDollarName, T::Eof}},
        {u"$", {T::DollarName, T::Eof}},
        {u"$$", {T::DollarDollarName, T::Eof}},
        {u"@export @Export @foo", {T::AnnotationExport, T::AnnotationExport, T::Reserved, T::Eof}},
        {u"@encoding @resource @include @comment @MOCK @feature @meta @modifier",
         {T::AnnotationEncoding, T::AnnotationResource, T::AnnotationInclude, T::Annotation, T::Annotation,
          T::Annotation, T::Annotation, T::Annotation, T::Eof}},
        {u"@1", {T::Unknown, T::Integer, T::Eof}},
        {u"@", {T::Unknown, T::Eof}},
        {u"~ \\ \x7f \x01", {T::Unknown, T::Unknown, T::Unknown, T::Unknown, T::Eof}},
        {u"`a b` `x\\`y`", {T::Symbol, T::Symbol, T::Eof}},
        {u"'it\\'s' \"a\nb\"", {T::String, T::String, T::Eof}},
        {u"\"open", {T::String, T::Eof}},
        {u"名前 _x x1$ \u3000", {T::Symbol, T::Symbol, T::Symbol, T::Symbol, T::Eof}},
        {u"a\x1a b", {T::Symbol, T::Eof}},
        {std::u16string(u"a\0b", 3), {T::Symbol, T::Eof}},
        {u"1..2", {T::Integer, T::Number, T::Eof}},
        {u"x.5", {T::Symbol, T::Number, T::Eof}},
        {u"0x1Fg", {T::Integer, T::Symbol, T::Eof}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kinds(c.text), c.kinds) << describe(c.text);
}

TEST(Tokenizer, KeywordTable) {
    const struct {
        const char16_t* word;
        TokenType kind;
    } words[] = {
        {u"void", T::Void}, {u"if", T::If}, {u"else", T::Else}, {u"do", T::Do}, {u"while", T::While},
        {u"for", T::For}, {u"in", T::In}, {u"continue", T::Continue}, {u"break", T::Break},
        {u"switch", T::Switch}, {u"case", T::Case}, {u"default", T::Default}, {u"return", T::Return},
        {u"try", T::Try}, {u"catch", T::Catch}, {u"finally", T::Finally}, {u"throw", T::Throw},
        {u"super", T::Super}, {u"instanceOf", T::InstanceOf}, {u"function", T::Function}, {u"this", T::This},
        {u"import", T::Import}, {u"package", T::Package}, {u"extends", T::Extends}, {u"lambda", T::Lambda},
        {u"property", T::Property}, {u"namespace", T::Namespace}, {u"using", T::Using}, {u"const", T::Const},
        {u"static", T::Static}, {u"public", T::Public}, {u"protected", T::Protected}, {u"private", T::Private},
        {u"new", T::New}, {u"typeof", T::Reserved}, {u"with", T::Reserved}, {u"abstract", T::Reserved},
        {u"as", T::Reserved}, {u"export", T::Reserved}, {u"final", T::Reserved}, {u"implements", T::Reserved},
        {u"interface", T::Reserved}, {u"is", T::Reserved}, {u"use", T::Reserved}, {u"debugger", T::Reserved},
        {u"enum", T::Reserved}, {u"goto", T::Reserved}, {u"native", T::Reserved},
        {u"synchronized", T::Reserved}, {u"throws", T::Reserved}, {u"transient", T::Reserved},
        {u"volatile", T::Reserved}, {u"catchEvent", T::EventKeyword}, {u"PEEKEVENT", T::EventKeyword},
        {u"true", T::Boolean}, {u"false", T::Boolean}, {u"null", T::Null},
        // Near misses stay names.
        {u"iff", T::Symbol}, {u"i", T::Symbol}, {u"newer", T::Symbol}, {u"nul", T::Symbol},
    };
    for (const auto& w : words) {
        const Scan s(w.word);
        ASSERT_EQ(s.tokens.size(), 2u);
        EXPECT_EQ(s.tokens[0].type, w.kind) << describe(w.word);
        const bool carriesHash = w.kind == T::Reserved || w.kind == T::EventKeyword || w.kind == T::Symbol;
        EXPECT_EQ(s.tokens[0].value, carriesHash ? hashOf(w.word) : 0u) << describe(w.word);
    }
}

TEST(Tokenizer, OptionsSwitchOffWords) {
    EXPECT_EQ(kinds(u"if true", O::NoKeywords), (std::vector<T>{T::Symbol, T::Boolean, T::Eof}));
    EXPECT_EQ(kinds(u"if true", O::NoKeywords | O::NoLiteralWords), (std::vector<T>{T::Symbol, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"if null", O::NoLiteralWords), (std::vector<T>{T::If, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"catchEvent typeof", O::NoKeywords), (std::vector<T>{T::Symbol, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"a&&b", O::NoDoubleAmpersand),
              (std::vector<T>{T::Symbol, T::Ampersand, T::Ampersand, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"a&=b", O::NoDoubleAmpersand), (std::vector<T>{T::Symbol, T::AmpersandEqual, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"a // b\nc", O::SlashSlashComment), (std::vector<T>{T::Symbol, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"a", O(1024 | 32)), (std::vector<T>{T::Symbol, T::Eof})); // unknown bits do nothing
}

TEST(Tokenizer, EmptyTextAndNoEofToken) {
    const Scan empty(u"");
    ASSERT_EQ(empty.tokens.size(), 1u);
    EXPECT_EQ(empty.tokens[0].type, T::Eof);
    EXPECT_EQ(empty.tokens[0].range, range(0, 0));
    EXPECT_TRUE(Scan(u"", O::NoEofToken).tokens.empty());
    EXPECT_EQ(Scan(u"a b", O::NoEofToken).kinds(), (std::vector<T>{T::Symbol, T::Symbol}));
}

TEST(Tokenizer, EveryTokenPointsAtTheWholeText) {
    const Scan s(u"a + 'b' // c");
    for (const Token& t : s.tokens)
        EXPECT_EQ(t.text, s.holder.code().c_str());
}

TEST(Tokenizer, LineBreakTokens) {
    const std::u16string twoBreaks = u"a\n\nb";
    const Scan quiet(twoBreaks);
    ASSERT_EQ(quiet.kinds(), (std::vector<T>{T::Symbol, T::Symbol, T::Eof}));
    EXPECT_EQ(quiet.tokens[0].range, range(0, 1));
    EXPECT_EQ(quiet.tokens[1].range, range(3, 4));
    EXPECT_EQ(quiet.tokens[2].range, range(4, 4));

    const Scan breaks(twoBreaks, O(0), kCommentsOnly);
    ASSERT_EQ(breaks.kinds(), (std::vector<T>{T::Symbol, T::NewLine, T::Symbol, T::Eof}));
    EXPECT_EQ(breaks.tokens[1].range, range(1, 1));
    EXPECT_EQ(breaks.tokens[2].range, range(3, 4));
    EXPECT_EQ(breaks.tokens[3].range, range(4, 4));

    const Scan trailing(u"a\n", O(0), kCommentsOnly);
    ASSERT_EQ(trailing.kinds(), (std::vector<T>{T::Symbol, T::NewLine, T::Eof}));
    EXPECT_EQ(trailing.tokens[1].range, range(1, 1));
    EXPECT_EQ(trailing.tokens[2].range, range(2, 2));

    const Scan leading(u"\n  x", O(0), kCommentsOnly);
    ASSERT_EQ(leading.kinds(), (std::vector<T>{T::NewLine, T::Symbol, T::Eof}));
    EXPECT_TRUE(leading.tokens[0].range.empty());

    // A carriage return alone does not end a line.
    EXPECT_EQ(Scan(u"a\rb", O(0), kCommentsOnly).kinds(), (std::vector<T>{T::Symbol, T::Symbol, T::Eof}));
    // Lines are compared at the tokens' begins: a token that spans a line feed is followed by
    // one line break, however many lines lie between the two begins.
    EXPECT_EQ(Scan(u"'a\nb' c", O(0), kCommentsOnly).kinds(),
              (std::vector<T>{T::String, T::NewLine, T::Symbol, T::Eof}));
    EXPECT_EQ(Scan(u"'a\nb'\n\nc", O(0), kCommentsOnly).kinds(),
              (std::vector<T>{T::String, T::NewLine, T::Symbol, T::Eof}));
}

TEST(Tokenizer, CommentsAndLineEnds) {
    const std::u16string text = u"# note\r\nx";
    const Scan all(text, O(0), kNothing);
    ASSERT_EQ(all.kinds(), (std::vector<T>{T::Comment, T::NewLine, T::Symbol, T::Eof}));
    EXPECT_EQ(all.text(0), u"# note\r"); // the CR belongs to the comment, the LF does not
    EXPECT_EQ(all.tokens[1].range, range(7, 7));

    const Scan block(u"/* a\n b */x /* open", O(0), kNothing);
    ASSERT_EQ(block.kinds(), (std::vector<T>{T::Comment, T::NewLine, T::Symbol, T::Comment, T::Eof}));
    EXPECT_EQ(block.text(0), u"/* a\n b */");
    EXPECT_EQ(block.text(3), u"/* open");

    const Scan notNested(u"/* /* */ */", O(0), kNothing);
    EXPECT_EQ(notNested.kinds(), (std::vector<T>{T::Comment, T::Asterisk, T::Slash, T::Eof}));
    EXPECT_EQ(Scan(u"/*/", O(0), kNothing).kinds(), (std::vector<T>{T::Comment, T::Eof}));

    const Scan slashes(u"// c\nx", O::SlashSlashComment, kNothing);
    ASSERT_EQ(slashes.kinds(), (std::vector<T>{T::Comment, T::NewLine, T::Symbol, T::Eof}));
    EXPECT_EQ(slashes.text(0), u"// c");

    // A NUL ends a comment and is part of it; scanning goes on after it.
    const Scan nul(std::u16string(u"# a\0b\nc", 7), O(0), kNothing);
    ASSERT_EQ(nul.kinds(), (std::vector<T>{T::Comment, T::Symbol, T::NewLine, T::Symbol, T::Eof}));
    EXPECT_EQ(nul.tokens[0].range, range(0, 4));
}

TEST(Tokenizer, EndOfTextMarkers) {
    const Scan nul(std::u16string(u"a \0 b", 5));
    ASSERT_EQ(nul.kinds(), (std::vector<T>{T::Symbol, T::Eof}));
    EXPECT_EQ(nul.tokens[1].range, range(2, 2));
    const Scan sub(u"a\x1a");
    EXPECT_EQ(sub.tokens[1].range, range(1, 1));
}

TEST(Tokenizer, StringsAndRawSymbols) {
    const Scan s(u"'a\\'b' \"c\" \"open");
    ASSERT_EQ(s.kinds(), (std::vector<T>{T::String, T::String, T::String, T::Eof}));
    EXPECT_EQ(s.tokens[0].range, range(0, 6));
    EXPECT_EQ(s.tokens[0].toString(), u"a'b");
    EXPECT_EQ(s.tokens[1].toString(), u"c");
    EXPECT_EQ(s.tokens[2].range, range(11, 16));
    EXPECT_EQ(s.tokens[3].range, range(16, 16));

    const Scan lone(u"'");
    EXPECT_EQ(lone.tokens[0].range, range(0, 1));
    EXPECT_TRUE(lone.tokens[0].toString().empty());

    const Scan backslashAtEnd(u"'ab\\");
    EXPECT_EQ(backslashAtEnd.tokens[0].range, range(0, 4));
    EXPECT_EQ(backslashAtEnd.tokens[1].range, range(4, 4));

    const Scan raw(u"`a\\`b` `open");
    ASSERT_EQ(raw.kinds(), (std::vector<T>{T::Symbol, T::Symbol, T::Eof}));
    EXPECT_EQ(raw.text(0), u"`a\\`b`");
    EXPECT_EQ(raw.tokens[0].value, 0u);
    EXPECT_TRUE(raw.tokens[0].isRawSymbol());
    EXPECT_EQ(raw.text(1), u"`open");

    // A backslash takes even a NUL into a raw symbol.
    const Scan rawNul(std::u16string(u"`a\\\0b` c", 8));
    ASSERT_EQ(rawNul.kinds(), (std::vector<T>{T::Symbol, T::Symbol, T::Eof}));
    EXPECT_EQ(rawNul.tokens[0].range, range(0, 6));
    const Scan rawBackslashAtEnd(u"`a\\");
    EXPECT_EQ(rawBackslashAtEnd.tokens[0].range, range(0, 3));
}

TEST(Tokenizer, NumbersAndTheirValues) {
    enum Kind { I, N, F };
    const struct {
        std::u16string text;
        Kind kind;
        double value; // integer, number, or fixed as a double
        std::u16string tokenText;
    } cases[] = {
        {u"10", I, 10, u"10"},
        {u"0", I, 0, u"0"},
        {u"10.0", N, 10.0, u"10.0"},
        {u"1e3", N, 1000, u"1e3"},
        {u"1E+3", N, 1000, u"1E+3"},
        {u"25e-2", N, 0.25, u"25e-2"},
        {u"1e", N, 1, u"1e"},
        {u".5", N, 0.5, u".5"},
        {u"12.", I, 12, u"12."},
        {u"9223372036854775808", N, 9223372036854775808.0, u"9223372036854775808"},
        {u"1.5f", F, 1.5, u"1.5f"},
        {u"3f", F, 3, u"3f"},
        {u"1e3f", F, 1, u"1e3f"},
        {u"1.23456F", F, 1.2345, u"1.23456F"},
        {u".25f", F, 0.25, u".25f"},
        {u"0x1F", I, 31, u"0x1F"},
        {u"0xff", I, 255, u"0xff"},
        {u"0x", I, 0, u"0x"},
    };
    for (const auto& c : cases) {
        const Scan s(c.text);
        ASSERT_EQ(s.tokens.size(), 2u) << describe(c.text);
        const Token& t = s.tokens[0];
        EXPECT_EQ(t.getTokenString(), string_t(c.tokenText)) << describe(c.text);
        switch (c.kind) {
        case I:
            EXPECT_EQ(t.type, T::Integer) << describe(c.text);
            EXPECT_EQ(t.getInteger(), static_cast<std::int64_t>(c.value)) << describe(c.text);
            break;
        case N:
            EXPECT_EQ(t.type, T::Number) << describe(c.text);
            EXPECT_DOUBLE_EQ(t.getNumber(), c.value) << describe(c.text);
            break;
        case F:
            EXPECT_EQ(t.type, T::Fixed) << describe(c.text);
            EXPECT_EQ(t.getFixed(), fixed_t::fromNumber(c.value)) << describe(c.text);
            EXPECT_EQ(t.value, static_cast<std::uint64_t>(fixed_t::fromNumber(c.value).internalValue())) << describe(c.text);
            break;
        }
    }
    const Scan largest(u"9223372036854775807");
    EXPECT_EQ(largest.tokens[0].type, T::Integer);
    EXPECT_EQ(largest.tokens[0].getInteger(), INT64_MAX);

    const Scan wrap(u"0XFFFFFFFFFFFFFFFF 0x10000000000000001");
    EXPECT_EQ(wrap.tokens[0].getInteger(), -1);
    EXPECT_EQ(wrap.tokens[1].getInteger(), 1);

    const Scan dots(u"1..2");
    EXPECT_EQ(dots.text(0), u"1.");
    EXPECT_EQ(dots.tokens[0].getInteger(), 1);
    EXPECT_EQ(dots.text(1), u".2");
    EXPECT_DOUBLE_EQ(dots.tokens[1].getNumber(), 0.2);
}

TEST(Tokenizer, NumbersWithoutFloat) {
    EXPECT_EQ(kinds(u"1e5", O::NoFloat), (std::vector<T>{T::Integer, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"1.5", O::NoFloat), (std::vector<T>{T::Integer, T::Dot, T::Integer, T::Eof}));
    EXPECT_EQ(kinds(u".5", O::NoFloat), (std::vector<T>{T::Dot, T::Integer, T::Eof}));
    EXPECT_EQ(kinds(u"3f", O::NoFloat), (std::vector<T>{T::Integer, T::Symbol, T::Eof}));
    EXPECT_EQ(kinds(u"a...b", O::NoFloat), (std::vector<T>{T::Symbol, T::Ellipsis, T::Symbol, T::Eof}));

    const Scan s(u"1e5 0x10 99999999999999999999", O::NoFloat);
    ASSERT_EQ(s.kinds(), (std::vector<T>{T::Integer, T::Symbol, T::Integer, T::Integer, T::Eof}));
    EXPECT_EQ(s.text(0), u"1");
    EXPECT_EQ(s.tokens[0].getInteger(), 1);
    EXPECT_EQ(s.text(1), u"e5");
    EXPECT_EQ(s.tokens[2].getInteger(), 16);
    EXPECT_EQ(s.text(3), u"99999999999999999999"); // overflow stays an integer
}

TEST(Tokenizer, NamesCarryTheirHash) {
    const Scan s(u"Alpha $a.b $$x.y @Export @foo");
    ASSERT_EQ(s.kinds(), (std::vector<T>{T::Symbol, T::DollarName, T::Dot, T::Symbol, T::DollarDollarName,
                                         T::AnnotationExport, T::Reserved, T::Eof}));
    EXPECT_EQ(s.tokens[0].value, hashOf(u"alpha"));
    EXPECT_EQ(s.tokens[1].value, hashOf(u"$a"));
    EXPECT_EQ(s.tokens[2].value, 0u);
    EXPECT_EQ(s.text(4), u"$$x.y");
    EXPECT_EQ(s.tokens[4].value, hashOf(u"$$x.y"));
    EXPECT_EQ(s.tokens[5].value, hashOf(u"@export"));
    EXPECT_EQ(s.tokens[6].value, hashOf(u"@foo"));
    EXPECT_EQ(s.tokens[0].toSymbol(), symbol_t(string_t(u"ALPHA")));
}

TEST(Tokenizer, CustomLiterals) {
    const struct {
        std::u16string text;
        std::vector<TokenType> kinds;
    } cases[] = {
        {u"x = XML(1) <<- body ->>",
         {T::Symbol, T::Equal, T::LiteralName, T::LeftParen, T::Integer, T::RightParen, T::LiteralOpen,
          T::LiteralBody, T::LiteralClose, T::Eof}},
        {u"v = XML <<- text ->>",
         {T::Symbol, T::Equal, T::LiteralName, T::LiteralOpen, T::LiteralBody, T::LiteralClose, T::Eof}},
        {u"v = json\n  <<-->>;",
         {T::Symbol, T::Equal, T::LiteralName, T::LiteralOpen, T::LiteralBody, T::LiteralClose, T::Semicolon,
          T::Eof}},
        {u"x << { 1, 2 }", {T::Symbol, T::LessLess, T::LiteralOpen, T::LiteralBody, T::LiteralClose, T::Eof}},
        {u"x < { }", {T::Symbol, T::Less, T::LeftBrace, T::RightBrace, T::Eof}},
        {u"x << csv {a}", {T::Symbol, T::LessLess, T::LiteralName, T::LiteralOpen, T::LiteralBody, T::LiteralClose,
                           T::Eof}},
        {u"x = XML(f(1), (2)) <<- a ->>",
         {T::Symbol, T::Equal, T::LiteralName, T::LeftParen, T::Symbol, T::LeftParen, T::Integer, T::RightParen,
          T::Comma, T::LeftParen, T::Integer, T::RightParen, T::RightParen, T::LiteralOpen, T::LiteralBody,
          T::LiteralClose, T::Eof}},
        {u"x = XML <<- a", {T::Symbol, T::Equal, T::LiteralName, T::LiteralOpen, T::LiteralBody, T::Eof}},
        {u"x = CSV { a } }", {T::Symbol, T::Equal, T::LiteralName, T::LiteralOpen, T::LiteralBody, T::LiteralClose,
                              T::RightBrace, T::Eof}},
        // Not after = or <<: an ordinary name.
        {u"f(XML) <<- a", {T::Symbol, T::LeftParen, T::Symbol, T::RightParen, T::LessLess, T::Minus, T::Symbol,
                           T::Eof}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kinds(c.text), c.kinds) << describe(c.text);

    const Scan s(u"x = XML(1) <<- body ->>");
    EXPECT_EQ(s.text(6), u"<<-");
    EXPECT_EQ(s.text(7), u" body ");
    EXPECT_EQ(s.text(8), u"->>");
    EXPECT_EQ(s.tokens[2].value, hashOf(u"xml"));
    EXPECT_EQ(s.tokens[2].toSymbol().str(), u"XML");

    const Scan csv(u"x << { 1, 2 }");
    EXPECT_EQ(csv.text(2), u"{");
    EXPECT_EQ(csv.text(3), u" 1, 2 ");
    EXPECT_EQ(csv.text(4), u"}");

    const Scan empty(u"v = XML <<-->>");
    EXPECT_EQ(empty.tokens[4].range, range(11, 11));

    const Scan open(u"x = XML <<- a\nb");
    EXPECT_EQ(open.text(4), u" a\nb");
    EXPECT_EQ(open.tokens[5].range, range(15, 15));
}

// A name spelled like a custom literal after = or << is an ordinary name unless its delimiter
// (or its arguments and then the delimiter) follows; it must not turn a later ") {" or ") <<-"
// into a literal that swallows the rest of the script.
TEST(Tokenizer, LiteralNameWithoutLiteralStaysAName) {
    const struct {
        std::u16string text;
        std::vector<TokenType> kinds;
    } cases[] = {
        {u"x = csv;\nif (a) { b(); }",
         {T::Symbol, T::Equal, T::Symbol, T::Semicolon, T::If, T::LeftParen, T::Symbol, T::RightParen,
          T::LeftBrace, T::Symbol, T::LeftParen, T::RightParen, T::Semicolon, T::RightBrace, T::Eof}},
        {u"x = json; while (f(x)) <<- y",
         {T::Symbol, T::Equal, T::Symbol, T::Semicolon, T::While, T::LeftParen, T::Symbol, T::LeftParen,
          T::Symbol, T::RightParen, T::RightParen, T::LessLess, T::Minus, T::Symbol, T::Eof}},
        {u"y << xml", {T::Symbol, T::LessLess, T::Symbol, T::Eof}},
        {u"x = json(a); if (b) { c }",
         {T::Symbol, T::Equal, T::Symbol, T::LeftParen, T::Symbol, T::RightParen, T::Semicolon, T::If,
          T::LeftParen, T::Symbol, T::RightParen, T::LeftBrace, T::Symbol, T::RightBrace, T::Eof}},
        {u"x = csv + 1", {T::Symbol, T::Equal, T::Symbol, T::Plus, T::Integer, T::Eof}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kinds(c.text), c.kinds) << describe(c.text);

    // Also when the caller leaves line breaks and comments in the list.
    const Scan kept(u"x = xml # note\n(a) <<- b ->>", O(0), kNothing);
    EXPECT_EQ(kept.kinds(), (std::vector<T>{T::Symbol, T::Equal, T::Symbol, T::Comment, T::NewLine, T::LeftParen,
                                            T::Symbol, T::RightParen, T::LessLess, T::Minus, T::Symbol,
                                            T::Minus, T::GreaterGreater, T::Eof}));
    // The name keeps its hash, so it reads as the symbol it is.
    EXPECT_EQ(kept.tokens[2].toSymbol().str(), u"xml");
}

TEST(Tokenizer, LeftOutKindsStillCount) {
    // A left-out comment is still the previous token for the line-break rule.
    const Scan s(u"a # c\nb", O(0), kCommentsOnly);
    EXPECT_EQ(s.kinds(), (std::vector<T>{T::Symbol, T::NewLine, T::Symbol, T::Eof}));
    EXPECT_EQ(s.tokens[1].range, range(5, 5));
    // Leaving out ordinary kinds.
    const Scan noNames(u"a + b", O(0), {T::Symbol});
    EXPECT_EQ(noNames.kinds(), (std::vector<T>{T::Plus, T::Eof}));
}

TEST(Tokenizer, ConcurrentCallsAgree) {
    std::u16string text;
    for (int i = 0; i < 200; ++i)
        text += u"if (x == 1.5f) { y = XML <<- a ->>; } // c\n";
    const std::vector<TokenType> expected = Scan(text).kinds();
    std::vector<std::thread> threads;
    int same[4] = {};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { same[i] = Scan(text).kinds() == expected; });
    for (auto& t : threads)
        t.join();
    for (int b : same)
        EXPECT_TRUE(b);
}

TEST(Tokenizer, CharacterClasses) {
    for (char16_t c : {u' ', u'\t', u'\n', u'\r'})
        EXPECT_TRUE(Tokenizer::isWhitespace(c));
    for (char16_t c : {u'\v', u'\f', u'\0', char16_t(0x3000)})
        EXPECT_FALSE(Tokenizer::isWhitespace(c));
    for (char16_t c : {u'a', u'Z', u'_', char16_t(0x80), char16_t(0x3000), char16_t(0xFEFF)})
        EXPECT_TRUE(Tokenizer::isNamedTokenFirstChar(c));
    for (char16_t c : {u'1', u'$', u'@', u'`', u'{'})
        EXPECT_FALSE(Tokenizer::isNamedTokenFirstChar(c));
    for (char16_t c : {u'1', u'$', u'a', char16_t(0xFFFF)})
        EXPECT_TRUE(Tokenizer::isNamedTokenSecondChar(c));
    EXPECT_FALSE(Tokenizer::isNamedTokenSecondChar(u'.'));
    const char16_t* name = u"ab$1_x.y";
    EXPECT_EQ(Tokenizer::findNamedTokenEndPosition(name), name + 6);
    EXPECT_TRUE(Tokenizer::isMeaningfulTokenForTokenizer(T::Symbol));
    EXPECT_FALSE(Tokenizer::isMeaningfulTokenForTokenizer(T::Comment));
    EXPECT_FALSE(Tokenizer::isMeaningfulTokenForTokenizer(T::NewLine));
    EXPECT_EQ(DEFAULT_MEANINGLESS_TOKEN_SET, (std::unordered_set<TokenType>{T::Comment, T::NewLine}));
}

TEST(TokenClassString, OneCharacterPerToken) {
    const Scan s(u"a = (1, b);");
    EXPECT_EQ(makeTokenClassString(s.tokens), "s_(i,s);_");
    const Scan all(u"()[],.:;{}:: ... x 'a' 1 2.0 3f true null void +");
    EXPECT_EQ(makeTokenClassString(all.tokens), "()[],.:;{}nps" "iiiiii" "__" "_");
    EXPECT_EQ(makeTokenClassString({}), "");
}

TEST(TokenizerDeathTest, LeavingOutEofIsABrokenInvariant) {
    const SourceHolder h(QUrl(), string_t(u"a"));
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            Tokenizer::tokenize(h, O(0), {T::Eof});
        },
        "tokenizer.cpp:[0-9]+ - assert\\(!tokens.empty\\(\\) && tokens.back\\(\\).type == TokenType::Eof\\) failed\\.");
}
