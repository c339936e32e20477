#pragma once

// The proxy that a connection takes, as the process's settings name it: the -proxy option, the
// proxy variables of the environment (read as curl reads them: docs/running.md), or Qt's own
// application proxy where neither was chosen. A proxy of a form that is not spoken here gives a
// route that refuses the connection, with words that name where it was named: never one that
// goes around the proxy. Qt's own connections (a script's TcpSocket and WebSocket, and the web
// views) are told the same routes, as far as Qt speaks them: one that Qt cannot speak (TLS to
// the proxy, or a form not spoken here) refuses them.

#include <QString>
#include <QUrl>

namespace jex::loader {

struct ProxyRoute {
    enum class Kind {
        Direct,
        Http,    // an HTTP proxy: the whole URL as a plain request's target, CONNECT's tunnel otherwise
        Https,   // the same over TLS to the proxy, whose certificate is checked as a server's
        Socks5,  // a SOCKS5 proxy's tunnel, the server named by its name
        Refused, // not spoken here
    };
    Kind kind = Kind::Direct;
    QString host;
    quint16 port = 0;
    QString user;
    QString password;
    QString refusal; // why a Refused route refuses, naming the setting
};

namespace proxy_route {

enum class Source {
    Qt,          // Qt's application proxy, as set (none, or a test's own)
    Given,       // the -proxy option's URL, for every connection
    Environment, // the proxy variables of the environment
};

// Chooses where the routes come from: once at the start, before any connection.
void use(Source source, const QUrl& given = QUrl());

// The route of a request for the URL (http, https, ws or wss).
ProxyRoute forUrl(const QUrl& url);


} // namespace proxy_route
} // namespace jex::loader
