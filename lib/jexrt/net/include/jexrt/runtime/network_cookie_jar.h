#pragma once

// The application's cookies: one jar for the whole process, and per actor a pass-through
// jar that its network access manager owns and that a caller can switch off.

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>

#include <mutex>

namespace jex::loader {

// The application's one jar, used by every actor from its own thread, so each access is
// serialised. A request routed through the IDE's internal web server carries the real URL
// in its path; cookies are kept and looked up under that real URL.
class JEXNetworkCookieJar : public QNetworkCookieJar {
public:
    JEXNetworkCookieJar() = default;

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool updateCookie(const QNetworkCookie& cookie) override;
    bool deleteCookie(const QNetworkCookie& cookie) override;

    // The older generation's view: in the jar's order, the first cookie of each name whose
    // domain is exactly the URL's host; expiry, path and the secure flag are not looked at.
    QList<QNetworkCookie> cookiesForCompatNorvaneV(const QUrl& url) const;

    // The URL under which cookies of `url` are kept: the embedded absolute http(s) URL when
    // the path is "/" followed by one, else `url` itself. A lookup also turns an empty path
    // into "/".
    static QUrl mapUrl(const QUrl& url, bool lookup);

protected:
    bool validateCookie(const QNetworkCookie& cookie, const QUrl& url) const override;

private:
    friend class JEXPassThroughCookieJar;
    // Recursive: the base class's storing calls the overridden validation and insertion.
    mutable std::recursive_mutex mMutex;
};

// One actor's jar: hands everything to the application's jar while managing; otherwise
// sends and stores no cookie at all.
class JEXPassThroughCookieJar : public QNetworkCookieJar {
public:
    explicit JEXPassThroughCookieJar(JEXNetworkCookieJar& dest) : dest(dest) {}

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool updateCookie(const QNetworkCookie& cookie) override;
    bool deleteCookie(const QNetworkCookie& cookie) override;

    bool isManaging() const noexcept { return mManaging; }
    void setManaging(bool managing) noexcept { mManaging = managing; }

protected:
    bool validateCookie(const QNetworkCookie& cookie, const QUrl& url) const override;

private:
    JEXNetworkCookieJar& dest;
    bool mManaging = true;
};

} // namespace jex::loader
