#include <jex_ui_spread/extras/spread_delimited_text.h>

#include <jex/logging/log.h>

#include <QTextStream>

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
    } else if (item.contains(d.column) || item.contains(d.row) || item.contains(QLatin1Char('\r')) ||
               item.contains(QLatin1Char('\n'))) {
        // A line end of any kind ends a row to some reader, whatever the row delimiter is.
        out += d.cell;
        out += item;
        out += d.cell;
    } else {
        out += item;
    }
}

DelimitedTextReader::DelimitedTextReader(const QString& text, const TextDelimiters& delimiters)
    : mText(text), mDelimiters(delimiters), mTwice(delimiters.cell + delimiters.cell) {}

int DelimitedTextReader::find(const QString& delimiter, int from, Found& found) const {
    // Searches only go forward: what a search from before `from` found stands unless it lies
    // before `from`.
    if (found.searched < 0 || found.searched > from || (found.at >= 0 && found.at < from)) {
        found.searched = from;
        found.at = mText.indexOf(delimiter, from);
    }
    return found.at;
}

QStringList DelimitedTextReader::nextRow() {
    QStringList cells;
    const QString& text = mText;
    const TextDelimiters& d = mDelimiters;
    const int n = text.size();
    int& position = mPosition;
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
                if (startsAt(text, close, mTwice)) {
                    search = close + mTwice.size();
                    continue;
                }
                from = close + d.cell.size();
                break;
            }
        }
        const int r = from < n ? find(d.row, from, mRow) : -1;
        const int c = from < n ? find(d.column, from, mColumn) : -1;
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
    DelimitedTextReader reader(text, delimiters);
    while (!reader.atEnd())
        rows.push_back(reader.nextRow());
    return rows;
}

std::vector<QStringList> readClipboardText(const QString& text) {
    return splitDelimitedText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), TextDelimiters());
}

void warnLinesLeftOut(const char* member, const char* what, std::int64_t count, const char* line, std::int64_t last) {
    if (count <= 0)
        return;
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": " << count << ' ' << line << (count == 1 ? " of " : "s of ") << what
          << (count == 1 ? " lies" : " lie")
          << " past the sheet's last " << line << ' ' << last << (count == 1 ? " and is" : " and are")
          << " left out";
    });
}

} // namespace jex::objects::spread
