#include <jexc/common/tokenizer.h>

#include "hex_digit.h"
#include "token_reserve.h"
#include "tokenizer_tables.h"

#include <jex/types/assert.h>
#include <jex/types/fixed.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace jex::compiler::common {

const std::unordered_set<TokenType> DEFAULT_MEANINGLESS_TOKEN_SET{TokenType::Comment, TokenType::NewLine};

namespace {

using tokenizer_tables::CustomLiteral;
using tokenizer_tables::Tables;

// ASCII character classes in one table; every unit from U+0080 up is a letter.
enum : std::uint8_t { kBlank = 1, kNameStart = 2, kNamePart = 4 };

constexpr std::array<std::uint8_t, 128> makeClasses() {
    std::array<std::uint8_t, 128> c{};
    c[' '] = c['\t'] = c['\n'] = c['\r'] = kBlank;
    for (int i = 'a'; i <= 'z'; ++i)
        c[i] = kNameStart | kNamePart;
    for (int i = 'A'; i <= 'Z'; ++i)
        c[i] = kNameStart | kNamePart;
    c['_'] = kNameStart | kNamePart;
    for (int i = '0'; i <= '9'; ++i)
        c[i] = kNamePart;
    c['$'] = kNamePart;
    return c;
}
constexpr std::array<std::uint8_t, 128> kClasses = makeClasses();

inline bool isBlank(char16_t c) noexcept { return c < 0x80 && (kClasses[c] & kBlank); }
inline bool isNameStart(char16_t c) noexcept { return c >= 0x80 || (kClasses[c] & kNameStart); }
inline bool isNamePart(char16_t c) noexcept { return c >= 0x80 || (kClasses[c] & kNamePart); }
inline bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

inline SourceRange span(std::int64_t begin, std::int64_t end) noexcept {
    return SourceRange(SourceLocation(begin), SourceLocation(end));
}

// The caller's left-out kinds as bits over the kind numbers: one test per token instead of a
// hash lookup.
class KindSet {
public:
    explicit KindSet(const std::unordered_set<TokenType>& kinds) {
        for (TokenType t : kinds) {
            const auto v = static_cast<std::int32_t>(t);
            if (v >= kMinTokenType && v <= kMaxTokenType)
                mBits.set(static_cast<std::size_t>(v - kMinTokenType));
        }
    }
    bool contains(TokenType t) const noexcept {
        const auto v = static_cast<std::int32_t>(t);
        return v >= kMinTokenType && v <= kMaxTokenType && mBits.test(static_cast<std::size_t>(v - kMinTokenType));
    }

private:
    std::bitset<kMaxTokenType - kMinTokenType + 1> mBits;
};

// Where a custom literal (a name such as XML followed by raw text between delimiters) stands.
enum class LiteralState {
    None,           // ordinary scanning
    AfterName,      // right after the literal's name: its delimiter or its arguments may follow
    Arguments,      // inside the parenthesised arguments between the name and the delimiter
    AfterArguments, // right after the arguments: only the delimiter may follow
    Body,           // after the opening delimiter: the raw text comes next
    Close,          // after the raw text: the closing delimiter comes next
};

// One run of the tokenizer over one text. The text is terminated by a NUL unit (QString
// guarantees it), and a NUL ends every token, so the scanning loops need no bounds checks;
// a NUL in the middle of the text ends the token list as the end of the text does.
class Scanner {
public:
    Scanner(const SourceHolder& source, Tokenizer::Option option, const Tables& tables) noexcept
        : mSrc(source.code().c_str()),
          mLen(static_cast<std::int64_t>(source.code().size())),
          mOption(option),
          mTables(tables) {}

    void next(Token& t);
    const char16_t* src() const noexcept { return mSrc; }

