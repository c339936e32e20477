#include <jex_core/extras/excel_sheet.h>

#include <jex_core/extras/excel_document.h>
#include <jex_core/xlsx/xlsx_workbook.h>

#include "xlsx_values.h"

#include <jex/types/assert.h>
#include <jex/types/date.h>

namespace jex::objects::core {

namespace {
constexpr double kCentimetresPerInch = 2.54;

const xlsx::LineRecord* recordOf(const std::map<int, xlsx::LineRecord>& records, int index) {
    const auto it = records.find(index);
    return it == records.end() ? nullptr : &it->second;
}
} // namespace

ExcelSheet::ExcelSheet(xlsx::Worksheet* worksheet, QObject* parent) : QObject(parent), mWorksheet(worksheet) {}

ExcelSheet::~ExcelSheet() = default;

QString ExcelSheet::getTitle() const { return mWorksheet->name(); }

bool ExcelSheet::setTitle(const QString& name) { return mWorksheet->workbook().renameSheet(mWorksheet->name(), name); }

QString ExcelSheet::escapeExcelString(const QString& text) const {
    QString escaped = text;
    escaped.replace(QLatin1String("_x"), QLatin1String("_x005F_x"));
    escaped.replace(QLatin1String("\n"), QLatin1String("_x000D_\n"));
    return escaped;
}

QString ExcelSheet::unescapeExcelString(const QString& text) const {
    QString plain = text;
    plain.replace(QLatin1String("_x000D_\n"), QLatin1String("\n"));
    plain.replace(QLatin1String("_x005F_"), QLatin1String("_"));
    return plain;
}

QVariant ExcelSheet::getCell(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    if (cell == nullptr)
        return QVariant();
    if (cell->hasFormula())
        return cellFormulaText(row, column);
    if (cell->value.userType() == QMetaType::QString)
        return unescapeExcelString(cell->value.toString());
    return cell->value;
}

void ExcelSheet::setCell(int row, int column, const QVariant& value) { setCellData(row, column, value, ExcelFormat()); }

void ExcelSheet::setCellData(int row, int column, const QVariant& value, const ExcelFormat& format) {
    // A text that begins with "=" is stored as a formula, which is no cell text: it goes into
    // the file as it is, as getCell gives it back.
    if (value.userType() == QMetaType::QString && !value.toString().startsWith(QLatin1Char('=')))
        mWorksheet->write(row, column, escapeExcelString(value.toString()), format.toQxlsxFormat());
    else
        mWorksheet->write(row, column, value, format.toQxlsxFormat());
}

void ExcelSheet::setText(int row, int column, const QString& text, const ExcelFormat& format) {
    mWorksheet->writeText(row, column, escapeExcelString(text), format.toQxlsxFormat());
}

void ExcelSheet::setBlank(int row, int column, const ExcelFormat& format) {
    mWorksheet->writeBlank(row, column, format.toQxlsxFormat());
}

void ExcelSheet::setError(int row, int column, const QString& name, const ExcelFormat& format) {
    mWorksheet->writeError(row, column, name, format.toQxlsxFormat());
}

void ExcelSheet::setBoolean(int row, int column, bool value, const ExcelFormat& format) {
    mWorksheet->writeBool(row, column, value, format.toQxlsxFormat());
}

void ExcelSheet::setNumeric(int row, int column, double value, const ExcelFormat& format) {
    mWorksheet->writeNumeric(row, column, value, format.toQxlsxFormat());
}

void ExcelSheet::setString(int row, int column, const QString& value, const ExcelFormat& format) {
    mWorksheet->writeString(row, column, value, format.toQxlsxFormat());
}

void ExcelSheet::setDateTime(int row, int column, const QDateTime& value, const ExcelFormat& format) {
    mWorksheet->writeDateTime(row, column, value, format.toQxlsxFormat());
}

void ExcelSheet::setTime(int row, int column, const QTime& value, const ExcelFormat& format) {
    mWorksheet->writeTime(row, column, value, format.toQxlsxFormat());
}

void ExcelSheet::setFormula(int row, int column, const QString& formula, const ExcelFormat& format) {
    mWorksheet->writeFormula(row, column, formula, format.toQxlsxFormat());
}

CellType ExcelSheet::cellType(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell ? CellType(int(cell->type)) : CellBoolean;
}

ExcelFormat ExcelSheet::cellFormat(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell ? ExcelFormat(cell->format) : ExcelFormat();
}

bool ExcelSheet::cellHasFormula(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell && cell->hasFormula();
}

FormulaType ExcelSheet::cellFormulaType(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell ? FormulaType(int(cell->formula.type)) : FormulaNone;
}

QString ExcelSheet::cellFormulaText(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell && cell->hasFormula() ? QLatin1Char('=') + cell->formula.text : QString();
}

QStringList ExcelSheet::contentsBesideCells() const {
    QStringList held;
    if (!mWorksheet->hyperlinks().empty())
        held << QStringLiteral("hyperlinks");
    if (mWorksheet->heldComments)
        held << QStringLiteral("cell comments");
    if (mWorksheet->workbook().heldDefinedNames)
        held << QStringLiteral("defined names");
    return held;
}

QString ExcelSheet::cellArrayFormulaRange(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    if (!cell || cell->formula.type != xlsx::Formula::Array)
        return QString();
    // A block of one cell may be written without its second corner.
    return cell->formula.ref.isEmpty() ? xlsx::cellReference(row, column) : cell->formula.ref;
}

QVariant ExcelSheet::cellFormulaResult(int row, int column, bool* error) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    const bool held = cell && cell->hasFormula();
    if (error)
        *error = held && cell->type == xlsx::CellType::Error;
    return held ? cell->value : QVariant();
}

