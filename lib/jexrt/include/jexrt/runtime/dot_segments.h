#pragma once

// The "." and ".." segments of a URL's path resolved, as the runtime's client sends a request
// target and the IDE's web server reads one: "/a/./b/../x" is "/a/x", "/a/b/.." is "/a/".

#include <QString>

namespace jex {

// The path with its dot segments removed (RFC 3986, 5.2.4, for a path that begins with "/"):
// a ".." above the root stays at the root, and a last "." or ".." leaves the folder's slash.
// The dots must be plain: percent-encoded ones are decoded before, as QUrl does.
QString removeDotSegments(const QString& path);

} // namespace jex
