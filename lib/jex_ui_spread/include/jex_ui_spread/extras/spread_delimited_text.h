#pragma once

// Delimited text, the form in which a sheet exchanges blocks of cells with files and with the
// clipboard: rows separated by a row delimiter, cells by a column delimiter, and a cell that
// holds a delimiter enclosed in the cell delimiter, which is written twice inside. Cells are
// never trimmed. Other spreadsheets read and write the tab-separated default form.

#include <QString>
#include <QStringList>

#include <vector>

namespace jex::objects::spread {

struct TextDelimiters {
    // A double quote encloses, TAB separates cells, LF rows.
    TextDelimiters();
    // The same, where a given delimiter is not empty.
    TextDelimiters(const QString& cell, const QString& column, const QString& row);

    QString cell;
    QString column;
    QString row;
};

// Appends one item (a cell's text or a title), enclosed where a reader needs it.
void appendDelimitedField(QString& out, const QString& item, const TextDelimiters& delimiters);

// The cells of the row that starts at `position`, which moves past the row's delimiter; none at
// or past the end. An enclosed cell may hold both delimiters; one that has characters after its
// closing delimiter, or is never closed, keeps its delimiters as they are.
QStringList splitTextRow(const QString& text, int& position, const TextDelimiters& delimiters);
// Every row of the text: a last row delimiter adds no row, an empty text has none.
std::vector<QStringList> splitDelimitedText(const QString& text, const TextDelimiters& delimiters);

// Clipboard text, which other programs may end with CR LF: the default form.
std::vector<QStringList> readClipboardText(const QString& text);

} // namespace jex::objects::spread
