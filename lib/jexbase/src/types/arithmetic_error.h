#pragma once

namespace jex::detail {

// Raises SYS::Arithmetic_DividedByZero carrying "spread.errno" = 4, the spreadsheet's own
// error number for a division by zero, so that a cell formula shows its division error.
[[noreturn]] __attribute__((cold)) void raiseDividedByZero();

} // namespace jex::detail
