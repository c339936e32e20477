#pragma once

// What an answer may not do to the cookies, as RFC 6265bis 5.7 has it: set a Secure cookie
// when it came over plain http, put a cookie of its own in the place of a Secure one there, or
// break the rules of the names that begin with "__Secure-" and "__Host-"; nor set a cookie
// beyond the size that peers keep, or one for other servers than itself where it is named by
// its address, or one that could reach an address where it is named by a name, or one for a
// public suffix (a name of one label, or one that the suffix table lists), which every site
// below it would share. A server named by its address is sent only that address's cookies.

#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

namespace jex::loader::cookie_security {

// Why no one may set the cookie: its name or value holds a character that no field may hold,
// so that it could never go in a Cookie field (http_fields.h); empty when it may be set.
QString unfit(const QNetworkCookie& cookie);

// Why the answer from `url` may not set `cookie` (as its Set-Cookie field gave it, before the
// jar fills in the domain and path), with the cookies the jar keeps; empty when it may.
QString refusal(const QNetworkCookie& cookie, const QUrl& url, const QList<QNetworkCookie>& kept);

// Whether a cookie that the jar holds for the URL's host by the rules of domains goes to it: to
// a server named by its address, only a cookie whose domain is that address, whoever set it
// (a name's "Domain=.0.0.1" holds 10.0.0.1 by those rules).
bool reaches(const QNetworkCookie& cookie, const QUrl& url);

// The most bytes of name and value that a cookie may hold, as browsers and curl keep them.
constexpr int kMostCookieBytes = 4096;

// The cookie as the jar keeps it from `url`: one that a server named by its address sets for
// that address (its Domain the address, with or without a leading dot), or one whose Domain is
// a public suffix that is the server's own name, is that server's alone, as one without a
// Domain is; others are unchanged.
QNetworkCookie placed(QNetworkCookie cookie, const QUrl& url);

// The site a cookie's domain (without its leading dot) belongs to, as browsers bound a site's
// cookies: its registrable domain, the public suffix of the table Qt's jar uses with one label
// more (a name that no rule of the table knows ends in a suffix of one label); an address, or a
// public suffix itself, is its own site. Trailing dots are left out ("a.com." is of "a.com").
QString siteOf(const QString& domain);

// Whether a cookie's domain (with a leading dot or not, any case) ends in the name of `site` (as
// siteOf gives it), as all the site's names do: the test, without allocation, that passes over
// the cookies of other sites before the suffix table is looked up.
bool endsIn(QStringView domain, QStringView site);

} // namespace jex::loader::cookie_security
