#pragma once

#include <jex/types/symbol.h>

#include <cstddef>
#include <vector>

namespace jex::detail {

// Three-way comparison of two paths of symbols, part by part with A-Z folded; a path
// that is a prefix of the other comes first.
inline int compareSymbolSequences(const std::vector<symbol_t>& a, const std::vector<symbol_t>& b) noexcept {
    if (&a == &b)
        return 0;
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (const int c = a[i].compare(b[i]))
            return c;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace jex::detail
