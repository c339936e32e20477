#pragma once

// Statement nodes of the jex5 syntax tree: blocks, expression statements, control
// statements with their labels and catch clauses, imports and using declarations, variable
// and object declaration statements, and the statements that carry a function, namespace
// or property declaration into a statement list. `fold` records the variables visible at
// each statement, opens the variable scopes of blocks and control statements and writes
// the code-completion records of the statements that have one.

#include <jexc/common/source_location.h>
#include <jexc/jex5/asm/labels.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/node.h>
#include <jexc/jex5/ast/types.h>
#include <jexc/jex5/exception_info.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/qname_id.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

class QTextStream;

namespace jex::compiler::jex5::ast {

using StmtPtr = Stmt*;

class NullStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(NullStmt)
    visible_variable_set_id_t visibleVarSetId;

    NullStmt(Context& context, const common::SourceRange& range);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class BlockStmt final : public Stmt, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(BlockStmt)
    common::SourceLocation beginLoc; // the opening brace
    common::SourceLocation endLoc;   // the closing brace
    stmt_list_t stmts;
    visible_variable_set_id_t endVisibleVarSetId; // the variables visible at the closing brace

    BlockStmt(Context& context, const common::SourceRange& range, common::SourceLocation beginLoc,
              common::SourceLocation endLoc, stmt_list_t stmts);

    // Titled "block".
    void dump(QTextStream& s, int level) const override;
    // With an empty title the statements stand at `level` without a heading.
    virtual void dump(QTextStream& s, int level, const string_t& title) const;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ExprStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(ExprStmt)
    ExprPtr expr = nullptr;
    visible_variable_set_id_t visibleVarSetId;

    ExprStmt(Context& context, const common::SourceRange& range, ExprPtr expr);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class IfStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(IfStmt)
    ConditionalVariableExpr* cond = nullptr;
    StmtPtr thenStmt = nullptr;
    StmtPtr elseStmt = nullptr; // may be empty
    visible_variable_set_id_t visibleVarSetId;

    IfStmt(Context& context, const common::SourceRange& range, ConditionalVariableExpr* cond,
           StmtPtr thenStmt, StmtPtr elseStmt);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class WhileStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(WhileStmt)
    ConditionalVariableExpr* cond = nullptr;
    StmtPtr body = nullptr;
    visible_variable_set_id_t visibleVarSetId;

    WhileStmt(Context& context, const common::SourceRange& range, ConditionalVariableExpr* cond, StmtPtr body);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class DoStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(DoStmt)
    StmtPtr body = nullptr;
    ExprPtr cond = nullptr;
    visible_variable_set_id_t visibleVarSetId;

    DoStmt(Context& context, const common::SourceRange& range, StmtPtr body, ExprPtr cond);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

// for (init; cond; step) body: the initialiser is a condition head or an object declaration.
class For3ExprStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(For3ExprStmt)
    ConditionalVariableExpr* initCond = nullptr; // may be empty
    ObjectDeclStmt* initDecl = nullptr;          // may be empty
    ExprPtr cond = nullptr;                      // may be empty
    ExprPtr step = nullptr;                      // may be empty
    StmtPtr body = nullptr;
    visible_variable_set_id_t visibleVarSetId;

    For3ExprStmt(Context& context, const common::SourceRange& range, ConditionalVariableExpr* init,
                 ExprPtr cond, ExprPtr step, StmtPtr body);
    For3ExprStmt(Context& context, const common::SourceRange& range, ObjectDeclStmt* init,
                 ExprPtr cond, ExprPtr step, StmtPtr body);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ForInStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(ForInStmt)
    ConditionalVariableExpr* loopVar = nullptr; // declares or names the loop variable
    ExprPtr collection = nullptr;
    StmtPtr body = nullptr;
    visible_variable_set_id_t visibleVarSetId;

    ForInStmt(Context& context, const common::SourceRange& range, ConditionalVariableExpr* loopVar,
              ExprPtr collection, StmtPtr body);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class SwitchLabel : public Stmt {
public:
    // Met in the statement list: the label's stop point and its place.
    void assemble(assemble::Assembler& as) const final;
    // With `dispatch` set the switch prepares the label (draws it and, for a case, appends
    // its value); otherwise the label is placed. Returns the label.
    virtual jump_label_t assemble(assemble::Assembler& as, bool dispatch) const = 0;

protected:
    using Stmt::Stmt;

    // Drawn while the enclosing switch prepares its dispatch; empty outside a switch.
    mutable jump_label_t mLabel;
};

class CaseLabel final : public SwitchLabel {
public:
    JEX_AST_NODE_KIND(CaseLabel)
    ExprPtr value = nullptr;
    visible_variable_set_id_t visibleVarSetId;

    CaseLabel(Context& context, const common::SourceRange& range, ExprPtr value);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    using SwitchLabel::assemble;
    jump_label_t assemble(assemble::Assembler& as, bool dispatch) const override;
};

class DefaultLabel final : public SwitchLabel {
public:
    JEX_AST_NODE_KIND(DefaultLabel)
    visible_variable_set_id_t visibleVarSetId;

    DefaultLabel(Context& context, const common::SourceRange& range);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    using SwitchLabel::assemble;
    jump_label_t assemble(assemble::Assembler& as, bool dispatch) const override;
};

// The body's labels and statements form one flat list; only the labels at its top level
// are the switch's own (a later default label replaces an earlier one).
class SwitchStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(SwitchStmt)
    ConditionalVariableExpr* cond = nullptr;
    stmt_list_t stmts;
    std::vector<CaseLabel*> cases;
    DefaultLabel* defaultLabel = nullptr; // may be empty
    visible_variable_set_id_t visibleVarSetId;

