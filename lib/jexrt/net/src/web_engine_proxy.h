#pragma once

// The routes of the exchange's requests (proxy_route.h) as the web engine takes them. Qt
// WebEngine reads Qt's application proxy only while Qt does not use the system's settings, and
// then as one proxy for every scheme, never spoken to over TLS; while Qt uses them (as it does
// whenever the process names its proxies), it takes Chromium's own switches, which say it all: a
// proxy for each scheme, in the clear, over TLS or SOCKS5, and what is reached straight. A route
// the engine cannot take refuses its connections: those it loads itself, and those a page opens
// past its loads (a WebSocket), which go to a port of this machine that refuses them.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace jex {
class ActorContext;
}

namespace jex::loader::web_engine_proxy {

// Chromium's switches for the routes; none where the process names no proxy (the engine then
// takes Qt's application proxy). An https:// proxy's certificate is asked for and judged by the
// rule of every request's (tls_rule.h), with the context's settings (none forgiven without
// one): one they forgive is named to the engine by its key, one they refuse refuses the
// engine's connections through the proxy.
QStringList switches(const ActorContext* context);

// Why the engine may not load `url` (logged once): the route is of a form not spoken here,
// SOCKS5 with a user name and password (which the engine cannot give), or an https:// proxy
// whose certificate was refused; empty when it may.
QString refusal(const QUrl& url);

// The user name and password that the setting gave `proxyHost`, the proxy of url's route.
bool credentials(const QUrl& url, const QString& proxyHost, QString& user, QString& password);

} // namespace jex::loader::web_engine_proxy
