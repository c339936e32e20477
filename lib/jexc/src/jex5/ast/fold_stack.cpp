#include <jexc/jex5/ast/code.h>

#include <jex/types/assert.h>

namespace jex::compiler::jex5::ast {

void FoldStack::push(ASTNode* node, bool reflectRhs) {
    // A type test, not the virtual query: sections of other types still pass the chain on.
    const bool directKind = dynamic_cast<IDirectNodePart*>(node) != nullptr;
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

bool FoldStack::Scope::isDirectNode() const noexcept {
    return !mStack.mStack.empty() && mStack.mStack.back().direct;
}

bool FoldStack::Scope::isReflectRhsExpr() const noexcept {
    const std::vector<Entry>& s = mStack.mStack;
    return s.size() >= 2 && s[s.size() - 2].reflectRhs;
}

} // namespace jex::compiler::jex5::ast
