#pragma once

// The user names and passwords that SOCKS5 proxies took, each proxy's ("host:port") kept for
// the whole process, as an HTTP proxy's answered login goes with the next requests: every later
// way through that proxy, of whichever actor, offers it first rather than asking the user again.
// A proxy that refuses it no longer gets it.

#include "http_access_manager.h"

#include <QString>

#include <optional>

namespace jex::loader::socks5_logins {

std::optional<HttpAccessManager::Credentials> known(const QString& proxy);
void remember(const QString& proxy, const HttpAccessManager::Credentials& credentials);
// Forgets the proxy's login when it is the one refused (another may have taken its place).
void forget(const QString& proxy, const HttpAccessManager::Credentials& refused);

} // namespace jex::loader::socks5_logins
