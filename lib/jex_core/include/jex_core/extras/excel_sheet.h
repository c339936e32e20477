#pragma once

// One worksheet of an Excel workbook (ExcelDocument), with 1-based rows and columns, print
// margins in centimetres, cell strings escaped as the workbook format escapes them, and the
// workbook theme; and ExcelThemeColor, one colour of a cell format.

#include <jex_core/xlsx/xlsx_color.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace jex::xlsx {
class Worksheet;
}

namespace jex::objects::core {

class ExcelFormat;

enum ThemeColorType : std::int32_t { ColorTypeNone = 0, ColorTypeIndexed = 1, ColorTypeRgb = 2, ColorTypeTheme = 3 };

enum CellType : std::int32_t {
    CellBoolean = 0,
    CellNumber = 1,
    CellError = 2,
    CellSharedString = 3,
    CellString = 4,
    CellInlineString = 5
};

enum FormulaType : std::int32_t {
    FormulaNone = -1,
    FormulaNormal = 0,
    FormulaArray = 1,
    FormulaDataTable = 2,
    FormulaShared = 3
};

enum PrintOrientation : std::int32_t { OrientationDefault = 0, OrientationPortrait = 1, OrientationLandscape = 2 };

enum PrintPaperSize : std::int32_t { PaperSizeA3 = 8, PaperSizeA4 = 9, PaperSizeB4 = 12 };

class ExcelThemeColor {
public:
    ExcelThemeColor();
    explicit ExcelThemeColor(const QColor& color);
    ExcelThemeColor(ThemeColorType type, long long index);
    explicit ExcelThemeColor(const xlsx::Color& color);
    ExcelThemeColor(const ExcelThemeColor&) = default;
    ExcelThemeColor& operator=(const ExcelThemeColor&) = default;

    ThemeColorType getColorType() const { return mType; }
    long long getIndex() const { return mIndex; }
    double getTint() const { return mTint; }
    QColor getColor() const { return mColor; }

    void setRgbColor(const QColor& color);
    void setIndexedColor(long long index);
    void setThemeColor(long long index, double tint);
    void clear();
    bool isValid() const;

    // Resolves an indexed or theme colour into getColor (theme colours from the list, in the
    // order of the workbook's colour scheme).
    void attachRgbColor(const QList<QColor>& themeColors);
    static QColor getTintedColor(const QColor& color, double tint);
    // The 66 colours of the indexed palette: SpreadsheetML's 64, then the application's
    // window-text and window colours.
    static QColor indexedColor(long long index);

    // The workbook library's value of this colour.
    xlsx::Color toXlsxColor() const;

    bool operator<(const ExcelThemeColor& other) const;
    bool operator==(const ExcelThemeColor& other) const { return !(*this < other) && !(other < *this); }
    bool operator!=(const ExcelThemeColor& other) const { return !(*this == other); }

private:
    // The position in the colour scheme of a format's theme colour number (light and dark
    // swap places).
    static long long getCorrectedThemeIndex(long long index);

    ThemeColorType mType;
    long long mIndex;
    double mTint;
    QColor mColor;
};

class ExcelSheet : public QObject {
public:
    ExcelSheet(xlsx::Worksheet* worksheet, QObject* parent);
    ~ExcelSheet() override;

    xlsx::Worksheet* worksheet() const { return mWorksheet; }

    QString getTitle() const;
    bool setTitle(const QString& name);

    QVariant getCell(int row, int column) const;
    void setCell(int row, int column, const QVariant& value);
    void setCellData(int row, int column, const QVariant& value, const ExcelFormat& format);
    // A text cell, escaped as setCellData stores texts, also for a text that begins with "=".
    void setText(int row, int column, const QString& text, const ExcelFormat& format);
    void setBlank(int row, int column, const ExcelFormat& format);
    // An error value cell of the name (#N/A, #DIV/0!...).
    void setError(int row, int column, const QString& name, const ExcelFormat& format);
    void setBoolean(int row, int column, bool value, const ExcelFormat& format);
    void setNumeric(int row, int column, double value, const ExcelFormat& format);
    void setString(int row, int column, const QString& value, const ExcelFormat& format);
    void setDateTime(int row, int column, const QDateTime& value, const ExcelFormat& format);
    void setTime(int row, int column, const QTime& value, const ExcelFormat& format);
    void setFormula(int row, int column, const QString& formula, const ExcelFormat& format);
    void setCellRichStringHtml(int row, int column, const string_t& html, const ExcelFormat& format);

