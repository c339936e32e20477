#pragma once

#include <jex/base.h>

#include <tuple>

namespace jex::exceptions::Compiler {

// Source URL text, line, column and detail of a compiler error, as the syntax tree and the
// assembler gather them; every factory of the catalogue also takes them packed like this.
using error_args_t = std::tuple<string_t, int_t, int_t, string_t>;

} // namespace jex::exceptions::Compiler
