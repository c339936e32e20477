// The Excel sheet's exchange of whole sheets: the sheet and table interfaces as other
// libraries call them, the XML interfaces, and the operators "<<" and ">>".

#include <jex_core/objects/excel_sheet_object.h>

#include "objects/script_values.h"

#include <jex_core/extras/excel_document.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex/logging/log.h>

#include <utility>

namespace jex::objects::core {

namespace {

int at(std::int64_t position) { return static_cast<int>(position); }

ExcelFormat formatOf(const std::any& format) { return std::any_cast<ExcelFormat>(format); }

// The file name of the warnings' source location.
QString sourceFile() { return QString::fromLatin1(__FILE__).section(QLatin1Char('/'), -1); }

} // namespace

std::int64_t ExcelSheetObject::firstRow() const { return sheet().firstRow(); }
std::int64_t ExcelSheetObject::lastRow() const { return sheet().lastRow(); }
std::int64_t ExcelSheetObject::firstColumn() const { return sheet().firstColumn(); }
std::int64_t ExcelSheetObject::lastColumn() const { return sheet().lastColumn(); }
std::int64_t ExcelSheetObject::rowCount() const { return sheet().rows(); }
std::int64_t ExcelSheetObject::columnCount() const { return sheet().columns(); }
bool ExcelSheetObject::isProtected() const { return sheet().getProtected(); }
double ExcelSheetObject::rowHeight(std::int64_t row) const { return sheet().getRowHeight(at(row)); }
std::any ExcelSheetObject::rowFormat(std::int64_t row) { return sheet().rowFormat(at(row)); }
bool ExcelSheetObject::isRowHidden(std::int64_t row) const { return sheet().getRowHidden(at(row)); }
double ExcelSheetObject::columnWidth(std::int64_t column) const { return sheet().getColumnWidth(at(column)); }
std::any ExcelSheetObject::columnFormat(std::int64_t column) { return sheet().columnFormat(at(column)); }
bool ExcelSheetObject::isColumnHidden(std::int64_t column) const { return sheet().getColumnHidden(at(column)); }
QVariant ExcelSheetObject::getCell(std::int64_t row, std::int64_t column) { return sheet().getCell(at(row), at(column)); }
bool ExcelSheetObject::cellisFormulaValid(std::int64_t row, std::int64_t column) const {
    return sheet().cellisFormulaValid(at(row), at(column));
}
QString ExcelSheetObject::cellFormulaText(std::int64_t row, std::int64_t column) {
    return sheet().cellFormulaText(at(row), at(column));
}
QStringList ExcelSheetObject::contentsBesideCells() const { return sheet().contentsBesideCells(); }
QString ExcelSheetObject::cellArrayFormulaRange(std::int64_t row, std::int64_t column) const {
    return sheet().cellArrayFormulaRange(at(row), at(column));
}
QVariant ExcelSheetObject::cellFormulaResult(std::int64_t row, std::int64_t column, bool* error) const {
    return sheet().cellFormulaResult(at(row), at(column), error);
}
bool ExcelSheetObject::cellisRichString(std::int64_t row, std::int64_t column) const {
    return sheet().cellisRichString(at(row), at(column));
}
QString ExcelSheetObject::cellRichStringHtml(std::int64_t row, std::int64_t column) {
    return sheet().cellRichStringHtml(at(row), at(column));
}
bool ExcelSheetObject::cellisError(std::int64_t row, std::int64_t column) const {
    return sheet().cellisError(at(row), at(column));
}
std::any ExcelSheetObject::cellFormat(std::int64_t row, std::int64_t column) {
    return sheet().cellFormat(at(row), at(column));
}
void ExcelSheetObject::setProtected(bool isProtected) { sheet().setProtected(isProtected); }
void ExcelSheetObject::setDefaultRowHeight(double height) { sheet().setDefaultRowHeight(height); }
void ExcelSheetObject::setRowHeight(std::int64_t row, double height) { sheet().setRowHeight(at(row), height); }
void ExcelSheetObject::setRowFormat(std::int64_t row, std::any format) {
    const ExcelFormat f = formatOf(format);
    sheet().setRowFormat(at(row), f);
}
void ExcelSheetObject::setRowHidden(std::int64_t row, bool hidden) { sheet().setRowHidden(at(row), hidden); }
void ExcelSheetObject::setColumnWidth(std::int64_t column, double width) { sheet().setColumnWidth(at(column), width); }
void ExcelSheetObject::setColumnFormat(std::int64_t column, std::any format) {
    const ExcelFormat f = formatOf(format);
    sheet().setColumnFormat(at(column), f);
}
void ExcelSheetObject::setColumnHidden(std::int64_t column, bool hidden) {
    sheet().setColumnHidden(at(column), hidden);
}
void ExcelSheetObject::setCellData(std::int64_t row, std::int64_t column, QVariant value, std::any format) {
    const ExcelFormat f = formatOf(format);
    sheet().setCellData(at(row), at(column), value, f);
}
void ExcelSheetObject::setCellArrayFormula(std::int64_t row, std::int64_t column, const QString& formula,
                                           const QString& range, std::any format) {
    sheet().setArrayFormula(at(row), at(column), formula, range, formatOf(format));
}
void ExcelSheetObject::setCellText(std::int64_t row, std::int64_t column, const QString& text, std::any format) {
    const ExcelFormat f = formatOf(format);
    sheet().setText(at(row), at(column), text, f);
}
void ExcelSheetObject::setCellError(std::int64_t row, std::int64_t column, const QString& name, std::any format) {
    const ExcelFormat f = formatOf(format);
    sheet().setError(at(row), at(column), name, f);
}
void ExcelSheetObject::setCellRichStringHtml(std::int64_t row, std::int64_t column, const string_t& html,
                                             std::any format) {
    const ExcelFormat f = formatOf(format);
    sheet().setCellRichStringHtml(at(row), at(column), html, f);
}
QList<QColor> ExcelSheetObject::themeColors() { return sheet().themeColors(); }
QString ExcelSheetObject::themeMajorFontName() { return sheet().themeMajorFontName(); }
QString ExcelSheetObject::themeMinorFontName() { return sheet().themeMinorFontName(); }
const QByteArray& ExcelSheetObject::themeXmlData() const { return sheet().themeXmlData(); }
void ExcelSheetObject::setThemeXmlData(const QByteArray& xml) { sheet().setThemeXmlData(xml); }
std::int64_t ExcelSheetObject::getMergeCount() const { return sheet().getMergeCount(); }
std::int64_t ExcelSheetObject::getMergedRangeFirstRow(std::int64_t index) const {
    return sheet().getMergedRangeFirstRow(at(index));
}
std::int64_t ExcelSheetObject::getMergedRangeFirstColumn(std::int64_t index) const {
    return sheet().getMergedRangeFirstColumn(at(index));
}
std::int64_t ExcelSheetObject::getMergedRangeLastRow(std::int64_t index) const {
    return sheet().getMergedRangeLastRow(at(index));
}
std::int64_t ExcelSheetObject::getMergedRangeLastColumn(std::int64_t index) const {
    return sheet().getMergedRangeLastColumn(at(index));
}
bool ExcelSheetObject::mergeCells(std::int64_t firstRow, std::int64_t firstColumn, std::int64_t lastRow,
                                  std::int64_t lastColumn) {
    return sheet().mergeCells(at(firstRow), at(firstColumn), at(lastRow), at(lastColumn));
}
bool ExcelSheetObject::unmergeCells(std::int64_t row, std::int64_t column) {
    return sheet().unmergeCells(at(row), at(column));
}
void ExcelSheetObject::clear() { sheet().clear(); }
void ExcelSheetObject::clearContents() { sheet().clearContents(); }
void ExcelSheetObject::visitCells(const std::function<void(std::int64_t row, std::int64_t column)>& visit) const {
    sheet().visitCells([&visit](int row, int column) { visit(row, column); });
}

void ExcelSheetObject::initialize(std::int64_t, std::int64_t) {}

void ExcelSheetObject::setColumnName(std::int64_t, const string_t&) {}

void ExcelSheetObject::setCell(std::int64_t row, std::int64_t column, const string_t& value) {
    // Empty source cells are skipped.
    if (value.empty())
        return;
    sheet().setString(at(row + 1), at(column + 1), value.q_str(), ExcelFormat());
}

std::int64_t ExcelSheetObject::appendRow() { return getRows(); }

std::int64_t ExcelSheetObject::getRows() const { return sheet().rows(); }

std::int64_t ExcelSheetObject::getColumns() const { return sheet().columns(); }

string_t ExcelSheetObject::getColumnName(std::int64_t) { return string_t(); }

bool ExcelSheetObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    const QVariant cell = sheet().getCell(at(row + 1), at(column + 1));
    if (!cell.isValid())
        return false;
    value = string_t(cell.toString());
    return true;
}

