#pragma once

// Whether the machine is online: some network interface other than the loopback one is up,
// running and has an address, so requests to other hosts can at least be attempted.

#include <QNetworkInterface>

namespace jex {

// Whether an interface with these flags and addresses gives the machine connectivity.
bool givesConnectivity(QNetworkInterface::InterfaceFlags flags, bool hasAddress);
// Over the machine's interfaces now; false when they cannot be listed.
bool hasNetworkConnectivity();

} // namespace jex
