#pragma once

// What every part of a reference page shares: its pieces of Markdown and which members it shows.

#include <QChar>
#include <QString>

namespace norvane::reference {

// A table cell: no line breaks, no column bars.
inline QString cell(QString text) {
    text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return text;
}

inline QString code(const QString& text) {
    return text.isEmpty() ? QString() : QLatin1Char('`') + cell(text) + QLatin1Char('`');
}

// Members of the runtime's own machinery ("<init>", "__getProperty"): no script names them.
inline bool isInternal(const QString& name) {
    return name.startsWith(QLatin1Char('<')) || name.startsWith(QStringLiteral("__"));
}

} // namespace norvane::reference
