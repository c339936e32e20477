#include <jexc/common/token.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using jex::fixed_t;
using jex::Primitive;
using jex::string_t;
using jex::symbol_t;
using namespace jex::compiler::common;

namespace {

// A token covering the whole of `text`, which must outlive it.
Token whole(const std::u16string& text, TokenType type) {
    return Token(text.c_str(), type, SourceLocation(0), text.size());
}
Token whole(const char16_t* literal, TokenType type) {
    return Token(literal, type, SourceLocation(0), std::char_traits<char16_t>::length(literal));
}

string_t resolved(const std::u16string& literal) { return whole(literal, TokenType::String).toString(); }

} // namespace

// The kind numbers are the grammar's terminal numbers: every one is fixed.
TEST(TokenType, NumbersAreTheGrammarTerminals) {
    const struct {
        TokenType type;
        int number;
    } table[] = {
        {TokenType::Bof, -2}, {TokenType::Unknown, -1}, {TokenType::Eof, 0}, {TokenType::Reserved, 2},
        {TokenType::EventKeyword, 3}, {TokenType::Comment, 11}, {TokenType::NewLine, 12},
        {TokenType::String, 101}, {TokenType::Integer, 102}, {TokenType::Number, 103}, {TokenType::Fixed, 104},
        {TokenType::Boolean, 105}, {TokenType::Null, 106}, {TokenType::Void, 107}, {TokenType::If, 200},
        {TokenType::Else, 201}, {TokenType::Do, 202}, {TokenType::While, 203}, {TokenType::For, 204},
        {TokenType::In, 205}, {TokenType::Continue, 206}, {TokenType::Break, 207}, {TokenType::Switch, 208},
        {TokenType::Case, 209}, {TokenType::Default, 210}, {TokenType::Return, 211}, {TokenType::Try, 212},
        {TokenType::Catch, 213}, {TokenType::Finally, 214}, {TokenType::Throw, 215}, {TokenType::Namespace, 216},
        {TokenType::Using, 217}, {TokenType::Var, 300}, {TokenType::Function, 301}, {TokenType::SlashSlash, 302},
        {TokenType::Caret, 303}, {TokenType::This, 304}, {TokenType::Import, 305}, {TokenType::Package, 306},
        {TokenType::Class, 307}, {TokenType::Extends, 308}, {TokenType::Lambda, 310}, {TokenType::Property, 311},
        {TokenType::Const, 312}, {TokenType::Static, 313}, {TokenType::Public, 314}, {TokenType::Protected, 315},
        {TokenType::Private, 316}, {TokenType::Mixin, 317}, {TokenType::DollarName, 400},
        {TokenType::DollarDollarName, 401}, {TokenType::Super, 500}, {TokenType::PlusPlus, 501},
        {TokenType::MinusMinus, 502}, {TokenType::Plus, 503}, {TokenType::Minus, 504},
        {TokenType::Exclamation, 505}, {TokenType::InstanceOf, 506}, {TokenType::Asterisk, 507},
        {TokenType::Slash, 508}, {TokenType::Percent, 509}, {TokenType::Greater, 510},
        {TokenType::GreaterEqual, 511}, {TokenType::Less, 512}, {TokenType::LessEqual, 513},
        {TokenType::ExclamationEqual, 514}, {TokenType::ExclamationEqualAmpersand, 515},
        {TokenType::EqualEqual, 516}, {TokenType::EqualEqualAmpersand, 517}, {TokenType::Ampersand, 518},
        {TokenType::Bar, 519}, {TokenType::Question, 520}, {TokenType::Equal, 521},
        {TokenType::AmpersandEqual, 522}, {TokenType::PlusEqual, 523}, {TokenType::MinusEqual, 524},
        {TokenType::AsteriskEqual, 525}, {TokenType::SlashEqual, 526}, {TokenType::PercentEqual, 527},
        {TokenType::LessLess, 528}, {TokenType::GreaterGreater, 529}, {TokenType::QuestionQuestion, 530},
        {TokenType::AmpersandAmpersand, 531}, {TokenType::BarBar, 532}, {TokenType::LeftParen, 600},
        {TokenType::RightParen, 601}, {TokenType::LeftBracket, 602}, {TokenType::RightBracket, 603},
        {TokenType::Comma, 604}, {TokenType::Dot, 605}, {TokenType::Colon, 606}, {TokenType::New, 607},
        {TokenType::Semicolon, 608}, {TokenType::LeftBrace, 609}, {TokenType::RightBrace, 610},
        {TokenType::ColonColon, 611}, {TokenType::Ellipsis, 612}, {TokenType::AnnotationEncoding, 650},
        {TokenType::AnnotationResource, 651}, {TokenType::AnnotationExport, 652},
        {TokenType::AnnotationInclude, 653}, {TokenType::Annotation, 670}, {TokenType::Symbol, 690},
        {TokenType::LiteralName, 700}, {TokenType::LiteralOpen, 701}, {TokenType::LiteralBody, 702},
        {TokenType::LiteralClose, 703},
    };
    EXPECT_EQ(std::size(table), 107u); // every kind of the enumeration
    for (const auto& row : table)
        EXPECT_EQ(static_cast<int>(row.type), row.number);
}

