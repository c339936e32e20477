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

bool awaitCall(QLocalSocket& socket, bool writing, const QElapsedTimer& clock, int timeoutMs) {
    std::vector<pollfd> waits;
    std::vector<ApartmentServer::Ready> onReady;
    for (;;) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return false;
        const int left = static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed()));
        waits.assign(1, pollfd{static_cast<int>(socket.socketDescriptor()), writing ? short(POLLOUT) : short(POLLIN), 0});
        onReady.clear();
        // Once the time is out only an answer already there is taken: calls that keep coming
        // in must not hold the caller past its time.
        if (left > 0) {
            // A call served below may end a registration: each wait is gathered anew.
            for (ApartmentServer* server : std::vector<ApartmentServer*>(tServers))
                server->addWaits(waits, onReady);
        }
        const int ready = ::poll(waits.data(), static_cast<nfds_t>(waits.size()), left);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (waits[0].revents != 0)
            return true;
        if (ready == 0)
            return false;
        // Each ready place of a registration, once; what one call does (a handler that stops a
        // listener, a peer that goes away) is looked at by the next round's gathering.
        for (std::size_t i = 1; i < waits.size(); ++i)
            if (waits[i].revents != 0)
                onReady[i - 1](waits[i].revents);
    }
}

} // namespace merrow::rot
