// The least-recently-used cache of compiled formula units.

#include <jex_ui_spread/extras/spread_formula_cache.h>

namespace jex::objects::spread {

SpreadFormulaCache::Unit SpreadFormulaCache::find(const string_t& scriptText) {
    const auto found = mIndex.find(scriptText);
    if (found == mIndex.end())
        return nullptr;
    mOrder.splice(mOrder.begin(), mOrder, found->second);
    return found->second->second;
}

SpreadFormulaCache::Unit SpreadFormulaCache::put(const string_t& scriptText, Unit unit) {
    while (mCount >= kCapacity) {
        if (mOrder.empty()) {
            mCount = 0;
            mIndex.clear();
            break;
        }
        mIndex.erase(mOrder.back().first);
        mOrder.pop_back();
        --mCount;
    }
    mOrder.emplace_front(scriptText, std::move(unit));
    ++mCount;
    const auto old = mIndex.find(scriptText);
    if (old != mIndex.end()) {
        mOrder.erase(old->second);
        mIndex.erase(old);
        --mCount;
    }
    mIndex.emplace(scriptText, mOrder.begin());
    return mOrder.front().second;
}

std::list<string_t> SpreadFormulaCache::texts() const {
    std::list<string_t> out;
    for (const auto& entry : mOrder)
        out.push_back(entry.first);
    return out;
}

} // namespace jex::objects::spread
