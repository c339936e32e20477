// The semantic pass over expressions: value classification, local-variable resolution,
// completion of super references and the checks of reflect right-hand sides.

#include <jexc/jex5/ast/expr.h>

#include <jexc/common/compiler_errors.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>

#include <cstddef>
#include <vector>

namespace jex::compiler::jex5::ast {

namespace {

namespace errors = jex::exceptions::Compiler;

[[noreturn]] void raiseNotAllowedInReflectRhs(const ASTNode& node) {
    throw errors::Semantics_NotAllowedInReflectRHS(node.context().exp_msg(node.position(), string_t()));
}

// The constructs that may not stand inside the right-hand side of a reflect binding.
void rejectInReflectRhs(const FoldStack::Scope& scope, const ASTNode& node) {
    if (scope.isReflectRhsExpr())
        raiseNotAllowedInReflectRhs(node);
}

void setResult(Expr& expr, ValueKind kind) {
    expr.resultInfo = ResultInfo{kind, variable_id_t()};
}

const symbol_t& initSymbol() {
    const symbol_t& initSymId = sym(u"<init>");
    JEX_ASSERT(!initSymId.empty());
    return initSymId;
}

} // namespace

void Immediate::fold() {
    setResult(*this, ValueKind::Literal);
}

void Immediate::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    fold();
}

void DollarConstant::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    setResult(*this, ValueKind::Constant);
}

void ExtResConstant::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    setResult(*this, ValueKind::Constant);
}

void CustomConstant::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    rejectInReflectRhs(scope, *this);
    setResult(*this, ValueKind::Constant);
}

void ArrayLiteral::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    rejectInReflectRhs(scope, *this);
    for (const auto& element : elements)
        element->fold(section);
    setResult(*this, ValueKind::ObjectRef);
}

void MapLiteral::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    rejectInReflectRhs(scope, *this);
    for (const auto& entry : entries)
        entry.second->fold(section);
    setResult(*this, ValueKind::ObjectRef);
}

void ConditionalOperator::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    condExpr->fold(section);
    thenExpr->fold(section);
    elseExpr->fold(section);
    setResult(*this, ValueKind::Computed);
}

void CallFunction::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    target->fold(section);
    for (const auto& arg : args)
        arg.first->fold(section);
    setResult(*this, ValueKind::Computed);
}

void NewObject::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    rejectInReflectRhs(scope, *this);
    decl->fold(section, nullptr);
    setResult(*this, ValueKind::ObjectRef);
}

void NewLambda::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    rejectInReflectRhs(scope, *this);
    decl->fold(section);
    setResult(*this, ValueKind::Computed);
}

void ScopeExpr::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = section.resolver()->currentVisibleVariableSetId();
    ref->fold(section);
    body->fold(section);
    setResult(*this, ValueKind::ObjectRef);
}

void ThisReference::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    setResult(*this, ValueKind::ObjectRef);
}

void ParentReference::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    setResult(*this, ValueKind::ObjectRef);
}

void RootReference::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    setResult(*this, ValueKind::ObjectRef);
}

void ClassReference::fold(CodeSection& section) {
    // A class name is resolved at run time; its value stays "computed".
    FoldStack::Scope scope(section.foldStack(), this);
}

void NamedReference::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    // A node may be reached twice (a lambda capture written as a bare name is also its
    // initial value): the first fold stands.
    if (folded)
        return;
    if (name.isSymbol())
        varId = section.resolver()->find(name[0]);
    if (varId.empty()) {
        setResult(*this, ValueKind::ObjectRef);
    } else {
        if (scope.isReflectRhsExpr())
            raiseNotAllowedInReflectRhs(*this);
        resultInfo = ResultInfo{ValueKind::LocalVariable, varId};
    }
    folded = true;
}

void UnaryOperator::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    operand->fold(section);
    switch (type) {
    case UnaryOperatorType::None:
        JEX_ASSERT(false);
        break;
    case UnaryOperatorType::PostIncrement:
    case UnaryOperatorType::PreIncrement:
    case UnaryOperatorType::PostDecrement:
    case UnaryOperatorType::PreDecrement:
        rejectInReflectRhs(scope, *this);
        setResult(*this, ValueKind::Computed);
        break;
    case UnaryOperatorType::Plus:
    case UnaryOperatorType::Negate:
    case UnaryOperatorType::Not:
        setResult(*this, ValueKind::Computed);
        break;
    }
}

