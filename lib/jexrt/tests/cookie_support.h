#pragma once

// Small helpers of the cookie tests: URLs from text, cookies made by hand, and what a list of
// cookies reads as.

#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace jex::test {

inline QUrl url(const char* text) {
    return QUrl(QString::fromUtf8(text));
}

inline QNetworkCookie cookie(const char* name, const char* value, const char* domain, const char* path = "/") {
    QNetworkCookie made(name, value);
    made.setDomain(QString::fromUtf8(domain));
    made.setPath(QString::fromUtf8(path));
    return made;
}

// "name=value" of each cookie, in the list's order.
inline QStringList namesAndValues(const QList<QNetworkCookie>& cookies) {
    QStringList texts;
    for (const QNetworkCookie& c : cookies)
        texts << QString::fromUtf8(c.name() + '=' + c.value());
    return texts;
}

// The name of each cookie, in the list's order.
inline QStringList names(const QList<QNetworkCookie>& cookies) {
    QStringList texts;
    for (const QNetworkCookie& c : cookies)
        texts << QString::fromUtf8(c.name());
    return texts;
}

} // namespace jex::test
