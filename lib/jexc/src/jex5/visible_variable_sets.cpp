#include <jexc/jex5/visible_variable_sets.h>

#include <jex/types/assert.h>

#include <algorithm>

namespace jex::compiler::jex5 {

VisibleVariableSets::VisibleVariableSets(std::initializer_list<std::initializer_list<variable_id_t>> sets) {
    mEnds.reserve(sets.size());
    for (const std::initializer_list<variable_id_t>& set : sets)
        append(set);
}

VisibleVariableSets::Set VisibleVariableSets::at(std::size_t idx) const {
    JEX_ASSERT(idx < mEnds.size());
    return (*this)[idx];
}

void VisibleVariableSets::append(std::initializer_list<variable_id_t> set) {
    mIds.insert(mIds.end(), set.begin(), set.end());
    mEnds.push_back(static_cast<std::uint32_t>(mIds.size()));
}

void VisibleVariableSets::appendDerived(std::size_t base, variable_id_t hidden, variable_id_t added) {
    JEX_ASSERT(base < mEnds.size());
    const std::size_t first = base == 0 ? 0 : mEnds[base - 1];
    const std::size_t last = mEnds[base];
    // Room first, as push_back would grow it: the base set is read from the list being
    // appended to.
    const std::size_t needed = mIds.size() + (last - first) + 1;
    if (needed > mIds.capacity())
        mIds.reserve(std::max(needed, 2 * mIds.capacity()));
    for (std::size_t i = first; i < last; ++i) {
        const variable_id_t v = mIds[i];
        if (v != hidden)
            mIds.push_back(v);
    }
    mIds.push_back(added);
    mEnds.push_back(static_cast<std::uint32_t>(mIds.size()));
}

} // namespace jex::compiler::jex5
