#pragma once

#include <jexc/common/token.h>

#include <string>
#include <vector>

namespace jex::compiler::common {

// One character per token, so that a grammar can be matched over token kinds: the token's
// own character for ( ) [ ] , . : ; { }, n for ::, p for ..., s for a symbol, i for a
// literal and _ for everything else.
std::string makeTokenClassString(const std::vector<Token>& tokens);

} // namespace jex::compiler::common
