#include <jexrt/runtime/network_connectivity.h>

namespace jex {

bool givesConnectivity(QNetworkInterface::InterfaceFlags flags, bool hasAddress) {
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack) && hasAddress;
}

bool hasNetworkConnectivity() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& netInterface : interfaces) {
        if (givesConnectivity(netInterface.flags(), !netInterface.addressEntries().isEmpty()))
            return true;
    }
    return false;
}

} // namespace jex