    void setPreviousMeaningful(TokenType type) noexcept { mPrevMeaningful = type; }
    // True once after the scanner found that the last LiteralName starts no literal after all.
    bool takeFalseLiteralName() noexcept { return std::exchange(mFalseLiteralName, false); }

private:
    bool has(Tokenizer::Option o) const noexcept { return (mOption & o) != 0; }
    bool startsWith(const string_t& s) const noexcept {
        return mLen - mPos >= static_cast<std::int64_t>(s.size()) &&
               std::memcmp(mSrc + mPos, s.c_str(), s.size() * sizeof(char16_t)) == 0;
    }
    std::int64_t nameEnd(std::int64_t p) const noexcept {
        while (isNamePart(mSrc[p]))
            ++p;
        return p;
    }
    void endLiteral() noexcept {
        mState = LiteralState::None;
        mLiteral = nullptr;
    }

    bool scanCustomLiteral(Token& t);
    TokenType scanToken(Token& t, std::int64_t begin);
    TokenType scanName(Token& t, std::int64_t begin);
    TokenType scanNumber(Token& t, std::int64_t begin);
    void scanQuoted(char16_t quote);
    void scanRawSymbol();
    void scanLineComment();
    void scanBlockComment();

    const char16_t* mSrc;
    std::int64_t mLen;
    std::int64_t mPos = 0;
    Tokenizer::Option mOption;
    const Tables& mTables;

