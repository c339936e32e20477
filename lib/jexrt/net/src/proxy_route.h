#pragma once

// The proxy that a connection takes, as the process's settings name it: the -proxy option, the
// proxy variables of the environment (read as curl reads them: docs/running.md), or Qt's own
// application proxy where neither was chosen. A proxy of a form that is not spoken here gives a
// route that refuses the connection, with words that name where it was named: never one that
// goes around the proxy. Qt's own connections (a script's TcpSocket and WebSocket) are given the
// same routes, as far as Qt speaks them: one that Qt cannot speak (TLS to the proxy, or a form
// not spoken here) refuses them. The web engine is told them at its start (web_engine_proxy.h).

#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

class QNetworkProxyFactory;
class QNetworkProxyQuery;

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

// Chooses where the routes come from: once at the start, before any connection. Given or from
// the environment, Qt is left to the system's settings, which is what lets the web engine take
// the switches it is started with (web_engine_proxy.h); none of Qt's connections takes them:
// each is given its proxy (forQtConnection) or none.
void use(Source source, const QUrl& given = QUrl());
Source source();

// The route of a request for the URL (http, https, ws or wss); a refusal is logged once.
ProxyRoute forUrl(const QUrl& url);
// The same, logging nothing.
ProxyRoute peekUrl(const QUrl& url);

// The proxy to set on one of Qt's own sockets (a script's TcpSocket or WebSocket) before it
// connects, for the query: the route as Qt speaks it; for a route Qt cannot speak, a proxy that
// carries no connection, so that Qt refuses it (logged once).
QNetworkProxy forQtConnection(const QNetworkProxyQuery& query);
// A factory that answers as forQtConnection, for a network access manager's own requests (the
// schemes the exchange leaves to Qt); a listener's query and a datagram's take no proxy.
QNetworkProxyFactory* makeQtFactory();

// An entry of no_proxy (or NO_PROXY), lower case: everything ("*"), an address, a network
// (ADDRESS/BITS), or a name, which holds the names below it (written "example.org",
// ".example.org" or "*.example.org"; kept without the dots).
struct Exemption {
    enum class Kind { Everything, Address, Network, Name };
    Kind kind = Kind::Everything;
    QHostAddress address; // an address's, or a network's
    int bits = 0;         // a network's
    QString name;
};
// What no_proxy holds, entry by entry; a network that is none is left out.
QList<Exemption> exemptions();

// The routes without the exemptions of this machine and no_proxy: those of the -proxy option
// (every scheme's alike) or of the environment's variables by scheme (`other` for a scheme but
// http and https, ftp say), and what no_proxy holds.
struct Routes {
    Source source = Source::Qt;
    ProxyRoute http;
    ProxyRoute https;
    ProxyRoute other;
    QList<Exemption> noProxy;
};
Routes routes();

// One W line for each key, at its first use: "HTTP proxy : " and the words.
void tellOnce(const QString& key, const QString& words);


} // namespace proxy_route
} // namespace jex::loader