TEST(Token, DefaultToken) {
    const Token t;
    EXPECT_EQ(t.text, nullptr);
    EXPECT_EQ(t.type, TokenType::Unknown);
    EXPECT_TRUE(t.range.empty());
    EXPECT_EQ(t.value, 0u);
    EXPECT_EQ(t.getFixed(), fixed_t());
    EXPECT_TRUE(t.getTokenString().empty());
    EXPECT_EQ(t.toHRString(), u"トークン \"\"");
    EXPECT_TRUE(t.toSymbol().empty());
    EXPECT_TRUE(t.toImmediate().isVoid());
}

TEST(Token, ConstructorsTakeLocationAndLength) {
    const std::u16string text = u"abc def";
    const Token a(text.c_str(), TokenType::Symbol, SourceLocation(4), std::uint64_t(3));
    EXPECT_EQ(a.range, SourceRange(SourceLocation(4), SourceLocation(7)));
    EXPECT_EQ(a.getTokenString(), u"def");
    const Token b(text.c_str(), TokenType::Symbol, SourceRange(SourceLocation(0), SourceLocation(3)));
    EXPECT_EQ(b.getTokenString(), u"abc");
    EXPECT_EQ(b.value, 0u);
}

TEST(Token, KindQueries) {
    const std::u16string text = u"x";
    for (int k = 101; k <= 106; ++k)
        EXPECT_TRUE(whole(text, TokenType(k)).isImmediate()) << k;
    EXPECT_FALSE(whole(text, TokenType::Void).isImmediate());
    EXPECT_FALSE(whole(text, TokenType::Symbol).isImmediate());
    EXPECT_TRUE(whole(text, TokenType::Comment).isComment());
    EXPECT_FALSE(whole(text, TokenType::NewLine).isComment());
}

TEST(Token, GettersAnswerZeroForOtherKinds) {
    const std::u16string text = u"12";
    Token t = whole(text, TokenType::Integer);
    t.value = static_cast<std::uint64_t>(std::int64_t(-12));
    EXPECT_EQ(t.getInteger(), -12);
    EXPECT_EQ(t.getNumber(), 0.0);
    EXPECT_EQ(t.getFixed(), fixed_t());
    EXPECT_FALSE(t.getBoolean());

    const double d = 2.5;
    std::memcpy(&t.value, &d, sizeof d);
    t.type = TokenType::Number;
    EXPECT_EQ(t.getNumber(), 2.5);
    EXPECT_EQ(t.getInteger(), 0);

    t.type = TokenType::Fixed;
    t.setFixed(fixed_t::fromInteger(3));
    EXPECT_EQ(t.getFixed(), fixed_t::fromInteger(3));
    t.type = TokenType::Integer;
    EXPECT_EQ(t.getFixed(), fixed_t());
}