void ExcelSheet::setArrayFormula(int row, int column, const QString& formula, const QString& range,
                                 const ExcelFormat& format) {
    mWorksheet->writeArrayFormula(row, column, formula, range, format.toQxlsxFormat());
}

bool ExcelSheet::cellisFormulaValid(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell && cell->hasFormula() && !cell->formula.text.isEmpty();
}

bool ExcelSheet::cellisError(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell && cell->type == xlsx::CellType::Error && !cell->hasFormula();
}

bool ExcelSheet::cellisDateTime(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell && cell->type == xlsx::CellType::Number && !cell->hasFormula() && cell->value.isValid() &&
           cell->value.toDouble() >= 0 && cell->format.isValid() && cell->format.isDateTimeFormat();
}

QDateTime ExcelSheet::cellDateTime(int row, int column) const {
    if (!cellisDateTime(row, column))
        return QDateTime();
    return xlsx::fromSerial(mWorksheet->cellAt(row, column)->value.toDouble(), mWorksheet->workbook().date1904);
}

bool ExcelSheet::cellisRichString(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    return cell && cell->isString() && cell->rich.isRichString();
}

void ExcelSheet::visitCells(const std::function<void(int row, int column)>& visit) const {
    mWorksheet->visitCells(visit);
}

int ExcelSheet::firstRow() const { return mWorksheet->firstRow(); }
int ExcelSheet::lastRow() const { return mWorksheet->lastRow(); }
int ExcelSheet::firstColumn() const { return mWorksheet->firstColumn(); }
int ExcelSheet::lastColumn() const { return mWorksheet->lastColumn(); }
int ExcelSheet::rows() const { return lastRow() - firstRow() + 1; }
int ExcelSheet::columns() const { return lastColumn() - firstColumn() + 1; }

double ExcelSheet::getRowHeight(int row) const {
    const xlsx::LineRecord* record = recordOf(mWorksheet->rowRecords(), row);
    return record && record->size != 0 ? record->size : mWorksheet->formatDefaults().defaultRowHeight;
}

void ExcelSheet::setDefaultRowHeight(double height) {
    if (height > 0)
        mWorksheet->formatDefaults().defaultRowHeight = height;
}

void ExcelSheet::setRowHeight(int row, double height) {
    if (row >= 1 && row <= xlsx::kMaxRows)
        mWorksheet->rowRecords()[row].size = height;
}

double ExcelSheet::getColumnWidth(int column) const {
    const xlsx::LineRecord* record = recordOf(mWorksheet->columnRecords(), column);
    return record && record->size != 0 ? record->size : mWorksheet->formatDefaults().defaultColumnWidth;
}

void ExcelSheet::setColumnWidth(int column, double width) {
    if (column >= 1 && column <= xlsx::kMaxColumns)
        mWorksheet->columnRecords()[column].size = width;
}

bool ExcelSheet::getRowHidden(int row) const {
    const xlsx::LineRecord* record = recordOf(mWorksheet->rowRecords(), row);
    return record && record->hidden;
}

void ExcelSheet::setRowHidden(int row, bool hidden) {
    if (row >= 1 && row <= xlsx::kMaxRows)
        mWorksheet->rowRecords()[row].hidden = hidden;
}

bool ExcelSheet::getColumnHidden(int column) const {
    const xlsx::LineRecord* record = recordOf(mWorksheet->columnRecords(), column);
    return record && record->hidden;
}

void ExcelSheet::setColumnHidden(int column, bool hidden) {
    if (column >= 1 && column <= xlsx::kMaxColumns)
        mWorksheet->columnRecords()[column].hidden = hidden;
}

