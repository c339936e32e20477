#include <jexrt/objects/builtin_simple_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_feature.h>

#include <jex/types/assert.h>

namespace jex::objects::builtin {

Reference::Local<IJEXObject> SimpleObject::clone() {
    if (!flagged(mClass->features() & ClassFeature::Cloneable))
        throw exceptions::SYS::ObjectAccess_NonClonableObject();
    Reference::Local<IJEXObject> target = mClass->allocate(symbol_t(), rawSubType());
    onCloning(*target);

    // A child that the target's class has already made (a class direct node of the same
    // name) is updated in place, its children by the same rule; every other child is cloned
    // and appended after what the target already has.
    const auto copyChildren = [](const auto& self, const SimpleObject& source, IJEXObject& to) -> void {
        if (!source.mChildrenInfo)
            return;
        const auto& entries = source.mChildrenInfo->entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Reference::Local<IJEXObject> child = entries[i].child.toLocal();
            if (!child)
                continue;
            const auto* simpleChild = dynamic_cast<const SimpleObject*>(child.get());
            if (simpleChild && child->isClassDirectNode()) {
                if (const Reference::Local<IJEXObject> counterpart = to.getChild(child->name())) {
                    simpleChild->onCloning(*counterpart);
                    self(self, *simpleChild, *counterpart);
                    continue;
                }
            }
            // An object that gives no copy is left out (appending nothing does nothing).
            const Reference::Local<IJEXObject> copy = child->clone();
            to.appendChild(copy, copy ? copy->name() : symbol_t(), Handle::Id());
        }
    };
    copyChildren(copyChildren, *this, *target);
    return target;
}

void SimpleObject::onCloning(IJEXObject& target) const {
    auto* cast = dynamic_cast<SimpleObject*>(&target);
    JEX_ASSERT(cast != nullptr);
    SimpleObject& d = *cast;
    // Renaming asserts that the target is not linked.
    if (d.mName != mName)
        d._setName(mName);
    JEX_ASSERT(d.rawSubType() == rawSubType());

    if (mSpecialInfo) {
        SpecialInfo& to = d.specialInfo();
        // Entries the target's constructor made stay; hidden markers are not copied.
        for (const auto& [name, entry] : mSpecialInfo->props)
            if (entry.property && to.props.count(name) == 0)
                to.props.emplace(name, SpecialProperty{entry.spec, entry.property->clone(), entry.type});
        for (const auto& [name, method] : mSpecialInfo->methods)
            if (method && to.methods.count(name) == 0)
                to.methods.emplace(name, method->clone());
        for (const auto& [name, value] : mSpecialInfo->values)
            if (to.values.count(name) == 0)
                to.values.emplace(name, d.makeStrong(value.to_variant()));
        // The target's constructor may have looked its names up before these members came.
        d.context().nameCache().namesChanged();
    }

    static const decltype(SpecialInfo::mixined) kNone;
    const auto& mixinFrom = mSpecialInfo ? mSpecialInfo->mixined : kNone;
    const auto& mixinTo = d.mSpecialInfo ? d.mSpecialInfo->mixined : kNone;
    JEX_ASSERT(mixinFrom.size() == mixinTo.size());
    for (std::size_t i = 0; i < mixinFrom.size(); ++i) {
        const auto& kvpFrom = mixinFrom[i];
        const auto& kvpTo = mixinTo[i];
        JEX_ASSERT(kvpFrom.first == kvpTo.first);
        kvpFrom.second->onCloning(kvpTo.second.get());
    }
}

} // namespace jex::objects::builtin
