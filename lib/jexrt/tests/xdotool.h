#pragma once

// Real input on the test's X display: xdotool's pointer and keyboard, as a person's.

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace jex::test {

inline bool hasXdotool() { return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(); }

// Runs xdotool on the test's display; false when it failed or took longer than ten seconds.
inline bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace jex::test
