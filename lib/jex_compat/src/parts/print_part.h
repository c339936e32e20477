#pragma once

// The library's print part, libjex_compat_print.so beside it: the code of the print documents
// over the extra library's print part, opened on the first use of one of them, so that an
// actor without one maps neither. It exports one function, under the name below, that returns
// its core::ClassPart.

#define JEX_COMPAT_PRINT_FUNCTION jexCompatPrintPart
#define JEX_COMPAT_PRINT_FUNCTION_TEXT "jexCompatPrintPart"
