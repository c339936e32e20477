#include <jexrt/runtime/network_cookie_jar.h>

#include "cookie_security.h"

#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>

#include <QSet>
#include <QTextStream>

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

QList<QNetworkCookie> JEXNetworkCookieJar::cookiesForUrl(const QUrl& url) const {
    // A URL without a path asks for the cookies of the server's root.
    QUrl lookedUp = url;
    if (lookedUp.path().isEmpty())
        lookedUp.setPath(QStringLiteral("/"));
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::cookiesForUrl(lookedUp);
}

bool JEXNetworkCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    QList<QNetworkCookie> allowed;
    for (const QNetworkCookie& cookie : cookieList) {
        const QString refused = cookie_security::refusal(cookie, url, allCookies());
        if (refused.isEmpty()) {
            allowed.append(cookie);
            continue;
        }
        Log::w(LogType::Runtime, [&](QTextStream& ts) {
            ts << "HTTP answer : cookie '" << cookie.name().toPercentEncoding() << "' from "
               << url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
               << " is refused: " << refused;
        });
    }
    return !allowed.isEmpty() && QNetworkCookieJar::setCookiesFromUrl(allowed, url);
}

bool JEXNetworkCookieJar::validateCookie(const QNetworkCookie& cookie, const QUrl& url) const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return QNetworkCookieJar::validateCookie(cookie, url);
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
    const QString host = url.host(QUrl::FullyDecoded);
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
