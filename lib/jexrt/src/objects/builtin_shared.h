#pragma once

// Small values the built-in objects' sources share.

#include <jexrt/runtime/handle.h>

#include <jex/types/symbol.h>

#include <cstdint>

namespace jex::objects::builtin {

// The empty name: the sub-type of objects that have none.
inline const symbol_t& emptySymbol() {
    static const symbol_t empty;
    return empty;
}

// A handle's serial as core dumps write it.
inline std::int64_t serialOf(const Handle::Id& id) {
    return static_cast<std::int64_t>(id.id());
}

} // namespace jex::objects::builtin
