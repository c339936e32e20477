#include "connect_opening.h"

#include "http_authentication.h"

#include <QUrl>

namespace jex::loader {

ConnectOpening::ConnectOpening(const char* kind, const QString& proxy, QString host, quint16 port,
                               QByteArray authorization)
    : WayOpening(kind, proxy, std::move(host), port), mAuthorization(std::move(authorization)) {}

QByteArray ConnectOpening::requestTarget(const QString& host, quint16 port) {
    const QByteArray ace = host.contains(QLatin1Char(':')) ? host.toLatin1() : QUrl::toAce(host);
    return wayEnd(QString::fromLatin1(ace.isEmpty() ? host.toLatin1() : ace), port).toLatin1();
}

QByteArray ConnectOpening::greeting() const {
    const QByteArray way = requestTarget(mHost, mPort);
    QByteArray head = "CONNECT " + way + " HTTP/1.1\r\nHost: " + way + "\r\n";
    if (!mAuthorization.isEmpty())
        head += "Proxy-Authorization: " + mAuthorization + "\r\n";
    return head + "\r\n";
}

QByteArray ConnectOpening::take(const QByteArray& bytes) {
    if (state() != State::Going)
        return QByteArray();
    mReceived += bytes.size();
    QByteArray body;
    const qint64 taken = mReader.read(bytes.constData(), bytes.size(), body);
    if (mReader.hasFailed()) {
        fail(QNetworkReply::UnknownProxyError,
             QStringLiteral("%1 answered CONNECT %2 with what is no HTTP answer: %3")
                 .arg(mProxy, target(), mReader.failure()));
        return QByteArray();
    }
    if (!mReader.hasHead())
        return QByteArray();
    const int status = mReader.status();
    const QString refusal = QStringLiteral("%1 did not connect to %2: it answered %3 %4")
                                .arg(mProxy, target())
                                .arg(status)
                                .arg(QString::fromLatin1(mReader.reason()));
    if (status >= 200 && status < 300) {
        if (!refusedBeyond(bytes.mid(int(taken)), "its answer to CONNECT"))
            open();
    } else if (status == 407) {
        const QString unspoken = http_authentication::unspokenSchemes(status, challenges());
        fail(QNetworkReply::ProxyAuthenticationRequiredError, unspoken.isEmpty() ? refusal : refusal + QStringLiteral(": ") + unspoken,
             unspoken.isEmpty());
    } else {
        // As Qt's tunnels tell them: the proxy's refusal, a host it does not know, a server
        // that refused it.
        const QNetworkReply::NetworkError error = status == 403 || status == 405 ? QNetworkReply::ProxyConnectionRefusedError
                                                  : status == 404                ? QNetworkReply::HostNotFoundError
                                                  : status == 503                ? QNetworkReply::ConnectionRefusedError
                                                                                 : QNetworkReply::UnknownProxyError;
        fail(error, refusal);
    }
    return QByteArray();
}

QString ConnectOpening::awaited() const {
    if (mReceived == 0)
        return QStringLiteral("%1 sent no answer to CONNECT %2").arg(mProxy, target());
    return QStringLiteral("%1 sent %2 of its answer to CONNECT %3, and no more")
        .arg(mProxy, mReceived == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(mReceived), target());
}

} // namespace jex::loader
