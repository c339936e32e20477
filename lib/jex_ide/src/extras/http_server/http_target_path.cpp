// Dot segments, the canonical authority and decoded bytes of requested URLs.

#include "http_target_path.h"

#include <jexrt/runtime/dot_segments.h>

#include <jex/types/hex_digit.h>

#include <QByteArray>
#include <QRegularExpression>

namespace jex::objects::ide::http {

namespace {

bool isUnreserved(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

QString withUnreservedDecoded(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (int i = 0; i < path.size(); ++i) {
        if (path.at(i) == QLatin1Char('%') && i + 2 < path.size() && hexDigitValue(path.at(i + 1).unicode()) >= 0 &&
            hexDigitValue(path.at(i + 2).unicode()) >= 0) {
            const int c = hexDigitValue(path.at(i + 1).unicode()) * 16 + hexDigitValue(path.at(i + 2).unicode());
            if (isUnreserved(c)) {
                out += QChar(c);
                i += 2;
                continue;
            }
        }
        out += path.at(i);
    }
    return out;
}

// The text decoded as often as it decodes further, as bytes read as UTF-8.
QByteArray fullyDecoded(const QString& text) {
    QByteArray bytes = text.toUtf8();
    for (int round = 0; round < 8; ++round) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(bytes);
        if (decoded == bytes)
            break;
        bytes = decoded;
    }
    return bytes;
}

} // namespace

QString withoutDotSegments(const QString& url) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    int from = 0;
    const QRegularExpressionMatch match = scheme.match(url);
    if (match.hasMatch()) {
        from = match.capturedEnd();
        while (from < url.size() && url.at(from) != QLatin1Char('/') && url.at(from) != QLatin1Char('?') &&
               url.at(from) != QLatin1Char('#'))
            ++from;
    }
    int to = from;
    while (to < url.size() && url.at(to) != QLatin1Char('?') && url.at(to) != QLatin1Char('#'))
        ++to;
    return url.left(from) + removeDotSegments(withUnreservedDecoded(url.mid(from, to - from))) + url.mid(to);
}

QString withCanonicalAuthority(const QString& url) {
    static const QRegularExpression authority(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://([^/?#]*)"));
    const QRegularExpressionMatch match = authority.match(url);
    if (!match.hasMatch())
        return url;
    const QString scheme = match.captured(1).toLower();
    const QString whole = match.captured(2);
    const int at = whole.lastIndexOf(QLatin1Char('@'));
    QString hostAndPort = whole.mid(at + 1).toLower();
    const QLatin1String defaultPort(scheme == QLatin1String("http")    ? ":80"
                                    : scheme == QLatin1String("https") ? ":443"
                                                                       : "");
    if (defaultPort.size() > 0 && hostAndPort.endsWith(defaultPort))
        hostAndPort.chop(defaultPort.size());
    return scheme + QLatin1String("://") + whole.left(at + 1) + hostAndPort + url.mid(match.capturedEnd());
}

bool holdsNul(const QString& text) {
    return text.contains(QChar(0)) || fullyDecoded(text).contains('\0');
}

bool climbsAboveStart(const QString& path) {
    const int query = path.indexOf(QLatin1Char('?'));
    const QByteArray decoded = fullyDecoded(query < 0 ? path : path.left(query));
    int depth = 0;
    for (const QByteArray& part : decoded.split('/')) {
        for (const QByteArray& name : part.split('\\')) {
            if (name.isEmpty() || name == ".")
                continue;
            depth += name == ".." ? -1 : 1;
            if (depth < 0)
                return true;
        }
    }
    return false;
}

} // namespace jex::objects::ide::http
