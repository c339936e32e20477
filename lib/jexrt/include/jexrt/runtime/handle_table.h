#pragma once

// The reference manager's table of live entries, in ascending serial (creation order).

#include <jexrt/runtime/block_pool.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/non_copy_move.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace jex {

// Every object has an entry, so the table keeps as little beside it as it can: each entry is a
// block of its own in the table's pool (the serial right before the entry, as serialOf reads
// it), and the order is a sorted array of one word per entry. An erased or extracted entry
// leaves a mark with its serial in the array (the newest one leaves none), so that positions,
// and with them iterators, stay valid until the next insertion; insertions squeeze the marks
// out once they outnumber half the live entries. An extracted entry keeps its block until release: its address stays valid.
class HandleTable : public non_copy_move {
public:
    struct Slot {
        const std::uint64_t first;
        _ref_info second;
        explicit Slot(std::uint64_t serial) noexcept : first(serial) {}
    };

    class iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Slot;
        using difference_type = std::ptrdiff_t;
        using pointer = Slot*;
        using reference = Slot&;

        iterator() = default;
        Slot& operator*() const noexcept { return *mTable->slotAt(mPos); }
        Slot* operator->() const noexcept { return mTable->slotAt(mPos); }
        iterator& operator++() noexcept {
            mPos = mTable->liveFrom(mPos + 1);
            return *this;
        }
        iterator& operator--() noexcept {
            mPos = mTable->liveBefore(mPos);
            return *this;
        }
        // Every position past the last is the end: taking the newest entry out shortens the
        // order, and an end taken before stays the end.
        bool operator==(const iterator& other) const noexcept {
            return mPos == other.mPos || (atEnd() && other.atEnd());
        }
        bool operator!=(const iterator& other) const noexcept { return !(*this == other); }

    private:
        friend class HandleTable;
        iterator(const HandleTable* table, std::size_t pos) noexcept : mTable(table), mPos(pos) {}
        bool atEnd() const noexcept { return mPos >= mTable->mOrder.size(); }
        const HandleTable* mTable = nullptr;
        std::size_t mPos = 0;
    };
    using const_iterator = iterator;

    explicit HandleTable(BlockPool& pool) noexcept : mPool(pool) {}
    ~HandleTable();

    std::size_t size() const noexcept { return mLive; }
    bool empty() const noexcept { return mLive == 0; }
    iterator begin() const noexcept { return {this, liveFrom(0)}; }
    iterator end() const noexcept { return {this, mOrder.size()}; }

    // The entry of that serial, or end().
    iterator find(std::uint64_t serial) const noexcept;
    // The first entry whose serial is not less (lower_bound) or greater (upper_bound).
    iterator lower_bound(std::uint64_t serial) const noexcept { return {this, liveFrom(position(serial, false))}; }
    iterator upper_bound(std::uint64_t serial) const noexcept { return {this, liveFrom(position(serial, true))}; }
    std::size_t count(std::uint64_t serial) const noexcept { return find(serial) != end() ? 1 : 0; }
    // The entry of that serial, made empty if there was none. Serials only grow, so a new one
    // belongs at the end of the order.
    Slot& emplace(std::uint64_t serial);
    void erase(iterator it) noexcept { release(extract(it)); }
    // Takes the entry out of the table; it stays in place until release.
    Slot* extract(iterator it) noexcept;
    void release(Slot* slot) noexcept;

private:
    // An element of the order: the address of a live slot, or a mark (the serial shifted up,
    // the lowest bit set) where an entry was.
    static bool isMark(std::uintptr_t element) noexcept { return (element & 1) != 0; }
    static std::uintptr_t markOf(std::uint64_t serial) noexcept { return std::uintptr_t(serial << 1) | 1; }
    static std::uint64_t serialAt(std::uintptr_t element) noexcept {
        return isMark(element) ? std::uint64_t(element >> 1) : reinterpret_cast<const Slot*>(element)->first;
    }
    Slot* slotAt(std::size_t pos) const noexcept { return reinterpret_cast<Slot*>(mOrder[pos]); }
    std::size_t liveFrom(std::size_t pos) const noexcept {
        while (pos < mOrder.size() && isMark(mOrder[pos]))
            ++pos;
        return pos;
    }
    // The last live position before pos (the first live one when there is none).
    std::size_t liveBefore(std::size_t pos) const noexcept {
        pos = std::min(pos, mOrder.size());
        while (pos > 0 && isMark(mOrder[--pos])) {
        }
        return pos;
    }
    // The first position whose serial is not less (or, with `after`, greater) than serial.
    std::size_t position(std::uint64_t serial, bool after) const noexcept;
    void squeeze();

    BlockPool& mPool;
    std::vector<std::uintptr_t> mOrder;
    std::size_t mLive = 0;
};

} // namespace jex
