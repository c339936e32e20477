// Fold-stack queries that look at the kinds of the nodes on the path.

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>

namespace jex::compiler::jex5::ast {

namespace {

template <class T>
bool is(const FoldStack::Entry& e) {
    return e.node->kind() == T::Kind;
}

} // namespace

bool FoldStack::Scope::isSuperCall() const {
    const std::vector<Entry>& s = mStack.mStack;
    const std::size_t n = s.size();
    return n >= 2 && is<SuperReference>(s[n - 1]) && is<CallFunction>(s[n - 2]);
}

bool FoldStack::Scope::isObjectDeclDirectUnder() const {
    const std::vector<Entry>& s = mStack.mStack;
    const std::size_t n = s.size();
    return n >= 3 && is<BlockStmt>(s[n - 2]) && is<ObjectDeclStmt>(s[n - 3]);
}

} // namespace jex::compiler::jex5::ast
