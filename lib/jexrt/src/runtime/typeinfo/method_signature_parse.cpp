#include <jexrt/runtime/method_signature.h>

#include "runtime/typeinfo/declaration_parse.h"

#include <jexc/common/token.h>
#include <jexc/common/token_type.h>

namespace jex {
namespace {

using compiler::common::Token;
using compiler::common::TokenType;

} // namespace

std::optional<ParamSignature> MethodSignature::stageParamSignature(compiler::spec_signature::Lexer& lexer,
                                                                   std::uint64_t depth, std::uint64_t prevLevel) {
    std::optional<TypeInfo> type = TypeInfo::stageTypeInfo(lexer, false);
    if (!type)
        return std::nullopt;
    const Token nameToken = lexer.nextToken();
    if (nameToken.type != TokenType::Symbol)
        return std::nullopt;
    symbol_t name = nameToken.toSymbol();
    if (name.empty())
        return std::nullopt;
    std::uint64_t level = depth;
    // The variable part lies one level deeper than its groups, except when it opens a group
    // of its own ("int a[, ... rest]"): that group adds nothing, as the rest is optional
    // anyway, and a second level would skip one.
    if (type->isVariableParams() && depth <= prevLevel)
        ++level;
    return ParamSignature(std::move(name), std::move(*type), level);
}

std::optional<MethodSignature> MethodSignature::stageMethodSignature(compiler::spec_signature::Lexer& lexer) {
    std::optional<TypeInfo> returnType = TypeInfo::stageTypeInfo(lexer, false);
    if (!returnType)
        return std::nullopt;
    if (lexer.nextToken().type != TokenType::LeftParen)
        return std::nullopt;

    std::vector<ParamSignature> params;
    std::uint64_t depth = 0;
    bool closed = false;
    bool variableRead = false;
    for (;;) {
        Token token = lexer.nextToken();
        if (token.type == TokenType::RightBracket) {
            // All groups close together; a bracket beyond those opened is stray.
            if (depth == 0 || closed)
                return std::nullopt;
            for (std::uint64_t i = 1; i < depth; ++i) {
                if (lexer.nextToken().type != TokenType::RightBracket)
                    return std::nullopt;
            }
            closed = true;
            token = lexer.nextToken();
        }
        if (token.type == TokenType::RightParen)
            break;
        if (closed)
            return std::nullopt;
        if (token.type == TokenType::LeftBracket)
            ++depth;
        else
            lexer.ungetToken();
        if (!params.empty() && lexer.nextToken().type != TokenType::Comma)
            return std::nullopt;
        if (variableRead) {
            lexer.nextToken(); // the parameter that follows the variable part is the offender
            return std::nullopt;
        }
        const std::uint64_t prevLevel = params.empty() ? 0 : params.back().optionalLevel();
        std::optional<ParamSignature> param = stageParamSignature(lexer, depth, prevLevel);
        if (!param)
            return std::nullopt;
        variableRead = param->type().isVariableParams();
        params.push_back(std::move(*param));
    }
    if (depth > 0 && !closed)
        return std::nullopt;

    static const symbol_t hiddenWord(string_t(u"hidden"));
    bool hidden = false;
    const Token after = lexer.nextToken();
    if (after.type == TokenType::Symbol && after.toSymbol() == hiddenWord)
        hidden = true;
    else
        lexer.ungetToken();
    if (!detail::isEndOfDeclaration(lexer.nextToken(), lexer))
        return std::nullopt;
    return MethodSignature(false, hidden, std::move(*returnType), std::move(params));
}

MethodSignature MethodSignature::fromText(SignatureText text) {
    JEX_ASSERT(text.text != nullptr || text.length == 0);
    const string_t copy(text.text, text.length);
    DeclarationTextError error;
    std::optional<MethodSignature> parsed = parse(copy, &error);
    if (!parsed)
        detail::reportInvalidDeclaration(copy, error);
    return std::move(*parsed);
}

std::optional<MethodSignature> MethodSignature::parse(const string_t& text, DeclarationTextError* error) {
    return detail::parseDeclaration<MethodSignature>(
        text, [](compiler::spec_signature::Lexer& lexer) { return stageMethodSignature(lexer); }, error);
}

} // namespace jex
