#pragma once

#include <jexc/jex5/ids.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace jex::compiler::jex5 {

// The sets of variables visible at the stop points of one code section, indexed by
// visible-set id. A set is kept as the one it derives from plus the id it adds and the id it
// hides, so a scope of n variables takes room for n steps rather than for n sets of up to n
// ids each; a set's ids are read out when asked for.
class VisibleVariableSets {
public:
    VisibleVariableSets() = default;
    // The sets in order: {{}, {a, b}} is the empty set 0 and the set 1 of a and b.
    VisibleVariableSets(std::initializer_list<std::initializer_list<variable_id_t>> sets);

    std::size_t size() const noexcept { return mSetSteps.size(); }
    bool empty() const noexcept { return mSetSteps.empty(); }
    // The ids of one set, oldest first; an index not below size() is a broken invariant.
    std::vector<variable_id_t> at(std::size_t idx) const;
    std::vector<variable_id_t> operator[](std::size_t idx) const { return at(idx); }
    std::vector<variable_id_t> back() const { return at(size() - 1); }

    void append(std::initializer_list<variable_id_t> set);
    // Appends the set `base` (below size()) without `hidden`, followed by `added`.
    void appendDerived(std::size_t base, variable_id_t hidden, variable_id_t added);

    friend bool operator==(const VisibleVariableSets& a, const VisibleVariableSets& b);
    friend bool operator!=(const VisibleVariableSets& a, const VisibleVariableSets& b) { return !(a == b); }

private:
    // One step: the set of step `from` without `hidden`, with `added` last. Step 0 is the
    // empty set and has neither.
    struct Step {
        std::uint32_t from;
        variable_id_t hidden;
        variable_id_t added;
    };
    std::uint32_t addStep(std::uint32_t from, variable_id_t hidden, variable_id_t added);

    std::vector<Step> mSteps{Step{0, variable_id_t(), variable_id_t()}};
    std::vector<std::uint32_t> mSetSteps; // per set, its last step
};

} // namespace jex::compiler::jex5
