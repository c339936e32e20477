#include <jexrt/runtime/typed_address.h>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace jex::typed_address {

namespace {

bool isUrlScheme(const QString& name) {
    for (const char* known : {"http", "https", "jex", "jex-http", "jex-https", "file", "assets"})
        if (name == QLatin1String(known))
            return true;
    return false;
}

// Schemes of addresses that a person may paste from a browser or a mail, which the runtime
// opens no script from: read as file names, they would be said to be missing files.
bool isOtherUrlScheme(const QString& name) {
    for (const char* known : {"about", "data", "javascript", "vbscript", "mailto", "tel", "blob", "view-source",
                              "chrome", "ftp", "ftps", "sftp", "ssh", "ws", "wss", "smb", "news"})
        if (name == QLatin1String(known))
            return true;
    return false;
}

Reading refused(const QString& why) {
    return {QString(), why, QString()};
}

// An address that opens as it is written.
Reading opens(const QString& url) {
    return {url, QString(), url};
}

Reading unknownKind(const QString& name) {
    return refused(QStringLiteral("Unknown kind of address: \"%1:\" (the runtime opens http, https, jex, jex-http, "
                                  "jex-https and file addresses, and local paths)")
                       .arg(name));
}

// The text of a URL without the user name and password before its server, as
// QUrl::RemoveUserInfo leaves a URL that could be read: a password typed into an address is
// neither shown nor logged.
QString withoutUserInfo(QString text) {
    const int authority = text.indexOf(QLatin1String("//"));
    if (authority < 0)
        return text;
    const int from = authority + 2;
    int end = text.size();
    for (const QChar ends : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const int at = text.indexOf(ends, from);
        if (at >= 0)
            end = std::min(end, at);
    }
    const int at = text.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at >= from)
        text.remove(from, at + 1 - from);
    return text;
}

// A typed URL keeps the URL rules. The jex schemes are links to web servers, fetched as the
// command line fetches them.
Reading readUrl(const QString& name, const QString& address, const QString& rest) {
    const QString named = withoutUserInfo(address);
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (address.contains(blank))
        return refused(QStringLiteral("A web or file address holds no blanks (write %20): \"%1\"").arg(named));
    if (name == QLatin1String("file")) {
        if (!rest.startsWith(QLatin1String("///")))
            return refused(QStringLiteral("A file address starts with file:/// : \"%1\"").arg(named));
        return opens(address);
    }
    if (name == QLatin1String("assets"))
        return opens(address);
    if (!isUrlScheme(name))
        return unknownKind(name);
    static const QRegularExpression server(QStringLiteral("^//[^/?#]+"));
    if (!server.match(rest).hasMatch())
        return refused(QStringLiteral("The web address names no server: \"%1\"").arg(named));
    const QString url = fetchedScheme(name) + QLatin1Char(':') + rest;
    // A server part that is none (an unclosed "[", a port beyond 65535) would be asked for as
    // another address, or as none.
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return refused(
            QStringLiteral("The web address is not valid: \"%1\" (%2)").arg(named, invalidReason(parsed)));
    return {url, QString(), address};
}

// A local path: absolute, from the home folder, or from the folder the runtime started in (its
// working folder, whatever $PWD says: a program that starts the runtime may give it another);
// its "." and ".." steps taken, each name percent-encoded. An unset home is the root.
QString fileUrlOf(QString path) {
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = qEnvironmentVariable("HOME") + QLatin1Char('/') + path.mid(1);
    else if (!path.startsWith(QLatin1Char('/')))
        path = QDir::currentPath() + QLatin1Char('/') + path;
    QStringList kept;
    for (const QString& name : path.split(QLatin1Char('/'))) {
        if (name.isEmpty() || name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << QString::fromLatin1(QUrl::toPercentEncoding(name));
    }
    return QStringLiteral("file:///") + kept.join(QLatin1Char('/'));
}

} // namespace

Reading read(const QString& text) {
    QString address = text.trimmed();
    // A path pasted in quotes, as a file manager's "copy" or a terminal gives a path with blanks
    // ('/home/ann/my apps/a.jex'): the quotes are no part of it.
    for (const QChar quote : {QLatin1Char('\''), QLatin1Char('"')})
        if (address.size() >= 2 && address.startsWith(quote) && address.endsWith(quote)) {
            address = address.mid(1, address.size() - 2).trimmed();
            break;
        }
    if (address.isEmpty())
        return refused(QStringLiteral("Enter the address of an application, or choose a file."));
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = scheme.match(address);
    if (match.hasMatch()) {
        const QString name = match.captured(1).toLower();
        const QString rest = match.captured(2);
        // A name of a scheme, or anything before "://", is a URL; "notes:1.jex" is a file name,
        // and a file whose name begins as another kind of address does ("about:x") is reached
        // from its folder ("./about:x").
        if (isUrlScheme(name) || rest.startsWith(QLatin1String("//")))
            return readUrl(name, address, rest);
        if (isOtherUrlScheme(name))
            return unknownKind(name);
    }
    return opens(fileUrlOf(address));
}

QString fetchedScheme(const QString& scheme) {
    if (scheme == QLatin1String("jex") || scheme == QLatin1String("jex-http"))
        return QStringLiteral("http");
    if (scheme == QLatin1String("jex-https"))
        return QStringLiteral("https");
    return scheme;
}

QString shown(const QUrl& url) {
    if (url.isValid())
        return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::RemoveUserInfo);
    // Qt keeps the text of a URL it could not read only in its account of the error.
    const QString error = url.errorString();
    const QLatin1String source("; source was \"");
    const int from = error.indexOf(source);
    if (from < 0)
        return QString();
    const int start = from + source.size();
    const int end = error.indexOf(QLatin1String("\";"), start);
    return withoutUserInfo(error.mid(start, (end < 0 ? error.lastIndexOf(QLatin1Char('"')) : end) - start));
}

QString kept(const QString& urlText) {
    const QUrl url(urlText, QUrl::TolerantMode);
    return url.isValid() ? url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded) : withoutUserInfo(urlText);
}

QString invalidReason(const QUrl& url) {
    if (url.isValid())
        return QString();
    QString reason = url.errorString();
    const int source = reason.indexOf(QLatin1String("; source was"));
    if (source >= 0)
        reason.truncate(source);
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

} // namespace jex::typed_address
