#include "set_cookie_field.h"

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

} // namespace

QList<QNetworkCookie> parse(const QByteArray& value, const QDateTime& now) {
    QList<QNetworkCookie> cookies;
    for (const QByteArray& line : value.split('\n')) {
        const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(line);
        const std::optional<QDateTime> expiry = parsed.isEmpty() ? std::nullopt : maxAgeExpiry(line, now);
        for (QNetworkCookie cookie : parsed) {
            if (expiry)
                cookie.setExpirationDate(*expiry);
            cookies.append(cookie);
        }
    }
    return cookies;
}

} // namespace jex::loader::set_cookie_field
