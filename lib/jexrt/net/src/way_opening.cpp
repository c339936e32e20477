#include "way_opening.h"

#include <jexrt/runtime/http_fields.h>

namespace jex::loader {

WayOpening::WayOpening(const char* kind, const QString& proxy, QString host, quint16 port)
    : mProxy(named(kind, proxy)), mHost(std::move(host)), mPort(port) {}

QString WayOpening::named(const char* kind, const QString& proxy) {
    return QStringLiteral("the %1 proxy %2").arg(QLatin1String(kind), proxy);
}

void WayOpening::fail(QNetworkReply::NetworkError error, const QString& words) { fail(error, words, false); }

void WayOpening::fail(QNetworkReply::NetworkError error, const QString& words, bool wantsCredentials) {
    mState = State::Failed;
    mError = error;
    mFailure = words;
    mWantsCredentials = wantsCredentials;
}

bool WayOpening::refusedBeyond(const QByteArray& beyond, const char* answer) {
    if (beyond.isEmpty())
        return false;
    fail(QNetworkReply::UnknownProxyError,
         QStringLiteral("%1 sent %2 beyond %3, before the way to %4 carried anything: %5")
             .arg(mProxy,
                  beyond.size() == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(beyond.size()),
                  QLatin1String(answer), target(), http_fields::quoted(beyond)));
    return true;
}

QString WayOpening::wayEnd(const QString& host, quint16 port) {
    return QStringLiteral("%1:%2")
        .arg(host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host)
        .arg(port);
}

} // namespace jex::loader
