#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The texts that print wrote: the debug entries of the DbgLog category, without the colours,
// time, thread and actor that the terminal's line form puts around them.
inline QStringList printedLines(const QString& output) {
    static const QRegularExpression colour(QStringLiteral("\x1b\\[[0-9;]*m"));
    static const QRegularExpression entry(
        QStringLiteral("^\\d{2,}:\\d{2}\\.\\d{3}'\\d{3} D DbgL [0-9a-f]{4} \\[[0-9a-f]{6}\\] (.*)$"));
    QStringList lines;
    for (QString line : output.split(QLatin1Char('\n'))) {
        line.remove(colour);
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch())
            lines << m.captured(1);
    }
    return lines;
}
