#pragma once

// The script class "JEX::Common::Core::ExcelSheet": one worksheet of a workbook that an
// ExcelDocument object handed out, with 1-based rows and columns. It works through one sheet
// wrapper, a Qt child of the document's workbook wrapper; once that wrapper is gone (the
// document cleared, loaded again or destroyed) every member raises General_InvalidAccessor.
// Other libraries exchange whole sheets with it through the runtime's sheet and table
// interfaces and the operators "<<" and ">>".

#include <jex_core/class_glue.h>
#include <jex_core/extras/excel_sheet.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/excel_interface.h>
#include <jexrt/interfaces/table_interface.h>
#include <jexrt/interfaces/xml_interface.h>

#include <QPointer>

#include <memory>
#include <vector>

namespace jex::objects::core {

class ExcelSheetObject : public Object,
                         public IJEXExcelSheetObject,
                         public IJEXTableObject,
                         public IJEXXmlImportable,
                         public IJEXXmlExportable {
public:
    ExcelSheetObject(ActorContext& context, const Class& cls, const symbol_t& name, ExcelSheet* sheet);
    // Deletes the wrapper when it is still alive; the worksheet stays in its workbook.
    ~ExcelSheetObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // The only way sheet objects come into being.
    static Reference::Local<ExcelSheetObject> fromExcelSheet(ActorContext& context, ExcelSheet* sheet);

    bool isLive() const { return !mSheet.isNull(); }

    // The sheet interface (1-based rows and columns).
    std::int64_t firstRow() const override;
    std::int64_t lastRow() const override;
    std::int64_t firstColumn() const override;
    std::int64_t lastColumn() const override;
    std::int64_t rowCount() const override;
    std::int64_t columnCount() const override;
    bool isProtected() const override;
    double rowHeight(std::int64_t row) const override;
    std::any rowFormat(std::int64_t row) override;
    bool isRowHidden(std::int64_t row) const override;
    double columnWidth(std::int64_t column) const override;
    std::any columnFormat(std::int64_t column) override;
    bool isColumnHidden(std::int64_t column) const override;
    QVariant getCell(std::int64_t row, std::int64_t column) override;
    bool cellisFormulaValid(std::int64_t row, std::int64_t column) const override;
    QString cellFormulaText(std::int64_t row, std::int64_t column) override;
    QString cellArrayFormulaRange(std::int64_t row, std::int64_t column) const override;
    QStringList contentsBesideCells() const override;
    QVariant cellFormulaResult(std::int64_t row, std::int64_t column, bool* error) const override;
    bool cellisRichString(std::int64_t row, std::int64_t column) const override;
    QString cellRichStringHtml(std::int64_t row, std::int64_t column) override;
    bool cellisError(std::int64_t row, std::int64_t column) const override;
    std::any cellFormat(std::int64_t row, std::int64_t column) override;
    void setProtected(bool isProtected) override;
    void setDefaultRowHeight(double height) override;
    void setRowHeight(std::int64_t row, double height) override;
    void setRowFormat(std::int64_t row, std::any format) override;
    void setRowHidden(std::int64_t row, bool hidden) override;
    void setColumnWidth(std::int64_t column, double width) override;
    void setColumnFormat(std::int64_t column, std::any format) override;
    void setColumnHidden(std::int64_t column, bool hidden) override;
    void setCellData(std::int64_t row, std::int64_t column, QVariant value, std::any format) override;
    void setCellArrayFormula(std::int64_t row, std::int64_t column, const QString& formula, const QString& range,
                             std::any format) override;
    void setCellText(std::int64_t row, std::int64_t column, const QString& text, std::any format) override;
    void setCellError(std::int64_t row, std::int64_t column, const QString& name, std::any format) override;
    void setCellRichStringHtml(std::int64_t row, std::int64_t column, const string_t& html, std::any format) override;
    QList<QColor> themeColors() override;
    QString themeMajorFontName() override;
    QString themeMinorFontName() override;
    const QByteArray& themeXmlData() const override;
    void setThemeXmlData(const QByteArray& xml) override;
    std::int64_t getMergeCount() const override;
    std::int64_t getMergedRangeFirstRow(std::int64_t index) const override;
    std::int64_t getMergedRangeFirstColumn(std::int64_t index) const override;
    std::int64_t getMergedRangeLastRow(std::int64_t index) const override;
    std::int64_t getMergedRangeLastColumn(std::int64_t index) const override;
    bool mergeCells(std::int64_t firstRow, std::int64_t firstColumn, std::int64_t lastRow,
                    std::int64_t lastColumn) override;
    bool unmergeCells(std::int64_t row, std::int64_t column) override;
    void clear() override;
    void clearContents() override;
    void visitCells(const std::function<void(std::int64_t row, std::int64_t column)>& visit) const override;

    // The table interface: table row r, column c is worksheet row r + 1, column c + 1; cells
    // are written as text in the default format, never as formulas.
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override;
    std::int64_t appendRow() override;
    std::int64_t getRows() const override;
    std::int64_t getColumns() const override;
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;

    // The XML exchange is not built: each logs a warning and changes nothing.
    void importFromXml(const IJEXXmlDocumentObject& document) override;
    void exportToXml(IJEXXmlDocumentObject& document) const override;

protected:
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    // The wrapper of a live object; General_InvalidAccessor for a dead one.
    ExcelSheet& sheet() const;

    Variant fncGetRowHidden(std::vector<Variant>&& args);
    Variant fncSetRowHidden(std::vector<Variant>&& args);
    Variant fncGetColumnHidden(std::vector<Variant>&& args);
    Variant fncSetColumnHidden(std::vector<Variant>&& args);
    Variant fncGetRowHeight(std::vector<Variant>&& args);
    Variant fncSetRowHeight(std::vector<Variant>&& args);
    Variant fncGetColumnWidth(std::vector<Variant>&& args);
    Variant fncSetColumnWidth(std::vector<Variant>&& args);
    Variant fncGetCell(std::vector<Variant>&& args);
    Variant fncSetCell(std::vector<Variant>&& args);
    Variant fncClear(std::vector<Variant>&& args);
    Variant fncGetPrintRowBreaks(std::vector<Variant>&& args);
    Variant fncSetPrintRowBreaks(std::vector<Variant>&& args);
    Variant fncGetPrintColumnBreaks(std::vector<Variant>&& args);
    Variant fncSetPrintColumnBreaks(std::vector<Variant>&& args);

    Variant breaksArray(const QList<int>& breaks);
    QList<int> breaksFrom(const std::vector<Variant>& args);

    QPointer<ExcelSheet> mSheet;

    JEX_CORE_CLASS_GLUE(ExcelSheetObject)
};

} // namespace jex::objects::core
