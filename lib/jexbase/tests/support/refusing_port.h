#pragma once

// A TCP port of this machine that refuses every connection for as long as the object lives:
// a socket bound to it on every address, IPv4 and IPv6, that never listens, so the kernel
// answers each connection attempt with a reset. A port that was listened on and then closed
// refuses only until someone else takes it, and a test running beside may take it at any time.
// This socket keeps it: bound without SO_REUSEADDR, the port cannot be bound by any other
// socket of any process meanwhile (a QTcpServer, which sets SO_REUSEADDR, included), and no
// client picks it as its own end, which would connect that client to itself.

#include <cstdint>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace jex::test {

class RefusingPort {
public:
    RefusingPort() {
        // One dual-stack socket where the machine has IPv6, a wildcard IPv4 one where not.
        mSocket = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mSocket >= 0) {
            const int both = 0;
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_any;
            if (::setsockopt(mSocket, IPPROTO_IPV6, IPV6_V6ONLY, &both, sizeof both) != 0 ||
                ::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                release();
        }
        if (mSocket < 0) {
            mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_ANY);
            if (mSocket >= 0 && ::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                release();
        }
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        if (mSocket < 0 || ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
            release();
            return;
        }
        mPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                                  : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
    }
    ~RefusingPort() { release(); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // 0 when no port could be held.
    std::uint16_t port() const { return mPort; }

private:
    void release() {
        if (mSocket >= 0)
            ::close(mSocket);
        mSocket = -1;
    }

    int mSocket = -1;
    std::uint16_t mPort = 0;
};

} // namespace jex::test
