#pragma once

#include <jexc/common/token.h>

#include <cstddef>
#include <vector>

namespace jex::compiler::common {

// Reserves room for `count` tokens. A large token list is written once, front to back, into
// fresh memory, so page faults cost more than the scanning itself; on Linux the buffer is
// offered to transparent huge pages, which cuts them by a factor of 512.
void reserveTokens(std::vector<Token>& tokens, std::size_t count);

} // namespace jex::compiler::common
