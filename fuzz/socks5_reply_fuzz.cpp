// Reads arbitrary bytes as what a SOCKS5 proxy answers while a way is opened through it: its
// answer to the greeting, to the user name and password, and its reply to CONNECT. The first
// byte chooses what the opening offers (credentials or none) and how it names the way's end (a
// host name, an IPv4 or IPv6 address, a name longer than SOCKS5 takes); the rest are the
// proxy's. Whether they come at once or one by one, the opening must come to the same end (its
// state, its words, what it asks the proxy), and it opens a way only when no byte came beyond
// the reply: those would be taken for the server's.

#include "../lib/jexrt/net/src/socks5_opening.h"

#include <cstddef>
#include <cstdint>

namespace {

using jex::loader::Socks5Opening;
using jex::loader::WayOpening;

struct Opened {
    WayOpening::State state = WayOpening::State::Going;
    QString words;      // the failure, or what is awaited
    QByteArray asked;   // every request after the greeting

    bool operator==(const Opened& o) const { return state == o.state && words == o.words && asked == o.asked; }
};

Opened open(const QString& host, bool credentials, const QByteArray& bytes, bool byteByByte) {
    Socks5Opening opening(QStringLiteral("127.0.0.1:1080"), host, 443,
                          credentials ? QStringLiteral("user") : QString(), QStringLiteral("password"));
    Opened o;
    if (byteByByte) {
        for (int i = 0; i < bytes.size() && opening.state() == WayOpening::State::Going; ++i)
            o.asked += opening.take(bytes.mid(i, 1));
    } else {
        o.asked = opening.take(bytes);
    }
    o.state = opening.state();
    o.words = o.state == WayOpening::State::Failed ? opening.failure() : opening.awaited();
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const QString hosts[] = {QStringLiteral("origin.example"), QStringLiteral("192.0.2.7"),
                                    QStringLiteral("2001:db8::7"), QString(300, QLatin1Char('a'))};
    const QString& host = hosts[(data[0] >> 1) & 3];
    const bool credentials = (data[0] & 1) != 0;
    // The fuzzer's own bytes, copied: a read past them is a memory error.
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    const Opened whole = open(host, credentials, bytes, false);
    const Opened piecewise = open(host, credentials, bytes, true);
    if (!(whole == piecewise))
        __builtin_trap();
    // A failed opening says why; one that goes on says what it waits for.
    if (whole.words.isEmpty() && whole.state != WayOpening::State::Open)
        __builtin_trap();
    // One byte more, and the proxy said more than its reply.
    if (whole.state == WayOpening::State::Open &&
        open(host, credentials, bytes + 'H', false).state != WayOpening::State::Failed)
        __builtin_trap();
    return 0;
}
