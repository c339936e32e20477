#pragma once

// One worksheet in memory: cells by row and column (1-based, rows 1 to 1048576, columns 1 to
// 16384; writes outside are ignored), row and column records, merged ranges, view,
// protection and print settings.

#include <jex_core/xlsx/xlsx_cell.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class QXmlStreamWriter;

namespace jex::xlsx {

class PartReader;
class SharedStrings;
class Styles;
class Workbook;

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    bool operator==(const CellRange& o) const {
        return firstRow == o.firstRow && firstColumn == o.firstColumn && lastRow == o.lastRow &&
               lastColumn == o.lastColumn;
    }
};

// "A1" from 1-based row and column; "AB" for a column; 0 and an empty text for a bad reference.
QString cellReference(int row, int column);
QString columnName(std::int64_t column);
bool parseCellReference(const QString& text, int& row, int& column);
bool parseRange(const QString& text, CellRange& range);

struct LineRecord {
    double size = 0; // row height in points, column width in characters; 0: the sheet's default
    bool hidden = false;
    Format format;
};

// What the worksheet's sheet-format element says about rows and columns without records.
struct SheetFormatDefaults {
    double baseColumnWidth = 8;
    double defaultColumnWidth = 8.43;
    double defaultRowHeight = 15;
    bool customHeight = false;
    bool zeroHeight = false;
    int outlineLevelRow = 0;
    int outlineLevelColumn = 0;
};

// Inches, as the file stores them; the defaults of a new worksheet.
struct PrintSettings {
    double marginLeft = 0.7;
    double marginRight = 0.7;
    double marginTop = 0.75;
    double marginBottom = 0.75;
    double marginHeader = 0.3;
    double marginFooter = 0.3;
    int paperSize = 1;
    long long scale = 100;
    int orientation = 0; // 0 default, 1 portrait, 2 landscape
    bool blackAndWhite = false;
    // Explicit paper dimensions a loaded sheet carried; setting the paper size drops them.
    QString paperWidth;
    QString paperHeight;
    QList<int> rowBreaks;
    QList<int> columnBreaks;
};

class Worksheet {
public:
    Worksheet(Workbook& workbook, const QString& name);

    Workbook& workbook() const { return mWorkbook; }
    const QString& name() const { return mName; }
    void setName(const QString& name) { mName = name; }

    // Null when there is no cell.
    const Cell* cellAt(int row, int column) const;
    // Stores the cell; false outside the limits.
    bool setCellAt(int row, int column, Cell&& cell);
    bool removeCell(int row, int column);
    const std::map<std::uint64_t, Cell>& cells() const { return mCells; }
    // The position of each cell, row by row.
    void visitCells(const std::function<void(int row, int column)>& visit) const;

    // Writers of the cell kinds; false outside the limits or for a value they cannot store.
    // The general writer turns a text that starts with "=" into a formula, and one that starts
    // like a web, mail or file address, and a URL, into a text cell with a hyperlink to it.
    bool write(int row, int column, const QVariant& value, const Format& format);
    // A text cell whatever the text begins with; an address gets its hyperlink as above.
    bool writeText(int row, int column, const QString& text, const Format& format);
    bool writeBlank(int row, int column, const Format& format);
    bool writeBool(int row, int column, bool value, const Format& format);
    bool writeError(int row, int column, const QString& name, const Format& format);
    bool writeNumeric(int row, int column, double value, const Format& format);
    bool writeString(int row, int column, const QString& value, const Format& format);
    bool writeRichString(int row, int column, const RichString& value, const Format& format);
    bool writeDateTime(int row, int column, const QDateTime& value, const Format& format);
    bool writeTime(int row, int column, const QTime& value, const Format& format);
    // Without a result the cell carries no cached value: readers then compute the formula
    // rather than show a made-up 0.
    bool writeFormula(int row, int column, const QString& formula, const Format& format,
                      const QVariant& result = QVariant());
    // An array formula (without "=") over the block `range` ("C1:C3") that begins at the cell.
    bool writeArrayFormula(int row, int column, const QString& formula, const QString& range, const Format& format);

    // The used range; (-1, -2) pairs without cells.
    int firstRow() const;
    int lastRow() const;
    int firstColumn() const;
    int lastColumn() const;

    std::map<int, LineRecord>& rowRecords() { return mRows; }
    const std::map<int, LineRecord>& rowRecords() const { return mRows; }
    std::map<int, LineRecord>& columnRecords() { return mColumns; }
    const std::map<int, LineRecord>& columnRecords() const { return mColumns; }
    SheetFormatDefaults& formatDefaults() { return mDefaults; }
    const SheetFormatDefaults& formatDefaults() const { return mDefaults; }

    // Empties every cell of the range but the first; false for a single cell or a first cell
    // outside the limits.
    bool mergeCells(const CellRange& range, const Format& format);
    // The range whose first cell is (row, column).
    bool unmergeCells(int row, int column);
    const QList<CellRange>& mergedCells() const { return mMerges; }
    // The hyperlink targets of cells, row-major.
    const std::map<std::uint64_t, QString>& hyperlinks() const { return mHyperlinks; }

    bool gridLinesVisible = true;
    bool rowColumnHeadersVisible = true;
    bool tabSelected = false;
    bool isProtected = false;
    // The worksheet read had cell comments, which it does not keep.
    bool heldComments = false;
    PrintSettings print;

    // Empties the content: cells, merges, row and column records; the used range is then the
    // one cell A1 until a cell is written.
    void clearContents();

    // The worksheet part; shared strings and styles are collected for the whole workbook.
    // Hyperlinks refer to the part's relationships "rId1", "rId2" ... in hyperlinks() order.
    void writeXml(QXmlStreamWriter& writer, SharedStrings& strings, Styles& styles) const;
    // `links`: the external targets of the part's relationships by id.
    bool readXml(PartReader& reader, const SharedStrings& strings, const Styles& styles,
                 const QHash<QString, QString>& links);

private:
    static std::uint64_t key(int row, int column) { return std::uint64_t(row) << 14 | std::uint64_t(column - 1); }

    Workbook& mWorkbook;
    QString mName;
    // Row-major order: row << 14 | column - 1.
    std::map<std::uint64_t, Cell> mCells;
    std::map<int, LineRecord> mRows;
    std::map<int, LineRecord> mColumns;
    SheetFormatDefaults mDefaults;
    QList<CellRange> mMerges;
    std::map<std::uint64_t, QString> mHyperlinks;
    bool mEmptied = false;
};

} // namespace jex::xlsx
