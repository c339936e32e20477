#pragma once

// Books of the older binary Excel format (BIFF8, the ".xls" of Excel 97 to 2003, inside a
// compound file): what of a sheet the library carries through it, written and read.
//
// Carried: each cell's value (text, number, boolean or error), its formula when the formula is
// one the library calculates, its number format and lock, the columns' widths and the rows'
// heights, hidden lines and spans. Not carried: fonts, colours, borders and alignment, cell
// notes, pictures, charts, names and links to other sheets or books; a formula of a function
// the library does not calculate comes in as its value. A book that is encrypted, or of an
// older Excel version, is refused with the reason.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

namespace jex::vendor {

struct XlsCell {
    enum class Kind : std::uint8_t { Text, Number, Boolean, Error };
    std::int32_t col = 0, row = 0; // from 1
    Kind kind = Kind::Text;
    QString text;       // a text, or an error's name ("#DIV/0!")
    double number = 0;  // a number, or a boolean's 0 and 1
    QString formula;    // without its "=", empty for a plain value; the value is its result
    QString numberFormat; // Excel's number format; empty for General
    bool locked = true;
};

struct XlsSpan {
    std::int32_t col, row, cols, rows;
};

struct XlsSheet {
    QString name;
    std::vector<XlsCell> cells; // in row order, each row's by column
    QHash<std::int32_t, int> colWidths, rowHeights; // pixels, by line
    QSet<std::int32_t> hiddenCols, hiddenRows;
    std::vector<XlsSpan> spans;
    bool protectedSheet = false;
};

struct XlsBook {
    std::vector<XlsSheet> sheets;
    bool dates1904 = false;
};

// The format's limits.
constexpr std::int32_t kXlsMaxRows = 65536;
constexpr std::int32_t kXlsMaxCols = 256;
constexpr int kXlsMaxText = 32767;
constexpr int kXlsMaxFormulaText = 8192;

// The book's file; empty, with the reason in `why`, for a book the format cannot hold (a cell
// past its last row or column, a text longer than it takes, a sheet name it does not allow).
QByteArray xlsFileOf(const XlsBook& book, QString& why);

// The book in the file; false with the reason in `why`.
bool readXlsFile(const QByteArray& file, XlsBook& book, QString& why);

// Whether a sheet name is one the format allows: 1 to 31 characters, none of : \ / ? * [ ],
// not beginning or ending with an apostrophe.
bool xlsSheetNameAllowed(const QString& name);

} // namespace jex::vendor
