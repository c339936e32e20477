#include <jexrt/runtime/candidate_info.h>

#include "runtime/typeinfo/declaration_parse.h"

#include <jexc/common/token.h>
#include <jexc/common/token_type.h>

namespace jex {
namespace {

using compiler::common::Token;
using compiler::common::TokenType;

bool isLiteralValue(TokenType type) {
    return type == TokenType::String || type == TokenType::Integer || type == TokenType::Number ||
           type == TokenType::Fixed;
}

} // namespace

std::optional<CandidateInfo> CandidateInfo::stageCandidateInfo(compiler::spec_signature::Lexer& lexer) {
    static const symbol_t enumWord(string_t(u"enum"));
    static const symbol_t constWord(string_t(u"const"));
    static const symbol_t immediateWord(string_t(u"immediate"));

    const Token kindToken = lexer.nextToken();
    if (kindToken.type != TokenType::Symbol)
        return std::nullopt;
    const symbol_t kind = kindToken.toSymbol();
    if (kind != enumWord && kind != constWord && kind != immediateWord)
        return std::nullopt;
    if (lexer.nextToken().type != TokenType::Colon)
        return std::nullopt;

    const Token valueToken = lexer.nextToken();
    if (kind == enumWord) {
        if (valueToken.type != TokenType::Symbol)
            return std::nullopt;
        symbol_t name = valueToken.toSymbol();
        if (name.empty())
            return std::nullopt;
        return Enum(name);
    }
    if (kind == constWord) {
        // A lone "$" names no constant.
        if (valueToken.type != TokenType::DollarName || valueToken.range.distance() < 2)
            return std::nullopt;
        return DollarConstant(valueToken.toSymbol());
    }
    if (!isLiteralValue(valueToken.type))
        return std::nullopt;
    return Immediate(valueToken.toImmediate());
}

std::optional<std::vector<CandidateInfo>> CandidateInfo::stageCandidateInfoList(
    compiler::spec_signature::Lexer& lexer) {
    std::vector<CandidateInfo> list;
    for (;;) {
        if (detail::isEndOfDeclaration(lexer.nextToken(), lexer))
            return list;
        lexer.ungetToken();
        if (!list.empty() && lexer.nextToken().type != TokenType::Comma)
            return std::nullopt;
        std::optional<CandidateInfo> candidate = stageCandidateInfo(lexer);
        if (!candidate)
            return std::nullopt;
        list.push_back(std::move(*candidate));
    }
}

std::vector<CandidateInfo> CandidateInfo::fromStringLiteral(const char16_t* text, std::size_t length) {
    thread_local detail::DeclarationLiteralCache<std::vector<CandidateInfo>> cache;
    return cache.get(text, length,
                     [](compiler::spec_signature::Lexer& lexer) { return stageCandidateInfoList(lexer); });
}

} // namespace jex
