#include "tree_object_support.h"

namespace jex::test {

template class TreeNode<IJEXObject>;
template class TreeNode<IJEXArrayHolder>;

void TreeArrayHolder::_setParent(const LocalReference& parent) {
    TreeNode::_setParent(parent);
    if (LocalReference prototype = mPrototype.toLocal())
        prototype->_setParent(parent);
    for (const auto& element : mElements)
        if (LocalReference object = element.toLocal())
            object->_setParent(parent);
}

} // namespace jex::test
