// The runtime's network side is a module opened on first use: a booted actor that runs a
// script and reads a file maps neither it nor Qt Network, Sql and WebSockets; its first "http"
// request opens it, and the request is served through it.

#include "mapped_libraries_support.h"
#include "vm_support.h"

#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

namespace jex {
namespace {

using test::compileModule;
using test::isMapped;

// A web server on 127.0.0.1 made of plain sockets (a Qt one would map Qt Network itself): it
// answers one request with "200 OK" and a fixed body. Accepting and reading time out, so a
// request that never comes ends the thread.
class OneAnswerServer {
public:
    OneAnswerServer() {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        const timeval timeout{10, 0};
        ::setsockopt(mListener, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(mListener, 1) != 0 ||
            ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    ~OneAnswerServer() {
        ::shutdown(mListener, SHUT_RDWR);
        if (mThread.joinable())
            mThread.join();
        ::close(mListener);
    }

    int port() const { return mPort; }
    // The request it read, once it has answered.
    std::string request() {
        if (mThread.joinable())
            mThread.join();
        return mRequest;
    }

private:
    void serve() {
        const int peer = ::accept(mListener, nullptr, nullptr);
        if (peer < 0)
            return;
        const timeval timeout{10, 0};
        ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        char buffer[4096];
        while (mRequest.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(peer, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            mRequest.append(buffer, std::size_t(got));
        }
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
        ::send(peer, answer, std::strlen(answer), MSG_NOSIGNAL);
        ::close(peer);
    }

    int mListener = -1;
    int mPort = 0;
    std::string mRequest;
    std::thread mThread;
};

class NetworkModule : public test::VmTest {};

TEST_F(NetworkModule, OnlyTheFirstNetworkRequestMapsItAndTheQtNetworkLibraries) {
    const auto frame = frameOf(compileModule(QStringLiteral("var a = 40 + 2;\nvar b = a * 2 - 1;\n")));
    EXPECT_GT(run(*frame), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("start.jex")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("var a = 40 + 2;\n");
    script.close();

    const loader::Response file = context().resourceLoader().load(QUrl::fromLocalFile(script.fileName()), loader::Verb::Get);
    EXPECT_EQ(*file.body(), QByteArray("var a = 40 + 2;\n"));
    for (const char* library : {"libjexrt_net.so", "libQt5Network.so", "libQt5Sql.so", "libQt5WebSockets.so"})
        EXPECT_FALSE(isMapped(QString::fromLatin1(library))) << library << " is mapped before any network use";

    OneAnswerServer server;
    ASSERT_GT(server.port(), 0);
    const loader::Response answer = context().resourceLoader().load(
        QUrl(QStringLiteral("http://127.0.0.1:%1/greeting").arg(server.port())), loader::Verb::Get);
    EXPECT_EQ(answer.statusCode(), 200);
    EXPECT_EQ(*answer.body(), QByteArray("hello"));
    const std::string request = server.request();
    EXPECT_EQ(request.rfind("GET /greeting HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_TRUE(isMapped(QStringLiteral("libjexrt_net.so")));
    EXPECT_TRUE(isMapped(QStringLiteral("libQt5Network.so")));
}

} // namespace
} // namespace jex
