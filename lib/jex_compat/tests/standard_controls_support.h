#pragma once

// The compatibility archive's standard controls as a compatibility-mode actor meets them: the
// archive's own script, read from the library's scripts folder; it builds on the standard
// group ("plugin://jex_compat/Standard/Prepare"), which the actor imports first.

#include "compat_actor_support.h"

#include <QFile>

#include <string>

namespace jex::test {

// The text of a file of the compatibility archive; empty when it cannot be read.
inline std::string archiveScript(const char* name) {
    QFile file(QStringLiteral(COMPAT_SCRIPTS "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

inline std::string standardControls() { return archiveScript("standard_controls.jex"); }

} // namespace jex::test