    TokenType mPrevMeaningful = TokenType::Unknown;
    LiteralState mState = LiteralState::None;
    const CustomLiteral* mLiteral = nullptr;
    int mParenDepth = 0;
    bool mFalseLiteralName = false;
};

void Scanner::next(Token& t) {
    if (scanCustomLiteral(t))
        return;
    while (isBlank(mSrc[mPos]))
        ++mPos;
    const std::int64_t begin = mPos;
    t.type = scanToken(t, begin);
    mPos = std::min(mPos, mLen);
    t.range = span(begin, mPos);
}

// The parts of a custom literal that are not ordinary tokens. True when it made the token.
bool Scanner::scanCustomLiteral(Token& t) {
    switch (mState) {
    case LiteralState::None:
    case LiteralState::Arguments:
        return false;
    case LiteralState::AfterName:
    case LiteralState::AfterArguments:
        while (isBlank(mSrc[mPos]))
            ++mPos;
        if (startsWith(mLiteral->open)) {
            const auto n = static_cast<std::int64_t>(mLiteral->open.size());
            t.type = TokenType::LiteralOpen;
            t.range = span(mPos, mPos + n);
            mPos += n;
            mState = LiteralState::Body;
            return true;
        }
        // Only arguments in parentheses may stand between the name and the delimiter. A name
        // that merely reads like a literal (x = csv; ...) is an ordinary name, and must not turn
        // some later ") {" into the opening of a literal that swallows the script.
        if (mState == LiteralState::AfterName && mSrc[mPos] == u'(') {
            mState = LiteralState::Arguments;
            mParenDepth = 0;
        } else {
            endLiteral();
            mFalseLiteralName = true;
        }
        return false;
    case LiteralState::Body: {
        const std::u16string_view rest(mSrc + mPos, static_cast<std::size_t>(mLen - mPos));
        const std::size_t found = rest.find(std::u16string_view(mLiteral->close.c_str(), mLiteral->close.size()));
        const std::int64_t end = found == std::u16string_view::npos ? mLen : mPos + static_cast<std::int64_t>(found);
        t.type = TokenType::LiteralBody;
        t.range = span(mPos, end);
        mPos = end;
        mState = LiteralState::Close;
        return true;
    }
    case LiteralState::Close:
        if (startsWith(mLiteral->close)) {
            const auto n = static_cast<std::int64_t>(mLiteral->close.size());
            t.type = TokenType::LiteralClose;
            t.range = span(mPos, mPos + n);
            mPos += n;
        } else {
            t.type = TokenType::Eof;
            t.range = span(mPos, mPos);
        }
        endLiteral();
        return true;
    }
    return false;
}

TokenType Scanner::scanToken(Token& t, std::int64_t begin) {
    const char16_t* s = mSrc;
    std::int64_t& p = mPos;
    const char16_t c = s[p++];
    switch (c) {
    case 0:
    case 0x1A:
        p = begin; // the end: nothing after it is read
        return TokenType::Eof;
    case u'!':
        if (s[p] == u'=') {
            ++p;
            if (s[p] == u'&') {
                ++p;
                return TokenType::ExclamationEqualAmpersand;
            }
            return TokenType::ExclamationEqual;
        }
        return TokenType::Exclamation;
    case u'"':
    case u'\'':
        scanQuoted(c);
        return TokenType::String;
    case u'#':
        scanLineComment();
        return TokenType::Comment;
    case u'$': {
        TokenType type = TokenType::DollarName;
        if (s[p] == u'$') {
            ++p;
            type = TokenType::DollarDollarName;
            p = nameEnd(p);
            if (s[p] == u'.') {
                while (s[p] == u'.' || isNamePart(s[p]))
                    ++p;
            }
        } else {
            p = nameEnd(p);
        }
        t.value = symbol_t::calcHash(s + begin, static_cast<std::size_t>(p - begin));
        return type;
    }
    case u'%':
        if (s[p] == u'=') {
            ++p;
            return TokenType::PercentEqual;
        }
        return TokenType::Percent;
    case u'&':
        if (s[p] == u'&' && !has(Tokenizer::NoDoubleAmpersand)) {
            ++p;
            return TokenType::AmpersandAmpersand;
        }
        if (s[p] == u'=') {
            ++p;
            return TokenType::AmpersandEqual;
        }
        return TokenType::Ampersand;
    case u'(':
        if (mState == LiteralState::Arguments)
            ++mParenDepth;
        return TokenType::LeftParen;
    case u')':
        if (mState == LiteralState::Arguments && --mParenDepth <= 0)
            mState = LiteralState::AfterArguments;
        return TokenType::RightParen;
    case u'*':
        if (s[p] == u'=') {
            ++p;
            return TokenType::AsteriskEqual;
        }
        return TokenType::Asterisk;
    case u'+':
        if (s[p] == u'+') {
            ++p;
            return TokenType::PlusPlus;
        }
        if (s[p] == u'=') {
            ++p;
            return TokenType::PlusEqual;
        }
        return TokenType::Plus;
    case u',':
        return TokenType::Comma;
    case u'-':
        if (s[p] == u'-') {
            ++p;
            return TokenType::MinusMinus;
        }
        if (s[p] == u'=') {
            ++p;
            return TokenType::MinusEqual;
        }
        return TokenType::Minus;
    case u'.':
        if (s[p] == u'.' && s[p + 1] == u'.') {
            p += 2;
            return TokenType::Ellipsis;
        }
        // Without floating-point numbers a dot never starts a numeral: .5 is Dot, Integer.
        if (isDigit(s[p]) && !has(Tokenizer::NoFloat))
            return scanNumber(t, begin);
        return TokenType::Dot;
    case u'/':
        if (s[p] == u'/') {
            ++p;
            if (has(Tokenizer::SlashSlashComment)) {
                scanLineComment();
                return TokenType::Comment;
            }
            return TokenType::SlashSlash;
        }
        if (s[p] == u'=') {
            ++p;
            return TokenType::SlashEqual;
        }
        if (s[p] == u'*') {
            ++p;
            scanBlockComment();
            return TokenType::Comment;
        }
        return TokenType::Slash;
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
        return scanNumber(t, begin);
    case u':':
        if (s[p] == u':') {
            ++p;
            return TokenType::ColonColon;
        }
        return TokenType::Colon;
    case u';':
        return TokenType::Semicolon;
    case u'<':
        if (s[p] == u'=') {
            ++p;
            return TokenType::LessEqual;
        }
        if (s[p] == u'<') {
            ++p;
            return TokenType::LessLess;
        }
        return TokenType::Less;
    case u'=':
        if (s[p] == u'=') {
            ++p;
            if (s[p] == u'&') {
                ++p;
                return TokenType::EqualEqualAmpersand;
            }
            return TokenType::EqualEqual;
        }
        return TokenType::Equal;
    case u'>':
        if (s[p] == u'=') {
            ++p;
            return TokenType::GreaterEqual;
        }
        if (s[p] == u'>') {
            ++p;
            return TokenType::GreaterGreater;
        }
        return TokenType::Greater;
    case u'?':
        if (s[p] == u'?') {
            ++p;
            return TokenType::QuestionQuestion;
        }
        return TokenType::Question;
    case u'@': {
        if (!isNameStart(s[p]))
            return TokenType::Unknown;
        p = nameEnd(p);
        const auto n = static_cast<std::size_t>(p - begin);
        const std::size_t hash = symbol_t::calcHash(s + begin, n);
        t.value = hash;
        const TokenType* kind = mTables.annotations.find(s + begin, n, hash);
        return kind ? *kind : TokenType::Reserved;
    }
    case u'[':
        return TokenType::LeftBracket;
    case u']':
        return TokenType::RightBracket;
    case u'^':
        return TokenType::Caret;
    case u'`':
        scanRawSymbol();
        return TokenType::Symbol;
    case u'{':
        if (mState == LiteralState::None && mPrevMeaningful == TokenType::LessLess) {
            static constexpr char16_t kCsv[] = u"CSV";
            if (const CustomLiteral* csv = mTables.customLiterals.find(kCsv, 3, symbol_t::calcHash(kCsv, 3))) {
                mLiteral = csv;
                mState = LiteralState::Body;
                return TokenType::LiteralOpen;
            }
        }
        return TokenType::LeftBrace;
    case u'|':
        if (s[p] == u'|') {
            ++p;
            return TokenType::BarBar;
        }
        return TokenType::Bar;
    case u'}':
        return TokenType::RightBrace;
    default:
        if (isNameStart(c))
            return scanName(t, begin);
        return TokenType::Unknown;
    }
}

TokenType Scanner::scanName(Token& t, std::int64_t begin) {
    mPos = nameEnd(mPos);
    const char16_t* name = mSrc + begin;
    const auto n = static_cast<std::size_t>(mPos - begin);
    // Hashed once: the same hash serves every table and goes into the token.
    const std::size_t hash = symbol_t::calcHash(name, n);
    if (!has(Tokenizer::NoLiteralWords)) {
        if (const TokenType* kind = mTables.literalWords.find(name, n, hash))
            return *kind;
    }
    if (!has(Tokenizer::NoKeywords)) {
        if (const TokenType* kind = mTables.keywords.find(name, n, hash)) {
            if (*kind == TokenType::Reserved || *kind == TokenType::EventKeyword)
                t.value = hash;
            return *kind;
        }
    }
    t.value = hash;
    if (mPrevMeaningful == TokenType::LessLess || mPrevMeaningful == TokenType::Equal) {
        if (const CustomLiteral* literal = mTables.customLiterals.find(name, n, hash)) {
            mLiteral = literal;
            mState = LiteralState::AfterName;
            return TokenType::LiteralName;
        }
    }
    return TokenType::Symbol;
}

TokenType Scanner::scanNumber(Token& t, std::int64_t begin) {
    const char16_t* s = mSrc + begin;
    if (s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        // Wraps silently: 0xFFFFFFFFFFFFFFFF is -1.
        std::uint64_t value = 0;
        std::int64_t p = begin + 2;
        for (int d; (d = hexValue(mSrc[p])) >= 0; ++p)
            value = value * 16 + static_cast<std::uint64_t>(d);
        mPos = p;
        t.value = value;
        return TokenType::Integer;
    }

    int sign = 0;
    string_t::span_t integer, fraction, exponent;
    bool hasFraction = false, hasExponent = false;
    int exponentSign = 0;
    const auto length = string_t::parseNumericalString(s, static_cast<string_t::size_type>(mLen - begin), sign,
                                                       integer, hasFraction, fraction, hasExponent,
                                                       exponentSign, exponent);
    // A numeral starts with a digit or a dot, never with a sign.
    JEX_ASSERT(sign == 0);

    bool overflow = false;
    if (has(Tokenizer::NoFloat)) {
        mPos = begin + static_cast<std::int64_t>(integer.second);
        t.value = static_cast<std::uint64_t>(string_t::toInteger(0, integer, &overflow));
        return TokenType::Integer;
    }

    mPos = begin + static_cast<std::int64_t>(length);
    if (mSrc[mPos] == u'f' || mSrc[mPos] == u'F') {
        ++mPos;
        // Reads the integer digits and up to four fraction digits; an exponent is ignored.
        t.setFixed(fixed_t::fromString(s));
        return TokenType::Fixed;
    }
    if (fraction.second == 0 && !hasExponent) {
        const std::int64_t value = string_t::toInteger(0, integer, &overflow);
        if (!overflow) {
            t.value = static_cast<std::uint64_t>(value);
            return TokenType::Integer;
        }
    }
    const double number = string_t::toNumber(s, length);
    std::memcpy(&t.value, &number, sizeof number);
    return TokenType::Number;
}

// A string literal: up to the matching quote; a backslash takes the next unit with it.
void Scanner::scanQuoted(char16_t quote) {
    for (;;) {
        const char16_t c = mSrc[mPos++];
        if (c == 0 || c == quote)
            return;
        if (c == u'\\' && mSrc[mPos++] == 0)
            return;
    }
}

// `raw symbol`: a backslash takes the next unit with it, whatever it is, so only the bounds
// (not the NUL sentinel) can stop it here.
void Scanner::scanRawSymbol() {
    while (mPos < mLen) {
        const char16_t c = mSrc[mPos++];
        if (c == u'`' || c == 0)
            return;
        if (c == u'\\' && mPos < mLen)
            ++mPos;
    }
}

// To the end of the line: the line feed stays outside, a CR before it is inside.
void Scanner::scanLineComment() {
    for (char16_t c; (c = mSrc[mPos]) != u'\n'; ++mPos) {
        if (c == 0) {
            ++mPos;
            return;
        }
    }
}

void Scanner::scanBlockComment() {
    for (;;) {
        const char16_t c = mSrc[mPos++];
        if (c == 0)
            return;
        if (c == u'*' && mSrc[mPos] == u'/') {
            ++mPos;
            return;
        }
    }
}

} // namespace