    // Takes the block's statements over; the block node itself is not kept.
    SwitchStmt(Context& context, const common::SourceRange& range, ConditionalVariableExpr* cond, BlockStmt* body);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class TryStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(TryStmt)
    struct CatchInfo {
        BlockStmt* body = nullptr;
        symbol_with_loc_t expSym;           // "<exp>" when the clause names no variable
        variable_id_t expVarId;             // set by fold
        std::vector<ExceptionInfo> filters; // empty: every exception
    };

    BlockStmt* tryBlock = nullptr;
    std::vector<CatchInfo> catches;
    BlockStmt* finallyBlock = nullptr; // may be empty
    variable_id_t finallyExpVarId;     // set by fold
    visible_variable_set_id_t visibleVarSetId;

    TryStmt(Context& context, const common::SourceRange& range, BlockStmt* tryBlock,
            std::vector<CatchInfo> catches, BlockStmt* finallyBlock);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;

    using Part = std::function<void(assemble::Assembler&)>;
    // The protected statement with its handlers (a try without finally).
    static void assembleCatch(assemble::Assembler& as, BlockStmt* stmt, const std::vector<CatchInfo>& catches);
    // The finally block as one subroutine that the normal path, the exception path and every
    // jump out of `try_` call; `expVarId` holds the exception on the exception path.
    static void assembleFinaly(assemble::Assembler& as, variable_id_t expVarId, const Part& try_,
                               const Part& finally_);
};

class ThrowStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(ThrowStmt)
    ExprPtr value = nullptr; // empty for a rethrow
    variable_id_t expVarId;  // the exception variable a rethrow throws again; set by fold
    visible_variable_set_id_t visibleVarSetId;

    ThrowStmt(Context& context, const common::SourceRange& range, ExprPtr value);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ReturnStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(ReturnStmt)
    ExprPtr value = nullptr; // may be empty
    visible_variable_set_id_t visibleVarSetId;

    ReturnStmt(Context& context, const common::SourceRange& range, ExprPtr value);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class BreakStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(BreakStmt)
    visible_variable_set_id_t visibleVarSetId;

    BreakStmt(Context& context, const common::SourceRange& range);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ContinueStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(ContinueStmt)
    visible_variable_set_id_t visibleVarSetId;

    ContinueStmt(Context& context, const common::SourceRange& range);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ImportStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(ImportStmt)
    string_t url;
    string_t version; // empty when none was given
    visible_variable_set_id_t visibleVarSetId;

    ImportStmt(Context& context, const common::SourceRange& range, string_t url, string_t version);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class UsingNamespaceStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(UsingNamespaceStmt)
    qname_id_t name;
    visible_variable_set_id_t visibleVarSetId;

    UsingNamespaceStmt(Context& context, const common::SourceRange& range, qname_id_t name);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class UsingClassStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(UsingClassStmt)
    qname_id_t name;
    symbol_with_loc_t alias; // empty symbol when none
    visible_variable_set_id_t visibleVarSetId;

    UsingClassStmt(Context& context, const common::SourceRange& range, qname_id_t name, symbol_with_loc_t alias);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class UsingFunctionStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(UsingFunctionStmt)
    qname_id_t name; // the namespace
    symbol_t member; // the function, "*" for all
    visible_variable_set_id_t visibleVarSetId;

    UsingFunctionStmt(Context& context, const common::SourceRange& range, qname_id_t name, symbol_t member);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class UsingConstantStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(UsingConstantStmt)
    qname_id_t name; // the namespace
    symbol_t member; // the constant, "*" for all
    visible_variable_set_id_t visibleVarSetId;

    UsingConstantStmt(Context& context, const common::SourceRange& range, qname_id_t name, symbol_t member);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class VariableDeclStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(VariableDeclStmt)
    std::vector<VariableDecl*> decls;
    visible_variable_set_id_t visibleVarSetId;

    VariableDeclStmt(Context& context, const common::SourceRange& range,
                     std::vector<VariableDecl*> decls);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

// One or more declared objects of one class, each with an optional initialiser ("=", "&="
// or "<<" and a value) or a body block.
class ObjectDeclStmt final : public Stmt, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(ObjectDeclStmt)
    // The object, the initialiser operator (None, Assign, Reflect or StreamLeft), the value
    // (may be empty) and the body block (may be empty).
    using Part = std::tuple<AbstractObjectDecl*, BinaryOperatorType, ExprPtr, BlockStmt*>;

    std::vector<Part> objs; // never empty
    visible_variable_set_id_t visibleVarSetId;

    ObjectDeclStmt(Context& context, const common::SourceRange& range, std::vector<Part> objs);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

// The range of the three declaration-carrying statements is their declaration's.
class FunctionDeclStmt final : public Stmt, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(FunctionDeclStmt)
    FunctionDecl* decl = nullptr;

    FunctionDeclStmt(Context& context, FunctionDecl* decl);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class NamespaceDeclStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(NamespaceDeclStmt)
    NamespaceDecl* decl = nullptr;

    NamespaceDeclStmt(Context& context, NamespaceDecl* decl);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

// Evaluates the initial values of a property's variables: in the class body for each new
// instance, in its own section once for a static property.
class PropertyInitStmt final : public Stmt {
public:
    JEX_AST_NODE_KIND(PropertyInitStmt)
    PropertyDecl* decl = nullptr;

    PropertyInitStmt(Context& context, PropertyDecl* decl);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

} // namespace jex::compiler::jex5::ast
