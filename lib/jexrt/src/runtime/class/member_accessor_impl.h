#pragma once

// The shared part of the member accessors, included by each kind's road, which instantiates
// it after defining the kind's lookups (findIn, findOn).

#include <jexrt/runtime/member_accessor.h>

#include <jexrt/runtime/class.h>

#include <jex/types/assert.h>

#include <list>

namespace jex {

template <class Self, class Member, class Spec>
Self MemberAccessor<Self, Member, Spec>::fromStatic(const Member* member) noexcept {
    return fromMember(nullptr, member);
}

template <class Self, class Member, class Spec>
Self MemberAccessor<Self, Member, Spec>::fromUnfound(const Class* cls, const symbol_t& name, std::int64_t depth) {
    Self accessor;
    MemberAccessor& shared = accessor;
    shared.mDepth = depth;
    shared.mUnfoundClass = cls;
    shared.mUnfoundName = name;
    return accessor;
}

template <class Self, class Member, class Spec>
ActorContext& MemberAccessor<Self, Member, Spec>::context() const {
    return impl().context();
}

template <class Self, class Member, class Spec>
Self MemberAccessor<Self, Member, Spec>::super(std::int64_t depthLimit) const {
    if (!mImpl)
        return Self();
    return findIn(mImpl->cls(), mTarget, mImpl->spec().name(), depthLimit < 0 ? mDepth : depthLimit);
}

template <class Self, class Member, class Spec>
template <class Apply>
void MemberAccessor<Self, Member, Spec>::forEachPropagationPeer(Apply&& apply) const {
    std::list<Reference::Local<IJEXObject>> targets;
    if (!mTarget->enumPropagateTarget(targets, false))
        return;
    const Spec& spec = mImpl->spec();
    const ClassSpec& ownerSpec = mImpl->cls().spec();
    for (const Reference::Local<IJEXObject>& target : targets) {
        IJEXObject* object = target.get();
        if (!object)
            continue;
        const Self found = findOn(*object, spec.name(), mDepth + 1);
        if (found && object->cls().findInheritedClass(ownerSpec) && found.spec().name() == spec.name() &&
            found.spec().modifiers() == spec.modifiers())
            apply(found);
    }
}

} // namespace jex
