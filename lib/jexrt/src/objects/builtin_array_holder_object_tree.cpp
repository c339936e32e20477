#include <jexrt/objects/builtin_array_holder_object.h>

#include <jex/types/assert.h>

// The holder has no place in the tree of its own: questions go to the prototype, and what
// links the array (name, parent, hooks, node flags) reaches the prototype and the elements.

namespace jex::objects::builtin {

Reference::Local<IJEXObject> ArrayHolderObject::getParent() const {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->getParent();
    return {};
}

Reference::Local<IJEXObject> ArrayHolderObject::getLatestParentIfAvailable() const {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->getLatestParentIfAvailable();
    return {};
}

Reference::Local<IJEXObject> ArrayHolderObject::getChild(const symbol_t& name) const {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->getChild(name);
    return {};
}

void ArrayHolderObject::validateLinkeableParent(const Reference::Local<IJEXObject>& parent) const {
    const Reference::Local<IJEXObject> prototype = mPrototype.toLocal();
    if (!prototype)
        return;
    prototype->validateLinkeableParent(parent);
    forEachElement([&](const Reference::Local<IJEXObject>& element) { element->validateLinkeableParent(parent); });
}

void ArrayHolderObject::appendChild(const Reference::Local<IJEXObject>& child, const symbol_t& name,
                                    Handle::Id before) {
    const Reference::Local<IJEXObject> p = mPrototype.toLocal();
    JEX_ASSERT(p);
    p->appendChild(child, name, before);
}

bool ArrayHolderObject::removeChild(Handle::Id child) {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->removeChild(child);
    return false;
}

bool ArrayHolderObject::removeChild(const symbol_t& name) {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->removeChild(name);
    return false;
}

void ArrayHolderObject::removeAllChildren() {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        prototype->removeAllChildren();
}

void ArrayHolderObject::enumChildren(const ChildVisitor& visitor, EnumChildrenMode mode) const {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        prototype->enumChildren(visitor, mode);
}

void ArrayHolderObject::onLinked() {
    forEachElement([&](const Reference::Local<IJEXObject>& element) { element->onLinked(); });
}

void ArrayHolderObject::onUnlinking() {
    forEachElement([&](const Reference::Local<IJEXObject>& element) { element->onUnlinking(); });
}

void ArrayHolderObject::_setName(const symbol_t& name) {
    const Reference::Local<IJEXObject> prototype = mPrototype.toLocal();
    if (!prototype)
        return;
    prototype->_setName(name);
    forEachElement([&](const Reference::Local<IJEXObject>& element) { element->_setName(name); });
}

void ArrayHolderObject::_setParent(const Reference::Local<IJEXObject>& parent) {
    const Reference::Local<IJEXObject> prototype = mPrototype.toLocal();
    if (!prototype)
        return;
    prototype->_setParent(parent);
    forEachElement([&](const Reference::Local<IJEXObject>& element) { element->_setParent(parent); });
}

void ArrayHolderObject::_addRootDirectNodeFlag() {
    if (!mPrototype.toLocal())
        return;
    mFlags |= kRootDirectNode;
    // The first element stands for the array among the root's direct nodes.
    if (!mElements.empty())
        if (const Reference::Local<IJEXObject> first = mElements.front().toLocal())
            first->_addRootDirectNodeFlag();
}

void ArrayHolderObject::_addClassDirectNodeFlag() {
    const Reference::Local<IJEXObject> prototype = mPrototype.toLocal();
    if (!prototype)
        return;
    mFlags |= kClassDirectNode;
    prototype->_addClassDirectNodeFlag();
    forEachElement([&](const Reference::Local<IJEXObject>& element) { element->_addClassDirectNodeFlag(); });
}

} // namespace jex::objects::builtin
