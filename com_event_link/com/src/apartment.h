#pragma once

// A thread's apartment: the registrations it serves, and the wait of the calls it makes to
// objects of other threads or processes. While those wait for their answers, the thread goes on
// answering the calls made to its own registrations, as a single-threaded apartment does: a
// listener's handler may post back to the application whose post it is handling, and two
// applications that post to each other at once both get their answers.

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

// Waits at most `timeoutMs` (-1: no limit) until a descriptor of `waits` is ready, and serves
// this thread's registrations meanwhile: how many of `waits` are ready (their `revents` set); 0
// when the time ran out or only a registration was served, -1 when the wait failed. With no
// time left it serves nothing: calls that keep coming in must not hold the caller past its time.
int awaitReady(std::vector<pollfd>& waits, int timeoutMs);

} // namespace merrow::rot
