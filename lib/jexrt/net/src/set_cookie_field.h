#pragma once

// The cookies of an answer's Set-Cookie field, as Qt's parser reads them, with the Max-Age of
// RFC 6265 5.2.2 read here: any whole number of seconds, where Qt's takes only those that fit in
// 32 bits and keeps a cookie whose Max-Age does not fit as if it had none. Zero or less expires
// the cookie; a number too large for any clock keeps it as long as a cookie can be kept. A
// Domain that is an IPv6 address, which Qt's parser drops the cookie for, is the cookie's.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkCookie>

namespace jex::loader::set_cookie_field {

QList<QNetworkCookie> parse(const QByteArray& value, const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace jex::loader::set_cookie_field
