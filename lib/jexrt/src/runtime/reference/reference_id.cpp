#include <jexrt/runtime/handle.h>

#include <atomic>

namespace jex {

namespace {

// Every script call takes an id for its frame. Taking each from the shared counter made
// the actors' threads fight over one cache line, so each thread takes a block of ids at
// once and hands them out alone. Ids stay unique and start at 1; only their order across
// threads is no longer the order of issue, which nothing relies on.
constexpr std::uint64_t kBlockSize = 1024;

std::atomic<std::uint64_t> gIssued{0};

} // namespace

namespace Reference::detail {

JEX_CONSTINIT thread_local IdBlock tIdBlock;

Id issueIdFromNewBlock() noexcept {
    IdBlock& block = tIdBlock;
    const std::uint64_t first = gIssued.fetch_add(kBlockSize, std::memory_order_relaxed) + 1;
    block.next = first + 1;
    block.end = first + kBlockSize;
    return Id(first);
}

} // namespace Reference::detail

} // namespace jex
