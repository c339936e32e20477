#include "apartment.h"

#include <algorithm>
#include <cerrno>

namespace merrow::rot {

namespace {

// The registrations of this thread, in the order they were made.
thread_local std::vector<ApartmentServer*> tServers;

} // namespace

ApartmentServer::ApartmentServer() { tServers.push_back(this); }

ApartmentServer::~ApartmentServer() { tServers.erase(std::remove(tServers.begin(), tServers.end(), this), tServers.end()); }

int awaitReady(std::vector<pollfd>& waits, int timeoutMs) {
    const std::size_t own = waits.size();
    std::vector<ApartmentServer::Ready> onReady;
    // A call served below may end a registration: each wait is gathered anew.
    if (timeoutMs != 0)
        for (ApartmentServer* server : std::vector<ApartmentServer*>(tServers))
            server->addWaits(waits, onReady);
    int ready;
    do
        ready = ::poll(waits.data(), static_cast<nfds_t>(waits.size()), timeoutMs);
    while (ready < 0 && errno == EINTR);
    int mine = 0;
    for (std::size_t i = 0; i < own && ready > 0; ++i)
        mine += waits[i].revents != 0;
    // Each ready place of a registration, once; what one call does (a handler that stops a
    // listener, a peer that goes away) is looked at by the next round's gathering.
    for (std::size_t i = own; i < waits.size() && ready > 0; ++i)
        if (waits[i].revents != 0)
            onReady[i - own](waits[i].revents);
    waits.resize(own);
    return ready < 0 ? -1 : mine;
}

} // namespace merrow::rot