void ExcelSheetObject::importFromXml(const IJEXXmlDocumentObject&) {
    sheet();
    Log::w(LogType::Other, [](QTextStream& s) {
        s << sourceFile() << ":" << __LINE__ << " - ExcelSheet: import From XmlDocument is not implemented";
    });
}

void ExcelSheetObject::exportToXml(IJEXXmlDocumentObject&) const {
    sheet();
    Log::w(LogType::Other, [](QTextStream& s) {
        s << sourceFile() << ":" << __LINE__ << " - ExcelSheet: export to XmlDocument is not implemented";
    });
}

Variant ExcelSheetObject::fncInputOperator(std::vector<Variant>&& args) {
    sheet();
    IJEXObject* object = operand(args);
    if (object == nullptr)
        return Object::fncInputOperator(std::move(args));
    if (auto* exporter = dynamic_cast<IJEXExcelExportable*>(object))
        exporter->exportToExcel(*this);
    else if (auto* xml = dynamic_cast<IJEXXmlDocumentObject*>(object))
        importFromXml(*xml);
    else if (auto* table = dynamic_cast<IJEXTableObject*>(object))
        IJEXTableObject::copyTable(this, table);
    else
        return Object::fncInputOperator(std::move(args));
    return Variant(Reference::Local<IJEXObject>(self()));
}

Variant ExcelSheetObject::fncOutputOperator(std::vector<Variant>&& args) const {
    sheet();
    IJEXObject* object = operand(args);
    if (object == nullptr)
        return Object::fncOutputOperator(std::move(args));
    if (auto* importer = dynamic_cast<IJEXExcelImportable*>(object))
        importer->importFromExcel(*this);
    else if (auto* xml = dynamic_cast<IJEXXmlDocumentObject*>(object))
        exportToXml(*xml);
    else if (auto* table = dynamic_cast<IJEXTableObject*>(object))
        IJEXTableObject::copyTable(table, this);
    else
        return Object::fncOutputOperator(std::move(args));
    return Variant(Reference::Local<IJEXObject>(self()));
}

} // namespace jex::objects::core
