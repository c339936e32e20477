// The least-recently-used cache of compiled formula units.

#include <jex_ui_spread/extras/spread_formula_cache.h>

namespace jex::objects::spread {
namespace {

const void* bufferOf(const string_t& text) { return text.q_str().constData(); }

} // namespace

SpreadFormulaCache::Unit SpreadFormulaCache::find(const string_t& scriptText) {
    // The entry's key holds the buffer, so no other text can have its address while it lives.
    if (const auto same = mByBuffer.find(bufferOf(scriptText));
        same != mByBuffer.end() && same->second->first.size() == scriptText.size()) {
        mOrder.splice(mOrder.begin(), mOrder, same->second);
        return same->second->second;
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
            mByBuffer.clear();
            break;
        }
        forgetBuffer(mOrder.back().first);
        mIndex.erase(mOrder.back().first);
        mOrder.pop_back();
        --mCount;
    }
    mOrder.emplace_front(scriptText, std::move(unit));
    ++mCount;
    const auto old = mIndex.find(scriptText);
    if (old != mIndex.end()) {
        forgetBuffer(old->second->first);
        mOrder.erase(old->second);
        mIndex.erase(old);
        --mCount;
    }
    mIndex.emplace(scriptText, mOrder.begin());
    mByBuffer[bufferOf(mOrder.front().first)] = mOrder.begin();
    return mOrder.front().second;
}

void SpreadFormulaCache::forgetBuffer(const string_t& key) { mByBuffer.erase(bufferOf(key)); }

std::list<string_t> SpreadFormulaCache::texts() const {
    std::list<string_t> out;
    for (const auto& entry : mOrder)
        out.push_back(entry.first);
    return out;
}

} // namespace jex::objects::spread
