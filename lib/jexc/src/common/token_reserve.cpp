#include "token_reserve.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace jex::compiler::common {

void reserveTokens(std::vector<Token>& tokens, std::size_t count) {
    tokens.reserve(count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(tokens.data());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + tokens.capacity() * sizeof(Token)) & ~(kHugePage - 1);
    // Only whole huge pages inside the buffer; a refusal (no THP support) changes nothing.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

} // namespace jex::compiler::common