std::vector<Token> Tokenizer::tokenize(const SourceHolder& source, Option option,
                                       const std::unordered_set<TokenType>& leftOut) {
    const Tables& tables = tokenizer_tables::get();
    const KindSet skip(leftOut);
    const bool wantNewLines = !skip.contains(TokenType::NewLine);

    Scanner scanner(source, option, tables);
    const char16_t* src = scanner.src();

    // Room for one token per two code units plus a line break per line, more than scripts
    // need, so the list is written into one buffer that does not move; untouched room costs
    // only address space. Denser texts simply grow the vector.
    std::vector<Token> tokens;
    reserveTokens(tokens, static_cast<std::size_t>(source.code().size() / 2 + source.totalLines() + 1));

    // A line break lies between two tokens when a line feed stands between their begins.
    // Begins only grow, so each unit is looked at once.
    std::int64_t prevBegin = 0; // line 1 when there is no previous token
    SourceLocation prevEnd;     // -1 when there is no previous token
    std::int64_t scanned = 0;
    std::int64_t lastLineFeed = -1;
    // Where the last LiteralName was stored, to turn it back into a Symbol when no literal
    // follows it.
    std::size_t literalName = SIZE_MAX;

    for (;;) {
        Token t(src, TokenType::Unknown, SourceRange());
        scanner.next(t);
        if (scanner.takeFalseLiteralName() && literalName < tokens.size())
            tokens[literalName].type = TokenType::Symbol;
        const std::int64_t begin = t.range.begin().pos();
        if (wantNewLines) {
            for (; scanned < begin; ++scanned) {
                if (src[scanned] == u'\n')
                    lastLineFeed = scanned;
            }
            if (lastLineFeed >= prevBegin)
                tokens.emplace_back(src, TokenType::NewLine, SourceRange(prevEnd));
        }
        const bool stored = !skip.contains(t.type);
        if (stored)
            tokens.push_back(t);
        if (t.type == TokenType::LiteralName)
            literalName = stored ? tokens.size() - 1 : SIZE_MAX;
        prevBegin = begin;
        prevEnd = t.range.end();
        if (isMeaningfulTokenForTokenizer(t.type))
            scanner.setPreviousMeaningful(t.type);
        if (t.type == TokenType::Eof)
            break;
    }

    JEX_ASSERT(!tokens.empty() && tokens.back().type == TokenType::Eof);
    if (option & NoEofToken)
        tokens.pop_back();
    return tokens;
}

} // namespace jex::compiler::common
