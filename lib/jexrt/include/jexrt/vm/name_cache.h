#pragma once

// What the name instructions of an actor remember between steps. A name found as a child
// of the object it was looked up on is remembered per instruction (per name of its path):
// the object, the child and the actor's name generation at that time. Every change that can
// give a name another child (a child linked or unlinked anywhere in the actor's tree, an
// object becoming a namespace instance) counts the generation up, which forgets every
// remembered answer at once. Lookups that end elsewhere (members, constants, outer names)
// are not remembered. Used on the actor's thread only, like the rest of the actor.

#include <jexrt/runtime/handle.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jex::vm {

class Executable;

// One remembered lookup: on `holder` the name is the child `child`, while the generation
// has not changed. Generation 0 remembers nothing.
struct NameSite {
    Handle::Id holder;
    Handle::Id child;
    std::uint64_t generation = 0;
};

class NameCache {
public:
    std::uint64_t generation() const noexcept { return mGeneration; }
    void namesChanged() noexcept { ++mGeneration; }

    // The unit's sites on this actor (Executable::nameSiteCount of them), made on first use;
    // null when the unit has none. They stay in place while the unit lives.
    NameSite* sites(const std::shared_ptr<const Executable>& unit);

private:
    struct UnitSites {
        // Tells a unit apart from a later one at the same address.
        std::weak_ptr<const Executable> unit;
        std::vector<NameSite> sites;
    };

    void forgetEndedUnits();

    std::unordered_map<const Executable*, UnitSites> mUnits;
    // The unit asked for last: a recursive function asks again at every call.
    const Executable* mLastKey = nullptr;
    UnitSites* mLast = nullptr;
    std::size_t mForgetAt = 64;
    std::uint64_t mGeneration = 1;
};

} // namespace jex::vm
