#pragma once

// The addresses a debug receiver is reached on: this machine's loopback, or another of its own
// addresses as a stand-in for a machine on the network.

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

namespace jex::test {

// An IPv4 address of this machine other than the loopback; null when it has none.
inline QHostAddress externalAddress() {
    QHostAddress external;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            external = address;
    }
    return external;
}

// Whether a connection to the port of the host is taken within ten seconds.
inline bool reaches(const QHostAddress& host, int port) {
    QTcpSocket socket;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    socket.connectToHost(host, quint16(port));
    loop.exec();
    return socket.state() == QAbstractSocket::ConnectedState;
}

} // namespace jex::test
