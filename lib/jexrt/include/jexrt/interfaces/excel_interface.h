#pragma once

#include <jex/types/string.h>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <any>
#include <cstdint>
#include <functional>

namespace jex {

// A worksheet of a workbook, as the core library's spreadsheet sheet object offers it; the
// spreadsheet library exports and imports its sheets through it. Formats are values whose
// content the implementation defines. Found with a dynamic cast beside IJEXObject.
class IJEXExcelSheetObject {
public:
    IJEXExcelSheetObject() = default;
    IJEXExcelSheetObject(const IJEXExcelSheetObject&) = default;
    IJEXExcelSheetObject& operator=(const IJEXExcelSheetObject&) = default;
    virtual ~IJEXExcelSheetObject() = default;

    // The used range.
    virtual std::int64_t firstRow() const = 0;
    virtual std::int64_t lastRow() const = 0;
    virtual std::int64_t firstColumn() const = 0;
    virtual std::int64_t lastColumn() const = 0;
    virtual std::int64_t rowCount() const = 0;
    virtual std::int64_t columnCount() const = 0;
    virtual bool isProtected() const = 0;

    virtual double rowHeight(std::int64_t row) const = 0;
    virtual std::any rowFormat(std::int64_t row) = 0;
    virtual bool isRowHidden(std::int64_t row) const = 0;
    virtual double columnWidth(std::int64_t column) const = 0;
    virtual std::any columnFormat(std::int64_t column) = 0;
    virtual bool isColumnHidden(std::int64_t column) const = 0;

    virtual QVariant getCell(std::int64_t row, std::int64_t column) = 0;
    // Whether the cell holds a formula.
    virtual bool cellisFormulaValid(std::int64_t row, std::int64_t column) const = 0;
    virtual QString cellFormulaText(std::int64_t row, std::int64_t column) = 0;
    // The block an array formula computes ("C1:C3"), at the block's first cell, whose formula
    // it is; empty for any other cell.
    virtual QString cellArrayFormulaRange(std::int64_t row, std::int64_t column) const = 0;
    // The value the file holds for a formula cell's result (invalid for none); `error` (when
    // given) tells whether it is an error value, named as a worksheet shows it.
    virtual QVariant cellFormulaResult(std::int64_t row, std::int64_t column, bool* error) const = 0;
    // What the worksheet holds beside its cells and formats that a reader of its cells may
    // leave out, by name: "hyperlinks", "cell comments", "defined names".
    virtual QStringList contentsBesideCells() const = 0;
    // Whether the cell holds rich text.
    virtual bool cellisRichString(std::int64_t row, std::int64_t column) const = 0;
    virtual QString cellRichStringHtml(std::int64_t row, std::int64_t column) = 0;
    // Whether the cell holds an error value (#N/A, #DIV/0!...); getCell gives its name.
    virtual bool cellisError(std::int64_t row, std::int64_t column) const = 0;
    virtual std::any cellFormat(std::int64_t row, std::int64_t column) = 0;

    virtual void setProtected(bool isProtected) = 0;
    virtual void setRowHeight(std::int64_t row, double height) = 0;
    // The height of the rows written without a height of their own.
    virtual void setDefaultRowHeight(double height) = 0;
    virtual void setRowFormat(std::int64_t row, std::any format) = 0;
    virtual void setRowHidden(std::int64_t row, bool hidden) = 0;
    virtual void setColumnWidth(std::int64_t column, double width) = 0;
    virtual void setColumnFormat(std::int64_t column, std::any format) = 0;
    virtual void setColumnHidden(std::int64_t column, bool hidden) = 0;
    // A text that begins with "=" is written as a formula.
    virtual void setCellData(std::int64_t row, std::int64_t column, QVariant value, std::any format) = 0;
    // An array formula (its text without "=") over a block ("C1:C3") that begins at the cell.
    virtual void setCellArrayFormula(std::int64_t row, std::int64_t column, const QString& formula,
                                     const QString& range, std::any format) = 0;
    // A text cell, whatever the text begins with.
    virtual void setCellText(std::int64_t row, std::int64_t column, const QString& text, std::any format) = 0;
    virtual void setCellRichStringHtml(std::int64_t row, std::int64_t column, const string_t& html,
                                       std::any format) = 0;
    // An error value cell, named as a worksheet shows it (#N/A, #DIV/0!...).
    virtual void setCellError(std::int64_t row, std::int64_t column, const QString& name, std::any format) = 0;

    // The workbook theme.
    virtual QList<QColor> themeColors() = 0;
    virtual QString themeMajorFontName() = 0;
    virtual QString themeMinorFontName() = 0;
    virtual const QByteArray& themeXmlData() const = 0;
    virtual void setThemeXmlData(const QByteArray& xml) = 0;

    // Merged ranges, by index.
    virtual std::int64_t getMergeCount() const = 0;
    virtual std::int64_t getMergedRangeFirstRow(std::int64_t index) const = 0;
    virtual std::int64_t getMergedRangeFirstColumn(std::int64_t index) const = 0;
    virtual std::int64_t getMergedRangeLastRow(std::int64_t index) const = 0;
    virtual std::int64_t getMergedRangeLastColumn(std::int64_t index) const = 0;
    virtual bool mergeCells(std::int64_t firstRow, std::int64_t firstColumn, std::int64_t lastRow,
                            std::int64_t lastColumn) = 0;
    // The range is named by its first cell.
    virtual bool unmergeCells(std::int64_t row, std::int64_t column) = 0;

    // Empties the sheet.
    virtual void clear() = 0;
    // Removes the cell contents only.
    virtual void clearContents() = 0;

    // Calls `visit` with the row and column of each cell the worksheet holds, row by row and
    // left to right: a reader of a sparse worksheet need not ask every position of its used range.
    virtual void visitCells(const std::function<void(std::int64_t row, std::int64_t column)>& visit) const = 0;
};

// A sheet that can write itself into a worksheet.
class IJEXExcelExportable {
public:
    IJEXExcelExportable() = default;
    IJEXExcelExportable(const IJEXExcelExportable&) = default;
    IJEXExcelExportable& operator=(const IJEXExcelExportable&) = default;
    virtual ~IJEXExcelExportable() = default;

    virtual void exportToExcel(IJEXExcelSheetObject& sheet) const = 0;
};

// A sheet that can read itself from a worksheet.
class IJEXExcelImportable {
public:
    IJEXExcelImportable() = default;
    IJEXExcelImportable(const IJEXExcelImportable&) = default;
    IJEXExcelImportable& operator=(const IJEXExcelImportable&) = default;
    virtual ~IJEXExcelImportable() = default;

    virtual void importFromExcel(const IJEXExcelSheetObject& sheet) = 0;
};

} // namespace jex
