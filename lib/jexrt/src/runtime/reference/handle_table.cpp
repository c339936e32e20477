#include <jexrt/runtime/handle_table.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace jex {

static_assert(offsetof(HandleTable::Slot, second) == sizeof(std::uint64_t), "an entry must lie right behind its serial");

HandleTable::~HandleTable() {
    for (const std::uintptr_t element : mOrder)
        if (!isMark(element))
            release(reinterpret_cast<Slot*>(element));
}

std::size_t HandleTable::position(std::uint64_t serial, bool after) const noexcept {
    // Whether the element at i lies before the answer.
    const auto before = [this, serial, after](std::size_t i) {
        const std::uint64_t at = serialAt(mOrder[i]);
        return after ? at <= serial : at < serial;
    };
    const std::size_t n = mOrder.size();
    if (n == 0 || !before(0))
        return 0;
    if (before(n - 1))
        return n;
    // The answer lies in (0, n - 1]. The serials are distinct and ascending, the places left by
    // erased entries keeping theirs, so the answer is no closer to the end than its serial is to
    // the last, and no further from the start than its serial from the first: where serials run
    // evenly (the newest entries, or the oldest) one bound is next to the answer, and a gallop
    // from it brackets the answer in a step or two.
    const std::uint64_t first = serialAt(mOrder[0]);
    const std::uint64_t last = serialAt(mOrder[n - 1]);
    std::size_t low = 0;  // before(low)
    std::size_t high = n - 1;  // !before(high)
    if (last - serial < n - 1)
        low = std::max<std::size_t>(n - 2 - (last - serial), 0);
    if (serial - first + 1 < high)
        high = std::size_t(serial - first + 1);
    std::size_t step = 1;
    if (low != 0) {
        while (low + step < high && before(low + step)) {
            low += step;
            step *= 2;
        }
        high = std::min(high, low + step);
    } else {
        while (high > low + step && !before(high - step)) {
            high -= step;
            step *= 2;
        }
        low = std::max(low, high > step ? high - step : 0);
    }
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(middle))
            low = middle;
        else
            high = middle;
    }
    return high;
}

HandleTable::iterator HandleTable::find(std::uint64_t serial) const noexcept {
    // Most lookups are for the newest entry, or for serials past the end of the table.
    if (mOrder.empty())
        return end();
    const std::uint64_t last = serialAt(mOrder.back());
    if (serial > last)
        return end();
    const std::size_t pos = serial == last ? mOrder.size() - 1 : position(serial, false);
    if (pos == mOrder.size() || isMark(mOrder[pos]) || slotAt(pos)->first != serial)
        return end();
    return {this, pos};
}

HandleTable::Slot& HandleTable::emplace(std::uint64_t serial) {
    const bool atEnd = mOrder.empty() || serialAt(mOrder.back()) < serial;
    if (!atEnd) {
        const std::size_t pos = position(serial, false);
        if (pos < mOrder.size() && !isMark(mOrder[pos]) && slotAt(pos)->first == serial)
            return *slotAt(pos);
    }
    // Growing the array, or walking past more marks than entries, costs more than a squeeze.
    const std::size_t marks = mOrder.size() - mLive;
    if (marks > mLive / 2 + 8 || (marks != 0 && mOrder.size() == mOrder.capacity() && marks >= mOrder.size() / 4))
        squeeze();
    auto* slot = new (mPool.allocate(sizeof(Slot), alignof(Slot))) Slot(serial);
    const auto element = reinterpret_cast<std::uintptr_t>(slot);
    if (atEnd) {
        mOrder.push_back(element);
    } else {
        // A serial older than the newest entry's: its place, over its own mark if it left one.
        const std::size_t at = position(serial, false);
        if (at < mOrder.size() && serialAt(mOrder[at]) == serial)
            mOrder[at] = element;
        else
            mOrder.insert(mOrder.begin() + std::ptrdiff_t(at), element);
    }
    ++mLive;
    return *slot;
}

HandleTable::Slot* HandleTable::extract(iterator it) noexcept {
    Slot* slot = slotAt(it.mPos);
    if (it.mPos + 1 == mOrder.size()) {
        // The order never ends with a mark: a short-lived newest object leaves nothing, and the
        // walks back from the end (the recent-only pass) meet no run of marks.
        mOrder.pop_back();
        while (!mOrder.empty() && isMark(mOrder.back()))
            mOrder.pop_back();
    } else {
        mOrder[it.mPos] = markOf(slot->first);
    }
    --mLive;
    return slot;
}

void HandleTable::release(Slot* slot) noexcept {
    slot->~Slot();
    mPool.deallocate(slot);
}

void HandleTable::squeeze() {
    mOrder.erase(std::remove_if(mOrder.begin(), mOrder.end(), isMark), mOrder.end());
    // A table that shrank a long way gives the room back.
    if (mOrder.capacity() > 4 * mOrder.size() + 64)
        mOrder.shrink_to_fit();
}

} // namespace jex
