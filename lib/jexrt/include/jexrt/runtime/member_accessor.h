#pragma once

// What Method::Accessor and Property::Accessor share: a member found on an object or a class,
// bound to the object (none for a static member) and to the depth at which it was found, or
// the place where the search for it failed. Each kind adds the operations of its own road.
// A small value: copied freely, never compared.

#include <jex/types/assert.h>
#include <jex/types/symbol.h>

#include <cstdint>

namespace jex {

class ActorContext;
class Class;
class IJEXObject;

// Self is the kind's accessor, Member its member class and Spec that member's declaration.
template <class Self, class Member, class Spec>
class MemberAccessor {
public:
    static Self fromMember(IJEXObject* object, const Member* member) noexcept {
        Self accessor;
        MemberAccessor& shared = accessor;
        shared.mTarget = object;
        shared.mImpl = member;
        shared.mDepth = member->depth();
        return accessor;
    }
    static Self fromStatic(const Member* member) noexcept;
    // Remembers where a search failed, for the error that using the accessor throws.
    static Self fromUnfound(const Class* cls, const symbol_t& name, std::int64_t depth);

    bool valid() const noexcept { return mImpl != nullptr; }
    explicit operator bool() const noexcept { return mImpl != nullptr; }
    bool hasTarget() const noexcept { return mTarget != nullptr; }
    std::int64_t depth() const noexcept { return mDepth; }
    IJEXObject* target() const noexcept { return mTarget; }
    // The member itself; null when the accessor is empty or unfound.
    const Member* member() const noexcept { return mImpl; }
    // Where an unfound accessor's search failed (null otherwise) and what it sought.
    const Class* unfoundClass() const noexcept { return mUnfoundClass; }
    const symbol_t& unfoundName() const noexcept { return mUnfoundName; }

    // The member's owning class, declaration and actor context; the member must exist. Every
    // call asks for the declaration, so the first two are inline (where Member is complete).
    const Class& cls() const { return impl().cls(); }
    const Spec& spec() const { return impl().spec(); }
    ActorContext& context() const;

    // The next shallower implementation of the same member below depthLimit (a negative
    // limit means this accessor's depth); an empty accessor without member.
    Self super(std::int64_t depthLimit = -1) const;

protected:
    // Empty: no member, depth -1.
    MemberAccessor() noexcept = default;

    const Member& impl() const {
        JEX_ASSERT(mImpl != nullptr);
        return *mImpl;
    }

    // Calls apply(peer) for each implementation of this member on the target's propagation
    // targets that is to repeat what was done here: no deeper than this one, of a class that
    // has this member's class in its hierarchy, with the same declaration shape.
    template <class Apply>
    void forEachPropagationPeer(Apply&& apply) const;

    IJEXObject* mTarget = nullptr;
    const Member* mImpl = nullptr;
    std::int64_t mDepth = -1;
    const Class* mUnfoundClass = nullptr;
    symbol_t mUnfoundName;

private:
    // The kind's own lookups, defined beside its road: in a class (on the object when there is
    // one, else among the statics) and on an object.
    static Self findIn(const Class& cls, IJEXObject* target, const symbol_t& name, std::int64_t depthLimit);
    static Self findOn(IJEXObject& object, const symbol_t& name, std::int64_t depthLimit);
};

} // namespace jex
