#include "jex5/grammar_support.h"

#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/expr.h>

#include <jex/types/qname.h>

#include <utility>

namespace jex::compiler::jex5::grammar {

bool endsInBlock(const ast::Expr& expr) noexcept {
    // A loop, not recursion: a long chain of assignments nests as deep as it is long.
    const ast::Expr* e = &expr;
    while (e) {
        if (ast::node_cast<ast::ScopeExpr>(e))
            return true;
        if (const auto* unary = ast::node_cast<ast::UnaryOperator>(e))
            e = unary->operand;
        else if (const auto* binary = ast::node_cast<ast::BinaryOperator>(e))
            e = binary->rhs;
        else
            return false;
    }
    return false;
}

bool isScopeExpr(const ast::Expr& expr) noexcept { return ast::node_cast<ast::ScopeExpr>(&expr) != nullptr; }

symbol_t joinSymbols(const symbol_t& head, char16_t separator, const symbol_t& tail) {
    string_t text = head.str();
    text.append(1, separator);
    text += tail.str();
    return symbol_t::intern(symbol_t(std::move(text)));
}

string_t scriptUrl(const symbol_t& name) {
    string_t url = name.str();
    url.append(u".jex");
    return url;
}

ExceptionInfo exceptionFilter(const ast::Context& context, const qname_id_t& category, std::int64_t code,
                              std::int64_t subCode) {
    return ExceptionInfo(namespace_t::fromString(context.combine(category)), code, subCode);
}

} // namespace jex::compiler::jex5::grammar
