#pragma once

// What the three declaration parsers (types, signatures, candidate lists) share: running a
// grammar over a whole text, the fatal report of a class library's malformed literal, and
// the per-thread caches of parsed literals.

#include <jexrt/runtime/declaration_lexer.h>
#include <jexrt/runtime/declaration_text.h>

#include <jexc/common/source_holder.h>
#include <jexc/common/token.h>

#include <jex/types/assert.h>
#include <jex/types/literal_cache.h>
#include <jex/types/string.h>

#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace jex::detail {

// The end of the whole text. The tokenizer also stops at a NUL or U+001A inside the text;
// that early end is no end, or "int\0junk" would read as "int".
inline bool isEndOfDeclaration(const compiler::common::Token& token, const compiler::spec_signature::Lexer& lexer) {
    return token.type == compiler::common::TokenType::Eof &&
           token.range.begin().pos() == static_cast<std::int64_t>(lexer.sourceHolder().code().size());
}

// Runs a grammar (a callable taking the lexer and giving an optional value) over the text.
// When it gives nothing, the lexer's current token is where the text went wrong.
template <class T, class Stage>
std::optional<T> parseDeclaration(const string_t& text, Stage&& stage, DeclarationTextError* error) {
    const compiler::common::SourceHolder source{QUrl(), string_t(text)};
    compiler::spec_signature::Lexer lexer(source);
    std::optional<T> result = stage(lexer);
    if (!result && error) {
        const compiler::common::Token offending = lexer.curToken();
        error->offset = offending.range.begin().pos();
        error->length = offending.range.distance();
    }
    return result;
}

// A class library's declaration literal is malformed: the report goes to the fatal log
// (category Runtime) and the process ends.
[[noreturn]] void reportInvalidDeclaration(const string_t& text, const DeclarationTextError& error);

// One thread's parsed declaration literals. Keyed by the literal's address and length,
// and a hit is taken only while the text at that address is still the one parsed: a
// shorter view of the same literal, or another literal that a reloaded module placed at
// the same address, is parsed afresh instead of answered with a stale value. Entries are
// never replaced, so references handed out stay valid until the thread ends.
template <class T>
class DeclarationLiteralCache {
public:
    // The value of the literal; on the first call for it the grammar runs over the whole
    // text, and a malformed text ends the process.
    template <class Stage>
    const T& get(const char16_t* text, std::size_t length, Stage&& stage) {
        JEX_ASSERT(text != nullptr || length == 0);
        return mCache.get(text, length, [&](const string_t& copy) {
            DeclarationTextError error;
            std::optional<T> parsed = parseDeclaration<T>(copy, std::forward<Stage>(stage), &error);
            if (!parsed)
                reportInvalidDeclaration(copy, error);
            return std::move(*parsed);
        });
    }

private:
    owned_literal_cache<T> mCache;
};

} // namespace jex::detail
