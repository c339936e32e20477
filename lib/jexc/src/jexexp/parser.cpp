#include <jexc/jexexp/parser.h>

#include <jexc/jexexp/context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QChar>
#include <QTextStream>

#include <cstdint>
#include <limits>
#include <utility>

namespace jex::compiler::jexexp {

using common::Token;
using common::TokenType;

namespace {

constexpr int kUndefinedToken = BisonParser::token::YYUNDEF;

int digitValue(char16_t c, int base) noexcept {
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

// The value of an integer literal (decimal, or hexadecimal after "0x"), read again from its
// text: the scanner wraps values beyond 64 bits, and a wrapped code would silently name
// another error. False for no digits or a value above the largest signed 64-bit integer.
bool literalValue(const Token& token, std::int64_t& value) {
    const string_t text = token.getTokenString();
    const char16_t* p = text.c_str();
    const char16_t* end = p + text.size();
    int base = 10;
    if (end - p > 2 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        base = 16;
        p += 2;
    }
    if (p == end)
        return false;
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t v = 0;
    for (; p != end; ++p) {
        const int d = digitValue(*p, base);
        if (d < 0 || v > (kMax - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base))
            return false;
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    value = static_cast<std::int64_t>(v);
    return true;
}

bool isNameStart(char32_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    return QChar::isLetter(c);
}

bool isNamePart(char32_t c) {
    if (c < 0x80)
        return isNameStart(c) || (c >= u'0' && c <= u'9');
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return QChar::isLetter(c);
    }
}

// Every name of a definition file ends up as a C++ name, a message key or a CSV field.
// A backquoted word may hold anything (quotes, blanks, line breaks), which would break
// the generated texts, so only names made of letters, digits and "_" are taken.
bool isCppName(const string_t& name) {
    const char16_t* p = name.c_str();
    const char16_t* end = p + name.size();
    for (bool first = true; p != end; first = false) {
        char32_t c = *p++;
        if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), *p++);
        if (!(first ? isNameStart(c) : isNamePart(c)))
            return false;
    }
    return !name.empty();
}

// The tokenizer also ends at a NUL or a U+001A; only a single U+001A closing the text (an
// old end-of-file mark) may stand there without the rest of the file being lost.
bool isRealEnd(const Token& token, const common::SourceHolder& source) {
    const std::int64_t at = token.range.begin().pos();
    const std::int64_t length = source.end().pos();
    return at >= length || (at == length - 1 && source.getChar(token.range.begin()) == 0x1A);
}

} // namespace

Parser::Parser(ast::Context& context)
    : mContext(context),
      mLexer(context.sourceHolder()),
      mCurToken(nullptr, TokenType::Bof, common::SourceLocation(-1), 0) {}

Parser::~Parser() = default;

bool Parser::parse() {
    // The lexer's cursor only moves forward: a second run would read an empty file and
    // replace the content with nothing.
    JEX_ASSERT_X(mCurToken.type == TokenType::Bof, "a parser reads its file once");
    BisonParser parser(*this);
    if (parser.parse() != 0)
        return false;
    // Set only now: the grammar may reduce its last rule before it sees the token that
    // turns out to be an error.
    mContext.setContent(std::move(mAccepted));
    return true;
}

int Parser::yylex(BisonParser::value_type* value, common::SourceRange* range) {
    Token token;
    do
        token = mLexer.nextToken();
    while (token.type == TokenType::Comment || token.type == TokenType::NewLine);
    mPrevToken = mCurToken;
    mCurToken = token;
    *range = token.range;

    switch (token.type) {
    case TokenType::String:
        value->emplace<string_t>(token.toString());
        break;
    case TokenType::Integer: {
        std::int64_t v = 0;
        if (!literalValue(token, v))
            return kUndefinedToken;
        value->emplace<std::int64_t>(v);
        break;
    }
    case TokenType::Boolean:
        value->emplace<bool>(token.getBoolean());
        break;
    case TokenType::Symbol: {
        symbol_t symbol = token.toSymbol();
        if (!isCppName(symbol.str()))
            return kUndefinedToken;
        value->emplace<symbol_t>(std::move(symbol));
        break;
    }
    case TokenType::Eof:
        if (!isRealEnd(token, mContext.sourceHolder()))
            return kUndefinedToken;
        break;
    default:
        // Negative kinds (an unknown character) would read as the end of the input.
        if (static_cast<int>(token.type) < 0)
            return kUndefinedToken;
        break;
    }
    return static_cast<int>(token.type);
}

void Parser::yyerror(const BisonParser&, const common::SourceRange&, const std::string&) {
    const common::LinePosition at = mContext.location(mCurToken.range.begin());
    const QString path = mContext.sourceHolder().url().toLocalFile();
    Log::e(LogType::Compiler, [&](QTextStream& s) {
        s << '\n'
          << path << '(' << at.line() << u"): 不正な" << mCurToken.toHRString() << u"です。 ("
          << mPrevToken.toHRString() << u"を処理中)[" << at.line() << ", " << at.col() << ']';
    });
}

} // namespace jex::compiler::jexexp
