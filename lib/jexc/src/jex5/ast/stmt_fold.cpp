// The semantic pass over statements: visible-variable sets, the variable scopes of blocks
// and control statements, exception variables, and the code-completion records of imports,
// using statements, declarations and property assignments in object bodies.

#include <jexc/jex5/ast/stmt.h>

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>

#include <jex/types/assert.h>

#include <string>

namespace jex::compiler::jex5::ast {

namespace {

visible_variable_set_id_t currentVisibleSet(const CodeSection& section) {
    return section.resolver()->currentVisibleVariableSetId();
}

// The scope of a control statement's head and body. Outside compatibility mode the
// variables declared there end with the statement; the previous product generation kept
// them visible up to the end of the enclosing block.
class HeadScope {
public:
    HeadScope(const Stmt& stmt, CodeSection& section)
        : mScope(*section.resolver(), symbol_with_loc_t(), !stmt.context().isCompatMode()) {}

private:
    VariableResolver::Scope mScope;
};

// Only a one-part name is a property of the object whose body the statement stands in.
const NamedReference* propertyName(const ExprPtr& expr) {
    const auto* ref = node_cast<NamedReference>(expr);
    return ref && ref->name.size() == 1 ? ref : nullptr;
}

// The "setprop" or "scope" record of an expression statement directly in an object
// declaration's body block; null for any other statement.
SourceMetaInfo* makeObjectBodyRecord(const ExprStmt& stmt) {
    Context& context = stmt.context();
    if (const auto* op = node_cast<BinaryOperator>(stmt.expr)) {
        const bool reflect = op->type == BinaryOperatorType::Reflect;
        if (op->type != BinaryOperatorType::Assign && !reflect)
            return nullptr;
        const NamedReference* target = propertyName(op->lhs);
        if (!target)
            return nullptr;
        SourceMetaInfo* record = context.makeMetaInfo(stmt.range(), sym(u"setprop"));
        record->set(sym(u"name"), context.combine(target->name));
        record->set(sym(u"value"), context.src().substr(op->rhs->range()));
        record->set(sym(u"refeq"), string_t(reflect ? u"1" : u"0"));
        return record;
    }
    if (const auto* scope = node_cast<ScopeExpr>(stmt.expr)) {
        const NamedReference* target = propertyName(scope->ref);
        if (!target)
            return nullptr;
        SourceMetaInfo* record = context.makeMetaInfo(stmt.range(), sym(u"scope"));
        record->set(sym(u"name"), context.combine(target->name));
        return record;
    }
    return nullptr;
}

SourceMetaInfo* makeUsingRecord(const Stmt& stmt, const char16_t* type, const qname_id_t& name) {
    Context& context = stmt.context();
    SourceMetaInfo* record = context.makeMetaInfo(stmt.range(), sym(u"using"));
    record->set(sym(u"type"), string_t(type));
    record->set(sym(u"name"), name);
    return record;
}

const char16_t* defPos(std::size_t index, std::size_t count) {
    if (count == 1)
        return u"single";
    if (index == 0)
        return u"first";
    return index + 1 == count ? u"last" : u"mid";
}

const char16_t* hasExprText(BinaryOperatorType op) {
    switch (op) {
    case BinaryOperatorType::Assign:
        return u"eq";
    case BinaryOperatorType::Reflect:
        return u"refeq";
    case BinaryOperatorType::StreamLeft:
        return u"stream";
    default: {
        const std::string detail = "unknown op " + std::to_string(static_cast<int>(op));
        jex::assertion_failed(__FILE__, __LINE__, "false", detail.c_str());
    }
    }
}

} // namespace

void NullStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
}

void BreakStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
}

void ContinueStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
}

void DefaultLabel::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
}

void BlockStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    VariableResolver::Scope variables(*section.resolver(), symbol_with_loc_t());
    for (const auto& stmt : stmts)
        stmt->fold(section);
    endVisibleVarSetId = currentVisibleSet(section);
}

void ExprStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    // Records made inside the expression (a nested object, a lambda) nest in this one.
    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled() && scope.isObjectDeclDirectUnder()) {
        if (SourceMetaInfo* record = makeObjectBodyRecord(*this))
            meta.set(record);
    }
    visibleVarSetId = currentVisibleSet(section);
    expr->fold(section);
}

void IfStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    HeadScope head(*this, section);
    visibleVarSetId = currentVisibleSet(section);
    cond->fold(section);
    thenStmt->fold(section);
    if (elseStmt)
        elseStmt->fold(section);
}

void WhileStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    HeadScope head(*this, section);
    visibleVarSetId = currentVisibleSet(section);
    cond->fold(section);
    body->fold(section);
}

void DoStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
    body->fold(section);
    cond->fold(section);
}

