#pragma once

// Which hosts are this machine: its names ("localhost" and the names below it, each with or
// without its final dot: jexrt/runtime/this_machine.h, which keeps them from every resolver)
// and the loopback addresses (127.0.0.0/8, ::1, and 127.0.0.1 as IPv6 writes it). No proxy
// would reach them, so every connection to them goes straight (proxy_route.h).

#include <QString>

namespace jex::loader::this_machine {

bool holds(const QString& host);

} // namespace jex::loader::this_machine
