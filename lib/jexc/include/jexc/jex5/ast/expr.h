#pragma once

// Expression nodes of the jex5 syntax tree: literals, constants, references, operators,
// calls, object and lambda creation and the scope expression. The grammar builds them in
// the parse context's arena; `fold` is the semantic pass that classifies each value
// (ResultInfo), resolves local variables and rejects what may not stand on the right-hand
// side of a reflect binding "&=".

#include <jexc/jex5/ast/node.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/qname_id.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTextStream;

namespace jex::compiler::jex5::ast {

class CodeSection;
class BlockStmt;
class VariableDecl;
class FunctionDecl;
class AbstractObjectDecl;

// How code generation may treat the value of an expression.
enum class ValueKind : std::int32_t {
    Literal = 0,       // a literal primitive
    Constant = 1,      // a named or literal constant, read-only
    LocalVariable = 2, // a local variable of the section; ResultInfo::varId names it
    ObjectRef = 3,     // an object or member resolved at run time
    Computed = 4,      // a value computed at run time
};

struct ResultInfo {
    ValueKind kind = ValueKind::Computed;
    variable_id_t varId; // set only with LocalVariable
};

enum class BinaryOperatorType : std::int32_t {
    None = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,
    Divide = 4,
    Remainder = 5,
    Greater = 6,
    GreaterEqual = 7,
    Less = 8,
    LessEqual = 9,
    Equal = 10,
    NotEqual = 11,
    StrictEqual = 12,
    StrictNotEqual = 13,
    And = 14,
    Or = 15,
    LogicalAnd = 16,
    LogicalOr = 17,
    AddAssign = 18,
    SubtractAssign = 19,
    MultiplyAssign = 20,
    DivideAssign = 21,
    RemainderAssign = 22,
    Member = 23,
    InstanceOf = 24,
    Assign = 25,
    Reflect = 26,
    StreamLeft = 27,
    StreamRight = 28,
    Subscript = 29,
    NullCoalescing = 30,
};

enum class UnaryOperatorType : std::int32_t {
    None = 0,
    PostIncrement = 1,
    PreIncrement = 2,
    PostDecrement = 3,
    PreDecrement = 4,
    Plus = 5,
    Negate = 6,
    Not = 7,
};

// Dump texts of the operators; unknown values give "?binary operator?" / "?unary operator?".
const char16_t* binOp2string(BinaryOperatorType type) noexcept;
const char16_t* unOp2string(UnaryOperatorType type) noexcept;

class Expr : public ASTNode {
public:
    // Every expression starts as a run-time computed value until its fold says otherwise.
    ResultInfo resultInfo;

    virtual void fold(CodeSection& section) = 0;
    // Appends the code that pushes the expression's value (exactly one value, net).
    virtual void assemble(assemble::Assembler& as) const = 0;

protected:
    Expr(Context& context, const common::SourceRange& range);
};

using ExprPtr = Expr*;
// Call and constructor arguments: the expression and whether it is spread ("...").
using ArgumentList = std::vector<std::pair<ExprPtr, bool>>;

class Immediate final : public Expr {
public:
    JEX_AST_NODE_KIND(Immediate)
    Primitive value;

    Immediate(Context& context, const common::SourceRange& range, Primitive value);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
    // A literal needs no section to be classified.
    void fold();
};

class DollarConstant final : public Expr {
public:
    JEX_AST_NODE_KIND(DollarConstant)
    symbol_t symbol; // the name with its leading "$"

