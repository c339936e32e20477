#include <jexrt/vm/name_cache.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/vm/executable.h>

#include <algorithm>

namespace jex::vm {

namespace {

bool sameOwner(const std::weak_ptr<const Executable>& a, const std::shared_ptr<const Executable>& b) noexcept {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Deeper chains are not walked: their link forgets every answer instead. Latest parents are
// weak and kept past an unlink, so a chain may also loop back on itself.
constexpr int kWalkedChainDepth = 64;

} // namespace

void NameCache::chainJoined(const IJEXObject& parent) {
    ++mChanges;
    const std::uint64_t serial = parent.handleId().id();
    if (serial != 0 && serial == mWalkedParent) {
        for (const std::uint32_t bucket : mWalkedBuckets)
            ++mBuckets[bucket];
        return;
    }
    mWalkedParent = 0;
    mWalkedBuckets.clear();
    const auto joined = [this](const symbol_t& name) {
        if (name.empty())
            return;
        const std::uint32_t bucket = seenBucketOf(name);
        ++mBuckets[bucket];
        mWalkedBuckets.push_back(bucket);
    };
    joined(parent.name());
    Reference::Local<IJEXObject> ancestor = parent.getLatestParentIfAvailable();
    for (int depth = 0; ancestor; ++depth) {
        if (depth == kWalkedChainDepth) {
            namesChanged();
            return;
        }
        joined(ancestor->name());
        ancestor = ancestor->getLatestParentIfAvailable();
    }
    mWalkedParent = serial;
}

NameSite* NameCache::sites(const std::shared_ptr<const Executable>& unit) {
    return partOf(unit, unit->nameSiteCount(), &UnitSites::sites);
}

TypeSite* NameCache::typeSitesOf(const std::shared_ptr<const Executable>& unit) {
    return partOf(unit, unit->typeSiteCount(), &UnitSites::types);
}

const DeclaredType* NameCache::keepResolution(const std::shared_ptr<const Executable>& unit, DeclaredType&& resolved) {
    std::deque<DeclaredType>& kept = entryOf(unit).resolutions;
    for (const DeclaredType& one : kept) {
        if (one.cls == resolved.cls && one.boxKind == resolved.boxKind && one.type == resolved.type)
            return &one;
    }
    return &kept.emplace_back(std::move(resolved));
}

template <typename Site>
Site* NameCache::partOf(const std::shared_ptr<const Executable>& unit, std::size_t count,
                        std::vector<Site> UnitSites::*part) {
    if (mLast && mLastKey == unit.get() && sameOwner(mLast->unit, unit)) {
        std::vector<Site>& kept = mLast->*part;
        return kept.empty() ? nullptr : kept.data();
    }
    // A unit without sites of the kind needs no entry for them.
    if (count == 0)
        return nullptr;
    return (entryOf(unit).*part).data();
}

NameCache::UnitSites& NameCache::entryOf(const std::shared_ptr<const Executable>& unit) {
    const auto it = mUnits.find(unit.get());
    if (it != mUnits.end()) {
        UnitSites& entry = it->second;
        if (!sameOwner(entry.unit, unit)) {
            // An ended unit's address taken by a new one: its answers belong to the old code.
            mHeldSites -= siteCountOf(entry);
            entry.unit = unit;
            entry.sites.assign(unit->nameSiteCount(), NameSite());
            entry.types.assign(unit->typeSiteCount(), TypeSite());
            entry.resolutions.clear();
            mHeldSites += siteCountOf(entry);
        }
        mLastKey = unit.get();
        mLast = &entry;
        return entry;
    }
    // Units made and dropped again (evaluations, reloaded scripts) would pile up otherwise.
    if (mUnits.size() >= mForgetAt || mHeldSites >= mForgetSitesAt) {
        forgetEndedUnits();
        mForgetAt = std::max(kForgetUnitsAtLeast, mUnits.size() * 2);
        mForgetSitesAt = std::max(kForgetSitesAtLeast, mHeldSites * 2);
    }
    UnitSites& entry = mUnits[unit.get()];
    entry.unit = unit;
    entry.sites.assign(unit->nameSiteCount(), NameSite());
    entry.types.assign(unit->typeSiteCount(), TypeSite());
    mHeldSites += siteCountOf(entry);
    mLastKey = unit.get();
    mLast = &entry;
    return entry;
}

void NameCache::forgetEndedUnits() {
    for (auto it = mUnits.begin(); it != mUnits.end();) {
        if (it->second.unit.expired()) {
            if (mLast == &it->second)
                mLast = nullptr;
            mHeldSites -= siteCountOf(it->second);
            it = mUnits.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace jex::vm
