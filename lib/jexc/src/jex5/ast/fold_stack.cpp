#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>

#include <type_traits>

namespace jex::compiler::jex5::ast {

// The direct-part table agrees with the classes.
namespace {

template <class... T>
constexpr bool kindTableAgrees() {
    return ((isDirectPartKind(T::Kind) == std::is_base_of_v<IDirectNodePart, T>) && ...);
}

static_assert(kindTableAgrees<
    TranslationUnit, NamespaceDecl, NamespaceConstantDecl, ClassDecl, ClassConstantDecl, PropertyDecl,
    MethodDecl, FunctionDecl, VariableDecl, ObjectDecl, ArrayObjectDecl, Immediate, DollarConstant,
    ExtResConstant, CustomConstant, ArrayLiteral, MapLiteral, BinaryOperator, UnaryOperator,
    ConditionalOperator, ConditionalVariableExpr, CallFunction, NewObject, NewLambda, ScopeExpr,
    NamedReference, ClassReference, RootReference, ThisReference, ParentReference, SuperReference, NullStmt,
    BlockStmt, ExprStmt, IfStmt, WhileStmt, DoStmt, For3ExprStmt, ForInStmt, CaseLabel, DefaultLabel,
    SwitchStmt, TryStmt, ThrowStmt, ReturnStmt, BreakStmt, ContinueStmt, ImportStmt, UsingNamespaceStmt,
    UsingClassStmt, UsingFunctionStmt, UsingConstantStmt, VariableDeclStmt, ObjectDeclStmt, FunctionDeclStmt,
    NamespaceDeclStmt, PropertyInitStmt, CodeSection>());

} // namespace

void FoldStack::push(ASTNode* node, bool reflectRhs) {
    // A type test, not the virtual query: sections of other types still pass the chain on.
    const NodeKind kind = node->kind();
    const bool directKind =
        kind == NodeKind::Other ? dynamic_cast<IDirectNodePart*>(node) != nullptr : isDirectPartKind(kind);
    const bool direct = directKind && (mStack.empty() || mStack.back().direct);
    const bool rhs = reflectRhs || (!mStack.empty() && mStack.back().reflectRhs);
    mStack.push_back(Entry{node, direct, rhs});
}

void FoldStack::pop() {
    JEX_ASSERT(!mStack.empty());
    mStack.pop_back();
}

FoldStack::Scope::Scope(FoldStack& stack, ASTNode* node, bool reflectRhs) : mStack(stack) {
    mStack.push(node, reflectRhs);
}

FoldStack::Scope::~Scope() {
    mStack.pop();
}

FoldStack::Run::~Run() {
    while (mStack.size() > mBase)
        mStack.pop();
}

void FoldStack::Run::pop() {
    JEX_ASSERT(mStack.size() > mBase);
    mStack.pop();
}

bool FoldStack::Scope::isDirectNode() const noexcept {
    return !mStack.mStack.empty() && mStack.mStack.back().direct;
}

bool FoldStack::Scope::isReflectRhsExpr() const noexcept {
    const std::vector<Entry>& s = mStack.mStack;
    return s.size() >= 2 && s[s.size() - 2].reflectRhs;
}

} // namespace jex::compiler::jex5::ast
