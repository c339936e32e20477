#pragma once

// The plain text a sheet puts on the clipboard and reads back from it: cells separated by TAB,
// every line ended by LF; a cell holding a double quote, TAB or LF is quoted, its quotes
// doubled. Other spreadsheets read and write the same form.

#include <QString>
#include <QStringList>

#include <vector>

namespace jex::objects::spread {

// Appends one cell's text, quoted where it must be.
void appendClipboardField(QString& out, const QString& cell);
// The rows of cells of a clipboard text; a last line without its LF still counts, an empty
// text has no rows.
std::vector<QStringList> readClipboardText(const QString& text);

} // namespace jex::objects::spread
