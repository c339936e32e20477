#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>

namespace jex::compiler::jex5::ast {

void Context::dump(QTextStream& s) const {
    if (mRootNode)
        mRootNode->dump(s, 0);
}

} // namespace jex::compiler::jex5::ast
