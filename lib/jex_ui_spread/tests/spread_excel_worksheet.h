#pragma once

// A worksheet that answers as a real one except where a test says otherwise: sizes, the used
// area and cell formats a workbook file could hold but the core library never hands out.

#include <jexrt/interfaces/excel_interface.h>

#include <functional>
#include <optional>

namespace jex::test {

class AlteredWorksheet : public IJEXExcelSheetObject {
public:
    explicit AlteredWorksheet(IJEXExcelSheetObject& real) : mReal(real) {}

    std::optional<double> rowHeights;
    std::optional<double> columnWidths;
    std::optional<std::int64_t> lastRows;
    std::optional<std::int64_t> lastColumns;
    std::function<std::any(std::int64_t, std::int64_t)> cellFormats;
    // Cells visited beside the real ones, one a row down column 1.
    std::int64_t extraCells = 0;

    std::int64_t firstRow() const override { return mReal.firstRow(); }
    std::int64_t lastRow() const override { return lastRows.value_or(mReal.lastRow()); }
    std::int64_t firstColumn() const override { return mReal.firstColumn(); }
    std::int64_t lastColumn() const override { return lastColumns.value_or(mReal.lastColumn()); }
    std::int64_t rowCount() const override { return mReal.rowCount(); }
    std::int64_t columnCount() const override { return mReal.columnCount(); }
    bool isProtected() const override { return mReal.isProtected(); }
    double rowHeight(std::int64_t row) const override { return rowHeights.value_or(mReal.rowHeight(row)); }
    std::any rowFormat(std::int64_t row) override { return mReal.rowFormat(row); }
    bool isRowHidden(std::int64_t row) const override { return mReal.isRowHidden(row); }
    double columnWidth(std::int64_t column) const override {
        return columnWidths.value_or(mReal.columnWidth(column));
    }
    std::any columnFormat(std::int64_t column) override { return mReal.columnFormat(column); }
    bool isColumnHidden(std::int64_t column) const override { return mReal.isColumnHidden(column); }
    QVariant getCell(std::int64_t row, std::int64_t column) override { return mReal.getCell(row, column); }
    bool cellisFormulaValid(std::int64_t row, std::int64_t column) const override {
        return mReal.cellisFormulaValid(row, column);
    }
    QString cellFormulaText(std::int64_t row, std::int64_t column) override {
        return mReal.cellFormulaText(row, column);
    }
    QStringList contentsBesideCells() const override { return mReal.contentsBesideCells(); }
    QString cellArrayFormulaRange(std::int64_t row, std::int64_t column) const override {
        return mReal.cellArrayFormulaRange(row, column);
    }
    QVariant cellFormulaResult(std::int64_t row, std::int64_t column, bool* error) const override {
        return mReal.cellFormulaResult(row, column, error);
    }
    bool cellisRichString(std::int64_t row, std::int64_t column) const override {
        return mReal.cellisRichString(row, column);
    }
    QString cellRichStringHtml(std::int64_t row, std::int64_t column) override {
        return mReal.cellRichStringHtml(row, column);
    }
    bool cellisError(std::int64_t row, std::int64_t column) const override { return mReal.cellisError(row, column); }
    std::any cellFormat(std::int64_t row, std::int64_t column) override {
        return cellFormats ? cellFormats(row, column) : mReal.cellFormat(row, column);
    }
    void setProtected(bool isProtected) override { mReal.setProtected(isProtected); }
    void setRowHeight(std::int64_t row, double height) override { mReal.setRowHeight(row, height); }
    void setDefaultRowHeight(double height) override { mReal.setDefaultRowHeight(height); }
    void setRowFormat(std::int64_t row, std::any format) override { mReal.setRowFormat(row, std::move(format)); }
    void setRowHidden(std::int64_t row, bool hidden) override { mReal.setRowHidden(row, hidden); }
    void setColumnWidth(std::int64_t column, double width) override { mReal.setColumnWidth(column, width); }
    void setColumnFormat(std::int64_t column, std::any format) override {
        mReal.setColumnFormat(column, std::move(format));
    }
    void setColumnHidden(std::int64_t column, bool hidden) override { mReal.setColumnHidden(column, hidden); }
    void setCellData(std::int64_t row, std::int64_t column, QVariant value, std::any format) override {
        mReal.setCellData(row, column, std::move(value), std::move(format));
    }
    void setCellArrayFormula(std::int64_t row, std::int64_t column, const QString& formula, const QString& range,
                             std::any format) override {
        mReal.setCellArrayFormula(row, column, formula, range, std::move(format));
    }
    void setCellText(std::int64_t row, std::int64_t column, const QString& text, std::any format) override {
        mReal.setCellText(row, column, text, std::move(format));
    }
    void setCellError(std::int64_t row, std::int64_t column, const QString& name, std::any format) override {
        mReal.setCellError(row, column, name, std::move(format));
    }
    void setCellRichStringHtml(std::int64_t row, std::int64_t column, const string_t& html,
                               std::any format) override {
        mReal.setCellRichStringHtml(row, column, html, std::move(format));
    }
    QList<QColor> themeColors() override { return mReal.themeColors(); }
    QString themeMajorFontName() override { return mReal.themeMajorFontName(); }
    QString themeMinorFontName() override { return mReal.themeMinorFontName(); }
    const QByteArray& themeXmlData() const override { return mReal.themeXmlData(); }
    void setThemeXmlData(const QByteArray& xml) override { mReal.setThemeXmlData(xml); }
    std::int64_t getMergeCount() const override { return mReal.getMergeCount(); }
    std::int64_t getMergedRangeFirstRow(std::int64_t index) const override {
        return mReal.getMergedRangeFirstRow(index);
    }
    std::int64_t getMergedRangeFirstColumn(std::int64_t index) const override {
        return mReal.getMergedRangeFirstColumn(index);
    }
    std::int64_t getMergedRangeLastRow(std::int64_t index) const override { return mReal.getMergedRangeLastRow(index); }
    std::int64_t getMergedRangeLastColumn(std::int64_t index) const override {
        return mReal.getMergedRangeLastColumn(index);
    }
    bool mergeCells(std::int64_t firstRow, std::int64_t firstColumn, std::int64_t lastRow,
                    std::int64_t lastColumn) override {
        return mReal.mergeCells(firstRow, firstColumn, lastRow, lastColumn);
    }
    bool unmergeCells(std::int64_t row, std::int64_t column) override { return mReal.unmergeCells(row, column); }
    void clear() override { mReal.clear(); }
    void clearContents() override { mReal.clearContents(); }
    void visitCells(const std::function<void(std::int64_t row, std::int64_t column)>& visit) const override {
        mReal.visitCells(visit);
        for (std::int64_t k = 0; k < extraCells; ++k)
            visit(k + 1, 1);
    }

private:
    IJEXExcelSheetObject& mReal;
};

} // namespace jex::test
