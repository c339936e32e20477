// The least-recently-used cache of compiled formula units.

#include <jex_ui_spread/extras/spread_formula_cache.h>

namespace jex::objects::spread {

namespace {

// The same text buffer: formulas that share a tree share their script text, and the cache holds
// a copy of the buffer, which keeps it from being freed or changed while the entry lives.
bool sameBuffer(const string_t& a, const string_t& b) {
    return a.q_str().constData() == b.q_str().constData() && a.size() == b.size();
}

// Entries looked at by their buffer before the text is hashed: a recalculation alternates
// among the few formulas of a row.
constexpr int kRecentEntries = 4;

} // namespace

SpreadFormulaCache::Unit SpreadFormulaCache::find(const string_t& scriptText) {
    int looked = 0;
    for (auto it = mOrder.begin(); it != mOrder.end() && looked < kRecentEntries; ++it, ++looked) {
        if (sameBuffer(it->first, scriptText)) {
            mOrder.splice(mOrder.begin(), mOrder, it);
            return it->second;
        }
    }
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
