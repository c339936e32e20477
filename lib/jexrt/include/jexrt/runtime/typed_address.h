#pragma once

// What an address a person types means, wherever the runtime's own pages take one (the login
// page's field and its list, the settings' start page) and wherever the start page of the
// settings is opened: a URL as the command line takes it (http, https, jex, jex-http,
// jex-https, file, assets), or a local path, absolute, from the home folder ("~/") or from the
// folder the runtime started in, which may hold any character a file name may hold. And how an
// address is shown to a person: as they would type it, not percent-encoded.

#include <QString>
#include <QUrl>

namespace jex::typed_address {

struct Reading {
    // The URL's text that opens the address (its characters percent-encoded); empty when the
    // text opens nothing.
    QString url;
    // Why the text opens nothing, in a sentence that names it; empty when it opens something.
    QString refusal;
    // The address as the person gave it, what the pages keep and list: `url`, but a jex, jex-http
    // or jex-https address with its own scheme, which `url` fetches over http or https.
    QString given;
};

// Never throws: any text gives a URL or a reason.
Reading read(const QString& text);

// The scheme an address of `scheme` is fetched by: http for jex and jex-http, https for
// jex-https (links to web servers), any other scheme itself.
QString fetchedScheme(const QString& scheme);

// The address as a person reads it: a local file as its path, any other URL with its
// characters decoded and without its user name and password; a URL that could not be read as
// the text it was read from.
QString shown(const QUrl& url);

// The URL's text as the runtime's own pages keep it among the addresses opened before: without
// its user name and password, which the pages and the log never show either, so that no file
// holds them.
QString kept(const QString& urlText);

// Why the URL could not be read ("invalid port or port number out of range"), from Qt's own
// account of it; empty for a valid URL.
QString invalidReason(const QUrl& url);

} // namespace jex::typed_address
