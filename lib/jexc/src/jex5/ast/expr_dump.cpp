// Diagnostic text dump of the expression nodes: one line per node or part heading, with
// children one level deeper.

#include <jexc/jex5/ast/expr.h>

#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex::compiler::jex5::ast {

void Immediate::dump(QTextStream& s, int level) const {
    indent(s, level) << value << ends;
}

void DollarConstant::dump(QTextStream& s, int level) const {
    indent(s, level) << u"$" << symbol << ends;
}

void ExtResConstant::dump(QTextStream& s, int level) const {
    indent(s, level) << u"$$" << symbol << ends;
}

void CustomConstant::dump(QTextStream& s, int level) const {
    indent(s, level) << u"<" << name << u">" << ends;
    if (!spec.empty()) {
        indent(s, level + 1) << u"spec" << ends;
        for (const auto& path : spec) {
            indent(s, level + 2);
            for (std::size_t i = 0; i < path.size(); ++i) {
                if (i != 0)
                    s << u".";
                s << path[i];
            }
            s << ends;
        }
    }
    indent(s, level + 1) << u"<!--" << ends;
    indent(s, level + 1) << body << ends;
    indent(s, level + 1) << u"-->" << ends;
}

void ArrayLiteral::dump(QTextStream& s, int level) const {
    indent(s, level) << u"array literal" << ends;
    int i = 0;
    for (const auto& element : elements) {
        indent(s, level + 1) << u"elem" << ++i << ends;
        element->dump(s, level + 2);
    }
}

void MapLiteral::dump(QTextStream& s, int level) const {
    indent(s, level) << u"map literal" << ends;
    int i = 0;
    for (const auto& [key, value] : entries) {
        indent(s, level + 1) << u"elem" << ++i << ends;
        indent(s, level + 2) << key.toHRString() << u":" << ends;
        value->dump(s, level + 2);
    }
}

void BinaryOperator::dump(QTextStream& s, int level) const {
    // A chain as the recursion would write it, without a native stack frame per link.
    const BinaryOperatorChain links = chain();
    const int n = static_cast<int>(links.size());
    for (int i = 0; i < n; ++i)
        indent(s, level + i) << binOp2string(links[i]->type) << ends;
    links.back()->lhs->dump(s, level + n);
    for (int i = n; i-- > 0;)
        links[i]->rhs->dump(s, level + i + 1);
}

void UnaryOperator::dump(QTextStream& s, int level) const {
    indent(s, level) << unOp2string(type) << ends;
    operand->dump(s, level + 1);
}

void ConditionalOperator::dump(QTextStream& s, int level) const {
    indent(s, level) << u"?:" << ends;
    indent(s, level + 1) << u"cond" << ends;
    condExpr->dump(s, level + 2);
    indent(s, level + 1) << u"then" << ends;
    thenExpr->dump(s, level + 2);
    indent(s, level + 1) << u"else" << ends;
    elseExpr->dump(s, level + 2);
}

void ConditionalVariableExpr::dump(QTextStream& s, int level) const {
    indent(s, level) << u"cond" << ends;
    if (decl)
        decl->dump(s, level + 1);
    if (cond)
        cond->dump(s, level + 1);
}

void CallFunction::dump(QTextStream& s, int level) const {
    indent(s, level) << u"call" << ends;
    indent(s, level + 1) << u"target" << ends;
    target->dump(s, level + 2);
    int i = 0;
    for (const auto& [arg, packed] : args) {
        indent(s, level + 1) << u"arg" << ++i;
        if (packed)
            s << u" (packed)";
        s << ends;
        arg->dump(s, level + 2);
    }
}

void NewObject::dump(QTextStream& s, int level) const {
    indent(s, level) << u"new object" << ends;
    decl->dump(s, level + 1);
}

void NewLambda::dump(QTextStream& s, int level) const {
    indent(s, level) << u"new lambda" << ends;
    decl->dump(s, level + 1);
}

void ScopeExpr::dump(QTextStream& s, int level) const {
    indent(s, level) << u"scope" << ends;
    indent(s, level + 1) << u"ref" << ends;
    ref->dump(s, level + 2);
    body->dump(s, level + 1, u"body");
}

void NamedReference::dump(QTextStream& s, int level) const {
    indent(s, level) << u"@" << combine(name) << ends;
}

void ClassReference::dump(QTextStream& s, int level) const {
    indent(s, level) << u"@" << combine(name) << ends;
}

void ThisReference::dump(QTextStream& s, int level) const {
    indent(s, level) << u"<this>" << ends;
}

void ParentReference::dump(QTextStream& s, int level) const {
    indent(s, level) << u"<parent>" << ends;
}

void RootReference::dump(QTextStream& s, int level) const {
    indent(s, level) << u"<root>" << ends;
}

void SuperReference::dump(QTextStream& s, int level) const {
    indent(s, level) << u"<super>" << sym << ends;
}

} // namespace jex::compiler::jex5::ast
