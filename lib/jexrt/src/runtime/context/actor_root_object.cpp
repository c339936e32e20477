// The root of the actor's object tree, held by the reference manager's permanent handle so
// that the collector always reaches it.

#include <jexrt/runtime/actor_context.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference_manager.h>

namespace jex {

Reference::Local<IJEXObject> ActorContext::rootObject() const {
    Reference::Local<IJEXObject> root = mRootObject.toLocal();
    JEX_ASSERT(root);
    return root;
}

void ActorContext::_setRootObject(const Reference::Local<IJEXObject>& root) {
    JEX_ASSERT(mRootObject.empty());
    JEX_ASSERT(root);
    mRootObject.assign(referenceManager().getPermanentHandle(), root.handleId());
}

} // namespace jex
