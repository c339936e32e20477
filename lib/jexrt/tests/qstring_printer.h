#pragma once

// Texts in failure messages, readable: quoted, with line breaks and tabs escaped.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    QString shown = text;
    shown.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
    *os << '"' << shown.replace(QLatin1String("\t"), QLatin1String("\\t")).toStdString() << '"';
}