    DollarConstant(Context& context, const common::SourceRange& range, symbol_t symbol);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ExtResConstant final : public Expr {
public:
    JEX_AST_NODE_KIND(ExtResConstant)
    symbol_t symbol; // the name with its leading "$$"

    ExtResConstant(Context& context, const common::SourceRange& range, symbol_t symbol);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

// A literal handed to a named literal parser ("CSV", "XML", "JSON").
class CustomConstant final : public Expr {
public:
    JEX_AST_NODE_KIND(CustomConstant)
    symbol_t name;
    // The literal's parameters, each a dotted path; a leading empty symbol marks a relative one.
    std::vector<std::vector<symbol_t>> spec;
    string_t body;

    CustomConstant(Context& context, const common::SourceRange& range, symbol_t name,
                   std::vector<std::vector<symbol_t>> spec, string_t body);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ArrayLiteral final : public Expr {
public:
    JEX_AST_NODE_KIND(ArrayLiteral)
    std::vector<ExprPtr> elements;

    ArrayLiteral(Context& context, const common::SourceRange& range, std::vector<ExprPtr> elements);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class MapLiteral final : public Expr {
public:
    JEX_AST_NODE_KIND(MapLiteral)
    using Entry = std::pair<Primitive, ExprPtr>;
    std::vector<Entry> entries;

    MapLiteral(Context& context, const common::SourceRange& range, std::vector<Entry> entries);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class BinaryOperator;

// The links of a left-associative chain, outermost first. A chain of a few links (nearly
// every one a script holds) is kept inline; only a longer one takes a list.
class BinaryOperatorChain {
public:
    explicit BinaryOperatorChain(const BinaryOperator& outermost);
    BinaryOperatorChain(const BinaryOperatorChain&) = delete;
    BinaryOperatorChain& operator=(const BinaryOperatorChain&) = delete;

    std::size_t size() const noexcept { return mSize; }
    const BinaryOperator* operator[](std::size_t idx) const noexcept {
        return idx < kInline ? mInline[idx] : mMore[idx - kInline];
    }
    const BinaryOperator* back() const noexcept { return (*this)[mSize - 1]; }

private:
    static constexpr std::size_t kInline = 8;
    const BinaryOperator* mInline[kInline];
    std::vector<const BinaryOperator*> mMore;
    std::size_t mSize = 0;
};

class BinaryOperator final : public Expr {
public:
    JEX_AST_NODE_KIND(BinaryOperator)
    BinaryOperatorType type;
    common::SourceRange opRange; // the operator token
    ExprPtr lhs = nullptr;
    ExprPtr rhs = nullptr;

    BinaryOperator(Context& context, const common::SourceRange& range, BinaryOperatorType type,
                   const common::SourceRange& opRange, ExprPtr lhs, ExprPtr rhs);
    // The operators whose left-associative chains (a + b + c ..., a && b || c ...) are
    // folded, generated and dumped link by link: the arithmetic, comparison and bit
    // operators, which take both operands alike, and the short-circuit ones, whose code
    // after their left operand is their own.
    static bool isChainLink(BinaryOperatorType type) noexcept;
    // This operator and the chain links down its left operands, outermost first.
    BinaryOperatorChain chain() const { return BinaryOperatorChain(*this); }

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;

    // Compiles a reflect binding's right-hand side into its "ref_init" and "ref_eval"
    // sections and appends REFLECT, which consumes the target object.
    static void assembleReflectRhs(assemble::Assembler& as, const ExprPtr& rhs);

private:
    void assembleAssign(assemble::Assembler& as) const;
    void assembleCompound(assemble::Assembler& as) const;
    void assembleMember(assemble::Assembler& as) const;
};

class UnaryOperator final : public Expr {
public:
    JEX_AST_NODE_KIND(UnaryOperator)
    UnaryOperatorType type;
    common::SourceRange opRange;
    ExprPtr operand = nullptr;

    UnaryOperator(Context& context, const common::SourceRange& range, UnaryOperatorType type,
                  const common::SourceRange& opRange, ExprPtr operand);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ConditionalOperator final : public Expr {
public:
    JEX_AST_NODE_KIND(ConditionalOperator)
    ExprPtr condExpr = nullptr;
    ExprPtr thenExpr = nullptr;
    ExprPtr elseExpr = nullptr;

    ConditionalOperator(Context& context, const common::SourceRange& range, ExprPtr condExpr, ExprPtr thenExpr,
                        ExprPtr elseExpr);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

// The head of an if, while, for or switch statement: an expression or a variable declaration.
class ConditionalVariableExpr final : public Expr {
public:
    JEX_AST_NODE_KIND(ConditionalVariableExpr)
    VariableDecl* decl = nullptr;
    ExprPtr cond = nullptr;

    ConditionalVariableExpr(Context& context, const common::SourceRange& range, ExprPtr cond);
    ConditionalVariableExpr(Context& context, const common::SourceRange& range, VariableDecl* decl);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;

    // The variable the head declares or names; empty for any other expression.
    variable_id_t getVarId() const;
};

class CallFunction final : public Expr {
public:
    JEX_AST_NODE_KIND(CallFunction)
    ExprPtr target = nullptr;
    ArgumentList args;

    CallFunction(Context& context, const common::SourceRange& range, ExprPtr target, ArgumentList args);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class NewObject final : public Expr {
public:
    JEX_AST_NODE_KIND(NewObject)
    AbstractObjectDecl* decl = nullptr;

    NewObject(Context& context, const common::SourceRange& range, AbstractObjectDecl* decl);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class NewLambda final : public Expr {
public:
    JEX_AST_NODE_KIND(NewLambda)
    FunctionDecl* decl = nullptr;

    NewLambda(Context& context, const common::SourceRange& range, FunctionDecl* decl);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

// An expression followed by a block that runs with the expression's value as "this".
class ScopeExpr final : public Expr, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(ScopeExpr)
    ExprPtr ref = nullptr;
    BlockStmt* body = nullptr;
    visible_variable_set_id_t visibleVarSetId;

    ScopeExpr(Context& context, const common::SourceRange& range, ExprPtr ref, BlockStmt* body);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;

    using ScopeHook = std::function<void(assemble::Assembler&)>;
    // Runs the block with the object on the stack as "this" and leaves the object on the
    // stack; `before` and `after` (either may be empty) run inside the scope.
    static void assembleScope(assemble::Assembler& as, const common::SourceRange& range,
                              BlockStmt* body, const ScopeHook& before, const ScopeHook& after);
    static void assembleScope(assemble::Assembler& as, const common::SourceRange& range,
                              BlockStmt* body);
};

class Reference : public Expr {
protected:
    using Expr::Expr;
};

class NamedReference final : public Reference {
public:
    JEX_AST_NODE_KIND(NamedReference)
    qname_id_t name;
    bool folded = false;
    variable_id_t varId;

    NamedReference(Context& context, const common::SourceRange& range, qname_id_t name);
    // A plain identifier: a relative one-part name.
    NamedReference(Context& context, const common::SourceRange& range, const symbol_t& symbol);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ClassReference final : public Reference {
public:
    JEX_AST_NODE_KIND(ClassReference)
    qname_id_t name;

    ClassReference(Context& context, const common::SourceRange& range, qname_id_t name);
    ClassReference(Context& context, const common::SourceRange& range, const symbol_t& symbol);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class RootReference final : public Reference {
public:
    JEX_AST_NODE_KIND(RootReference)
    RootReference(Context& context, const common::SourceRange& range);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ThisReference final : public Reference {
public:
    JEX_AST_NODE_KIND(ThisReference)
    ThisReference(Context& context, const common::SourceRange& range);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class ParentReference final : public Reference {
public:
    JEX_AST_NODE_KIND(ParentReference)
    ParentReference(Context& context, const common::SourceRange& range);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

class SuperReference final : public Reference {
public:
    JEX_AST_NODE_KIND(SuperReference)
    symbol_t sym;         // the member after "super"; completed by fold for a bare "super"
    qname_id_t ownerName; // the owning class; empty until folded (and for functions)

    SuperReference(Context& context, const common::SourceRange& range, symbol_t sym);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section) override;
    void assemble(assemble::Assembler& as) const override;
};

} // namespace jex::compiler::jex5::ast
