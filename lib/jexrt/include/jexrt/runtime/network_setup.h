#pragma once

#include <functional>

namespace jex::network_setup {

// The process-wide network settings (the proxy, the client-certificate import) cost a good part
// of a start and most runs never reach the network: the application hands them over here and the
// first network use makes them.

// Keeps the set-up for the first network use, replacing one not yet made.
void defer(std::function<void()> setup);

// Makes the handed-over set-up, once per process; a no-op when there is none. Every loader, socket
// and server that may reach the network calls it before its first connection; a caller on another
// thread waits until the set-up is made. Safe from any thread.
void ensure();

} // namespace jex::network_setup
