#pragma once

// Which shared libraries the test process has mapped, read from /proc/self/maps.

#include <QFile>
#include <QString>

namespace jex::test {

// Whether a file whose name starts with `prefix` ("libQt5Network.so") is mapped now.
inline bool isMapped(const QString& prefix) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.lastIndexOf('/');
        if (slash >= 0 && QString::fromUtf8(line.mid(slash + 1)).startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace jex::test
