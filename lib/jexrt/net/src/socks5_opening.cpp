#include "socks5_opening.h"

#include <QHostAddress>
#include <QUrl>

namespace jex::loader {

namespace {

constexpr char kVersion = 5;
constexpr quint8 kNoAuthentication = 0;
constexpr quint8 kUserAndPassword = 2;
constexpr quint8 kNoMethodAccepted = 0xFF;

// RFC 1928 6, in its own words.
QString replyWords(quint8 reply) {
    switch (reply) {
    case 1: return QStringLiteral("general SOCKS server failure");
    case 2: return QStringLiteral("connection not allowed by ruleset");
    case 3: return QStringLiteral("network unreachable");
    case 4: return QStringLiteral("host unreachable");
    case 5: return QStringLiteral("connection refused");
    case 6: return QStringLiteral("TTL expired");
    case 7: return QStringLiteral("command not supported");
    case 8: return QStringLiteral("address type not supported");
    default: return QStringLiteral("a reply that has no meaning");
    }
}

// What the reply stands for among the errors of a reply: the server's refusal, passed on; a way
// the network does not give; or the proxy's own refusal.
QNetworkReply::NetworkError replyError(quint8 reply) {
    switch (reply) {
    case 5: return QNetworkReply::ConnectionRefusedError;
    case 3:
    case 4:
    case 6: return QNetworkReply::UnknownNetworkError;
    default: return QNetworkReply::UnknownProxyError;
    }
}

// What each answer answers, as the words name it.
const char* answerName(int step) {
    static const char* const names[] = {"its answer to the greeting", "its answer to the user name and password",
                                        "its reply to CONNECT"};
    return names[step];
}

} // namespace

Socks5Opening::Socks5Opening(const QString& proxy, QString host, quint16 port, QString user, QString password)
    : WayOpening("SOCKS5", proxy, std::move(host), port), mUser(std::move(user)), mPassword(std::move(password)) {}

QByteArray Socks5Opening::greeting() const {
    QByteArray bytes;
    bytes += kVersion;
    if (mUser.isEmpty()) {
        bytes += char(1);
        bytes += char(kNoAuthentication);
    } else {
        bytes += char(2);
        bytes += char(kNoAuthentication);
        bytes += char(kUserAndPassword);
    }
    return bytes;
}

QByteArray Socks5Opening::connectRequest() {
    QByteArray bytes;
    bytes += kVersion;
    bytes += char(1); // CONNECT
    bytes += char(0);
    const QHostAddress address(mHost);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 ip = address.toIPv4Address();
        bytes += char(1);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((ip >> shift) & 0xFF);
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR ip = address.toIPv6Address();
        bytes += char(4);
        bytes += QByteArray(reinterpret_cast<const char*>(ip.c), 16);
    } else {
        // The proxy looks the name up itself.
        const QByteArray name = QUrl::toAce(mHost);
        if (name.isEmpty() || name.size() > 255) {
            fail(QNetworkReply::HostNotFoundError,
                 QStringLiteral("the host name %1 is longer than a SOCKS5 proxy takes (255 bytes)").arg(mHost));
            return QByteArray();
        }
        bytes += char(3);
        bytes += char(name.size());
        bytes += name;
    }
    bytes += char(mPort >> 8);
    bytes += char(mPort & 0xFF);
    mStep = Step::Reply;
    return bytes;
}

qint64 Socks5Opening::answerLength() const {
    if (mStep != Step::Reply)
        return 2;
    if (mPending.size() < 5)
        return 0;
    // A refusal may bind no address worth reading: its code is all that counts.
    if (mPending.at(0) != kVersion || mPending.at(1) != 0)
        return 5;
    // The address the proxy bound, of its kind's length, and the port.
    switch (mPending.at(3)) {
    case 1: return 4 + 4 + 2;
    case 4: return 4 + 16 + 2;
    case 3: return 4 + 1 + quint8(mPending.at(4)) + 2;
    default: return 5;
    }
}

