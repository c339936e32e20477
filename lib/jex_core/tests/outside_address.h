#pragma once

// An IPv4 address of this host that is not a loopback address, for listeners that must be
// reachable from other machines; null when the host has none.

#include <QHostAddress>
#include <QNetworkInterface>

namespace jex::test {

inline QHostAddress outsideAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    return QHostAddress();
}

} // namespace jex::test
