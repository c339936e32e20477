// The library's delimited text files: a file loaded into the sheet, the sheet or a block saved as one.

#include "call_log.h"
#include "grid_window.h"
#include "text_lines.h"

#include <jex_compat/vendor/spread_api.h>

#include <QFile>
#include <QStringList>
#include <QVector>

#include <algorithm>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace {

QString decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return QString::fromUtf8(bytes);
}

// The rows of the text, each a list of its cells.
QVector<QStringList> splitText(const QString& text, const QString& quote, const QString& colDelim,
                               const QString& rowDelim) {
    QVector<QStringList> rows;
    QStringList row;
    const bool anyLineEnd = jex::vendor::isLineEnd(rowDelim);
    // The next column and row delimiters at or after the place read, -1 for none, -2 not
    // looked for yet: each is looked for again only once the reading has passed it, so that a
    // text is read in one pass however long its lines.
    int col = -2, line = -2, lineLength = 0;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        QString cell;
        const bool quoted = text.midRef(i).startsWith(quote);
        if (quoted) {
            i += quote.size();
            for (;;) {
                const int close = text.indexOf(quote, i);
                if (close < 0) {
                    // Never closed: the rest of the text.
                    cell += text.midRef(i);
                    i = n;
                    break;
                }
                cell += text.midRef(i, close - i);
                i = close + quote.size();
                if (!text.midRef(i).startsWith(quote))
                    break;
                cell += quote;
                i += quote.size();
            }
        }
        // Up to the next delimiter; after a quoted cell anything before it is dropped. A line
        // end given as the row delimiter stands for every line end.
        if (line != -1 && line < i) {
            lineLength = rowDelim.size();
            line = anyLineEnd ? jex::vendor::nextLineEnd(text, i, lineLength) : text.indexOf(rowDelim, i);
        }
        if (col != -1 && col < i)
            col = text.indexOf(colDelim, i);
        int end = n;
        if (col >= 0 && (line < 0 || col < line))
            end = col;
        else if (line >= 0)
            end = line;
        if (!quoted)
            cell = text.mid(i, end - i);
        row << cell;
        if (end == n) {
            i = n;
        } else if (end == col && (line < 0 || col < line)) {
            i = end + colDelim.size();
            if (i == n)
                row << QString();
        } else {
            i = end + lineLength;
            rows << row;
            row.clear();
        }
    }
    if (!row.isEmpty())
        rows << row;
    return rows;
}

// Delimiters as given, or the defaults for null and empty ones.
struct Delimiters {
    Delimiters(const char16_t* cell, const char16_t* col, const char16_t* row)
        : quote(cell && *cell ? QString::fromUtf16(cell) : QStringLiteral("\"")),
          column(col && *col ? QString::fromUtf16(col) : QStringLiteral("\t")),
          line(row && *row ? QString::fromUtf16(row) : QStringLiteral("\r\n")) {}
    QString quote, column, line;
};

int loadText(SS_HWND hwnd, const char16_t* path, const Delimiters& d) {
    GridWindow* g = gridOf(hwnd);
    if (!g || !path)
        return 0;
    QFile file(QString::fromUtf16(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QVector<QStringList> rows = splitText(decodeText(file.readAll()), d.quote, d.column, d.line);
    g->clearTexts();
    std::int32_t width = 0;
    for (const QStringList& r : rows)
        width = std::max(width, std::int32_t(r.size()));
    g->maxRows = std::max(g->maxRows, std::int32_t(rows.size()));
    g->maxCols = std::max(g->maxCols, width);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                g->cell(c + 1, r + 1).text = rows[r][c];
    g->update();
    return 1;
}

// What an export's flags ask for: the cells' values instead of what they show, the headers'
// texts before the rows and the columns, and "False" for a check box not ticked.
enum : std::int32_t { kUnformatted = 4, kColHeaders = 8, kRowHeaders = 16, kCheckBoxFalse = 32 };

// The block's cells (-1 ends: the sheet's data) written to the file as its flags ask.
int saveText(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
             const char16_t* path, const Delimiters& d, bool utf16, std::int32_t flags) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !path || !g->validCol(col) || !g->validCol(col2) || !g->validRow(row) || !g->validRow(row2))
        return 0;
    std::int32_t dataCols = 0, dataRows = 0;
    g->dataExtent(dataCols, dataRows);
    if (col == -1 || col2 == -1) {
        col = 1;
        col2 = dataCols;
    }
    if (row == -1 || row2 == -1) {
        row = 1;
        row2 = dataRows;
    }
    if (col > col2)
        std::swap(col, col2);
    if (row > row2)
        std::swap(row, row2);
    col = std::max(col, 1);
    row = std::max(row, 1);
    const bool rowHeaders = flags & kRowHeaders;
    QString text;
    const auto put = [&](bool first, const QString& value) {
        if (!first)
            text += d.column;
        if (value.contains(d.quote) || value.contains(d.column) || value.contains(d.line) ||
            value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
            QString doubled = value;
            doubled.replace(d.quote, d.quote + d.quote);
            text += d.quote + doubled + d.quote;
        } else {
            text += value;
        }
    };
    if (flags & kColHeaders) {
        if (rowHeaders)
            put(true, QString());
        for (std::int32_t c = col; c <= col2; ++c)
            put(c == col && !rowHeaders, g->headerText(true, c));
        text += d.line;
    }
    for (std::int32_t r = row; r <= row2; ++r) {
        if (rowHeaders)
            put(true, g->headerText(false, r));
        for (std::int32_t c = col; c <= col2; ++c)
            put(c == col && !rowHeaders, g->exportedText(c, r, flags & kUnformatted, flags & kCheckBoxFalse));
        text += d.line;
    }
    QFile file(QString::fromUtf16(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const QByteArray bytes = utf16 ? QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                                            text.size() * 2)
                                   : text.toUtf8();
    return file.write(bytes) == bytes.size() ? 1 : 0;
}

} // namespace

