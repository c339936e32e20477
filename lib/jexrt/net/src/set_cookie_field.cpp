#include "set_cookie_field.h"

#include <QHostAddress>

#include <algorithm>
#include <optional>

namespace jex::loader::set_cookie_field {

namespace {

// The latest expiry a cookie is given: past it no clock is asked.
const QDateTime& latest() {
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    return last;
}

bool isDigits(const QByteArray& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

// The expiry that the line's last Max-Age that is a number gives; none without one.
std::optional<QDateTime> maxAgeExpiry(const QByteArray& line, const QDateTime& now) {
    std::optional<QDateTime> expiry;
    const QList<QByteArray> attributes = line.split(';');
    for (int i = 1; i < attributes.size(); ++i) {
        const QByteArray& attribute = attributes.at(i);
        const int equals = attribute.indexOf('=');
        if (equals < 0 || attribute.left(equals).trimmed().compare("max-age", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray value = attribute.mid(equals + 1).trimmed();
        const bool negative = value.startsWith('-');
        const QByteArray digits = negative ? value.mid(1) : value;
        // Anything else is no Max-Age, and is passed over.
        if (!isDigits(digits))
            continue;
        if (negative || digits.count('0') == digits.size()) {
            // The earliest time there is: the cookie goes.
            expiry = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
            continue;
        }
        bool fits = false;
        const qint64 seconds = digits.toLongLong(&fits);
        const qint64 room = now.secsTo(latest());
        expiry = fits && seconds < room ? now.addSecs(seconds) : latest();
    }
    return expiry;
}

// The IPv6 address that a Domain value names ("::1", "[::1]", ".::1"), as text without the
// brackets and with the dot it had; none when it names none.
std::optional<QString> ipv6Domain(const QByteArray& value) {
    const bool dotted = value.startsWith('.');
    QByteArray bare = dotted ? value.mid(1) : value;
    if (bare.startsWith('[') && bare.endsWith(']'))
        bare = bare.mid(1, bare.size() - 2);
    if (QHostAddress(QString::fromLatin1(bare)).protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    return QString::fromLatin1(dotted ? '.' + bare : bare);
}

// Qt's parser drops the whole cookie whose Domain is an IPv6 address: the line goes to it
// without its Domain attributes when its last one names such an address, and the address is
// the cookie's domain after (the jar keeps it for that address alone, or refuses it).
QByteArray withoutIpv6Domain(const QByteArray& line, std::optional<QString>& domain) {
    QList<QByteArray> attributes = line.split(';');
    for (int i = 1; i < attributes.size(); ++i) {
        const QByteArray& attribute = attributes.at(i);
        const int equals = attribute.indexOf('=');
        if (equals >= 0 && attribute.left(equals).trimmed().compare("domain", Qt::CaseInsensitive) == 0)
            domain = ipv6Domain(attribute.mid(equals + 1).trimmed());
    }
    if (!domain)
        return line;
    QList<QByteArray> kept{attributes.front()};
    for (int i = 1; i < attributes.size(); ++i) {
        const QByteArray& attribute = attributes.at(i);
        const int equals = attribute.indexOf('=');
        if (equals < 0 || attribute.left(equals).trimmed().compare("domain", Qt::CaseInsensitive) != 0)
            kept << attribute;
    }
    return kept.join(';');
}

} // namespace

QList<QNetworkCookie> parse(const QByteArray& value, const QDateTime& now) {
    QList<QNetworkCookie> cookies;
    for (const QByteArray& line : value.split('\n')) {
        std::optional<QString> ipv6;
        const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(withoutIpv6Domain(line, ipv6));
        const std::optional<QDateTime> expiry = parsed.isEmpty() ? std::nullopt : maxAgeExpiry(line, now);
        for (QNetworkCookie cookie : parsed) {
            if (expiry)
                cookie.setExpirationDate(*expiry);
            if (ipv6)
                cookie.setDomain(*ipv6);
            cookies.append(cookie);
        }
    }
    return cookies;
}

} // namespace jex::loader::set_cookie_field
