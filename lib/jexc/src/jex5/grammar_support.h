#pragma once

// Helpers of the script grammar's actions that are more than a node construction.

#include <jexc/jex5/exception_info.h>
#include <jexc/jex5/qname_id.h>

#include <jex/types/symbol.h>

#include <cstdint>

namespace jex::compiler::jex5 {

namespace ast {
class Context;
class Expr;
} // namespace ast

namespace grammar {

// An expression statement may leave out its ";" when its expression ends in a block: a
// scope expression, or an operator whose (right) operand ends in one.
bool endsInBlock(const ast::Expr& expr) noexcept;
bool isScopeExpr(const ast::Expr& expr) noexcept;

// An annotation key written with "." or "-" between its words.
symbol_t joinSymbols(const symbol_t& head, char16_t separator, const symbol_t& tail);

// "import name" names the script "name.jex".
string_t scriptUrl(const symbol_t& name);

// A catch clause's filter: the category named by the qualified name, code and sub-code.
ExceptionInfo exceptionFilter(const ast::Context& context, const qname_id_t& category, std::int64_t code,
                              std::int64_t subCode);

} // namespace grammar
} // namespace jex::compiler::jex5