TEST(Token, BooleanFromFirstLetterInAnyCase) {
    for (const char16_t* word : {u"true", u"TRUE", u"True", u"tRUE"})
        EXPECT_TRUE(whole(word, TokenType::Boolean).getBoolean()) << QString::fromUtf16(word).toStdString();
    for (const char16_t* word : {u"false", u"FALSE", u"False"})
        EXPECT_FALSE(whole(word, TokenType::Boolean).getBoolean());
    EXPECT_FALSE(whole(u"true", TokenType::Symbol).getBoolean());
}

TEST(Token, StringEscapes) {
    const struct {
        std::u16string literal;
        std::u16string value;
    } cases[] = {
        {u"\"ab\\x41\\u0042\\u{1F600}\"", u"abAB\U0001F600"},
        {u"'single'", u"single"},
        {u"\"\\\\\\n\\r\\t\"", u"\\\n\r\t"},
        {u"\"a\\u0000b\\x00c\"", u"abc"},             // a zero escape adds nothing
        {u"\"\\q\\'\\\"\\0\\b\\f\\v\"", u"q'\"0bfv"}, // any other escaped unit is itself
        {u"\"\\uG12\"", u"uG12"},                     // a failed escape reads on as text
        {u"\"\\u{}\"", u"u{}"},
        {u"\"\\u{123456789}\"", u"u{123456789}"},
        {u"\"\\u{41\"", u"u{41"},                     // no closing brace
        {u"\"\\u{4G}\"", u"u{4G}"},
        {u"\"\\u{41}\\u{10FFFF}\"", u"A\U0010FFFF"},
        {u"\"\\x4\"", u"x4"},                         // digits run into the closing quote
        {u"\"\\xZZ\"", u"xZZ"},
        {u"\"\\u12\"", u"u12"},
        {u"\"\\u\"", u"u"},                           // u at the end of the content
        {u"\"ab\\\"", u"ab"},                         // a lone backslash at the end is dropped
        {u"\"x\ny\"", u"x\ny"},
        {u"\"", u""},                                 // a cut-off literal of the quote alone
        {u"\"abc", u"ab"},                            // a cut-off literal loses its last unit
        {u"\"\"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolved(c.literal), string_t(c.value)) << QString::fromStdU16String(c.literal).toStdString();
}

TEST(Token, NulEndsTheStringValue) {
    const std::u16string withNul(u"\"ab\0cd\"", 7);
    EXPECT_EQ(resolved(withNul), u"ab");
    const std::u16string escapedNul(u"\"ab\\\0cd\"", 8);
    EXPECT_EQ(resolved(escapedNul), u"ab");
    const std::u16string uNul(u"\"ab\\u\0cd\"", 9);
    EXPECT_EQ(resolved(uNul), u"ab");
}

TEST(Token, ToStringOnlyForStrings) {
    EXPECT_TRUE(whole(u"\"ab\"", TokenType::Symbol).toString().empty());
}

TEST(Token, EscapedString) {
    EXPECT_EQ(Token::toEscapedString(string_t(u"\t\"\\")), u"\\t\\\"\\\\");
    EXPECT_EQ(Token::toEscapedString(string_t(u"a\nb\rc")), u"a\\nb\\rc");
    const std::u16string control(u"\0\x01'", 3);
    EXPECT_EQ(Token::toEscapedString(string_t(control)), string_t(control));
    EXPECT_TRUE(Token::toEscapedString(string_t()).empty());
}

TEST(Token, HumanReadableForms) {
    EXPECT_EQ(whole(u"", TokenType::Bof).toHRString(), u"ファイル先頭");
    EXPECT_EQ(whole(u"", TokenType::Eof).toHRString(), u"ファイル終端");
    EXPECT_EQ(whole(u"", TokenType::NewLine).toHRString(), u"'改行'");
    EXPECT_EQ(whole(u";", TokenType::Semicolon).toHRString(), u"';'");
    EXPECT_EQ(whole(u"\"12345678\"", TokenType::String).toHRString(), u"文字列\"12345678\"");
    EXPECT_EQ(whole(u"\"123456789\"", TokenType::String).toHRString(), u"文字列\"12345...\"");
    EXPECT_EQ(whole(u"\"a\\tb\"", TokenType::String).toHRString(), u"文字列\"a\tb\"");
    EXPECT_EQ(whole(u"name", TokenType::Symbol).toHRString(), u"シンボル \"name\"");
    EXPECT_EQ(whole(u"~", TokenType::Unknown).toHRString(), u"トークン \"~\"");
    EXPECT_EQ(whole(u"<<", TokenType::LessLess).toHRString(), u"'<<'");
    EXPECT_EQ(whole(u"if", TokenType::If).toHRString(), u"'if'");
}

TEST(Token, ImmediateValues) {
    Token s = whole(u"\"a\\nb\"", TokenType::String);
    const Primitive str = s.toImmediate();
    ASSERT_TRUE(str.isString());
    EXPECT_EQ(str.getString(), u"a\nb");

    Token i = whole(u"7", TokenType::Integer);
    i.value = 7;
    EXPECT_EQ(i.toImmediate().getInteger(), 7);

    Token n = whole(u"0.5", TokenType::Number);
    const double half = 0.5;
    std::memcpy(&n.value, &half, sizeof half);
    EXPECT_EQ(n.toImmediate().getNumber(), 0.5);

    Token f = whole(u"1.5f", TokenType::Fixed);
    f.setFixed(fixed_t::fromInternalValue(15000));
    EXPECT_EQ(f.toImmediate().getFixed(), fixed_t::fromInternalValue(15000));

    EXPECT_TRUE(whole(u"TRUE", TokenType::Boolean).toImmediate().getBoolean());
    EXPECT_FALSE(whole(u"false", TokenType::Boolean).toImmediate().getBoolean());
    EXPECT_TRUE(whole(u"null", TokenType::Null).toImmediate().isNull());
    EXPECT_TRUE(whole(u"void", TokenType::Void).toImmediate().isVoid());
    EXPECT_TRUE(whole(u"x", TokenType::Symbol).toImmediate().isVoid());
}

TEST(Token, Symbols) {
    const std::u16string raw = u"`a b`";
    const Token r = whole(raw, TokenType::Symbol);
    EXPECT_TRUE(r.isRawSymbol());
    const symbol_t rs = r.toSymbol();
    EXPECT_EQ(rs.str(), u"a b");
    EXPECT_EQ(rs.hash(), symbol_t::calcHash(string_t(u"a b")));

    const std::u16string plain = u"Name";
    Token p = whole(plain, TokenType::Symbol);
    p.value = symbol_t::calcHash(string_t(plain));
    EXPECT_FALSE(p.isRawSymbol());
    EXPECT_EQ(p.toSymbol().str(), u"Name");
    EXPECT_EQ(p.toSymbol(), symbol_t(string_t(u"NAME")));

    for (TokenType t : {TokenType::Reserved, TokenType::EventKeyword, TokenType::DollarName,
                        TokenType::DollarDollarName, TokenType::Annotation, TokenType::LiteralName}) {
        Token k = whole(plain, t);
        k.value = p.value;
        EXPECT_EQ(k.toSymbol().str(), u"Name") << static_cast<int>(t);
    }
    for (TokenType t : {TokenType::Integer, TokenType::String, TokenType::AnnotationExport, TokenType::If})
        EXPECT_TRUE(whole(plain, t).toSymbol().empty()) << static_cast<int>(t);

    // A raw symbol cut off by the end of the text is read between its first and last unit.
    EXPECT_EQ(whole(u"`ab", TokenType::Symbol).toSymbol().str(), u"a");
    EXPECT_TRUE(whole(u"`", TokenType::Symbol).toSymbol().empty());
}
