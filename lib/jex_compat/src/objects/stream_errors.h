#pragma once

// How the compatibility streams report: the previous generation's error of a namespace and
// number, and the errors of the core streams and converters in those terms.

#include <jex/types/exception.h>
#include <jex/types/string.h>

#include <cstdint>

namespace jex {
class ActorContext;
}

namespace jex::objects::compatible {

// The error with the first message argument given and the others empty.
[[noreturn]] void raiseCompatError(const ActorContext& context, const char16_t* ns, std::int64_t code,
                                   const string_t& argument = string_t());

// The core error as the previous generation reported it; any other error passes unchanged.
[[noreturn]] void rethrowStreamError(const ActorContext& context, const jex_exception& error);

// Whether the core error is one that a close (invalid objects) or a read or write (operation
// and I/O errors) reports in the previous generation's terms.
bool isCloseError(const jex_exception& error);
bool isTransferError(const jex_exception& error);

} // namespace jex::objects::compatible
