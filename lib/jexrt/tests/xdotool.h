#pragma once

// Real input on the test's X display: xdotool's pointer and keyboard, as a person's.

#include <QPoint>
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

// A click of the pointer's left button at a point of the screen. Without --sync, which waits
// for a move and so forever when the pointer is there already.
inline bool xdotoolClick(QPoint at) {
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace jex::test