ExcelFormat ExcelSheet::rowFormat(int row) const {
    const xlsx::LineRecord* record = recordOf(mWorksheet->rowRecords(), row);
    return record ? ExcelFormat(record->format) : ExcelFormat();
}

ExcelFormat ExcelSheet::columnFormat(int column) const {
    const xlsx::LineRecord* record = recordOf(mWorksheet->columnRecords(), column);
    return record ? ExcelFormat(record->format) : ExcelFormat();
}

void ExcelSheet::setRowFormat(int row, const ExcelFormat& format) {
    if (row >= 1 && row <= xlsx::kMaxRows)
        mWorksheet->rowRecords()[row].format = format.toQxlsxFormat();
}

void ExcelSheet::setColumnFormat(int column, const ExcelFormat& format) {
    if (column >= 1 && column <= xlsx::kMaxColumns)
        mWorksheet->columnRecords()[column].format = format.toQxlsxFormat();
}

bool ExcelSheet::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    return mWorksheet->mergeCells(xlsx::CellRange{firstRow, firstColumn, lastRow, lastColumn}, xlsx::Format());
}

bool ExcelSheet::unmergeCells(int row, int column) { return mWorksheet->unmergeCells(row, column); }

int ExcelSheet::getMergeCount() const { return mWorksheet->mergedCells().size(); }

int ExcelSheet::getMergedRangeFirstRow(int index) const {
    return index >= 0 && index < getMergeCount() ? mWorksheet->mergedCells()[index].firstRow : -1;
}
int ExcelSheet::getMergedRangeFirstColumn(int index) const {
    return index >= 0 && index < getMergeCount() ? mWorksheet->mergedCells()[index].firstColumn : -1;
}
int ExcelSheet::getMergedRangeLastRow(int index) const {
    return index >= 0 && index < getMergeCount() ? mWorksheet->mergedCells()[index].lastRow : -1;
}
int ExcelSheet::getMergedRangeLastColumn(int index) const {
    return index >= 0 && index < getMergeCount() ? mWorksheet->mergedCells()[index].lastColumn : -1;
}

bool ExcelSheet::getGridLineVisible() const { return mWorksheet->gridLinesVisible; }
void ExcelSheet::setGridLineVisible(bool visible) { mWorksheet->gridLinesVisible = visible; }
bool ExcelSheet::getHeaderVisible() const { return mWorksheet->rowColumnHeadersVisible; }
void ExcelSheet::setHeaderVisible(bool visible) { mWorksheet->rowColumnHeadersVisible = visible; }
bool ExcelSheet::getProtected() const { return mWorksheet->isProtected; }
void ExcelSheet::setProtected(bool isProtected) { mWorksheet->isProtected = isProtected; }

bool ExcelSheet::getPrintBlackAndWhite() const { return mWorksheet->print.blackAndWhite; }
void ExcelSheet::setPrintBlackAndWhite(bool blackAndWhite) { mWorksheet->print.blackAndWhite = blackAndWhite; }
double ExcelSheet::getPrintMarginLeft() const { return mWorksheet->print.marginLeft * kCentimetresPerInch; }
double ExcelSheet::getPrintMarginRight() const { return mWorksheet->print.marginRight * kCentimetresPerInch; }
double ExcelSheet::getPrintMarginTop() const { return mWorksheet->print.marginTop * kCentimetresPerInch; }
double ExcelSheet::getPrintMarginBottom() const { return mWorksheet->print.marginBottom * kCentimetresPerInch; }
double ExcelSheet::getPrintMarginHeader() const { return mWorksheet->print.marginHeader * kCentimetresPerInch; }
double ExcelSheet::getPrintMarginFooter() const { return mWorksheet->print.marginFooter * kCentimetresPerInch; }
void ExcelSheet::setPrintMarginLeft(double cm) { mWorksheet->print.marginLeft = cm / kCentimetresPerInch; }
void ExcelSheet::setPrintMarginRight(double cm) { mWorksheet->print.marginRight = cm / kCentimetresPerInch; }
void ExcelSheet::setPrintMarginTop(double cm) { mWorksheet->print.marginTop = cm / kCentimetresPerInch; }
void ExcelSheet::setPrintMarginBottom(double cm) { mWorksheet->print.marginBottom = cm / kCentimetresPerInch; }
void ExcelSheet::setPrintMarginHeader(double cm) { mWorksheet->print.marginHeader = cm / kCentimetresPerInch; }
void ExcelSheet::setPrintMarginFooter(double cm) { mWorksheet->print.marginFooter = cm / kCentimetresPerInch; }

