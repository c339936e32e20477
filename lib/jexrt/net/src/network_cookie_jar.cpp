#include <jexrt/runtime/network_cookie_jar.h>

#include <jexrt/runtime/app_context.h>

#include <QSet>

namespace jex {

loader::JEXNetworkCookieJar& AppContext::cookieJar() const {
    std::call_once(mCookieJarMade, [this] {
        mCookieJar = std::make_unique<loader::JEXNetworkCookieJar>();
        // Made on an actor's thread, destroyed with the context on the main thread.
        mCookieJar->moveToThread(mainThread());
    });
    return static_cast<loader::JEXNetworkCookieJar&>(*mCookieJar);
}

namespace loader {

QUrl JEXNetworkCookieJar::mapUrl(const QUrl& url, bool lookup) {
    QUrl mapped = url;
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(url.path(QUrl::FullyDecoded).toUtf8()));
    if (path.startsWith(QLatin1String("/http"))) {
        // Only a whole absolute web URL is an embedded one: a site's own path such as
        // "/httpdocs/a" keeps its cookies under the site.
        const QUrl embedded(path.mid(1), QUrl::TolerantMode);
        const QString scheme = embedded.scheme().toLower();
        if (embedded.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
            !embedded.host().isEmpty())
            mapped = embedded;
    }
    if (lookup && mapped.path().isEmpty())
        mapped.setPath(QStringLiteral("/"));
    return mapped;
}

QList<QNetworkCookie> JEXNetworkCookieJar::cookiesForUrl(const QUrl& url) const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::cookiesForUrl(mapUrl(url, true));
}

bool JEXNetworkCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::setCookiesFromUrl(cookieList, mapUrl(url, false));
}

bool JEXNetworkCookieJar::validateCookie(const QNetworkCookie& cookie, const QUrl& url) const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::validateCookie(cookie, mapUrl(url, false));
}

bool JEXNetworkCookieJar::insertCookie(const QNetworkCookie& cookie) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::insertCookie(cookie);
}

bool JEXNetworkCookieJar::updateCookie(const QNetworkCookie& cookie) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::updateCookie(cookie);
}

bool JEXNetworkCookieJar::deleteCookie(const QNetworkCookie& cookie) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::deleteCookie(cookie);
}

QList<QNetworkCookie> JEXNetworkCookieJar::cookiesForCompatNorvaneV(const QUrl& url) const {
    const QString host = mapUrl(url, true).host(QUrl::FullyDecoded);
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    QList<QNetworkCookie> kept;
    QSet<QByteArray> names;
    for (const QNetworkCookie& cookie : allCookies()) {
        if (cookie.domain() == host && !names.contains(cookie.name())) {
            names.insert(cookie.name());
            kept.append(cookie);
        }
    }
    return kept;
}

QList<QNetworkCookie> JEXPassThroughCookieJar::cookiesForUrl(const QUrl& url) const {
    return mManaging ? dest.cookiesForUrl(url) : QList<QNetworkCookie>();
}

bool JEXPassThroughCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    return mManaging && dest.setCookiesFromUrl(cookieList, url);
}

bool JEXPassThroughCookieJar::insertCookie(const QNetworkCookie& cookie) {
    return mManaging && dest.insertCookie(cookie);
}

bool JEXPassThroughCookieJar::updateCookie(const QNetworkCookie& cookie) {
    return mManaging && dest.updateCookie(cookie);
}

bool JEXPassThroughCookieJar::deleteCookie(const QNetworkCookie& cookie) {
    return mManaging && dest.deleteCookie(cookie);
}

bool JEXPassThroughCookieJar::validateCookie(const QNetworkCookie& cookie, const QUrl& url) const {
    return mManaging && dest.validateCookie(cookie, url);
}

} // namespace loader
} // namespace jex