    CellType cellType(int row, int column) const;
    ExcelFormat cellFormat(int row, int column) const;
    bool cellHasFormula(int row, int column) const;
    FormulaType cellFormulaType(int row, int column) const;
    QString cellFormulaText(int row, int column) const;
    bool cellisFormulaValid(int row, int column) const;
    // What the worksheet (and its workbook) held beside cells and formats: "hyperlinks", "cell
    // comments", "defined names".
    QStringList contentsBesideCells() const;
    // The block of the array formula at its first cell ("C1:C3"), empty for another cell.
    QString cellArrayFormulaRange(int row, int column) const;
    // The file's value of a formula cell's result, invalid for none; an error value as its name.
    QVariant cellFormulaResult(int row, int column, bool* error) const;
    // An array formula (without "=") over the block, written at its first cell.
    void setArrayFormula(int row, int column, const QString& formula, const QString& range, const ExcelFormat& format);
    bool cellisDateTime(int row, int column) const;
    QDateTime cellDateTime(int row, int column) const;
    bool cellisRichString(int row, int column) const;
    // An error value without a formula: what the file wrote, or a workbook's typed #N/A.
    bool cellisError(int row, int column) const;
    QString cellRichStringHtml(int row, int column) const;

    int firstRow() const;
    int lastRow() const;
    int firstColumn() const;
    int lastColumn() const;
    int rows() const;
    int columns() const;

    double getRowHeight(int row) const;
    // The height of the rows without a height of their own.
    void setDefaultRowHeight(double height);
    void setRowHeight(int row, double height);
    double getColumnWidth(int column) const;
    void setColumnWidth(int column, double width);
    bool getRowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool getColumnHidden(int column) const;
    void setColumnHidden(int column, bool hidden);
    ExcelFormat rowFormat(int row) const;
    ExcelFormat columnFormat(int column) const;
    void setRowFormat(int row, const ExcelFormat& format);
    void setColumnFormat(int column, const ExcelFormat& format);

    bool mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
    bool unmergeCells(int row, int column);
    int getMergeCount() const;
    int getMergedRangeFirstRow(int index) const;
    int getMergedRangeFirstColumn(int index) const;
    int getMergedRangeLastRow(int index) const;
    int getMergedRangeLastColumn(int index) const;

    bool getGridLineVisible() const;
    void setGridLineVisible(bool visible);
    bool getHeaderVisible() const;
    void setHeaderVisible(bool visible);
    bool getProtected() const;
    void setProtected(bool isProtected);

    bool getPrintBlackAndWhite() const;
    void setPrintBlackAndWhite(bool blackAndWhite);
    double getPrintMarginLeft() const;
    double getPrintMarginRight() const;
    double getPrintMarginTop() const;
    double getPrintMarginBottom() const;
    double getPrintMarginHeader() const;
    double getPrintMarginFooter() const;
    void setPrintMarginLeft(double centimetres);
    void setPrintMarginRight(double centimetres);
    void setPrintMarginTop(double centimetres);
    void setPrintMarginBottom(double centimetres);
    void setPrintMarginHeader(double centimetres);
    void setPrintMarginFooter(double centimetres);
    PrintOrientation getPrintOrientation() const;
    void setPrintOrientation(PrintOrientation orientation);
    PrintPaperSize getPrintPaperSize() const;
    void setPrintPaperSize(PrintPaperSize size);
    long long getPrintScale() const;
    void setPrintScale(long long scale);
    QList<int> getPrintRowBreaks() const;
    QList<int> getPrintColBreaks() const;
    void setPrintRowBreaks(const QList<int>& breaks);
    void setPrintColBreaks(const QList<int>& breaks);
    // The print settings of a new sheet of this library (A4, no margins), and the default theme.
    void clearPrintSetting();

    QList<QColor> themeColors() const;
    QString themeMajorFontName() const;
    QString themeMinorFontName() const;
    const QByteArray& themeXmlData() const;
    // Non-empty data replaces the raw theme only; empty data restores the default theme.
    void setThemeXmlData(const QByteArray& xml);

    // Replaces the worksheet by a new empty one of the same name and position; the document's
    // other wrappers of the old worksheet are deleted.
    void clear();
    // Empties cells, merges and row and column records; name, view and print settings stay.
    void clearContents();
    // Each cell the worksheet holds, row by row.
    void visitCells(const std::function<void(int row, int column)>& visit) const;

    static QVariant primitiveToQVariant(const Primitive& primitive);
    static Primitive qvariantToPrimitive(const QVariant& variant);

private:
    QString escapeExcelString(const QString& text) const;
    QString unescapeExcelString(const QString& text) const;

    xlsx::Worksheet* mWorksheet;
};

} // namespace jex::objects::core