void BinaryOperator::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    switch (type) {
    case BinaryOperatorType::None:
        JEX_ASSERT(false);
        break;
    case BinaryOperatorType::Add:
    case BinaryOperatorType::Subtract:
    case BinaryOperatorType::Multiply:
    case BinaryOperatorType::Divide:
    case BinaryOperatorType::Remainder:
    case BinaryOperatorType::Greater:
    case BinaryOperatorType::GreaterEqual:
    case BinaryOperatorType::Less:
    case BinaryOperatorType::LessEqual:
    case BinaryOperatorType::Equal:
    case BinaryOperatorType::NotEqual:
    case BinaryOperatorType::StrictEqual:
    case BinaryOperatorType::StrictNotEqual:
    case BinaryOperatorType::And:
    case BinaryOperatorType::Or:
    case BinaryOperatorType::LogicalAnd:
    case BinaryOperatorType::LogicalOr: {
        // A chain folds as the recursion would, each link in its own scope, without a
        // native stack frame per link.
        const BinaryOperatorChain links = chain();
        FoldStack::Run scopes(section.foldStack());
        for (std::size_t i = 1; i < links.size(); ++i)
            scopes.push(const_cast<BinaryOperator*>(links[i]));
        links.back()->lhs->fold(section);
        for (std::size_t i = links.size(); i-- > 0;) {
            auto* link = const_cast<BinaryOperator*>(links[i]);
            link->rhs->fold(section);
            setResult(*link, ValueKind::Computed);
            if (i > 0)
                scopes.pop();
        }
        break;
    }
    case BinaryOperatorType::InstanceOf:
        lhs->fold(section);
        rhs->fold(section);
        setResult(*this, ValueKind::Computed);
        break;
    case BinaryOperatorType::AddAssign:
    case BinaryOperatorType::SubtractAssign:
    case BinaryOperatorType::MultiplyAssign:
    case BinaryOperatorType::DivideAssign:
    case BinaryOperatorType::RemainderAssign:
    case BinaryOperatorType::StreamLeft:
    case BinaryOperatorType::StreamRight:
        rejectInReflectRhs(scope, *this);
        lhs->fold(section);
        rhs->fold(section);
        setResult(*this, ValueKind::Computed);
        break;
    case BinaryOperatorType::Member: {
        lhs->fold(section);
        // The name after "." is a member of the left operand's object: looking it up among
        // the local variables would misread obj.x as the local x (and reject it in a
        // reflect right-hand side).
        VariableResolver::MemberNameScope memberName(*section.resolver());
        rhs->fold(section);
        setResult(*this, ValueKind::ObjectRef);
        break;
    }
    case BinaryOperatorType::Subscript:
    case BinaryOperatorType::NullCoalescing:
        lhs->fold(section);
        rhs->fold(section);
        setResult(*this, ValueKind::ObjectRef);
        break;
    case BinaryOperatorType::Assign:
        rejectInReflectRhs(scope, *this);
        lhs->fold(section);
        rhs->fold(section);
        resultInfo = lhs->resultInfo;
        break;
    case BinaryOperatorType::Reflect: {
        rejectInReflectRhs(scope, *this);
        lhs->fold(section);
        FoldStack::ReflectRhsScope rhsScope(section.foldStack(), this);
        rhs->fold(section);
        setResult(*this, ValueKind::Computed);
        break;
    }
    }
}

void ConditionalVariableExpr::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    FoldMetaStack::Scope meta(context(), false);
    if (decl) {
        if (context().isGenerateMetaInfoEnabled()) {
            SourceMetaInfo* record = context().makeMetaInfo(decl->range(), sym(u"var"));
            record->set(sym(u"isConditionalVariable"), string_t(u"1"));
            meta.set(record);
        }
        decl->fold(section, meta.get());
        resultInfo = ResultInfo{ValueKind::LocalVariable, decl->varId};
        return;
    }
    JEX_ASSERT(cond != nullptr);
    cond->fold(section);
    resultInfo = cond->resultInfo;
}

void SuperReference::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    rejectInReflectRhs(scope, *this);

    // The member and the class it belongs to come from the declaration owning the code.
    Decl& owner = section.owner();
    symbol_t member;
    qname_id_t owningClass;
    MethodDecl* method = nullptr;
    if (auto* property = node_cast<PropertyDecl>(&owner)) {
        member = property->name;
        if (property->ownerClass)
            owningClass = property->ownerClass->fullName;
    } else if ((method = node_cast<MethodDecl>(&owner))) {
        member = method->name;
        if (method->ownerClass)
            owningClass = method->ownerClass->fullName;
    } else if (auto* klass = node_cast<ClassDecl>(&owner)) {
        member = klass->name;
        owningClass = klass->fullName;
    } else if (auto* function = node_cast<FunctionDecl>(&owner)) {
        member = function->name;
    } else {
        throw errors::Semantics_IllegalSuperOperator(context().exp_msg(position(), string_t()));
    }
    ownerName = owningClass;

    const symbol_t& init = initSymbol();
    if (sym.empty()) {
        // A bare "super" names the super class's constructor in a constructor or class body,
        // and the member of the same name anywhere else.
        sym = !owningClass.empty() && owningClass.syms().back() == member ? init : member;
    }
    if (sym == init && scope.isSuperCall() && method && method->ownerClass)
        method->superInitCalled = true;
    setResult(*this, ValueKind::ObjectRef);
}

} // namespace jex::compiler::jex5::ast
