#pragma once

#include <jexc/common/source_holder.h>
#include <jexc/common/token.h>
#include <jexc/common/token_type.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace jex::compiler::common {

// Kinds that parsers skip: comments and line breaks. Lexers leave these out by default.
extern const std::unordered_set<TokenType> DEFAULT_MEANINGLESS_TOKEN_SET;

// The one scanner of the compiler: turns a whole source text into tokens in one pass. Options
// switch off what a language does not want; kinds in the left-out set are not stored.
class Tokenizer {
public:
    enum Option : std::uint32_t {
        NoLiteralWords = 1,     // true, false, null scan as Symbol
        NoKeywords = 2,         // keywords, reserved and event words scan as Symbol
        NoFloat = 4,            // integer digits only; no fraction, exponent or f suffix
        NoDoubleAmpersand = 8,  // && scans as two Ampersand tokens
        SlashSlashComment = 16, // // starts a line comment instead of being SlashSlash
        NoEofToken = 256,       // the final Eof is removed from the result
    };

    Tokenizer() = delete;

    // The tokens of the whole text in text order, ending with Eof unless NoEofToken is set.
    // Never fails on bad input: a unit that starts no token becomes a one-unit Unknown, and a
    // NUL or U+001A ends the list with Eof. Leaving Eof itself out is a broken invariant.
    // May run on several threads at once.
    static std::vector<Token> tokenize(const SourceHolder& source, Option option,
                                       const std::unordered_set<TokenType>& leftOut);

    static bool isMeaningfulTokenForTokenizer(TokenType type) noexcept {
        return type != TokenType::Comment && type != TokenType::NewLine;
    }
    // Space, tab, LF and CR.
    static bool isWhitespace(char16_t c) noexcept {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    }
    // A-Z, a-z, _ and every unit from U+0080 up.
    static bool isNamedTokenFirstChar(char16_t c) noexcept {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
    }
    // A name start, a digit or $.
    static bool isNamedTokenSecondChar(char16_t c) noexcept {
        return isNamedTokenFirstChar(c) || (c >= u'0' && c <= u'9') || c == u'$';
    }
    // Past the run of name-part units at p. The text must end with a unit that is not a name
    // part, such as its terminating NUL.
    static const char16_t* findNamedTokenEndPosition(const char16_t* p) noexcept {
        while (isNamedTokenSecondChar(*p))
            ++p;
        return p;
    }
};

constexpr Tokenizer::Option operator|(Tokenizer::Option a, Tokenizer::Option b) noexcept {
    return static_cast<Tokenizer::Option>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

} // namespace jex::compiler::common
