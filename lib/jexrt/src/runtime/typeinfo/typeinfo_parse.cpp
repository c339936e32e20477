#include <jexrt/runtime/typeinfo.h>

#include "runtime/typeinfo/declaration_parse.h"
#include "runtime/typeinfo/type_keywords.h"

#include <jexc/common/token.h>
#include <jexc/common/token_type.h>

#include <vector>

namespace jex {
namespace {

using compiler::common::Token;
using compiler::common::TokenType;

// An identifier that names something; a pair of empty backquotes names nothing.
bool readName(compiler::spec_signature::Lexer& lexer, symbol_t& name) {
    const Token token = lexer.nextToken();
    if (token.type != TokenType::Symbol)
        return false;
    name = token.toSymbol();
    return !name.empty();
}

bool takesMarks(TypeInfo::Classification c) {
    using C = TypeInfo::Classification;
    return c == C::Reference || c == C::ReferenceAll || c == C::Readable || c == C::Writable || c == C::Table;
}

} // namespace

std::optional<TypeInfo> TypeInfo::stageTypeInfo(compiler::spec_signature::Lexer& lexer, bool wholeText) {
    TypeInfo type;
    const Token first = lexer.nextToken();
    if (first.type == TokenType::Question || first.type == TokenType::Ellipsis) {
        if (first.type == TokenType::Ellipsis)
            type = VariableParams();
    } else if (first.type == TokenType::Symbol) {
        const symbol_t word = first.toSymbol();
        if (word.empty())
            return std::nullopt;
        if (lexer.nextToken().type == TokenType::ColonColon) {
            std::vector<symbol_t> parts{word};
            do {
                symbol_t part;
                if (!readName(lexer, part))
                    return std::nullopt;
                parts.push_back(std::move(part));
            } while (lexer.nextToken().type == TokenType::ColonColon);
            lexer.ungetToken();
            type = TypeInfo(qname_t::fromSymbols(std::move(parts)), false, false);
        } else {
            lexer.ungetToken();
            const TypeInfo* keyword = detail::findTypeKeyword(word);
            if (!keyword)
                return std::nullopt;
            type = *keyword;
        }

        if (takesMarks(type.mClassification)) {
            if (lexer.nextToken().type == TokenType::LeftBracket) {
                if (lexer.nextToken().type != TokenType::RightBracket)
                    return std::nullopt;
                type.mArray = true;
            } else {
                lexer.ungetToken();
            }
        }
        if (type.mClassification == Classification::Primitive || takesMarks(type.mClassification)) {
            if (lexer.nextToken().type == TokenType::Question)
                type.mNullable = true;
            else
                lexer.ungetToken();
        }
    } else {
        return std::nullopt;
    }

    if (wholeText && !detail::isEndOfDeclaration(lexer.nextToken(), lexer))
        return std::nullopt;
    return type;
}

TypeInfo TypeInfo::fromStringLiteral(const char16_t* text, std::size_t length) {
    thread_local detail::DeclarationLiteralCache<TypeInfo> cache;
    return cache.get(text, length, [](compiler::spec_signature::Lexer& lexer) { return stageTypeInfo(lexer, true); });
}

std::optional<TypeInfo> TypeInfo::parse(const string_t& text, DeclarationTextError* error) {
    return detail::parseDeclaration<TypeInfo>(
        text, [](compiler::spec_signature::Lexer& lexer) { return stageTypeInfo(lexer, true); }, error);
}

} // namespace jex
