#pragma once

// Where the value regions of the process lie. A region never moves, and it grows only as its
// stacks grow: what it has not backed yet must stay free for it. Nothing may be reserved for that
// (a process under an address-space limit, `ulimit -v`, pays for every reserved byte, backed or
// not), so each region is given a span of its own in one stretch of the address space far from
// what the system maps by itself: the middle of the widest free stretch when the first region is
// made, where neither the heap growing up nor the mappings coming down reach in practice. A span
// is backed from its start as far as its region asks, never past its end.

#include <jexrt/vm/value_region.h>

#include <cstddef>

namespace jex::vm::region_spans {

using Span = RegionSpan;
// The slot of a span that the system placed where no slot could be had: backed at once as far as
// it ever is (wholly, or under a tight limit its first bytes alone), since it cannot grow in place.
inline constexpr std::size_t kApart = ~std::size_t(0);

// A span of `bytes` (a multiple of the page size), its first `first` bytes backed; one the system
// places where no slot of the stretch can be had; std::bad_alloc when not even that can be had.
Span take(std::size_t bytes, std::size_t first);
// Backs the bytes of the span from its backed end up to `backed`; false when they cannot be had
// (the address space is used up, or something else was mapped there).
bool extend(Span& span, std::size_t backed) noexcept;
// Gives back the bytes of the span from `backed` to its backed end.
void shrink(Span& span, std::size_t backed) noexcept;
// Gives the span back; its slot is free for the next region.
void give(Span& span) noexcept;

} // namespace jex::vm::region_spans