QByteArray Socks5Opening::take(const QByteArray& bytes) {
    QByteArray next;
    mPending += bytes;
    while (state() == State::Going) {
        const qint64 length = answerLength();
        if (length == 0 || mPending.size() < length)
            break;
        const QByteArray answer = mPending.left(int(length));
        mPending.remove(0, int(length));
        const int step = int(mStep);
        const QString notSocks = QStringLiteral("%1 answered with what is no SOCKS5 answer").arg(mProxy);
        if (mStep == Step::Method) {
            if (answer.at(0) != kVersion)
                fail(QNetworkReply::UnknownProxyError, notSocks);
            else
                next = methodAnswered(quint8(answer.at(1)));
        } else if (mStep == Step::Credentials) {
            if (answer.at(0) != 1)
                fail(QNetworkReply::UnknownProxyError, notSocks);
            else
                next = credentialsAnswered(quint8(answer.at(1)));
        } else {
            replied(answer);
        }
        // The proxy answers once and waits: what else came is its own.
        if (state() != State::Failed && refusedBeyond(mPending, answerName(step)))
            next.clear();
    }
    return state() == State::Failed ? QByteArray() : next;
}

QByteArray Socks5Opening::methodAnswered(quint8 method) {
    if (method == kNoAuthentication)
        return connectRequest();
    if (method == kUserAndPassword && !mUser.isEmpty()) {
        const QByteArray user = mUser.toUtf8();
        const QByteArray password = mPassword.toUtf8();
        if (user.size() > 255 || password.size() > 255) {
            fail(QNetworkReply::ProxyAuthenticationRequiredError,
                 QStringLiteral("the user name or password for %1 is longer than it takes (255 bytes)").arg(mProxy));
            return QByteArray();
        }
        mStep = Step::Credentials;
        return char(1) + QByteArray(1, char(user.size())) + user + QByteArray(1, char(password.size())) + password;
    }
    if (method == kNoMethodAccepted || method == kUserAndPassword)
        fail(QNetworkReply::ProxyAuthenticationRequiredError,
             mUser.isEmpty()
                 ? QStringLiteral("%1 asks for a user name and password, and none was given").arg(mProxy)
                 : QStringLiteral("%1 takes neither no credentials nor a user name and password").arg(mProxy),
             true);
    else
        fail(QNetworkReply::UnknownProxyError,
             QStringLiteral("%1 asks for a way of authenticating that this runtime does not speak (method %2)")
                 .arg(mProxy)
                 .arg(int(method)));
    return QByteArray();
}

QByteArray Socks5Opening::credentialsAnswered(quint8 status) {
    if (status == 0)
        return connectRequest();
    fail(QNetworkReply::ProxyAuthenticationRequiredError,
         QStringLiteral("%1 refused the user name and password (status %2)").arg(mProxy).arg(int(status)), true);
    return QByteArray();
}

void Socks5Opening::replied(const QByteArray& reply) {
    const auto code = quint8(reply.at(1));
    if (reply.at(0) != kVersion || (code == 0 && reply.size() == 5))
        fail(QNetworkReply::UnknownProxyError, QStringLiteral("%1 answered with what is no SOCKS5 answer").arg(mProxy));
    else if (code != 0)
        fail(replyError(code), QStringLiteral("%1 did not connect to %2: %3 (reply %4)")
                                   .arg(mProxy, target(), replyWords(code))
                                   .arg(int(code)));
    else
        open();
}

QString Socks5Opening::awaited() const {
    const char* answer = answerName(int(mStep));
    if (mPending.isEmpty())
        return QStringLiteral("%1 sent no %2 on the way to %3").arg(mProxy, QLatin1String(answer).mid(4), target());
    return QStringLiteral("%1 sent %2 of %3 on the way to %4, and no more")
        .arg(mProxy,
             mPending.size() == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(mPending.size()),
             QLatin1String(answer), target());
}

} // namespace jex::loader
