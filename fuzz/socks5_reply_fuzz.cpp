// Reads arbitrary bytes as what a SOCKS5 proxy answers while a way is opened through it: its
// answer to the greeting, to the user name and password, and its reply to CONNECT. The first
// byte chooses what the opening offers (credentials or none) and how it names the way's end (a
// host name, an IPv4 or IPv6 address, a name longer than SOCKS5 takes); the rest are the
// proxy's. However each answer is split into writes, byte by byte or at once, the opening must
// come to the same end (its state, its words, what it asks the proxy); and it opens a way only
// when no byte came beyond the reply, for such a byte would be taken for the server's.

#include "../lib/jexrt/net/src/socks5_opening.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using jex::loader::Socks5Opening;
using jex::loader::WayOpening;

struct Opened {
    WayOpening::State state = WayOpening::State::Going;
    QString words;     // the failure, or what is awaited
    QByteArray asked;  // every request after the greeting
    int fed = 0;       // the bytes fed before the opening ended

    bool operator==(const Opened& o) const { return state == o.state && words == o.words && asked == o.asked; }
};

struct Way {
    const QString& host;
    bool credentials;
};

// Feeds the bytes in the pieces that end at the offsets; `asking`, when given, gets the offsets
// after which the opening asked the proxy something: where one answer ended.
Opened open(const Way& way, const QByteArray& bytes, const std::vector<int>& ends, std::vector<int>* asking = nullptr) {
    Socks5Opening opening(QStringLiteral("127.0.0.1:1080"), way.host, 443,
                          way.credentials ? QStringLiteral("user") : QString(), QStringLiteral("password"));
    Opened o;
    int from = 0;
    for (const int end : ends) {
        if (opening.state() != WayOpening::State::Going)
            break;
        const QByteArray next = opening.take(bytes.mid(from, end - from));
        if (!next.isEmpty() && asking)
            asking->push_back(end);
        o.asked += next;
        from = end;
    }
    o.fed = from;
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
    const Way way{hosts[(data[0] >> 1) & 3], (data[0] & 1) != 0};
    // The fuzzer's own bytes, copied: a read past them is a memory error.
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    std::vector<int> byByte;
    for (int i = 1; i <= bytes.size(); ++i)
        byByte.push_back(i);
    std::vector<int> answers;
    const Opened piecewise = open(way, bytes, byByte, &answers);
    // Each answer in one write: the bytes up to each point where the opening asked, then those
    // up to where it ended (a byte beyond it would come after the way opened).
    answers.push_back(piecewise.fed);
    if (!(open(way, bytes, answers) == piecewise))
        __builtin_trap();
    // A failed opening says why; one that goes on says what it waits for.
    if (piecewise.words.isEmpty() && piecewise.state != WayOpening::State::Open)
        __builtin_trap();
    // One byte more with the reply, and the proxy said more than its reply.
    answers.back() = piecewise.fed + 1;
    if (piecewise.state == WayOpening::State::Open &&
        open(way, bytes.left(piecewise.fed) + 'H', answers).state != WayOpening::State::Failed)
        __builtin_trap();
    return 0;
}
