#pragma once

// Test support for the script parser: one source with its lexer, context and parser, the
// tree dump without its position columns, and a compact bracketed form of expressions.

#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <jex/exception.h>

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <memory>
#include <string>

namespace jex::test {

namespace jex5 = jex::compiler::jex5;
namespace ast = jex::compiler::jex5::ast;

class Script {
public:
    explicit Script(const QString& text, jex5::ParserOption options = jex5::ParserOption::None,
                    bool generateMetaInfo = false)
        : mSource(QUrl(QStringLiteral("file:///test/script.jex")), jex::string_t(text)),
          mLexer(mSource),
          mContext(mLexer, generateMetaInfo, (options & jex5::ParserOption::CompatMode) != jex5::ParserOption::None),
          mParser(mContext, options) {}

    bool parse() { return mParser.parse(); }
    jex5::Parser& parser() { return mParser; }
    ast::Context& context() { return mContext; }

    // The main section's statements.
    const ast::stmt_list_t& statements() const { return mContext.rootNode()->section->body(); }

    // The tree dump without the position columns; each level indents by two blanks.
    QString dump() const {
        QString raw;
        QTextStream s(&raw);
        mContext.dump(s);
        s.flush();
        static const QString unit = QStringLiteral(u"  \u3000 ");
        QStringList lines;
        for (const QString& line : raw.split(u'\n', Qt::SkipEmptyParts)) {
            QString text = line.mid(line.indexOf(QStringLiteral(" | ")) + 3);
            int level = 0;
            while (text.startsWith(unit)) {
                text.remove(0, unit.size());
                ++level;
            }
            lines << QString(level * 2, u' ') + text;
        }
        return lines.join(u'\n') + u'\n';
    }

private:
    jex::compiler::common::SourceHolder mSource;
    jex5::Lexer mLexer;
    ast::Context mContext;
    jex5::Parser mParser;
};

inline std::string opText(ast::BinaryOperatorType type) {
    using T = ast::BinaryOperatorType;
    switch (type) {
    case T::Add: return "+";
    case T::Subtract: return "-";
    case T::Multiply: return "*";
    case T::Divide: return "/";
    case T::Remainder: return "%";
    case T::Greater: return ">";
    case T::GreaterEqual: return ">=";
    case T::Less: return "<";
    case T::LessEqual: return "<=";
    case T::Equal: return "==";
    case T::NotEqual: return "!=";
    case T::StrictEqual: return "==&";
    case T::StrictNotEqual: return "!=&";
    case T::And: return "&";
    case T::Or: return "|";
    case T::LogicalAnd: return "&&";
    case T::LogicalOr: return "||";
    case T::AddAssign: return "+=";
    case T::SubtractAssign: return "-=";
    case T::MultiplyAssign: return "*=";
    case T::DivideAssign: return "/=";
    case T::RemainderAssign: return "%=";
    case T::InstanceOf: return "instanceOf";
    case T::Assign: return "=";
    case T::Reflect: return "&=";
    case T::StreamLeft: return "<<";
    case T::StreamRight: return ">>";
    case T::NullCoalescing: return "??";
    default: return "?";
    }
}

inline std::string str(const jex::string_t& s) { return s.q_str().toStdString(); }

// Every operator in brackets: "a + b * c" gives "(a + (b * c))".
inline std::string compact(const ast::Expr* e) {
    using T = ast::BinaryOperatorType;
    using U = ast::UnaryOperatorType;
    if (!e)
        return "<none>";
    if (auto b = dynamic_cast<const ast::BinaryOperator*>(e)) {
        if (b->type == T::Member)
            return "(" + compact(b->lhs) + "." + compact(b->rhs) + ")";
        if (b->type == T::Subscript)
            return "(" + compact(b->lhs) + "[" + compact(b->rhs) + "])";
        return "(" + compact(b->lhs) + " " + opText(b->type) + " " + compact(b->rhs) + ")";
    }
    if (auto u = dynamic_cast<const ast::UnaryOperator*>(e)) {
        const std::string operand = compact(u->operand);
        switch (u->type) {
        case U::PostIncrement: return "(" + operand + "++)";
        case U::PostDecrement: return "(" + operand + "--)";
        case U::PreIncrement: return "(++" + operand + ")";
        case U::PreDecrement: return "(--" + operand + ")";
        case U::Plus: return "(+" + operand + ")";
        case U::Negate: return "(-" + operand + ")";
        case U::Not: return "(!" + operand + ")";
        default: return "(?" + operand + ")";
        }
    }
    if (auto c = dynamic_cast<const ast::ConditionalOperator*>(e))
        return "(" + compact(c->condExpr) + " ? " + compact(c->thenExpr) + " : " +
               compact(c->elseExpr) + ")";
    if (auto n = dynamic_cast<const ast::NamedReference*>(e))
        return str(n->name.str());
    if (auto n = dynamic_cast<const ast::ClassReference*>(e))
        return str(n->name.str());
    if (auto i = dynamic_cast<const ast::Immediate*>(e)) {
        if (i->value.isNull())
            return "null";
        if (i->value.type() == jex::Primitive::Type::String)
            return "\"" + str(i->value.toString()) + "\"";
        return str(i->value.toString());
    }
    if (dynamic_cast<const ast::ThisReference*>(e))
        return "this";
    if (dynamic_cast<const ast::ParentReference*>(e))
        return "^";
    if (dynamic_cast<const ast::RootReference*>(e))
        return "//";
    if (auto s = dynamic_cast<const ast::SuperReference*>(e))
        return s->sym.empty() ? "super" : "super " + str(s->sym.str());
    if (auto d = dynamic_cast<const ast::DollarConstant*>(e))
        return str(d->symbol.str());
    if (auto d = dynamic_cast<const ast::ExtResConstant*>(e))
        return str(d->symbol.str());
    if (auto c = dynamic_cast<const ast::CallFunction*>(e)) {
        std::string out = compact(c->target) + "(";
        for (std::size_t i = 0; i < c->args.size(); ++i)
            out += (i ? ", " : "") + compact(c->args[i].first) + (c->args[i].second ? "..." : "");
        return out + ")";
    }
    if (auto s = dynamic_cast<const ast::ScopeExpr*>(e))
        return compact(s->ref) + "{" + std::to_string(s->body->stmts.size()) + "}";
    if (auto a = dynamic_cast<const ast::ArrayLiteral*>(e)) {
        std::string out = "[";
        for (std::size_t i = 0; i < a->elements.size(); ++i)
            out += (i ? ", " : "") + compact(a->elements[i]);
        return out + "]";
    }
    if (auto m = dynamic_cast<const ast::MapLiteral*>(e)) {
        std::string out = "{";
        for (std::size_t i = 0; i < m->entries.size(); ++i) {
            const jex::Primitive& key = m->entries[i].first;
            out += (i ? ", " : "") +
                   (key.type() == jex::Primitive::Type::String ? "\"" + str(key.toString()) + "\"" : str(key.toString())) +
                   ": " + compact(m->entries[i].second);
        }
        return out + "}";
    }
    if (auto n = dynamic_cast<const ast::NewObject*>(e)) {
        const ast::AbstractObjectDecl& d = *n->decl;
        std::string out = "new ";
        if (!d.mode.empty())
            out += "(" + str(d.mode.str()) + ") ";
        out += str(d.className.str());
        if (!d.subtype.empty())
            out += ":" + str(d.subtype.str());
        if (auto o = dynamic_cast<const ast::ObjectDecl*>(&d)) {
            if (!o->argRange.empty()) {
                out += "(";
                for (std::size_t i = 0; i < o->args.size(); ++i)
                    out += (i ? ", " : "") + compact(o->args[i].first) + (o->args[i].second ? "..." : "");
                out += ")";
            }
        } else if (auto a = dynamic_cast<const ast::ArrayObjectDecl*>(&d)) {
            out += "[" + (a->count ? compact(a->count) : std::string()) + "]";
        }
        return out;
    }
    if (auto c = dynamic_cast<const ast::CustomConstant*>(e))
        return str(c->name.str()) + "<<" + str(c->body) + ">>";
    if (dynamic_cast<const ast::NewLambda*>(e))
        return "lambda";
    return "<?>";
}

// The expression of a one-statement script "<expression>;".
inline std::string compactExpr(const QString& expression) {
    Script script(expression + u';');
    try {
        if (!script.parse())
            return "<failed>";
    } catch (const jex::jex_exception&) {
        // Folding may reject what the grammar built ("(a ? b : c) = d" assigns to no
        // variable); the tree is there all the same once the whole text was accepted.
        if (!script.context().rootNode())
            throw;
    }
    const auto& stmts = script.statements();
    if (stmts.size() != 1)
        return "<" + std::to_string(stmts.size()) + " statements>";
    const auto* stmt = dynamic_cast<const ast::ExprStmt*>(stmts.front());
    return stmt ? compact(stmt->expr) : "<not an expression statement>";
}

} // namespace jex::test
