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
    const auto it = std::partition_point(mOrder.begin(), mOrder.end(), [serial, after](std::uintptr_t element) {
        const std::uint64_t at = serialAt(element);
        return after ? at <= serial : at < serial;
    });
    return std::size_t(it - mOrder.begin());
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
    mOrder[it.mPos] = markOf(slot->first);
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
