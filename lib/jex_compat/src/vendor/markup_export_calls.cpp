// The sheet's data, or a block's cells, written as an HTML table or an XML document.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamWriter>

#include <algorithm>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace {

struct MarkupBlock {
    std::int32_t col, row, col2, row2;
};

// The block with its -1 ends as far as the sheet's data reaches, corners in order; false for a
// block outside the sheet.
bool markupBlock(const GridWindow& g, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                 MarkupBlock& block) {
    if (!g.validCol(col) || !g.validCol(col2) || !g.validRow(row) || !g.validRow(row2))
        return false;
    std::int32_t dataCols = 0, dataRows = 0;
    g.dataExtent(dataCols, dataRows);
    if (col == -1 || col2 == -1) {
        col = 1;
        col2 = dataCols;
    }
    if (row == -1 || row2 == -1) {
        row = 1;
        row2 = dataRows;
    }
    block = {std::max(std::min(col, col2), 1), std::max(std::min(row, row2), 1), std::max(col, col2),
             std::max(row, row2)};
    return true;
}


// Column letters: 1 "A", 27 "AA".
QString columnName(std::int32_t col) {
    QString name;
    for (; col > 0; col = (col - 1) / 26)
        name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

bool writeFile(const char16_t* path, const QByteArray& bytes) {
    QFile file(QString::fromUtf16(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The attributes of a tag given as a text ("border=1 class=x"), or none.
QString tagOpen(const char* tag, const char16_t* attributes) {
    QString open = QLatin1Char('<') + QLatin1String(tag);
    if (attributes && *attributes)
        open += QLatin1Char(' ') + QString::fromUtf16(attributes);
    return open + QLatin1Char('>');
}

// A page with the block as a table: a header row of column letters, then one row of cells per
// sheet row, texts escaped and line breaks kept.
int exportHtml(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
               const char16_t* path, const char16_t* title, const char16_t* css, const char16_t* table,
               const char16_t* tr, const char16_t* td, const char16_t* th) {
    const GridWindow* g = gridOf(hwnd);
    MarkupBlock b{};
    if (!g || !path || !markupBlock(*g, col, row, col2, row2, b))
        return 0;
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">");
    if (title && *title)
        html += QStringLiteral("<title>") + QString::fromUtf16(title).toHtmlEscaped() + QStringLiteral("</title>");
    if (css && *css)
        html += QStringLiteral("<style>") + QString::fromUtf16(css) + QStringLiteral("</style>");
    html += QStringLiteral("</head><body>\n") + tagOpen("table", table) + QLatin1Char('\n');
    html += tagOpen("tr", tr);
    for (std::int32_t c = b.col; c <= b.col2; ++c)
        html += tagOpen("th", th) + g->headerText(true, c).toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (std::int32_t r = b.row; r <= b.row2; ++r) {
        html += tagOpen("tr", tr);
        for (std::int32_t c = b.col; c <= b.col2; ++c)
            html += tagOpen("td", td) +
                    g->exportedText(c, r, false, false).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")) +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return writeFile(path, html.toUtf8()) ? 1 : 0;
}

// A document `root` holding one element `collection` per row, each holding one element per
// column named by its letters, with what the cells show or their values; empty cells are left
// out.
int exportXml(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
              const char16_t* path, const char16_t* root, const char16_t* collection, bool unformatted) {
    const GridWindow* g = gridOf(hwnd);
    MarkupBlock b{};
    if (!g || !path || !markupBlock(*g, col, row, col2, row2, b))
        return 0;
    const QString rootName = root && *root ? QString::fromUtf16(root) : QStringLiteral("Sheet");
    const QString rowName = collection && *collection ? QString::fromUtf16(collection) : QStringLiteral("Row");
    // Names that are no XML names would make a document nothing can read.
    static const QRegularExpression xmlName(QStringLiteral("^[A-Za-z_][A-Za-z0-9._-]*$"));
    if (!xmlName.match(rootName).hasMatch() || !xmlName.match(rowName).hasMatch())
        return 0;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(rootName);
    for (std::int32_t r = b.row; r <= b.row2; ++r) {
        xml.writeStartElement(rowName);
        for (std::int32_t c = b.col; c <= b.col2; ++c) {
            const QString text = g->exportedText(c, r, unformatted, false);
            if (!text.isEmpty())
                xml.writeTextElement(columnName(c), text);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && writeFile(path, bytes) ? 1 : 0;
}

} // namespace

extern "C" {

Q_DECL_EXPORT int SSExportToHTML(SS_HWND hwnd, const char16_t* path, int append, const char16_t* logFile) {
    logCall("SSExportToHTML", append, logFile);
    return exportHtml(hwnd, -1, -1, -1, -1, path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

Q_DECL_EXPORT int SSExportToHTMLEx(SS_HWND hwnd, const char16_t* path, int append, const char16_t* logFile,
                                   const char16_t* title, const char16_t* css, const char16_t* table,
                                   const char16_t* tr, const char16_t* td, const char16_t* th) {
    logCall("SSExportToHTMLEx", append, logFile, title, css, table, tr, td, th);
    return exportHtml(hwnd, -1, -1, -1, -1, path, title, css, table, tr, td, th);
}

Q_DECL_EXPORT int SSExportRangeToHTML(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                      std::int32_t row2, const char16_t* path, int append, const char16_t* logFile) {
    logCall("SSExportRangeToHTML", col, row, col2, row2, append, logFile);
    return exportHtml(hwnd, col, row, col2, row2, path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

Q_DECL_EXPORT int SSExportRangeToHTMLEx(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                        std::int32_t row2, const char16_t* path, int append, const char16_t* logFile,
                                        const char16_t* title, const char16_t* css, const char16_t* table,
                                        const char16_t* tr, const char16_t* td, const char16_t* th) {
    logCall("SSExportRangeToHTMLEx", col, row, col2, row2, append, logFile, title, css, table, tr, td, th);
    return exportHtml(hwnd, col, row, col2, row2, path, title, css, table, tr, td, th);
}

Q_DECL_EXPORT int SSExportToXML(SS_HWND hwnd, const char16_t* path, const char16_t* root, const char16_t* collection,
                                int unformatted, const char16_t* logFile) {
    logCall("SSExportToXML", root, collection, unformatted, logFile);
    return exportXml(hwnd, -1, -1, -1, -1, path, root, collection, unformatted != 0);
}

Q_DECL_EXPORT int SSExportRangeToXML(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                     std::int32_t row2, const char16_t* path, const char16_t* root,
                                     const char16_t* collection, int unformatted, const char16_t* logFile) {
    logCall("SSExportRangeToXML", col, row, col2, row2, root, collection, unformatted, logFile);
    return exportXml(hwnd, col, row, col2, row2, path, root, collection, unformatted != 0);
}

} // extern "C"
