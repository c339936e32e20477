#pragma once

// A thread's apartment: the registrations it serves, and the wait of a call it makes to an
// object of another thread or process. While that call waits for its answer, the thread goes on
// answering the calls made to its own registrations, as a single-threaded apartment does: a
// listener's handler may post back to the application whose post it is handling, and two
// applications that post to each other at once both get their answers.

#include <QElapsedTimer>
#include <QLocalSocket>

#include <functional>
#include <vector>

#include <poll.h>

namespace merrow::rot {

// A registration of this thread, seen from a wait: what it waits on, and what it does when one
// of those is ready.
class ApartmentServer {
public:
    using Ready = std::function<void(short events)>;

    // Adds a descriptor, the events it waits for and what to do when they come, for each place a
    // caller may reach it (its listening socket, each connection not being answered).
    virtual void addWaits(std::vector<pollfd>& waits, std::vector<Ready>& onReady) = 0;

protected:
    ApartmentServer();
    virtual ~ApartmentServer();
    ApartmentServer(const ApartmentServer&) = delete;
    ApartmentServer& operator=(const ApartmentServer&) = delete;
};

// Waits until the socket of an outgoing call can write (`writing`) or has bytes to read, and
// serves this thread's registrations meanwhile. False when `timeoutMs` since `clock` started
// ran out with nothing for the socket, or its connection ended; an answer that came in while a
// call to this thread was being served is taken even when that took the time.
bool awaitCall(QLocalSocket& socket, bool writing, const QElapsedTimer& clock, int timeoutMs);

} // namespace merrow::rot
