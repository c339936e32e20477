// Diagnostic text dump of the statement nodes: one line per statement or part heading,
// with the parts one or two levels deeper.

#include <jexc/jex5/ast/stmt.h>

#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex::compiler::jex5::ast {

void NullStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u";" << ends;
}

void BlockStmt::dump(QTextStream& s, int level) const {
    dump(s, level, string_t(u"block"));
}

void BlockStmt::dump(QTextStream& s, int level, const string_t& title) const {
    int stmtLevel = level;
    if (!title.empty()) {
        indent(s, level) << title << ends;
        ++stmtLevel;
    }
    for (const auto& stmt : stmts)
        stmt->dump(s, stmtLevel);
}

void ExprStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"expr" << ends;
    expr->dump(s, level + 1);
}

void IfStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"if" << ends;
    indent(s, level + 1) << u"cond" << ends;
    cond->dump(s, level + 2);
    indent(s, level + 1) << u"then" << ends;
    thenStmt->dump(s, level + 2);
    if (elseStmt) {
        indent(s, level + 1) << u"else" << ends;
        elseStmt->dump(s, level + 2);
    }
}

void WhileStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"while" << ends;
    indent(s, level + 1) << u"cond" << ends;
    cond->dump(s, level + 2);
    indent(s, level + 1) << u"body" << ends;
    body->dump(s, level + 2);
}

void DoStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"do" << ends;
    indent(s, level + 1) << u"cond" << ends;
    cond->dump(s, level + 2);
    indent(s, level + 1) << u"body" << ends;
    body->dump(s, level + 2);
}

void For3ExprStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"for" << ends;
    if (initCond) {
        indent(s, level + 1) << u"init(cond)" << ends;
        initCond->dump(s, level + 2);
    }
    if (initDecl) {
        indent(s, level + 1) << u"init(decl)" << ends;
        initDecl->dump(s, level + 2);
    }
    // The headings are the established ones: the condition is "cont", the step "cond".
    if (cond) {
        indent(s, level + 1) << u"cont" << ends;
        cond->dump(s, level + 2);
    }
    if (step) {
        indent(s, level + 1) << u"cond" << ends;
        step->dump(s, level + 2);
    }
    indent(s, level + 1) << u"body" << ends;
    body->dump(s, level + 2);
}

void ForInStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"for-in" << ends;
    indent(s, level + 1) << u"init" << ends;
    loopVar->dump(s, level + 2);
    indent(s, level + 1) << u"target" << ends;
    collection->dump(s, level + 2);
    indent(s, level + 1) << u"body" << ends;
    body->dump(s, level + 2);
}

void SwitchStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"switch" << ends;
    indent(s, level + 1) << u"cond" << ends;
    cond->dump(s, level + 2);
    indent(s, level + 1) << u"body" << ends;
    for (const auto& stmt : stmts)
        stmt->dump(s, level + 2);
}

void CaseLabel::dump(QTextStream& s, int level) const {
    indent(s, level) << u"case label" << ends;
    value->dump(s, level + 1);
}

void DefaultLabel::dump(QTextStream& s, int level) const {
    // The established text, spelling included: tools compare dumps.
    indent(s, level) << u"default labeu" << ends;
}

void TryStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"try-catch" << ends;
    indent(s, level + 1) << u"try" << ends;
    tryBlock->dump(s, level + 2);
    for (const CatchInfo& ci : catches) {
        indent(s, level + 1) << u"catch" << ends;
        if (!ci.expSym.empty())
            indent(s, level + 1) << u"var = " << ci.expSym.sym << ends;
    }
    if (finallyBlock)
        finallyBlock->dump(s, level + 1, string_t(u"finally"));
}

void ThrowStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"throw" << ends;
    if (value)
        value->dump(s, level + 1);
    else
        indent(s, level + 1) << u";" << ends;
}

void ReturnStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"return" << ends;
    if (value)
        value->dump(s, level + 1);
    else
        indent(s, level + 1) << u";" << ends;
}

void BreakStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"break" << ends;
}

void ContinueStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"continue" << ends;
}

void ImportStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"import" << ends;
    indent(s, level + 1) << u"url " << url << ends;
    indent(s, level + 1) << u"ver " << version << ends;
}

void UsingNamespaceStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"using namespace " << combine(name) << ends;
}

void UsingClassStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"using class " << combine(name);
    if (!alias.empty())
        s << u" = " << alias.sym;
    s << ends;
}

void UsingFunctionStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"using function " << combine(name) << u"." << member << ends;
}

void UsingConstantStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"using const " << combine(name) << u"." << member << ends;
}

void VariableDeclStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"variable decls" << ends;
    for (const auto& decl : decls)
        decl->dump(s, level);
}

void ObjectDeclStmt::dump(QTextStream& s, int level) const {
    for (const auto& [decl, op, initExpr, block] : objs) {
        decl->dump(s, level);
        if (op != BinaryOperatorType::None) {
            indent(s, level + 1) << u"initOp" << ends;
            indent(s, level + 2) << binOp2string(op) << ends;
            indent(s, level + 1) << u"initExpr" << ends;
            JEX_ASSERT(initExpr);
            initExpr->dump(s, level + 2);
        }
        if (block)
            block->dump(s, level + 2, string_t(u"initBlock"));
    }
}

void FunctionDeclStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"def function" << ends;
    decl->dump(s, level + 1);
}

void NamespaceDeclStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"def namespace" << ends;
    decl->dump(s, level + 1);
}

void PropertyInitStmt::dump(QTextStream& s, int level) const {
    indent(s, level) << u"property init : ";
    // The owner is known once the class is built, its full name once it is folded.
    if (decl->ownerClass)
        s << combine(decl->ownerClass->fullName);
    s << u"." << decl->name << ends;
}

} // namespace jex::compiler::jex5::ast
