#include <jexrt/runtime/network_cookie_jar.h>

#include "cookie_security.h"

#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <functional>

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
    QList<QNetworkCookie> cookies = QNetworkCookieJar::cookiesForUrl(lookedUp);
    cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                 [&lookedUp](const QNetworkCookie& c) { return !cookie_security::reaches(c, lookedUp); }),
                  cookies.end());
    return cookies;
}

bool JEXNetworkCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    QList<QNetworkCookie> allowed;
    for (const QNetworkCookie& cookie : cookieList) {
        const QString refused = cookie_security::refusal(cookie, url, allCookies());
        if (refused.isEmpty()) {
            allowed.append(cookie_security::placed(cookie, url));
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
    // What no request could send is refused here, once, not at every request it would go with.
    if (const QString why = cookie_security::unfit(cookie); !why.isEmpty()) {
        Log::w(LogType::Runtime, [&](QTextStream& ts) {
            ts << "HTTP cookies : cookie '" << cookie.name().toPercentEncoding() << "' is refused: " << why;
        });
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!QNetworkCookieJar::insertCookie(cookie))
        return false;
    keepWithinBounds(cookie);
    return true;
}

void JEXNetworkCookieJar::keepWithinBounds(const QNetworkCookie& added) {
    // The jar's order is the order the cookies were set in (one set again goes last): the
    // oldest come first. What has expired goes before anything live.
    QList<QNetworkCookie> cookies = allCookies();
    // A site's bound holds the cookies of all its names: one that sets cookies from many of its
    // names counts them all, and reaches no other site's by the jar's bound. The cookies of
    // other sites are passed over by their names' end; the site's few names are each looked up
    // in the suffix table once (a name below a suffix of the table is a site of its own).
    const QString site = cookie_security::siteOf(domainOf(added));
    QHash<QString, bool> ofSite;
    const auto count = [&cookies](const std::function<bool(const QNetworkCookie&)>& counted) {
        return int(std::count_if(cookies.cbegin(), cookies.cend(), counted));
    };
    const auto ofDomain = [&site, &ofSite](const QNetworkCookie& c) {
        const QString domain = c.domain(); // shared, as the jar holds it
        if (!cookie_security::endsIn(domain, site))
            return false;
        auto found = ofSite.find(domain);
        if (found == ofSite.end())
            found = ofSite.insert(domain, cookie_security::siteOf(domainOf(c)) == site);
        return *found;
    };
    const auto any = [](const QNetworkCookie&) { return true; };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool dropped = false;
    const auto drop = [&](const std::function<bool(const QNetworkCookie&)>& among, int most, const QString& bound) {
        int over = count(among) - most;
        for (const bool expiredOnly : {true, false})
            for (auto it = cookies.begin(); over > 0 && it != cookies.end();) {
                const bool expired = !it->isSessionCookie() && it->expirationDate() < now;
                if (!among(*it) || (expiredOnly && !expired) || (!expiredOnly && it->hasSameIdentifier(added))) {
                    ++it;
                    continue;
                }
                if (!expired)
                    Log::w(LogType::Runtime, [&](QTextStream& ts) {
                        ts << "HTTP cookies : cookie '" << it->name().toPercentEncoding() << "' of " << domainOf(*it)
                           << it->path() << " is dropped, the oldest of " << bound;
                    });
                it = cookies.erase(it);
                --over;
                dropped = true;
            }
    };
    drop(ofDomain, kMostCookiesASite,
         QStringLiteral("%1, which keeps at most %2 cookies").arg(site).arg(kMostCookiesASite));
    drop(any, kMostCookies, QStringLiteral("the jar, which keeps at most %1 cookies").arg(kMostCookies));
    if (dropped)
        setAllCookies(cookies);
}

QString JEXNetworkCookieJar::domainOf(const QNetworkCookie& cookie) {
    const QString domain = cookie.domain().toLower();
    return domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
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
