// The "Host" rule of the internal web server.

#include "http_host.h"

namespace jex::objects::ide::http {

namespace {

// The port of a "host[:port]" text, 80 without one; -1 when it is not a port.
int portOf(const QByteArray& authority, int hostEnd) {
    if (hostEnd == authority.size())
        return 80;
    if (authority.at(hostEnd) != ':' || hostEnd + 1 == authority.size() || authority.size() - hostEnd > 6)
        return -1;
    int port = 0;
    for (int i = hostEnd + 1; i < authority.size(); ++i) {
        const char c = authority.at(i);
        if (c < '0' || c > '9')
            return -1;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : -1;
}

bool namesLoopback(const QByteArray& authority, quint16 localPort) {
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
        const QByteArray host(name);
        if (authority.size() >= host.size() && authority.left(host.size()).compare(host, Qt::CaseInsensitive) == 0 &&
            portOf(authority, host.size()) == localPort)
            return true;
    }
    return false;
}

// The authority of an absolute http or https target: its text between "//" and the path.
QByteArray authorityOf(const QByteArray& target) {
    const int from = target.indexOf("//") + 2;
    int end = from;
    while (end < target.size() && target.at(end) != '/' && target.at(end) != '?' && target.at(end) != '#')
        ++end;
    return target.mid(from, end - from);
}

} // namespace

HostCheck checkHost(const Request& request, quint16 localPort) {
    int count = 0;
    QByteArray host;
    for (const auto& [name, value] : request.headers) {
        if (name.compare("Host", Qt::CaseInsensitive) == 0) {
            ++count;
            host = value;
        }
    }
    if (count != 1 || host.isEmpty())
        return HostCheck::Missing;
    if (request.target.startsWith('/'))
        return namesLoopback(host, localPort) ? HostCheck::Served : HostCheck::Foreign;
    return host.compare(authorityOf(request.target), Qt::CaseInsensitive) == 0 ? HostCheck::Served : HostCheck::Foreign;
}

} // namespace jex::objects::ide::http
