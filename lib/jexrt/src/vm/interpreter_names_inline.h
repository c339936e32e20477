#pragma once

// The name sites of an instruction and the test of a remembered name, inline for the name
// instructions and for the calls that take a remembered callee.

#include <jexrt/vm/interpreter.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::vm {

// The instruction's first name site; null when the unit has none.
inline NameSite* Interpreter::nameSites(const DecodedInstruction& d) {
    if (!mFrame->mNameSites)
        mFrame->mNameSites = context.nameCache().sites(mFrame->executable());
    return mFrame->mNameSites ? mFrame->mNameSites + d.site : nullptr;
}

// The remembered object, read from its entry as getChild reads it: dead when the object died.
inline Interpreter::ObjectRef Interpreter::rememberedObject(const NameSite& site) {
    // The entry the site keeps spares finding it again.
    return ObjectRef(site.object, site.calleeEntry);
}

// Whether the site holds an answer for this object that no change has made stale.
inline bool Interpreter::remembers(const NameSite* site, const ObjectRef& object) const noexcept {
    return site && context.nameCache().holds(*site, object.handleId().id());
}

inline Method::Accessor Interpreter::elementMethod(IJEXObject& object, const ObjectRef& holder, const symbol_t& name,
                                                   NameSite& site) {
    if (remembers(&site, holder))
        return Method::Accessor::fromMember(&object, site.method);
    return lookUpElementMethod(object, holder, name, site);
}

} // namespace jex::vm
