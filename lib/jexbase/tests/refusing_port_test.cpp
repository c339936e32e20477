// The port that the network tests take for one where nothing answers: while it is held every
// connection to it is refused, over IPv4 and IPv6, and no listener can take it.

#include "support/refusing_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using jex::test::RefusingPort;

// A socket of the family's loopback address and the port.
struct Loopback {
    explicit Loopback(int family, std::uint16_t port) : fd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (family == AF_INET6) {
            auto& a = reinterpret_cast<sockaddr_in6&>(address);
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_loopback;
            a.sin6_port = htons(port);
            length = sizeof a;
        } else {
            auto& a = reinterpret_cast<sockaddr_in&>(address);
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port);
            length = sizeof a;
        }
    }
    ~Loopback() { ::close(fd); }
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    // The errno of a connection to the address; 0 when it connected.
    int connectError() const {
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ? 0 : errno;
    }
    // Whether the address is taken for listening, as QTcpServer takes it (SO_REUSEADDR set).
    bool listenLikeQt() const {
        const int on = 1;
        return ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
               ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, 1) == 0;
    }

    int fd;
    sockaddr_storage address{};
    socklen_t length = 0;
};

bool hasIpv6Loopback() {
    Loopback probe(AF_INET6, 0);
    return probe.fd >= 0 && ::bind(probe.fd, reinterpret_cast<const sockaddr*>(&probe.address), probe.length) == 0;
}

TEST(RefusingPort, EveryConnectionIsRefusedAndNobodyElseTakesThePort) {
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    std::vector<int> families{AF_INET};
    if (hasIpv6Loopback())
        families.push_back(AF_INET6);
    for (const int family : families) {
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(Loopback(family, refusing.port()).connectError(), ECONNREFUSED) << family << " " << i;
        EXPECT_FALSE(Loopback(family, refusing.port()).listenLikeQt()) << family;
        EXPECT_EQ(Loopback(family, refusing.port()).connectError(), ECONNREFUSED) << family;
    }
}

} // namespace
