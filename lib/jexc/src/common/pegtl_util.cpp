#include <jexc/common/pegtl_util.h>

#include <jex/types/assert.h>

namespace jex::compiler::common {

namespace {

char tokenClass(TokenType type) noexcept {
    switch (type) {
    case TokenType::LeftParen:
        return '(';
    case TokenType::RightParen:
        return ')';
    case TokenType::LeftBracket:
        return '[';
    case TokenType::RightBracket:
        return ']';
    case TokenType::Comma:
        return ',';
    case TokenType::Dot:
        return '.';
    case TokenType::Colon:
        return ':';
    case TokenType::Semicolon:
        return ';';
    case TokenType::LeftBrace:
        return '{';
    case TokenType::RightBrace:
        return '}';
    case TokenType::ColonColon:
        return 'n';
    case TokenType::Ellipsis:
        return 'p';
    case TokenType::Symbol:
        return 's';
    case TokenType::String:
    case TokenType::Integer:
    case TokenType::Number:
    case TokenType::Fixed:
    case TokenType::Boolean:
    case TokenType::Null:
        return 'i';
    default:
        return '_';
    }
}

} // namespace

std::string makeTokenClassString(const std::vector<Token>& tokens) {
    std::string s;
    s.reserve(tokens.size());
    for (const Token& t : tokens)
        s += tokenClass(t.type);
    // The grammar maps positions in this string back to tokens one to one.
    JEX_ASSERT(s.size() == tokens.size());
    return s;
}

} // namespace jex::compiler::common
