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

// The rows of a text one after another. An enclosed cell may hold both delimiters; one that has
// characters after its closing delimiter, or is never closed, keeps its delimiters as they are.
// Where the next delimiters lie is remembered from row to row, so that a text without one of
// them (a single column has no column delimiter) is searched through once, not once a row.
class DelimitedTextReader {
public:
    DelimitedTextReader(const QString& text, const TextDelimiters& delimiters);

    bool atEnd() const { return mPosition >= mText.size(); }
    // Where the next row starts: past the last row's delimiter.
    int position() const { return mPosition; }
    // The cells of the next row; none at the end.
    QStringList nextRow();

private:
    // The next occurrence at or after `from` (-1: none), as far as a search from `searched`
    // on already found it at `at`.
    struct Found {
        int searched = -1;
        int at = -1;
    };
    int find(const QString& delimiter, int from, Found& found) const;

    const QString& mText;
    const TextDelimiters& mDelimiters;
    const QString mTwice;
    int mPosition = 0;
    Found mRow, mColumn;
};
// Every row of the text: a last row delimiter adds no row, an empty text has none.
std::vector<QStringList> splitDelimitedText(const QString& text, const TextDelimiters& delimiters);

// Clipboard text, which other programs may end with CR LF: the default form.
std::vector<QStringList> readClipboardText(const QString& text);

// Says in one W line that `count` lines (the `line` kind: "row" or "column") of what the member
// took (`what`: "the text", "the copied cells") lie past the sheet's `last` line and are left
// out; nothing for none.
void warnLinesLeftOut(const char* member, const char* what, std::int64_t count, const char* line, std::int64_t last);

} // namespace jex::objects::spread
