#pragma once

#include <string>

namespace jex::network_services {

// The network module's file instead of "libjexrt_net.so" beside this library, for a test that
// makes the module missing. Before the first `get()`.
void setModuleFile(const std::string& file);

} // namespace jex::network_services
