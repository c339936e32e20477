#pragma once

#include <jexrt/runtime/typeinfo.h>

#include <jex/types/symbol.h>

namespace jex::detail {

// The type named by a single word of the declaration grammar ("int", "_ref", "Number"),
// matched without regard to the case of A-Z; null for a word that names no type. The
// table is built once for the process, by the first caller, and only read afterwards.
const TypeInfo* findTypeKeyword(const symbol_t& word);

} // namespace jex::detail