void For3ExprStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    HeadScope head(*this, section);
    visibleVarSetId = currentVisibleSet(section);
    if (initCond)
        initCond->fold(section);
    if (initDecl)
        initDecl->fold(section);
    if (cond)
        cond->fold(section);
    if (step)
        step->fold(section);
    body->fold(section);
}

void ForInStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    HeadScope head(*this, section);
    visibleVarSetId = currentVisibleSet(section);
    // The collection is evaluated before the loop variable exists.
    collection->fold(section);
    loopVar->fold(section);
    body->fold(section);
}

void SwitchStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    HeadScope head(*this, section);
    visibleVarSetId = currentVisibleSet(section);
    cond->fold(section);
    for (const auto& stmt : stmts)
        stmt->fold(section);
}

void CaseLabel::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
    value->fold(section);
}

void TryStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
    tryBlock->fold(section);
    for (CatchInfo& ci : catches) {
        JEX_ASSERT(ci.body != nullptr);
        if (ci.expSym.empty())
            ci.expSym = symbol_with_loc_t(sym(u"<exp>"), ci.body->position());
        // The handler's scope declares the exception variable; a rethrow inside finds it.
        VariableResolver::Scope handler(*section.resolver(), ci.expSym);
        ci.expVarId = handler.expVarId();
        ci.body->fold(section);
    }
    if (finallyBlock) {
        VariableResolver::Scope handler(*section.resolver(),
                                        symbol_with_loc_t(sym(u"<exp>"), finallyBlock->position()));
        finallyExpVarId = handler.expVarId();
        finallyBlock->fold(section);
    }
}

void ThrowStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
    if (value)
        value->fold(section);
    expVarId = section.resolver()->getExceptionVariable();
}

void ReturnStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
    if (value)
        value->fold(section);
}

void ImportStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* record = context().makeMetaInfo(range(), sym(u"import"));
        record->set(sym(u"url"), url);
        if (!version.empty())
            record->set(sym(u"ver"), version);
    }
    visibleVarSetId = currentVisibleSet(section);
}

void UsingNamespaceStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    if (context().isGenerateMetaInfoEnabled())
        makeUsingRecord(*this, u"namespace", name);
    visibleVarSetId = currentVisibleSet(section);
}

void UsingClassStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* record = makeUsingRecord(*this, u"class", name);
        if (!alias.empty())
            record->set(sym(u"alias"), alias.sym);
    }
    visibleVarSetId = currentVisibleSet(section);
}

void UsingFunctionStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    if (context().isGenerateMetaInfoEnabled())
        makeUsingRecord(*this, u"function", name)->set(sym(u"func"), member);
    visibleVarSetId = currentVisibleSet(section);
}

void UsingConstantStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    if (context().isGenerateMetaInfoEnabled())
        makeUsingRecord(*this, u"const", name)->set(sym(u"func"), member);
    visibleVarSetId = currentVisibleSet(section);
}

void VariableDeclStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
    for (const auto& decl : decls) {
        FoldMetaStack::Scope meta(context(), false);
        if (context().isGenerateMetaInfoEnabled())
            meta.set(context().makeMetaInfo(decl->range(), sym(u"var")));
        decl->fold(section, meta.get());
    }
}

void ObjectDeclStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    visibleVarSetId = currentVisibleSet(section);
    JEX_ASSERT(!objs.empty());
    const std::size_t count = objs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [decl, op, value, block] = objs[i];
        FoldMetaStack::Scope meta(context(), false);
        if (context().isGenerateMetaInfoEnabled()) {
            SourceMetaInfo* record = context().makeMetaInfo(decl->range(), sym(u"object"));
            record->set(sym(u"defpos"), string_t(defPos(i, count)));
            if (value) {
                record->set(sym(u"hasExpr"), string_t(hasExprText(op)));
                record->set(sym(u"value"), context().src().substr(value->range()));
            } else if (block) {
                record->set(sym(u"hasExpr"), string_t(u"block"));
            }
            meta.set(record);
        }
        decl->fold(section, meta.get());
        if (value) {
            if (op == BinaryOperatorType::Reflect) {
                FoldStack::ReflectRhsScope rhs(section.foldStack(), this);
                value->fold(section);
            } else {
                value->fold(section);
            }
        }
        if (block)
            block->fold(section);
    }
}

void FunctionDeclStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    decl->fold(section);
}

void NamespaceDeclStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    decl->fold(qname_id_t());
}

void PropertyInitStmt::fold(CodeSection& section) {
    FoldStack::Scope scope(section.foldStack(), this);
    // The record only collects what the initial values make; the document never shows it.
    FoldMetaStack::Scope meta(context(), true);
    if (context().isGenerateMetaInfoEnabled())
        meta.set(context().makeMetaInfo(range(), sym(u"propInit")));
    for (const VariablePart& variable : decl->variables) {
        if (variable.initValue)
            variable.initValue->fold(section);
    }
}

} // namespace jex::compiler::jex5::ast
