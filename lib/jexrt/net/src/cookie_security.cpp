#include "cookie_security.h"

#include <jexrt/runtime/http_fields.h>

#include <QDateTime>
#include <QHostAddress>
#include <QStringList>
#include <QtCore/private/qtldurl_p.h>

#include <algorithm>

namespace jex::loader::cookie_security {

namespace {

bool hasPrefix(const QByteArray& text, const char* prefix) {
    const int length = int(qstrlen(prefix));
    return text.size() >= length && text.left(length).compare(prefix, Qt::CaseInsensitive) == 0;
}

QString withoutDot(const QString& domain) {
    const QString lower = domain.toLower();
    return lower.startsWith(QLatin1Char('.')) ? lower.mid(1) : lower;
}

// Whether the last label of a domain is all digits, as an address's is: no name's is (no top
// level domain is all digits), so a cookie for it could only ever reach addresses.
bool endsAsAnAddress(const QString& domain) {
    QString bare = domain;
    while (bare.endsWith(QLatin1Char('.')))
        bare.chop(1);
    const QString last = bare.mid(bare.lastIndexOf(QLatin1Char('.')) + 1);
    return !last.isEmpty() && std::all_of(last.cbegin(), last.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
}

// A name as the table knows it: "a.corp." is "a.corp", as the resolver has it.
QString withoutTrailingDots(QString domain) {
    while (domain.endsWith(QLatin1Char('.')))
        domain.chop(1);
    return domain;
}

// A name that sites share (RFC 6265 5.3 step 5): the table's suffixes ("com", "co.uk"), and any
// name of one label ("corp", "localhost"), which an intranet's hosts all end in.
bool isPublicSuffix(const QString& name) {
    const QString domain = withoutTrailingDots(name);
    return !domain.isEmpty() && (!domain.contains(QLatin1Char('.')) || qIsEffectiveTLD(domain));
}

// RFC 6265 5.1.3: the host is the domain or lies below it; an address is only itself.
bool domainMatches(const QString& host, const QString& domain) {
    return host == domain || (host.endsWith(QLatin1Char('.') + domain) && QHostAddress(host).isNull());
}

// RFC 6265 5.1.4.
bool pathMatches(const QString& path, const QString& cookiePath) {
    return path == cookiePath ||
           (path.startsWith(cookiePath) &&
            (cookiePath.endsWith(QLatin1Char('/')) || path.at(cookiePath.size()) == QLatin1Char('/')));
}

// A Secure cookie of the same name kept for the new cookie's domain, or one around it, whose
// path holds the new cookie's: a plain http answer may neither replace nor shadow it.
const QNetworkCookie* secureNamesake(const QNetworkCookie& cookie, const QUrl& url, const QList<QNetworkCookie>& kept) {
    QNetworkCookie placed = cookie;
    placed.normalize(url);
    const QString domain = withoutDot(placed.domain());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie& held : kept) {
        if (!held.isSecure() || held.name() != cookie.name() || (!held.isSessionCookie() && held.expirationDate() <= now))
            continue;
        const QString heldDomain = withoutDot(held.domain());
        if ((domainMatches(domain, heldDomain) || domainMatches(heldDomain, domain)) && pathMatches(placed.path(), held.path()))
            return &held;
    }
    return nullptr;
}

} // namespace

QString unfit(const QNetworkCookie& cookie) {
    if (!http_fields::isValue(cookie.toRawForm(QNetworkCookie::NameAndValueOnly)))
        return QStringLiteral("it holds a character no field may hold");
    return QString();
}

QString refusal(const QNetworkCookie& cookie, const QUrl& url, const QList<QNetworkCookie>& kept) {
    if (const QString why = unfit(cookie); !why.isEmpty())
        return why;
    const bool secureOrigin = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const QByteArray& name = cookie.name();
    if (const int bytes = name.size() + cookie.value().size(); bytes > kMostCookieBytes)
        return QStringLiteral("it holds %1 bytes of name and value, and a cookie holds at most %2")
            .arg(bytes)
            .arg(kMostCookieBytes);
    // RFC 6265 5.1.3: matching a domain by its end is for host names; an address is only itself.
    const QHostAddress address(url.host());
    if (!address.isNull() && !cookie.domain().isEmpty() && QHostAddress(withoutDot(cookie.domain())) != address)
        return QStringLiteral("it names the Domain %1, and a server named by its address (%2) sets cookies for that "
                              "address alone")
            .arg(cookie.domain(), url.host());
    if (address.isNull() && !QHostAddress(withoutDot(cookie.domain())).isNull() && !endsAsAnAddress(cookie.domain()))
        return QStringLiteral("it names the Domain %1, an address, and a server named by a name sets no cookie for "
                              "addresses")
            .arg(cookie.domain());
    if (address.isNull() && endsAsAnAddress(cookie.domain()))
        return QStringLiteral("it names the Domain %1, whose last label is all digits, as an address's is, and a "
                              "server named by a name sets no cookie for addresses")
            .arg(cookie.domain());
    if (const QString domain = withoutDot(cookie.domain());
        address.isNull() && isPublicSuffix(domain) && domain != url.host().toLower())
        return QStringLiteral("it names the Domain %1, a public suffix that the servers of many sites share, and a "
                              "server sets cookies for its own site alone")
            .arg(cookie.domain());
    if (cookie.isSecure() && !secureOrigin)
        return QStringLiteral("it is Secure, and only an answer over https may set a Secure cookie");
    if (hasPrefix(name, "__Secure-") && !cookie.isSecure())
        return QStringLiteral("its name begins with __Secure-, and it is not Secure");
    if (hasPrefix(name, "__Host-")) {
        QStringList broken;
        if (!cookie.isSecure())
            broken << QStringLiteral("it is not Secure");
        if (!cookie.domain().isEmpty())
            broken << QStringLiteral("it names a Domain");
        if (cookie.path() != QLatin1String("/"))
            broken << QStringLiteral("its Path is not /");
        if (!broken.isEmpty())
            return QStringLiteral("its name begins with __Host-, and ") + broken.join(QStringLiteral(", "));
    }
    if (!secureOrigin && !cookie.isSecure())
        if (const QNetworkCookie* held = secureNamesake(cookie, url, kept))
            return QStringLiteral("a Secure cookie of that name is kept for %1%2, and an answer over plain http may not "
                                  "take its place")
                .arg(withoutDot(held->domain()), held->path());
    return QString();
}

bool reaches(const QNetworkCookie& cookie, const QUrl& url) {
    const QHostAddress address(url.host());
    return address.isNull() || QHostAddress(withoutDot(cookie.domain())) == address;
}

QNetworkCookie placed(QNetworkCookie cookie, const QUrl& url) {
    if (cookie.domain().isEmpty())
        return cookie;
    if (!QHostAddress(url.host()).isNull())
        cookie.setDomain(url.host());
    else if (isPublicSuffix(withoutDot(cookie.domain())))
        cookie.setDomain(QString()); // the server's own name, as refusal() let it through
    return cookie;
}

QString siteOf(const QString& name) {
    if (!QHostAddress(name).isNull())
        return name;
    const QString domain = withoutTrailingDots(name);
    // The longest suffix that the table lists, tried from the whole name down; `previous` is
    // where the label before the one tried begins.
    int start = 0;
    int previous = -1;
    for (;;) {
        const int dot = domain.indexOf(QLatin1Char('.'), start);
        if (qIsEffectiveTLD(domain.midRef(start)) || dot < 0)
            return previous < 0 ? domain : domain.mid(previous);
        previous = start;
        start = dot + 1;
    }
}

bool endsIn(QStringView domain, QStringView site) {
    while (domain.endsWith(QLatin1Char('.')))
        domain.chop(1);
    if (domain.startsWith(QLatin1Char('.')))
        domain = domain.mid(1);
    return domain.endsWith(site, Qt::CaseInsensitive) &&
           (domain.size() == site.size() || domain.at(domain.size() - site.size() - 1) == QLatin1Char('.'));
}

} // namespace jex::loader::cookie_security
