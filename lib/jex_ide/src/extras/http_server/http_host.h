#pragma once

// Which requests the internal web server takes by the host they name. The server listens on
// the loopback interface only, but a web page whose name a resolver points at 127.0.0.1 makes
// a browser send its requests there too, naming the page's own host: such a request must not
// reach the project's files or the forwarding.

#include "http_message.h"

#include <QtGlobal>

namespace jex::objects::ide::http {

enum class HostCheck {
    Served,  // the request names this server
    Missing, // no "Host", or more than one
    Foreign, // another host or port
};

// A request in origin form ("/..." targets) must name 127.0.0.1, localhost or [::1] (ASCII
// case ignored) with the port it came in on (80 when it names none). One in absolute form
// comes from a client that uses the server as its proxy: its "Host" names the target's own
// host and port, as every such client sends them.
HostCheck checkHost(const Request& request, quint16 localPort);

} // namespace jex::objects::ide::http
