#include <jex_ui_spread/extras/spread_clipboard_text.h>

namespace jex::objects::spread {

void appendClipboardField(QString& out, const QString& cell) {
    const bool quoted = cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\t')) ||
                        cell.contains(QLatin1Char('\n'));
    if (!quoted) {
        out += cell;
        return;
    }
    out += QLatin1Char('"');
    for (const QChar c : cell) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

std::vector<QStringList> readClipboardText(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    bool pending = false; // a row has begun and is not yet stored
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        pending = true;
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            inQuotes = true;
        } else if (c == QLatin1Char('\t')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF from other programs ends a line once.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row.append(field);
            field.clear();
            rows.push_back(row);
            row.clear();
            pending = false;
        } else {
            field += c;
        }
    }
    if (pending) {
        row.append(field);
        rows.push_back(row);
    }
    return rows;
}

} // namespace jex::objects::spread
