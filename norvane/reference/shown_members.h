#pragma once

// Which declared members the reference shows as rows of their own.

#include <QString>

namespace norvane::reference {

// Members of the runtime's own machinery ("<init>", "__getProperty"): no script names them, and
// the pages leave them out.
inline bool isInternalMember(const QString& name) {
    return name.startsWith(QLatin1Char('<')) || name.startsWith(QStringLiteral("__"));
}

} // namespace norvane::reference
