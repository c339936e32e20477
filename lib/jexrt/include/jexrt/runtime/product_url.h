#pragma once

// Product URLs ("norvane://<command>?<items>"), with which web pages and other programs
// open applications, post messages to running ones and bring the product to the front.

#include <QString>
#include <QUrl>

namespace jex::product_url {

// The scheme of product URLs.
QString scheme();

// "login", "postmessage" and "showforeground", compared case-sensitively.
bool isSupportedCommand(const QString& command);

// The application a product URL opens when this process serves it itself: its "url" item,
// with the remaining items as the query in place of its own. Its "target" item only chooses
// a window; its "proxy" and "loglevel" items are dropped, since a link on any web page may
// carry them and must not reroute the process's traffic or switch on its log files. An
// empty URL when the "url" item is missing or no valid URL.
QUrl loginTarget(const QUrl& productUrl);

} // namespace jex::product_url
