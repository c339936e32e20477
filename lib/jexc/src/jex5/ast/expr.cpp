#include <jexc/jex5/ast/expr.h>

#include <jexc/jex5/ast/decl.h>

#include <jex/types/assert.h>

namespace jex::compiler::jex5::ast {

using common::SourceRange;

namespace {

const char16_t* const kBinaryOperatorTexts[] = {
    u"?binary operator?", u"+", u"-", u"*", u"/", u"%", u">", u">=", u"<", u"<=", u"==", u"!=", u"==&", u"!=&",
    u"&", u"|", u"&&", u"||", u"+=", u"-=", u"*=", u"/=", u"%=", u".", u"instanceof", u"=", u"&=", u"<<", u">>",
    u"[]", u"??",
};

const char16_t* const kUnaryOperatorTexts[] = {
    u"?unary operator?", u"v++", u"++v", u"v--", u"--v", u"+v", u"-v", u"!v",
};

template <std::size_t N>
const char16_t* lookup(const char16_t* const (&table)[N], std::int32_t value) noexcept {
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : table[0];
}

} // namespace

const char16_t* binOp2string(BinaryOperatorType type) noexcept {
    return lookup(kBinaryOperatorTexts, static_cast<std::int32_t>(type));
}

const char16_t* unOp2string(UnaryOperatorType type) noexcept {
    return lookup(kUnaryOperatorTexts, static_cast<std::int32_t>(type));
}

Expr::Expr(Context& context, const SourceRange& range) : ASTNode(context, range) {}

Immediate::Immediate(Context& context, const SourceRange& range, Primitive value)
    : Expr(context, range), value(std::move(value)) {}

DollarConstant::DollarConstant(Context& context, const SourceRange& range, symbol_t symbol)
    : Expr(context, range), symbol(std::move(symbol)) {}

ExtResConstant::ExtResConstant(Context& context, const SourceRange& range, symbol_t symbol)
    : Expr(context, range), symbol(std::move(symbol)) {}

CustomConstant::CustomConstant(Context& context, const SourceRange& range, symbol_t name,
                               std::vector<std::vector<symbol_t>> spec, string_t body)
    : Expr(context, range), name(std::move(name)), spec(std::move(spec)), body(std::move(body)) {}

ArrayLiteral::ArrayLiteral(Context& context, const SourceRange& range, std::vector<ExprPtr> elements)
    : Expr(context, range), elements(std::move(elements)) {}

MapLiteral::MapLiteral(Context& context, const SourceRange& range, std::vector<Entry> entries)
    : Expr(context, range), entries(std::move(entries)) {}

BinaryOperator::BinaryOperator(Context& context, const SourceRange& range, BinaryOperatorType type,
                               const SourceRange& opRange, ExprPtr lhs, ExprPtr rhs)
    : Expr(context, range), type(type), opRange(opRange), lhs(std::move(lhs)), rhs(std::move(rhs)) {
    JEX_ASSERT(this->lhs != nullptr);
    JEX_ASSERT(this->rhs != nullptr);
}

bool BinaryOperator::isChainLink(BinaryOperatorType type) noexcept {
    return type >= BinaryOperatorType::Add && type <= BinaryOperatorType::LogicalOr;
}

BinaryOperatorChain::BinaryOperatorChain(const BinaryOperator& outermost) {
    const BinaryOperator* link = &outermost;
    for (;;) {
        if (mSize < kInline)
            mInline[mSize] = link;
        else
            mMore.push_back(link);
        ++mSize;
        if (!BinaryOperator::isChainLink(link->type))
            break;
        const auto* inner = node_cast<BinaryOperator>(link->lhs);
        if (!inner || !BinaryOperator::isChainLink(inner->type))
            break;
        link = inner;
    }
}

UnaryOperator::UnaryOperator(Context& context, const SourceRange& range, UnaryOperatorType type,
                             const SourceRange& opRange, ExprPtr operand)
    : Expr(context, range), type(type), opRange(opRange), operand(std::move(operand)) {}

ConditionalOperator::ConditionalOperator(Context& context, const SourceRange& range, ExprPtr condExpr,
                                         ExprPtr thenExpr, ExprPtr elseExpr)
    : Expr(context, range), condExpr(std::move(condExpr)), thenExpr(std::move(thenExpr)),
      elseExpr(std::move(elseExpr)) {}

ConditionalVariableExpr::ConditionalVariableExpr(Context& context, const SourceRange& range, ExprPtr cond)
    : Expr(context, range), cond(std::move(cond)) {
    JEX_ASSERT(this->cond != nullptr);
}

ConditionalVariableExpr::ConditionalVariableExpr(Context& context, const SourceRange& range,
                                                 VariableDecl* decl)
    : Expr(context, range), decl(std::move(decl)) {
    JEX_ASSERT(this->decl != nullptr);
}

variable_id_t ConditionalVariableExpr::getVarId() const {
    if (decl)
        return decl->varId;
    if (cond)
        return cond->resultInfo.kind == ValueKind::LocalVariable ? cond->resultInfo.varId : variable_id_t();
    JEX_ASSERT(false);
    return variable_id_t();
}

CallFunction::CallFunction(Context& context, const SourceRange& range, ExprPtr target, ArgumentList args)
    : Expr(context, range), target(std::move(target)), args(std::move(args)) {}

NewObject::NewObject(Context& context, const SourceRange& range, AbstractObjectDecl* decl)
    : Expr(context, range), decl(std::move(decl)) {}

NewLambda::NewLambda(Context& context, const SourceRange& range, FunctionDecl* decl)
    : Expr(context, range), decl(std::move(decl)) {}

ScopeExpr::ScopeExpr(Context& context, const SourceRange& range, ExprPtr ref, BlockStmt* body)
    : Expr(context, range), ref(std::move(ref)), body(std::move(body)) {}

namespace {
qname_id_t oneSymbolName(const symbol_t& symbol) {
    return qname_id_t(symbol, true);
}
} // namespace

NamedReference::NamedReference(Context& context, const SourceRange& range, qname_id_t name)
    : Reference(context, range), name(std::move(name)) {}

NamedReference::NamedReference(Context& context, const SourceRange& range, const symbol_t& symbol)
    : Reference(context, range), name(oneSymbolName(symbol)) {}

ClassReference::ClassReference(Context& context, const SourceRange& range, qname_id_t name)
    : Reference(context, range), name(std::move(name)) {}

ClassReference::ClassReference(Context& context, const SourceRange& range, const symbol_t& symbol)
    : Reference(context, range), name(oneSymbolName(symbol)) {}

RootReference::RootReference(Context& context, const SourceRange& range) : Reference(context, range) {}

ThisReference::ThisReference(Context& context, const SourceRange& range) : Reference(context, range) {}

ParentReference::ParentReference(Context& context, const SourceRange& range) : Reference(context, range) {}

SuperReference::SuperReference(Context& context, const SourceRange& range, symbol_t sym)
    : Reference(context, range), sym(std::move(sym)) {}

} // namespace jex::compiler::jex5::ast
