#include <jexc/jex5/lexer.h>

#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>

namespace jex::compiler::jex5 {

using common::Token;
using common::TokenType;

namespace {

bool isMeaningless(TokenType type) noexcept { return type == TokenType::Comment || type == TokenType::NewLine; }

// Index of the first meaningful token after i, or the list's size when there is none.
std::size_t nextMeaningful(const std::vector<Token>& tokens, std::size_t i) noexcept {
    do
        ++i;
    while (i < tokens.size() && isMeaningless(tokens[i].type));
    return i;
}

// Index of the last meaningful token before i, or i itself when there is none.
std::size_t previousMeaningful(const std::vector<Token>& tokens, std::size_t i) noexcept {
    for (std::size_t j = i; j > 0;) {
        --j;
        if (!isMeaningless(tokens[j].type))
            return j;
    }
    return i;
}

TokenType typeAt(const std::vector<Token>& tokens, std::size_t i) noexcept {
    return i < tokens.size() ? tokens[i].type : TokenType::Eof;
}

[[gnu::noinline]] bool spells(const Token& token, const symbol_t& word) noexcept {
    const std::int64_t begin = token.range.begin().pos();
    return string_t::equals_nocase(token.text + begin, static_cast<std::size_t>(token.range.distance()),
                                   word.str().c_str(), word.size());
}

// A plain name token spelling the word. The hash the tokenizer stored settles most
// mismatches without touching the text (inline: every name is asked up to three times);
// raw symbols store no hash and never match.
inline bool isWord(const Token& token, const symbol_t& word) noexcept {
    return token.type == TokenType::Symbol && token.value == word.hash() && spells(token, word);
}

bool endsVariableName(TokenType type) noexcept {
    switch (type) {
    case TokenType::Equal:
    case TokenType::RightParen:
    case TokenType::Comma:
    case TokenType::Colon:
    case TokenType::Semicolon:
    case TokenType::In:
        return true;
    default:
        return false;
    }
}

} // namespace

Lexer::Lexer(const common::SourceHolder& source) : AbstractLexer(source, common::Tokenizer::Option{}) {}

void Lexer::resolvContextDependentToken(std::vector<Token>& tokens) const {
    static constexpr char16_t kVar[] = u"var";
    static constexpr char16_t kClass[] = u"class";
    static constexpr char16_t kMixin[] = u"mixin";
    const symbol_t& var = symbol_t::fromStringLiteral(kVar, 3);
    const symbol_t& klass = symbol_t::fromStringLiteral(kClass, 5);
    const symbol_t& mixin = symbol_t::fromStringLiteral(kMixin, 5);

    bool inClassHeader = false; // after a Class token, before the next "{"
    std::size_t i = 0;
    while (i < tokens.size()) {
        Token& token = tokens[i];
        switch (token.type) {
        case TokenType::Comment:
        case TokenType::NewLine:
            break;
        case TokenType::Class:
            inClassHeader = true;
            break;
        case TokenType::LeftBrace:
            inClassHeader = false;
            break;
        case TokenType::Symbol: {
            // The look-ahead only for one of the three words (almost no name is one).
            if (isWord(token, var)) {
                const std::size_t next = nextMeaningful(tokens, i);
                if (typeAt(tokens, next) == TokenType::Symbol &&
                    endsVariableName(typeAt(tokens, nextMeaningful(tokens, next))))
                    token.type = TokenType::Var;
            } else if (isWord(token, klass)) {
                if (typeAt(tokens, nextMeaningful(tokens, i)) == TokenType::Symbol) {
                    token.type = TokenType::Class;
                    // Judge the token before it again: a "mixin" there now stands before
                    // Class. A token turns into Class only once, so this cannot loop.
                    i = previousMeaningful(tokens, i);
                    continue;
                }
            } else if (isWord(token, mixin)) {
                if (inClassHeader || typeAt(tokens, nextMeaningful(tokens, i)) == TokenType::Class)
                    token.type = TokenType::Mixin;
            }
            break;
        }
        default:
            break;
        }
        ++i;
    }
}

} // namespace jex::compiler::jex5