namespace jex::vendor {

void GridWindow::clearTexts() {
    for (Cell& c : mCells) {
        c.text.clear();
        c.formula.clear();
    }
}

} // namespace jex::vendor

extern "C" {

Q_DECL_EXPORT int SSLoadTextFile(SS_HWND hwnd, const char16_t* path, const char16_t* cellDelim,
                                 const char16_t* colDelim, const char16_t* rowDelim, std::int32_t flags,
                                 const char16_t* logFile) {
    logCall("SSLoadTextFile", cellDelim, colDelim, rowDelim, flags, logFile);
    return loadText(hwnd, path, Delimiters(cellDelim, colDelim, rowDelim));
}

Q_DECL_EXPORT int SSLoadTabFile(SS_HWND hwnd, const char16_t* path) {
    logCall("SSLoadTabFile");
    return loadText(hwnd, path, Delimiters(nullptr, nullptr, nullptr));
}

Q_DECL_EXPORT int SSExportToTextFile(SS_HWND hwnd, const char16_t* path, const char16_t* cellDelim,
                                     const char16_t* colDelim, const char16_t* rowDelim, std::int32_t flags,
                                     const char16_t* logFile) {
    logCall("SSExportToTextFile", cellDelim, colDelim, rowDelim, flags, logFile);
    return saveText(hwnd, -1, -1, -1, -1, path, Delimiters(cellDelim, colDelim, rowDelim), false, flags);
}

Q_DECL_EXPORT int SSExportToTextFileU(SS_HWND hwnd, const char16_t* path, const char16_t* cellDelim,
                                      const char16_t* colDelim, const char16_t* rowDelim, std::int32_t flags,
                                      const char16_t* logFile) {
    logCall("SSExportToTextFileU", cellDelim, colDelim, rowDelim, flags, logFile);
    return saveText(hwnd, -1, -1, -1, -1, path, Delimiters(cellDelim, colDelim, rowDelim), true, flags);
}

Q_DECL_EXPORT int SSExportRangeToTextFile(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                          std::int32_t row2, const char16_t* path, const char16_t* cellDelim,
                                          const char16_t* colDelim, const char16_t* rowDelim, std::int32_t flags,
                                          const char16_t* logFile) {
    logCall("SSExportRangeToTextFile", col, row, col2, row2, cellDelim, colDelim, rowDelim, flags, logFile);
    return saveText(hwnd, col, row, col2, row2, path, Delimiters(cellDelim, colDelim, rowDelim), false, flags);
}

Q_DECL_EXPORT int SSExportRangeToTextFileU(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                           std::int32_t row2, const char16_t* path, const char16_t* cellDelim,
                                           const char16_t* colDelim, const char16_t* rowDelim, std::int32_t flags,
                                           const char16_t* logFile) {
    logCall("SSExportRangeToTextFileU", col, row, col2, row2, cellDelim, colDelim, rowDelim, flags, logFile);
    return saveText(hwnd, col, row, col2, row2, path, Delimiters(cellDelim, colDelim, rowDelim), true, flags);
}

Q_DECL_EXPORT int SSSaveTabFile(SS_HWND hwnd, const char16_t* path) {
    logCall("SSSaveTabFile");
    // The data as the tab file loads it back.
    return saveText(hwnd, -1, -1, -1, -1, path, Delimiters(nullptr, nullptr, nullptr), false, kUnformatted);
}

Q_DECL_EXPORT int SSSaveTabFileU(SS_HWND hwnd, const char16_t* path) {
    logCall("SSSaveTabFileU");
    return saveText(hwnd, -1, -1, -1, -1, path, Delimiters(nullptr, nullptr, nullptr), true, kUnformatted);
}

} // extern "C"
