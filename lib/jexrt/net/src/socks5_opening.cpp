#include "socks5_opening.h"

#include <QHostAddress>
#include <QIODevice>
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

} // namespace

Socks5Opening::Socks5Opening(QString proxy, QString host, quint16 port, QString user, QString password)
    : mProxy(std::move(proxy)), mHost(std::move(host)), mPort(port), mUser(std::move(user)),
      mPassword(std::move(password)) {}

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

void Socks5Opening::fail(QNetworkReply::NetworkError error, const QString& words) {
    mState = State::Failed;
    mError = error;
    mFailure = words;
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

QByteArray Socks5Opening::advance(QIODevice& connection) {
    if (mState != State::Going)
        return QByteArray();
    const QString notSocks =
        QStringLiteral("the SOCKS5 proxy %1 answered with what is no SOCKS5 answer").arg(mProxy);
    switch (mStep) {
    case Step::Method: {
        if (connection.bytesAvailable() < 2)
            return QByteArray();
        const QByteArray answer = connection.read(2);
        const auto method = quint8(answer.at(1));
        if (answer.at(0) != kVersion) {
            fail(QNetworkReply::UnknownProxyError, notSocks);
        } else if (method == kNoAuthentication) {
            return connectRequest();
        } else if (method == kUserAndPassword && !mUser.isEmpty()) {
            const QByteArray user = mUser.toUtf8();
            const QByteArray password = mPassword.toUtf8();
            if (user.size() > 255 || password.size() > 255) {
                fail(QNetworkReply::ProxyAuthenticationRequiredError,
                     QStringLiteral("the user name or password for the SOCKS5 proxy %1 is longer than it takes (255 "
                                    "bytes)")
                         .arg(mProxy));
                return QByteArray();
            }
            mStep = Step::Credentials;
            return char(1) + QByteArray(1, char(user.size())) + user + QByteArray(1, char(password.size())) + password;
        } else if (method == kNoMethodAccepted || method == kUserAndPassword) {
            mWantsCredentials = true;
            fail(QNetworkReply::ProxyAuthenticationRequiredError,
                 mUser.isEmpty() ? QStringLiteral("the SOCKS5 proxy %1 asks for a user name and password, and none was "
                                                  "given")
                                       .arg(mProxy)
                                 : QStringLiteral("the SOCKS5 proxy %1 takes neither no credentials nor a user name and "
                                                  "password")
                                       .arg(mProxy));
        } else {
            fail(QNetworkReply::UnknownProxyError,
                 QStringLiteral("the SOCKS5 proxy %1 asks for a way of authenticating that this runtime does not speak "
                                "(method %2)")
                     .arg(mProxy)
                     .arg(int(method)));
        }
        return QByteArray();
    }
    case Step::Credentials: {
        if (connection.bytesAvailable() < 2)
            return QByteArray();
        const QByteArray answer = connection.read(2);
        if (answer.at(0) != 1) {
            fail(QNetworkReply::UnknownProxyError, notSocks);
        } else if (answer.at(1) == 0) {
            return connectRequest();
        } else {
            mWantsCredentials = true;
            fail(QNetworkReply::ProxyAuthenticationRequiredError,
                 QStringLiteral("the SOCKS5 proxy %1 refused the user name and password (status %2)")
                     .arg(mProxy)
                     .arg(int(quint8(answer.at(1)))));
        }
        return QByteArray();
    }
    case Step::Reply: {
        const QByteArray head = connection.peek(5);
        if (head.size() < 5)
            return QByteArray();
        const auto reply = quint8(head.at(1));
        if (head.at(0) != kVersion) {
            fail(QNetworkReply::UnknownProxyError, notSocks);
            return QByteArray();
        }
        if (reply != 0) {
            fail(replyError(reply), QStringLiteral("the SOCKS5 proxy %1 did not connect to %2:%3: %4 (reply %5)")
                                        .arg(mProxy, mHost)
                                        .arg(mPort)
                                        .arg(replyWords(reply))
                                        .arg(int(reply)));
            return QByteArray();
        }
        // The address the proxy bound, of its kind's length, and the port.
        qint64 length = 0;
        switch (head.at(3)) {
        case 1: length = 4 + 4 + 2; break;
        case 4: length = 4 + 16 + 2; break;
        case 3: length = 4 + 1 + quint8(head.at(4)) + 2; break;
        default:
            fail(QNetworkReply::UnknownProxyError, notSocks);
            return QByteArray();
        }
        if (connection.bytesAvailable() < length)
            return QByteArray();
        connection.read(length);
        mState = State::Open;
        return QByteArray();
    }
    }
    return QByteArray();
}

} // namespace jex::loader
