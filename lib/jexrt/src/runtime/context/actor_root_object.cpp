// The root of the actor's object tree, held by the reference manager's permanent handle so
// that the collector always reaches it.

#include <jexrt/runtime/actor_context.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>

namespace jex {

Reference::Local<IJEXObject> ActorContext::rootObject() const {
    Reference::Local<IJEXObject> root = mRootObject.toLocal();
    JEX_ASSERT(root);
    return root;
}

void ActorContext::_setupMinimalObjectTree() {
    JEX_ASSERT(mRootObject.empty());
    // A root class no imported library provides fails the boot-up with ClassNotFound. The
    // window root is an indirect class: this is the one place that makes it.
    const Class& rootClass = classManager().get(rootClassName(mMode, mOptions));
    const Reference::Local<IJEXObject> root =
        rootClass.instantiation({}, symbol_t::fromStringLiteral(u"root", 4), symbol_t(), true);
    JEX_ASSERT(root);
    root->_addRootDirectNodeFlag();
    _setRootObject(root);
}

void ActorContext::_setRootObject(const Reference::Local<IJEXObject>& root) {
    JEX_ASSERT(mRootObject.empty());
    JEX_ASSERT(root);
    mRootObject.assign(referenceManager().getPermanentHandle(), root.handleId());
}

} // namespace jex
