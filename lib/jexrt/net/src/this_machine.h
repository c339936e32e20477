#pragma once

// Which hosts are this machine: "localhost", the names below it (RFC 6761: "a.localhost"), each
// with or without its final dot, and the loopback addresses (127.0.0.0/8, ::1, and 127.0.0.1 as
// IPv6 writes it). No proxy would reach them, so every connection to them goes straight
// (proxy_route.h); and a name of them is never asked of the resolver, which could place it on
// any other machine: the exchange connects to it as "localhost", which the hosts file holds.

#include <QString>

namespace jex::loader::this_machine {

bool holds(const QString& host);

// The name to connect to for `host`: "localhost" for a name of this machine, the host itself
// otherwise (an address of this machine included).
QString connectionName(const QString& host);

} // namespace jex::loader::this_machine
