#include <jex_ui_spread/extras/spread_delimited_text.h>

namespace jex::objects::spread {

namespace {

bool startsAt(const QString& text, int position, const QString& part) {
    return text.midRef(position, part.size()) == part;
}

// An enclosed cell loses its enclosing delimiters and reads its doubled ones once.
QString unenclosed(QString cell, const TextDelimiters& d) {
    const int n = d.cell.size();
    if (cell.size() < 2 * n || !cell.startsWith(d.cell) || !cell.endsWith(d.cell))
        return cell;
    return cell.mid(n, cell.size() - 2 * n).replace(d.cell + d.cell, d.cell);
}

} // namespace

TextDelimiters::TextDelimiters()
    : cell(QStringLiteral("\"")), column(QStringLiteral("\t")), row(QStringLiteral("\n")) {}

TextDelimiters::TextDelimiters(const QString& cellDelim, const QString& columnDelim, const QString& rowDelim)
    : TextDelimiters() {
    if (!cellDelim.isEmpty())
        cell = cellDelim;
    if (!columnDelim.isEmpty())
        column = columnDelim;
    if (!rowDelim.isEmpty())
        row = rowDelim;
}

void appendDelimitedField(QString& out, const QString& item, const TextDelimiters& d) {
    if (item.contains(d.cell)) {
        out += d.cell;
        out += QString(item).replace(d.cell, d.cell + d.cell);
        out += d.cell;
    } else if (item.contains(d.column) || item.contains(d.row)) {
        out += d.cell;
        out += item;
        out += d.cell;
    } else {
        out += item;
    }
}

QStringList splitTextRow(const QString& text, int& position, const TextDelimiters& d) {
    QStringList cells;
    const int n = text.size();
    const QString twice = d.cell + d.cell;
    while (position < n) {
        const int m = position;
        if (startsAt(text, m, d.column)) {
            cells.append(QString());
            position = m + d.column.size();
            continue;
        }
        // Delimiters inside an enclosed cell do not count: search from its closing delimiter on.
        int from = m;
        if (startsAt(text, m, d.cell)) {
            int search = m + d.cell.size();
            for (;;) {
                const int close = text.indexOf(d.cell, search);
                if (close < 0) {
                    from = n;
                    break;
                }
                if (startsAt(text, close, twice)) {
                    search = close + twice.size();
                    continue;
                }
                from = close + d.cell.size();
                break;
            }
        }
        const int r = from < n ? text.indexOf(d.row, from) : -1;
        const int c = from < n ? text.indexOf(d.column, from) : -1;
        if (r < 0 && c < 0) {
            cells.append(unenclosed(text.mid(m), d));
            position = n;
            break;
        }
        if (c >= 0 && (r < 0 || c < r)) {
            cells.append(unenclosed(text.mid(m, c - m), d));
            position = c + d.column.size();
            continue;
        }
        cells.append(unenclosed(text.mid(m, r - m), d));
        position = r + d.row.size();
        break;
    }
    return cells;
}

std::vector<QStringList> splitDelimitedText(const QString& text, const TextDelimiters& delimiters) {
    std::vector<QStringList> rows;
    int position = 0;
    while (position < text.size())
        rows.push_back(splitTextRow(text, position, delimiters));
    return rows;
}

std::vector<QStringList> readClipboardText(const QString& text) {
    return splitDelimitedText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), TextDelimiters());
}

} // namespace jex::objects::spread
