#include <jexc/jex5/visible_variable_sets.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <unordered_set>

namespace jex::compiler::jex5 {

VisibleVariableSets::VisibleVariableSets(std::initializer_list<std::initializer_list<variable_id_t>> sets) {
    mSetSteps.reserve(sets.size());
    for (const std::initializer_list<variable_id_t>& set : sets)
        append(set);
}

std::uint32_t VisibleVariableSets::addStep(std::uint32_t from, variable_id_t hidden, variable_id_t added) {
    mSteps.push_back(Step{from, hidden, added});
    return static_cast<std::uint32_t>(mSteps.size() - 1);
}

std::vector<variable_id_t> VisibleVariableSets::at(std::size_t idx) const {
    JEX_ASSERT(idx < mSetSteps.size());
    // Back from the set's last step: an id is in the set unless a later step hid it.
    std::vector<variable_id_t> ids;
    std::unordered_set<std::int64_t> hidden;
    for (std::uint32_t s = mSetSteps[idx]; s != 0; s = mSteps[s].from) {
        const Step& step = mSteps[s];
        if (hidden.empty() || hidden.count(step.added.id()) == 0)
            ids.push_back(step.added);
        if (!step.hidden.empty())
            hidden.insert(step.hidden.id());
    }
    std::reverse(ids.begin(), ids.end());
    return ids;
}

void VisibleVariableSets::append(std::initializer_list<variable_id_t> set) {
    std::uint32_t last = 0;
    for (const variable_id_t id : set)
        last = addStep(last, variable_id_t(), id);
    mSetSteps.push_back(last);
}

void VisibleVariableSets::appendDerived(std::size_t base, variable_id_t hidden, variable_id_t added) {
    JEX_ASSERT(base < mSetSteps.size());
    mSetSteps.push_back(addStep(mSetSteps[base], hidden, added));
}

bool operator==(const VisibleVariableSets& a, const VisibleVariableSets& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

} // namespace jex::compiler::jex5
