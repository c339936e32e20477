#pragma once

#include <jexc/jex5/ids.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace jex::compiler::jex5 {

// The sets of variables visible at the stop points of one code section, indexed by
// visible-set id. All sets lie one after another in one list, so a section's sets take two
// allocations however many there are, and copying them takes two more.
class VisibleVariableSets {
public:
    // One set, read in place; valid until the next set is appended.
    class Set {
    public:
        Set(const variable_id_t* first, std::size_t count) noexcept : mFirst(first), mCount(count) {}
        const variable_id_t* begin() const noexcept { return mFirst; }
        const variable_id_t* end() const noexcept { return mFirst + mCount; }
        std::size_t size() const noexcept { return mCount; }
        bool empty() const noexcept { return mCount == 0; }
        const variable_id_t& operator[](std::size_t idx) const noexcept { return mFirst[idx]; }
        std::vector<variable_id_t> toVector() const { return std::vector<variable_id_t>(begin(), end()); }

    private:
        const variable_id_t* mFirst;
        std::size_t mCount;
    };

    VisibleVariableSets() = default;
    // The sets in order: {{}, {a, b}} is the empty set 0 and the set 1 of a and b.
    VisibleVariableSets(std::initializer_list<std::initializer_list<variable_id_t>> sets);

    std::size_t size() const noexcept { return mEnds.size(); }
    bool empty() const noexcept { return mEnds.empty(); }
    Set operator[](std::size_t idx) const noexcept {
        const std::uint32_t first = idx == 0 ? 0 : mEnds[idx - 1];
        return Set(mIds.data() + first, mEnds[idx] - first);
    }
    // An index not below size() is a broken invariant.
    Set at(std::size_t idx) const;
    Set back() const noexcept { return (*this)[mEnds.size() - 1]; }

    void append(std::initializer_list<variable_id_t> set);
    // Appends the set `base` (below size()) without `hidden`, followed by `added`.
    void appendDerived(std::size_t base, variable_id_t hidden, variable_id_t added);

    friend bool operator==(const VisibleVariableSets& a, const VisibleVariableSets& b) noexcept {
        return a.mEnds == b.mEnds && a.mIds == b.mIds;
    }
    friend bool operator!=(const VisibleVariableSets& a, const VisibleVariableSets& b) noexcept { return !(a == b); }

private:
    std::vector<variable_id_t> mIds;
    std::vector<std::uint32_t> mEnds; // per set, the end of its ids in mIds
};

} // namespace jex::compiler::jex5
