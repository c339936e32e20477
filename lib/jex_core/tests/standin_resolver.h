#pragma once

// A stand-in for the system's resolver, in a library of its own that a test program links
// after the runtime's: so it stands behind the runtime's own name resolution (its getaddrinfo,
// jexrt/runtime/this_machine.h), where the system's would, and sees every name the runtime
// still asks of a resolver. It answers "standin.test" and every name below "localhost" with
// 127.0.0.2, a stand-in for another machine, as a resolver of the network might answer them;
// "localhost" itself and every other name go on to the system's.

#include <string>
#include <vector>

namespace jex::test::standin_resolver {

// Every name asked since the last call, in the order asked ("localhost" among them).
std::vector<std::string> takeAsked();

} // namespace jex::test::standin_resolver
