#pragma once

// What an answer may not do to the cookies, as RFC 6265bis 5.7 has it: set a Secure cookie
// when it came over plain http, put a cookie of its own in the place of a Secure one there, or
// break the rules of the names that begin with "__Secure-" and "__Host-".

#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

namespace jex::loader::cookie_security {

// Why the answer from `url` may not set `cookie` (as its Set-Cookie field gave it, before the
// jar fills in the domain and path), with the cookies the jar keeps; empty when it may.
QString refusal(const QNetworkCookie& cookie, const QUrl& url, const QList<QNetworkCookie>& kept);

} // namespace jex::loader::cookie_security
