#pragma once

// The records of a sheet's rows or of its columns. Only the lines that were changed are stored,
// by number; every other line is the same record, the tail, kept once. A sheet of a million
// rows of which a few hold anything of their own therefore costs what those few do, to make, to
// load and to read.

#include <jex_ui_spread/extras/spread_line.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_set>

namespace jex::objects::spread {

class SpreadLines {
public:
    std::int64_t size() const { return mCount; }

    // Line i (0 <= i < size()).
    const SpreadLine& operator[](std::int64_t i) const {
        if (mStored.empty())
            return mTail;
        const auto found = mStored.find(i);
        return found == mStored.end() ? mTail : found->second;
    }
    // Line i to change: it is stored from now on.
    SpreadLine& edit(std::int64_t i) { return mStored.try_emplace(i, mTail).first->second; }

    // New lines at the end are the fresh record; lines past the count go.
    void resize(std::int64_t count, const SpreadLine& fresh);
    // Count fresh lines before line `at` (0 <= at <= size()); the lines from there move on.
    void insert(std::int64_t at, std::int64_t count, const SpreadLine& fresh);
    // The lines from `first` to before `end`; the lines after them move up.
    void erase(std::int64_t first, std::int64_t end);
    // Makes the lines from `first` to `last` the fresh record, but those whose one-based
    // numbers are kept.
    void reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh);
    void reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh,
               const std::unordered_set<std::int64_t>& kept);

    // Calls the function once with every record kept: each stored line, then the tail (which
    // stands for all the others).
    template <typename Change>
    void forEach(Change change) {
        for (auto& [number, line] : mStored)
            change(line);
        change(mTail);
    }

    // The first line from `from` on, in steps of 1 or -1, for which the test holds; -1 when
    // none does. The lines of the tail are tested once.
    template <typename Test>
    std::int64_t find(std::int64_t from, int step, Test test) const;
    // Whether the test holds for a line from `first` to `last`.
    template <typename Test>
    bool any(std::int64_t first, std::int64_t last, Test test) const;

private:
    // Stores every line before `end` that is not stored yet, as the tail has it.
    void storeTailBefore(std::int64_t end);

    std::map<std::int64_t, SpreadLine> mStored;
    SpreadLine mTail;
    std::int64_t mCount = 0;
};

template <typename Test>
std::int64_t SpreadLines::find(std::int64_t from, int step, Test test) const {
    if (from < 0 || from >= mCount)
        return -1;
    const bool tail = test(mTail);
    if (step > 0) {
        for (auto it = mStored.lower_bound(from); from < mCount; ++from) {
            if (it == mStored.end() || it->first != from) {
                if (tail)
                    return from;
                if (it == mStored.end())
                    return -1;
                from = it->first;
            }
            if (test(it->second))
                return from;
            ++it;
        }
        return -1;
    }
    for (auto it = mStored.upper_bound(from); from >= 0; --from) {
        if (it == mStored.begin() || std::prev(it)->first != from) {
            if (tail)
                return from;
            if (it == mStored.begin())
                return -1;
            from = std::prev(it)->first;
        }
        --it;
        if (test(it->second))
            return from;
    }
    return -1;
}

template <typename Test>
bool SpreadLines::any(std::int64_t first, std::int64_t last, Test test) const {
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, mCount - 1);
    if (first > last)
        return false;
    std::int64_t stored = 0;
    for (auto it = mStored.lower_bound(first); it != mStored.end() && it->first <= last; ++it, ++stored)
        if (test(it->second))
            return true;
    return stored < last - first + 1 && test(mTail);
}

} // namespace jex::objects::spread
