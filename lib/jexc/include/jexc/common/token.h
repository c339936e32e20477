#pragma once

#include <jexc/common/source_location.h>
#include <jexc/common/token_type.h>

#include <jex/types/fixed.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <cstring>

namespace jex::compiler::common {

// One lexical unit of a source text. A plain value: it points into the source holder's
// text (at its first code unit, not at the token) and does not own it.
struct Token {
    // The whole source text; the token's own text is text + range.begin() .. text + range.end().
    const char16_t* text = nullptr;
    TokenType type = TokenType::Unknown;
    SourceRange range;
    // Integer: the signed value; Number: the bits of the double; Fixed: the fixed value's
    // internal count; names, reserved words, event keywords, annotations and literal names: the
    // symbol hash of the token text; else 0. One field for all, so a token takes 40 bytes.
    std::uint64_t value = 0;

    Token() noexcept = default;
    Token(const char16_t* text, TokenType type, SourceLocation at, std::uint64_t length) noexcept
        : text(text), type(type), range(at, length) {}
    Token(const char16_t* text, TokenType type, const SourceRange& range) noexcept
        : text(text), type(type), range(range) {}

    bool isComment() const noexcept { return type == TokenType::Comment; }
    bool isImmediate() const noexcept {
        return type >= TokenType::String && type <= TokenType::Null;
    }
    // A symbol written in backquotes.
    bool isRawSymbol() const noexcept {
        return type == TokenType::Symbol && text && range.distance() > 0 && *begin() == u'`';
    }

    std::int64_t getInteger() const noexcept {
        return type == TokenType::Integer ? static_cast<std::int64_t>(value) : 0;
    }
    double getNumber() const noexcept {
        if (type != TokenType::Number)
            return 0.0;
        double d;
        std::memcpy(&d, &value, sizeof d);
        return d;
    }
    fixed_t getFixed() const noexcept {
        return type == TokenType::Fixed ? fixed_t::fromInternalValue(static_cast<std::int64_t>(value)) : fixed_t();
    }
    void setFixed(fixed_t f) noexcept { value = static_cast<std::uint64_t>(f.internalValue()); }
    // true, TRUE and True are true; false in any letter case is false.
    bool getBoolean() const noexcept {
        return type == TokenType::Boolean && text && range.distance() > 0 && string_t::lower_case(*begin()) == u't';
    }

    // The raw text of the token, quotes and escapes included.
    string_t getTokenString() const;
    // The value of a String literal with its escapes resolved; empty for other kinds.
    string_t toString() const;
    // The literal as a primitive value; void for kinds that are not literals.
    Primitive toImmediate() const;
    // The token as an interned symbol; the empty symbol for kinds that name nothing.
    symbol_t toSymbol() const;
    // How syntax-error messages name the token.
    string_t toHRString() const;

    // Tab, LF, CR, double quote and backslash written as backslash escapes; nothing else
    // changes and no quotes are added.
    static string_t toEscapedString(const string_t& s);

private:
    const char16_t* begin() const noexcept { return text + range.begin().pos(); }
};
static_assert(sizeof(Token) == 40, "a source's token list holds one per few characters: keep it compact");

} // namespace jex::compiler::common