PrintOrientation ExcelSheet::getPrintOrientation() const {
    const int stored = mWorksheet->print.orientation;
    return stored == 1 || stored == 2 ? PrintOrientation(stored) : OrientationDefault;
}

void ExcelSheet::setPrintOrientation(PrintOrientation orientation) {
    mWorksheet->print.orientation = orientation == 1 || orientation == 2 ? int(orientation) : 0;
}

PrintPaperSize ExcelSheet::getPrintPaperSize() const { return PrintPaperSize(mWorksheet->print.paperSize); }

void ExcelSheet::setPrintPaperSize(PrintPaperSize size) {
    mWorksheet->print.paperSize = int(size);
    mWorksheet->print.paperWidth.clear();
    mWorksheet->print.paperHeight.clear();
}

long long ExcelSheet::getPrintScale() const { return mWorksheet->print.scale; }
void ExcelSheet::setPrintScale(long long scale) { mWorksheet->print.scale = scale; }
QList<int> ExcelSheet::getPrintRowBreaks() const { return mWorksheet->print.rowBreaks; }
QList<int> ExcelSheet::getPrintColBreaks() const { return mWorksheet->print.columnBreaks; }
void ExcelSheet::setPrintRowBreaks(const QList<int>& breaks) { mWorksheet->print.rowBreaks = breaks; }
void ExcelSheet::setPrintColBreaks(const QList<int>& breaks) { mWorksheet->print.columnBreaks = breaks; }

void ExcelSheet::clearPrintSetting() {
    setPrintBlackAndWhite(false);
    setPrintOrientation(OrientationDefault);
    setPrintPaperSize(PaperSizeA4);
    setPrintScale(100);
    setPrintMarginLeft(0);
    setPrintMarginRight(0);
    setPrintMarginTop(0);
    setPrintMarginBottom(0);
    setPrintMarginHeader(0);
    setPrintMarginFooter(0);
    setPrintRowBreaks({});
    setPrintColBreaks({});
    mWorksheet->workbook().theme.reset();
}

QList<QColor> ExcelSheet::themeColors() const { return mWorksheet->workbook().theme.colors; }
QString ExcelSheet::themeMajorFontName() const { return mWorksheet->workbook().theme.majorFont; }
QString ExcelSheet::themeMinorFontName() const { return mWorksheet->workbook().theme.minorFont; }
const QByteArray& ExcelSheet::themeXmlData() const { return mWorksheet->workbook().theme.xml; }

void ExcelSheet::setThemeXmlData(const QByteArray& xml) {
    if (xml.isEmpty())
        mWorksheet->workbook().theme.reset();
    else
        mWorksheet->workbook().theme.xml = xml;
}

void ExcelSheet::clear() {
    xlsx::Workbook& workbook = mWorksheet->workbook();
    xlsx::Worksheet* old = mWorksheet;
    JEX_ASSERT(workbook.indexOf(old->name()) >= 0);
    // The document's other wrappers of the old worksheet go with it.
    if (QObject* document = parent()) {
        const QObjectList children = document->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* other = dynamic_cast<ExcelSheet*>(*it);
            if (other != nullptr && other != this && other->mWorksheet == old)
                delete other;
        }
    }
    mWorksheet = workbook.replaceSheet(old);
}

void ExcelSheet::clearContents() { mWorksheet->clearContents(); }

QVariant ExcelSheet::primitiveToQVariant(const Primitive& primitive) {
    if (primitive.isBoolean())
        return primitive.getBoolean();
    if (primitive.isInteger())
        return QVariant(static_cast<qlonglong>(primitive.getInteger()));
    if (primitive.isNumber() || primitive.isFixed())
        return primitive.toNumber();
    if (primitive.isDate())
        return static_cast<const QDateTime&>(primitive.getDate());
    if (primitive.isString() || primitive.isNativeString())
        return primitive.toQString();
    if (primitive.isBinary())
        return *primitive.getBinary();
    return QVariant();
}

Primitive ExcelSheet::qvariantToPrimitive(const QVariant& variant) {
    switch (variant.userType()) {
    case QMetaType::UnknownType:
        return Primitive::Void();
    case QMetaType::Bool:
        return Primitive::Boolean(variant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QChar:
        return Primitive::Integer(variant.toLongLong());
    case QMetaType::Double:
        return Primitive::Number(variant.toDouble());
    case QMetaType::QByteArray:
        return Primitive::Binary(binary_t(variant.toByteArray()));
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return Primitive::Date(date_t(variant.toDateTime()));
    default:
        return Primitive::String(string_t(variant.toString()));
    }
}

} // namespace jex::objects::core
