#pragma once

// The names of this machine (RFC 6761 6.3): "localhost" and the names below it ("a.localhost"),
// each with or without its final dot, in any case. No resolver is ever asked for one of them,
// as it could place it on any other machine: the process's own name resolution (getaddrinfo,
// which Qt's sockets and every connection of the runtime resolve by) answers each of them as it
// answers "localhost", from the hosts file. So a request, a redirect's hop, the client
// certificate's probe, a script's TcpSocket and WebSocket all reach this machine, while a
// WebSocket's Host field and the name that TLS checks stay the name asked for. The proxy
// routes take this machine from here too (the network module's this_machine.h).

#include <QString>

namespace jex::this_machine {

bool isItsName(const QString& host);

} // namespace jex::this_machine
