#pragma once

// The extra attributes that the virtual machine attaches to script exceptions.

#include <jex/types/qname.h>

namespace jex::vm {

// "vm.stack_trace": the digests of the running frames (std::vector<StackDigest>, outermost
// first), attached once, by the innermost frame that sees the exception.
const qname_t& stackTraceKey();
// "vm.exception_object": the handle id (Handle::Id) of the script object that a THROW raised,
// so that a catch clause receives that same object again; in a record that crossed from
// another actor, the object marshalled (Parcel), rebuilt by the receiving actor.
const qname_t& exceptionObjectKey();

} // namespace jex::vm
