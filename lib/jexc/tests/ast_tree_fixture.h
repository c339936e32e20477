#pragma once

// A source text with its lexer and parse context, and helpers that build statement and
// declaration trees by hand over it (as the grammar would), with ranges found in the text
// so that error positions, dump prefixes and code-completion ranges are real ones.

#include <jexc/common/compiler_errors.h>
#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>
#include <jexc/jex5/lexer.h>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

#include <ostream>

// Readable failure output for dump lines.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace jex {
inline void PrintTo(const string_t& text, std::ostream* os) {
    PrintTo(QString(text), os);
}
} // namespace jex

namespace jex::compiler::jex5::ast::test {

using common::SourceHolder;
using common::SourceLocation;
using common::SourceRange;

class TreeTest : public ::testing::Test {
protected:
    void load(const char16_t* code, bool metaInfo = false, bool compat = false) {
        // The context refers to the lexer and the lexer to the source: release them in that order.
        mContext.reset();
        mLexer.reset();
        mHolder = std::make_unique<SourceHolder>(QUrl(QStringLiteral("file:///scripts/tree.jex")), string_t(code));
        mLexer = std::make_unique<Lexer>(*mHolder);
        mContext = std::make_unique<Context>(*mLexer, metaInfo, compat);
    }

    void TearDown() override { mContext.reset(); }

    Context& context() { return *mContext; }

    // The range of the nth occurrence (from 0) of the text at or after the start of the
    // 1-based line.
    SourceRange at(int line, const char16_t* text, int nth = 0) const {
        const QString code = mHolder->substr_q(mHolder->range());
        int lineStart = 0;
        for (int l = 1; l < line; ++l)
            lineStart = code.indexOf(QLatin1Char('\n'), lineStart) + 1;
        const QString needle = QString::fromUtf16(text);
        int pos = code.indexOf(needle, lineStart);
        for (int i = 0; i < nth && pos >= 0; ++i)
            pos = code.indexOf(needle, pos + 1);
        EXPECT_GE(pos, 0) << "not in the source: " << needle.toStdString();
        return SourceRange(SourceLocation(pos), SourceLocation(pos + needle.size()));
    }
    SourceRange span(const SourceRange& first, const SourceRange& last) const {
        return SourceRange(first.begin(), last.end());
    }

    template <class T, class... Args>
    T* make(Args&&... args) {
        return mContext->make<T>(std::forward<Args>(args)...);
    }

    static symbol_t symbol(const char16_t* text) { return symbol_t(string_t(text)); }
    static qname_id_t qname(std::vector<symbol_t> parts, bool ambiguous = true) {
        return qname_id_t(std::move(parts), ambiguous);
    }

    NamedReference* name(int line, const char16_t* text, int nth = 0) {
        return make<NamedReference>(at(line, text, nth), symbol(text));
    }
    Immediate* integer(int line, const char16_t* text, long long value, int nth = 0) {
        return make<Immediate>(at(line, text, nth), Primitive::Integer(value));
    }
    BinaryOperator* binary(BinaryOperatorType type, ExprPtr lhs, ExprPtr rhs) {
        const SourceRange range(lhs->range().begin(), rhs->range().end());
        return make<BinaryOperator>(range, type, SourceRange(), std::move(lhs), std::move(rhs));
    }
    ExprStmt* exprStmt(ExprPtr expr) {
        const SourceRange range = expr->range();
        return make<ExprStmt>(range, std::move(expr));
    }
    CallFunction* call(ExprPtr target, ArgumentList args = {}) {
        const SourceRange range = target->range();
        return make<CallFunction>(range, std::move(target), std::move(args));
    }

    // The variable declared as `text` on the line; its range runs to the end of the
    // initial value when there is one.
    VariableDecl* var(int line, const char16_t* text, ExprPtr init = nullptr, TypeInfo type = {}, int nth = 0) {
        const SourceRange where = at(line, text, nth);
        VariablePart part;
        part.range = init ? span(where, init->range()) : where;
        part.name = symbol_with_loc_t(symbol(text), where.begin());
        part.type = std::move(type);
        part.initValue = std::move(init);
        return make<VariableDecl>(std::move(part));
    }
    VariableDeclStmt* varStmt(VariableDecl* decl) {
        const SourceRange range = decl->range();
        return make<VariableDeclStmt>(range, std::vector<VariableDecl*>{std::move(decl)});
    }
    // A block from the given opening brace to the given closing one.
    BlockStmt* block(const SourceRange& open, const SourceRange& close, stmt_list_t stmts = {}) {
        return make<BlockStmt>(span(open, close), open.begin(), close.begin(), std::move(stmts));
    }
    ConditionalVariableExpr* cond(ExprPtr expr) {
        const SourceRange range = expr->range();
        return make<ConditionalVariableExpr>(range, std::move(expr));
    }
    ConditionalVariableExpr* cond(VariableDecl* decl) {
        const SourceRange range = decl->range();
        return make<ConditionalVariableExpr>(range, std::move(decl));
    }

    // The unit over the statements, set as the context's root.
    TranslationUnit* unit(stmt_list_t stmts) {
        auto root = make<TranslationUnit>(std::move(stmts));
        mContext->setRootNode(root);
        return root;
    }

    // The message of a compiler error raised at that place.
    string_t errorText(const char* error, const SourceRange& where, const char* detail = "") const {
        const auto pos = mContext->location(where.begin());
        return string_t(QStringLiteral("%1(file:///scripts/tree.jex, %2, %3, %4)")
                            .arg(QLatin1String(error))
                            .arg(pos.line())
                            .arg(pos.col())
                            .arg(QLatin1String(detail)));
    }

    // Dump lines without their position prefix; each indentation unit shows as "~".
    static QStringList strip(const QString& out) {
        QStringList lines = out.split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.last().isEmpty()) << "the dump ends with a line feed";
        lines.removeLast();
        for (QString& line : lines) {
            line = line.mid(line.indexOf(QStringLiteral(" | ")) + 3);
            line.replace(QString::fromUtf16(u"  \u3000 "), QStringLiteral("~"));
        }
        return lines;
    }
    static QString rawDump(const ASTNode& node, int level = 0) {
        QString out;
        QTextStream s(&out);
        node.dump(s, level);
        s.flush();
        return out;
    }
    static QStringList dump(const ASTNode& node, int level = 0) { return strip(rawDump(node, level)); }

    // Every code-completion record of the tag, in creation order.
    std::vector<const SourceMetaInfo*> records(const char16_t* tag) const {
        std::vector<const SourceMetaInfo*> found;
        for (const auto& record : mContext->metaInfoList()) {
            if (record->tag() == symbol(tag))
                found.push_back(record.get());
        }
        return found;
    }
    static QString attr(const SourceMetaInfo* record, const char16_t* key) {
        const auto it = record->attributes().find(symbol(key));
        return it == record->attributes().end() ? QStringLiteral("<none>") : QString(it->second);
    }

    std::unique_ptr<SourceHolder> mHolder;
    std::unique_ptr<Lexer> mLexer;
    std::unique_ptr<Context> mContext;
};

inline QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* text : texts)
        out << QString::fromUtf8(text);
    return out;
}

} // namespace jex::compiler::jex5::ast::test
