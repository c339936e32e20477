#pragma once

// The path of a requested URL as the internal web server reads it before it matches a base
// URL: "." and ".." segments resolved, also when their dots come percent-encoded, as a client
// resolves them; and the checks that refuse a path that would reach outside its base, or hold
// a NUL, once whoever maps it to a file has decoded it.

#include <QString>

namespace jex::objects::ide::http {

// The text with the percent-encoded unreserved characters of its path decoded ("%2e" is ".",
// "%73" is "s") and the path's dot segments resolved; scheme, host, query and fragment stay as
// they are. An absolute URL's path starts after its authority; any other text is all path.
QString withoutDotSegments(const QString& url);

// The absolute URL with its scheme and host in lower case and a port that is the scheme's
// default (":80" for http, ":443" for https) left out, as they name the same server; user
// information, path, query and fragment stay as they are. Any other text is returned as it is.
QString withCanonicalAuthority(const QString& url);

// Whether the text holds a NUL, as it stands or once its percent-encoded bytes are decoded
// (as often as they decode further).
bool holdsNul(const QString& text);

// Whether a path below a base climbs above it: decoded as `holdsNul` decodes it and read as a
// file path ("/" and "\" both separate), a ".." leaves more folders than it entered. A query
// is not part of the path.
bool climbsAboveStart(const QString& path);

} // namespace jex::objects::ide::http
