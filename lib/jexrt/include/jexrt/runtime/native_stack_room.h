#pragma once

// Room ahead on the native stack, for a native call that descends as deep as its data (Qt's
// copy of a DOM tree) and so cannot ask the stack guard at each level: it asks before it starts.

#include <cstdint>

namespace jex {

// Whether `bytes` more of the calling thread's native stack stay within the limit of the
// native stack guard (ActorContext::throwCppStackOverflowIfNeeded), the room that a failure
// being handled has beyond it included.
bool nativeStackHolds(std::uint64_t bytes);

} // namespace jex
