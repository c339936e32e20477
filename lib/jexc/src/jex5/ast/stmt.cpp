// Construction of the statement nodes: they keep what the grammar hands them; a switch
// also collects its labels.

#include <jexc/jex5/ast/stmt.h>

#include <jexc/jex5/ast/decl.h>

#include <utility>

namespace jex::compiler::jex5::ast {

using common::SourceLocation;
using common::SourceRange;

NullStmt::NullStmt(Context& context, const SourceRange& range) : Stmt(context, range) {}

BlockStmt::BlockStmt(Context& context, const SourceRange& range, SourceLocation beginLoc, SourceLocation endLoc,
                     stmt_list_t stmts)
    : Stmt(context, range), beginLoc(beginLoc), endLoc(endLoc), stmts(std::move(stmts)) {}

ExprStmt::ExprStmt(Context& context, const SourceRange& range, ExprPtr expr)
    : Stmt(context, range), expr(std::move(expr)) {}

IfStmt::IfStmt(Context& context, const SourceRange& range, ConditionalVariableExpr* cond,
               StmtPtr thenStmt, StmtPtr elseStmt)
    : Stmt(context, range), cond(std::move(cond)), thenStmt(std::move(thenStmt)), elseStmt(std::move(elseStmt)) {}

WhileStmt::WhileStmt(Context& context, const SourceRange& range, ConditionalVariableExpr* cond, StmtPtr body)
    : Stmt(context, range), cond(std::move(cond)), body(std::move(body)) {}

DoStmt::DoStmt(Context& context, const SourceRange& range, StmtPtr body, ExprPtr cond)
    : Stmt(context, range), body(std::move(body)), cond(std::move(cond)) {}

For3ExprStmt::For3ExprStmt(Context& context, const SourceRange& range, ConditionalVariableExpr* init,
                           ExprPtr cond, ExprPtr step, StmtPtr body)
    : Stmt(context, range), initCond(std::move(init)), cond(std::move(cond)), step(std::move(step)),
      body(std::move(body)) {}

For3ExprStmt::For3ExprStmt(Context& context, const SourceRange& range, ObjectDeclStmt* init,
                           ExprPtr cond, ExprPtr step, StmtPtr body)
    : Stmt(context, range), initDecl(std::move(init)), cond(std::move(cond)), step(std::move(step)),
      body(std::move(body)) {}

ForInStmt::ForInStmt(Context& context, const SourceRange& range, ConditionalVariableExpr* loopVar,
                     ExprPtr collection, StmtPtr body)
    : Stmt(context, range), loopVar(std::move(loopVar)), collection(std::move(collection)), body(std::move(body)) {}

CaseLabel::CaseLabel(Context& context, const SourceRange& range, ExprPtr value)
    : SwitchLabel(context, range), value(std::move(value)) {}

DefaultLabel::DefaultLabel(Context& context, const SourceRange& range) : SwitchLabel(context, range) {}

SwitchStmt::SwitchStmt(Context& context, const SourceRange& range, ConditionalVariableExpr* cond, BlockStmt* body)
    : Stmt(context, range), cond(std::move(cond)) {
    if (body)
        stmts = std::move(body->stmts);
    // Only top-level labels belong to the switch; code generation rejects the others.
    for (const auto& stmt : stmts) {
        if (!stmt)
            continue;
        if (stmt->kind() == NodeKind::CaseLabel)
            cases.push_back(static_cast<CaseLabel*>(stmt));
        else if (stmt->kind() == NodeKind::DefaultLabel)
            defaultLabel = static_cast<DefaultLabel*>(stmt);
    }
}

TryStmt::TryStmt(Context& context, const SourceRange& range, BlockStmt* tryBlock,
                 std::vector<CatchInfo> catches, BlockStmt* finallyBlock)
    : Stmt(context, range), tryBlock(std::move(tryBlock)), catches(std::move(catches)),
      finallyBlock(std::move(finallyBlock)) {}

ThrowStmt::ThrowStmt(Context& context, const SourceRange& range, ExprPtr value)
    : Stmt(context, range), value(std::move(value)) {}

ReturnStmt::ReturnStmt(Context& context, const SourceRange& range, ExprPtr value)
    : Stmt(context, range), value(std::move(value)) {}

BreakStmt::BreakStmt(Context& context, const SourceRange& range) : Stmt(context, range) {}

ContinueStmt::ContinueStmt(Context& context, const SourceRange& range) : Stmt(context, range) {}

ImportStmt::ImportStmt(Context& context, const SourceRange& range, string_t url, string_t version)
    : Stmt(context, range), url(std::move(url)), version(std::move(version)) {}

UsingNamespaceStmt::UsingNamespaceStmt(Context& context, const SourceRange& range, qname_id_t name)
    : Stmt(context, range), name(std::move(name)) {}

UsingClassStmt::UsingClassStmt(Context& context, const SourceRange& range, qname_id_t name, symbol_with_loc_t alias)
    : Stmt(context, range), name(std::move(name)), alias(std::move(alias)) {}

UsingFunctionStmt::UsingFunctionStmt(Context& context, const SourceRange& range, qname_id_t name, symbol_t member)
    : Stmt(context, range), name(std::move(name)), member(std::move(member)) {}

UsingConstantStmt::UsingConstantStmt(Context& context, const SourceRange& range, qname_id_t name, symbol_t member)
    : Stmt(context, range), name(std::move(name)), member(std::move(member)) {}

VariableDeclStmt::VariableDeclStmt(Context& context, const SourceRange& range,
                                   std::vector<VariableDecl*> decls)
    : Stmt(context, range), decls(std::move(decls)) {}

ObjectDeclStmt::ObjectDeclStmt(Context& context, const SourceRange& range, std::vector<Part> objs)
    : Stmt(context, range), objs(std::move(objs)) {}

FunctionDeclStmt::FunctionDeclStmt(Context& context, FunctionDecl* decl)
    : Stmt(context, decl->range()), decl(std::move(decl)) {}

NamespaceDeclStmt::NamespaceDeclStmt(Context& context, NamespaceDecl* decl)
    : Stmt(context, decl->range()), decl(std::move(decl)) {}

PropertyInitStmt::PropertyInitStmt(Context& context, PropertyDecl* decl)
    : Stmt(context, decl->range()), decl(std::move(decl)) {}

} // namespace jex::compiler::jex5::ast
