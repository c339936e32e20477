#pragma once

#include <jexc/common/line_position.h>
#include <jexc/common/source_location.h>
#include <jexc/jex5/ast/meta_info.h>
#include <jexc/jex5/ast/types.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/qname_id.h>

#include <jex/types/assert.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/string.h>

#include <cstdint>
#include <vector>

class QTextStream;

namespace jex::compiler::jex5 {
class Annotation;
}

namespace jex::compiler::jex5::assemble {
class Assembler;
class Context;
} // namespace jex::compiler::jex5::assemble

namespace jex::compiler::jex5::ast {

class Context;
class CodeSection;

// Statements.
class Stmt;
class NullStmt;
class BlockStmt;
class IfStmt;
class WhileStmt;
class DoStmt;
class For3ExprStmt;
class ForInStmt;
class SwitchStmt;
class SwitchLabel;
class CaseLabel;
class DefaultLabel;
class ThrowStmt;
class ReturnStmt;
class BreakStmt;
class ContinueStmt;
class ImportStmt;
class UsingNamespaceStmt;
class UsingClassStmt;
class UsingFunctionStmt;
class UsingConstantStmt;
class VariableDeclStmt;
class ExprStmt;
class TryStmt;
class NamespaceDeclStmt;
class PropertyInitStmt;
class FunctionDeclStmt;
class ObjectDeclStmt;

// Expressions.
class Expr;
class Immediate;
class DollarConstant;
class ExtResConstant;
class CustomConstant;
class Reference;
class NamedReference;
class RootReference;
class ThisReference;
class ParentReference;
class SuperReference;
class ClassReference;
class UnaryOperator;
class BinaryOperator;
class ConditionalOperator;
class ConditionalVariableExpr;
class NewLambda;
class NewObject;
class ArrayLiteral;
class MapLiteral;
class CallFunction;
class ScopeExpr;

// Declarations.
class Decl;
class TranslationUnit;
class NamespaceDecl;
class NamespaceConstantDecl;
class ClassDecl;
class ClassConstantDecl;
class PropertyDecl;
class MethodDecl;
class FunctionDecl;
class VariableDecl;
class AbstractObjectDecl;
class ObjectDecl;
class ArrayObjectDecl;

// The concrete node classes. Passes tell nodes apart by kind, one virtual call, rather than
// by dynamic_cast, whose walk over the class hierarchy cost more than the rest of folding.
// Other: node classes made outside the compiler (test stand-ins).
enum class NodeKind : std::uint8_t {
    Other,
    TranslationUnit,
    NamespaceDecl,
    NamespaceConstantDecl,
    ClassDecl,
    ClassConstantDecl,
    PropertyDecl,
    MethodDecl,
    FunctionDecl,
    VariableDecl,
    ObjectDecl,
    ArrayObjectDecl,
    Immediate,
    DollarConstant,
    ExtResConstant,
    CustomConstant,
    ArrayLiteral,
    MapLiteral,
    BinaryOperator,
    UnaryOperator,
    ConditionalOperator,
    ConditionalVariableExpr,
    CallFunction,
    NewObject,
    NewLambda,
    ScopeExpr,
    NamedReference,
    ClassReference,
    RootReference,
    ThisReference,
    ParentReference,
    SuperReference,
    NullStmt,
    BlockStmt,
    ExprStmt,
    IfStmt,
    WhileStmt,
    DoStmt,
    For3ExprStmt,
    ForInStmt,
    CaseLabel,
    DefaultLabel,
    SwitchStmt,
    TryStmt,
    ThrowStmt,
    ReturnStmt,
    BreakStmt,
    ContinueStmt,
    ImportStmt,
    UsingNamespaceStmt,
    UsingClassStmt,
    UsingFunctionStmt,
    UsingConstantStmt,
    VariableDeclStmt,
    ObjectDeclStmt,
    FunctionDeclStmt,
    NamespaceDeclStmt,
    PropertyInitStmt,
    CodeSection,
};

// In the public part of a concrete node class: its kind.
#define JEX_AST_NODE_KIND(Name)                                                                 \
    static constexpr NodeKind Kind = NodeKind::Name;                                            \
    NodeKind kind() const noexcept override { return Kind; }

using stmt_list_t = std::vector<Stmt*>;
using annotation_ids_t = std::vector<annotation_id_t>;

// The base of every syntax-tree node: the parse context that made it and the stretch of
// source it stands for. Nodes live in the context's arena (Context::make), which owns them:
// a node points at its children without owning them, and all die with the context. Never
// copied or moved.
class ASTNode : public jex::non_copy_move {
public:
    // The range is trimmed to its meaningful tokens (Context::adjustRange).
    ASTNode(Context& context, const common::SourceRange& range);
    virtual ~ASTNode();

    virtual void dump(QTextStream& s, int level) const = 0;
    virtual NodeKind kind() const noexcept { return NodeKind::Other; }

    Context& context() const noexcept { return mContext; }
    const common::SourceRange& range() const noexcept { return mRange; }
    void setRange(const common::SourceRange& range);
    common::SourceLocation position() const noexcept { return mRange.begin(); }
    common::LinePosition location() const;

    string_t combine(const qname_id_t& name) const;

    // The line prefix of the tree dump: "llll:ccc , llll:ccc | " and the level's indentation.
    QTextStream& indent(QTextStream& s, int level) const;
    // One line per annotation, each ended with a flush.
    QTextStream& dumpAnnotation(QTextStream& s, int level, const annotation_ids_t& ids) const;
    QTextStream& dumpAnnotation(QTextStream& s, int level, const Annotation& annotation) const;

private:
    friend class Context;

    Context& mContext;
    common::SourceRange mRange;
    // The node the context made before this one: the context destroys its nodes along
    // this chain. Null for the first node and for one made outside the arena.
    ASTNode* mMadeBefore = nullptr;
};

// Marks the node kinds that may form a direct chain from their section (FoldStack).
class IDirectNodePart {
public:
    virtual ~IDirectNodePart();
    virtual bool isDirectNodePart() const { return true; }
};

// Whether nodes of the kind are direct parts (derive from IDirectNodePart); for Other the
// node itself must be asked.
constexpr bool isDirectPartKind(NodeKind kind) noexcept {
    switch (kind) {
    case NodeKind::BlockStmt:
    case NodeKind::ObjectDeclStmt:
    case NodeKind::FunctionDeclStmt:
    case NodeKind::CodeSection:
    case NodeKind::ScopeExpr:
    case NodeKind::FunctionDecl:
    case NodeKind::ObjectDecl:
    case NodeKind::ArrayObjectDecl:
        return true;
    default:
        return false;
    }
}

// The node as T when it is of T's kind (T a concrete class), else null.
template <class T, class N>
T* node_cast(N* node) noexcept {
    return node && node->kind() == T::Kind ? static_cast<T*>(node) : nullptr;
}
template <class T, class N>
const T* node_cast(const N* node) noexcept {
    return node && node->kind() == T::Kind ? static_cast<const T*>(node) : nullptr;
}
// The node as T, which it must be.
template <class T, class N>
const T& node_as(const N& node) {
    JEX_ASSERT(node.kind() == T::Kind);
    return static_cast<const T&>(node);
}

class Stmt : public ASTNode {
public:
    using ASTNode::ASTNode;
    virtual void fold(CodeSection& section) = 0;
    // Appends the statement's code; leaves the value stack as it found it.
    virtual void assemble(assemble::Assembler& as) const = 0;
};

// Each declaration kind folds through its own non-virtual fold.
class Decl : public ASTNode {
public:
    using ASTNode::ASTNode;
};

} // namespace jex::compiler::jex5::ast
