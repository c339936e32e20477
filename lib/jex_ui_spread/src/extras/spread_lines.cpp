#include <jex_ui_spread/extras/spread_lines.h>

#include <jex_ui_spread/extras/spread_line_keys.h>

#include <algorithm>
#include <vector>

namespace jex::objects::spread {

void SpreadLines::storeTailBefore(std::int64_t end) {
    end = std::min(end, mCount);
    auto it = mStored.begin();
    for (std::int64_t i = 0; i < end; ++i) {
        if (it != mStored.end() && it->first == i) {
            ++it;
            continue;
        }
        it = std::next(mStored.emplace_hint(it, i, mTail));
    }
}

void SpreadLines::resize(std::int64_t count, const SpreadLine& fresh) {
    count = std::max<std::int64_t>(count, 0);
    if (count <= mCount) {
        mStored.erase(mStored.lower_bound(count), mStored.end());
        mCount = count;
        return;
    }
    // The lines there keep the record they have.
    if (!(mTail == fresh))
        storeTailBefore(mCount);
    mTail = fresh;
    mCount = count;
}

void SpreadLines::insert(std::int64_t at, std::int64_t count, const SpreadLine& fresh) {
    if (count <= 0)
        return;
    at = std::clamp<std::int64_t>(at, 0, mCount);
    moveKeysForInsertion(mStored, at, count);
    mCount += count;
    if (!(mTail == fresh))
        for (std::int64_t i = at; i < at + count; ++i)
            mStored.emplace(i, fresh);
}

void SpreadLines::erase(std::int64_t first, std::int64_t end) {
    first = std::max<std::int64_t>(first, 0);
    end = std::min(end, mCount);
    if (first >= end)
        return;
    moveKeysForRemoval(mStored, first, end);
    mCount -= end - first;
}

void SpreadLines::reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh) {
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, mCount - 1);
    if (first > last)
        return;
    if (mTail == fresh) {
        mStored.erase(mStored.lower_bound(first), mStored.upper_bound(last));
        return;
    }
    if (last + 1 == mCount) {
        // The tail becomes the fresh record, once the lines before the range that it stood for
        // are stored.
        storeTailBefore(first);
        mStored.erase(mStored.lower_bound(first), mStored.end());
        mTail = fresh;
        return;
    }
    for (std::int64_t i = first; i <= last; ++i)
        mStored.insert_or_assign(i, fresh);
}

void SpreadLines::reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh,
                        const std::unordered_set<std::int64_t>& kept) {
    std::vector<std::int64_t> within;
    for (const std::int64_t number : kept)
        if (number - 1 >= first && number - 1 <= last)
            within.push_back(number - 1);
    std::sort(within.begin(), within.end());
    for (const std::int64_t line : within) {
        reset(first, line - 1, fresh);
        first = line + 1;
    }
    reset(first, last, fresh);
}

} // namespace jex::objects::spread
