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
// serialised. Cookies are kept and looked up under the URL given: a request routed through the
// IDE's internal web server gives the URL it asks that server for (http_request.h). An answer
// sets only what its origin may (cookie_security.h); each cookie refused is logged. The jar
// keeps as many cookies as browsers do, a site's (all its names', by its registrable domain)
// and in all, dropping the oldest past that (what has expired first), each drop logged: so no
// site fills the memory, pushes another's cookies out, or makes every request to it carry a
// Cookie field that servers refuse.
class JEXNetworkCookieJar : public QNetworkCookieJar {
public:
    static constexpr int kMostCookiesASite = 180;
    static constexpr int kMostCookies = 3000;

    JEXNetworkCookieJar() = default;

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool updateCookie(const QNetworkCookie& cookie) override;
    bool deleteCookie(const QNetworkCookie& cookie) override;

    // The older generation's view: in the jar's order, the first cookie of each name whose
    // domain is exactly the URL's host; expiry, path and the secure flag are not looked at.
    QList<QNetworkCookie> cookiesForCompatNorvaneV(const QUrl& url) const;

protected:
    bool validateCookie(const QNetworkCookie& cookie, const QUrl& url) const override;

private:
    friend class JEXPassThroughCookieJar;
    // Drops the oldest cookies beyond the bounds, never the one just added.
    void keepWithinBounds(const QNetworkCookie& added);
    // A cookie's own domain, without a leading dot.
    static QString domainOf(const QNetworkCookie& cookie);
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
