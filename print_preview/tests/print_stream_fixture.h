#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A test stream written by make_stream.py with Python's struct and zlib.
inline QByteArray printStream(const char* name)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(PRINTWELL_MAKE_STREAM), QString::fromLatin1(name)});
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return QByteArray();
    return python.readAllStandardOutput();
}
