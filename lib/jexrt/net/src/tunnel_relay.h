#pragma once

// TLS to a server inside TLS to a proxy. Qt's TLS socket speaks over a connection of its own
// only, so the way through the proxy's TLS connection (its tunnel open) is carried to and from
// one end of a pair of local sockets, and the other end is the connection of the TLS socket that
// speaks to the server. The relay lives as long as that socket, and carries no more than a
// socket's buffer ahead of the side that reads: what one side closes, it closes on the other.

#include <QString>

class QObject;
class QSslSocket;

namespace jex::loader::tunnel_relay {

// A TLS socket, connected but not yet encrypted, whose connection is the way through `outer`,
// which it takes over; null, with the system's words in `failure`, when no pair of sockets could
// be made.
QSslSocket* innerSocket(QSslSocket* outer, QObject* parent, QString& failure);

} // namespace jex::loader::tunnel_relay
