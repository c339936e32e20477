// Office Open XML workbooks and the spreadsheet control: one worksheet's values, formulas, cell
// looks (kinds with their number formats, borders, colours, fonts), locks, spans, row heights,
// column widths and hidden lines opened into the sheet, or the sheet saved as a worksheet of a
// new or given workbook, a password cell as its mask, through the project's workbook layer.

#include <jex_compat/objects/sspread_cell_style.h>
#include <jex_compat/vendor/cell_numbers.h>
#include <jex_compat/vendor/cell_password.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

#include <jex_core/extras/excel_document.h>
#include <jex_core/extras/excel_sheet.h>
#include <jex_core/xlsx/xlsx_worksheet.h>
#include <jex_core/objects/file_object.h>

#include <QBuffer>
#include <QDate>
#include <QTime>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace jex::objects::compatible {

using core::ExcelDocument;
using core::ExcelFormat;
using core::ExcelSheet;

namespace {

// Sizes at most this far from zero count as unset.
constexpr double kUnsetSize = 2.220446049250313e-16;
// Points to pixels (25 pixels a default line of 18.75 points) and characters to pixels.
constexpr double kPixelsPerPoint = 25.0 / 18.75;
constexpr double kPixelsPerCharacter = 7.0;
constexpr double kUnsetColumnWidth = 8.38;
constexpr std::int32_t kUnsetRowPixels = 25;
constexpr std::int32_t kWorkbookMinRows = 500;
constexpr std::int32_t kWorkbookCols = 16384;
constexpr std::int16_t kOptionProtect = 0;
// A border style meaning "left as it is".
constexpr std::int16_t kBorderKept = 6;

// `source`, when given, is named in the warning about bytes that hold no workbook.
std::unique_ptr<ExcelDocument> workbookOf(const QByteArray& bytes, const QString& source = QString()) {
    auto document = std::make_unique<ExcelDocument>();
    QBuffer buffer;
    buffer.setData(bytes);
    document->load(buffer, source);
    return document;
}

// What a workbook argument names: a reader object's source, or the path or address given,
// without a user name or password it may hold.
QString workbookSource(const Variant& value) {
    if (const IJEXObject* object = value.object())
        return core::FileObject::sourceName(*object);
    const QString text = value.toString().q_str();
    const QUrl url(text);
    return url.userInfo().isEmpty() ? text : url.toString(QUrl::RemoveUserInfo);
}

// An option of the library, off while a workbook fills the sheet and back as it was on every
// way out: redrawing, and the calculation after each write, which the book's cells would
// otherwise repeat once a cell.
class OptionPause {
public:
    OptionPause(const SpreadLibrary& library, SS_HWND window, std::int16_t option)
        : mLibrary(library), mWindow(window), mOption(option), mWas(library.SSGetBool(window, option)) {
        mLibrary.SSSetBool(mWindow, mOption, 0);
    }
    ~OptionPause() { mLibrary.SSSetBool(mWindow, mOption, mWas); }
    OptionPause(const OptionPause&) = delete;
    OptionPause& operator=(const OptionPause&) = delete;

private:
    const SpreadLibrary& mLibrary;
    SS_HWND mWindow;
    std::int16_t mOption;
    int mWas;
};

// A cell's text read whole: its length first, then the text; nothing when the second answer
// differs from the first.
std::optional<QString> wholeText(std::int32_t (*get)(SS_HWND, std::int32_t, std::int32_t, char16_t*), SS_HWND window,
                                 std::int32_t col, std::int32_t row) {
    const std::int32_t length = get(window, col, row, nullptr);
    if (length <= 0)
        return QString();
    std::u16string text(std::size_t(length) + 1, u'\0');
    if (get(window, col, row, text.data()) != length)
        return std::nullopt;
    return QString::fromUtf16(text.data(), length);
}

// A cell's text, none for the empty one; a text beginning with "=" stays a text.
void writeText(ExcelSheet& sheet, int row, int col, const QString& text, const ExcelFormat& format) {
    if (!text.isEmpty())
        sheet.setText(row, col, text, format);
}

// A workbook value as the text the cell holds: date and time cells hold their digits
// (YYYYMMDD, HHMMSS), also of a day number; booleans their words; every other cell the
// value's text.
QString cellTextOf(const QVariant& value, std::int32_t kind) {
    const bool dated = value.userType() == QMetaType::QDate || value.userType() == QMetaType::QDateTime;
    const bool number = value.userType() == QMetaType::Double || value.userType() == QMetaType::Int ||
                        value.userType() == QMetaType::LongLong;
    if (kind == SS_TYPE_DATE_CODE && (dated || number)) {
        const QDate d = dated ? value.toDate() : vendor::dateOfDayNumber(value.toDouble());
        return SSpreadBaseObject::dateToVariant(SS_DATE{d.day(), d.month(), d.year()}).toString().q_str();
    }
    if (kind == SS_TYPE_TIME_CODE && (dated || number || value.userType() == QMetaType::QTime)) {
        const QTime t = value.userType() == QMetaType::QTime ? value.toTime()
                        : dated ? value.toDateTime().time()
                                : vendor::timeOfDayFraction(value.toDouble());
        return SSpreadBaseObject::timeToVariant(SS_TIME{t.hour(), t.minute(), t.second()}).toString().q_str();
    }
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return Variant(ExcelSheet::qvariantToPrimitive(value)).toString().q_str();
}

// A plain cell's value as the workbook's: a number written as the library writes numbers, and
// the two boolean words, go as a number and a boolean; anything else as a text.
QVariant plainValueOf(const QString& text, const SpreadLibrary& library, SS_HWND window, std::int32_t col,
                      std::int32_t row) {
    double number = 0;
    if (library.SSGetFloat(window, col, row, &number) && vendor::numberText(number) == text)
        return QVariant(number);
    if (text == QLatin1String("TRUE") || text == QLatin1String("FALSE"))
        return QVariant(text == QLatin1String("TRUE"));
    return QVariant(text);
}

// A date or time cell's digits as the workbook's date or time; none when they are not digits
// of a real date or time.
QVariant dateOfCellText(const QString& text, std::int32_t kind) {
    if (kind == SS_TYPE_DATE_CODE) {
        SS_DATE d{};
        const QDate date = SSpreadBaseObject::stringToDate(string_t(text), d) ? QDate(d.year, d.month, d.day) : QDate();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    SS_TIME t{};
    const QTime time = SSpreadBaseObject::stringToTime(string_t(text), t) ? QTime(t.hour, t.minute, t.second) : QTime();
    return time.isValid() ? QVariant(time) : QVariant();
}

} // namespace

void SSpreadBaseObject::setStyle(std::int32_t col, std::int32_t row, const SSCellType& record) const {
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    l->SSSetCellType(w, col, row, &record.type);
    if (record.font.face[0])
        l->SSSetFont(w, col, row, &record.font, 1);
    // The record keeps left, right, top, bottom; the library names them by edge bits and they go
    // left, top, right, bottom.
    const struct {
        std::int16_t edge;
        int side;
    } edges[] = {{1, 0}, {4, 2}, {2, 1}, {8, 3}};
    for (const auto& e : edges)
        if (record.borderStyles[e.side] != kBorderKept)
            l->SSSetBorderRange(w, col, row, col, row, e.edge, record.borderStyles[e.side], record.borderColors[e.side]);
    l->SSSetColor(w, col, row, record.backColor, record.foreColor);
}

void SSpreadBaseObject::refuseWorkbookPassword(const Variant& password, const char16_t* method) const {
    if (password.toString().q_str().isEmpty())
        return;
    warning(string_t(QString::fromUtf16(method) +
                     QStringLiteral(": password-protected workbooks are not supported; nothing was done")));
    exception_methodarg(method);
}

Variant SSpreadBaseObject::fncIsExcel2007File(std::vector<Variant>&& args) {
    const std::optional<QByteArray> bytes = loadFromVariant(args[0]);
    if (!bytes)
        return Variant();
    return Variant(Primitive::Boolean(!workbookOf(*bytes)->getSheetNames().isEmpty()));
}

Variant SSpreadBaseObject::fncOpenExcel2007File(std::vector<Variant>&& args) {
    const std::optional<QByteArray> bytes = loadFromVariant(args[0]);
    if (!bytes)
        return Variant();
    refuseWorkbookPassword(args[1], u"OpenExcel2007File");
    const auto index = std::int16_t(args[3].toInteger() & 0xFFFF);
    if (index < 0)
        exception_methodarg(u"OpenExcel2007File");
    const std::unique_ptr<ExcelDocument> document = workbookOf(*bytes, workbookSource(args[0]));
    const ExcelSheet* sheet = document->getSheet(int(index));
    if (!sheet)
        exception_methoderror(u"OpenExcel2007File", string_t());

    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    const OptionPause pause(*l, w, SS_BOOL_REDRAW);
    l->SSReset(w);
    reset();
    // After the reset, whose AutoCalc is on: the book's formulas are calculated once, at the end.
    const OptionPause calculation(*l, w, SS_BOOL_AUTOCALC);
    const int lastRow = sheet->lastRow(), lastCol = sheet->lastColumn();
    l->SSSetMaxRows(w, std::max(lastRow, kWorkbookMinRows));
    l->SSSetMaxCols(w, kWorkbookCols);
    l->SSSetBool(w, kOptionProtect, sheet->getProtected() ? 1 : 0);

    // Each distinct format (with the formula flag) is converted once for the whole book.
    SpreadStyleOpenCache styles(8);
    styles.max_load_factor(1.0f);
    const QList<QColor> themeColors = sheet->themeColors();
    const QString minorFont = sheet->themeMinorFontName();
    const auto styleOf = [&](const ExcelFormat& format, bool isFormula) {
        return convertExcelFormatToStyle(format, isFormula, themeColors, minorFont, styles);
    };

    for (int r = 1; r <= lastRow; ++r) {
        const ExcelFormat format = sheet->rowFormat(r);
        if (format.isValid())
            setStyle(-1, r, styleOf(format, false));
        const double points = sheet->getRowHeight(r);
        l->SSSetRowHeightInPixels(w, r,
                                  std::abs(points) > kUnsetSize ? std::int32_t(points * kPixelsPerPoint) : kUnsetRowPixels);
        l->SSShowRow(w, r, sheet->getRowHidden(r) ? 0 : 1);
    }
    for (int c = 1; c <= lastCol; ++c) {
        const ExcelFormat format = sheet->columnFormat(c);
        if (format.isValid())
            setStyle(c, -1, styleOf(format, false));
        double characters = sheet->getColumnWidth(c);
        if (std::abs(characters) <= kUnsetSize)
            characters = kUnsetColumnWidth;
        l->SSSetColWidthInPixels(w, c, std::int32_t(characters * kPixelsPerCharacter));
        l->SSShowCol(w, c, sheet->getColumnHidden(c) ? 0 : 1);
    }
    // A value goes in whole, a number as the library keeps numbers however large or small.
    const auto setValue = [&](int r, int c, const QVariant& value, std::int32_t kind) {
        if (value.userType() == QMetaType::Double && kind != SS_TYPE_DATE_CODE && kind != SS_TYPE_TIME_CODE)
            l->SSSetFloat(w, c, r, value.toDouble());
        else
            l->SSSetValue(w, c, r, spreadText(cellTextOf(value, kind)));
    };
    // Formulas the library does not calculate keep the values the book holds for them.
    int uncalculated = 0;
    QString firstUncalculated;
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c <= lastCol; ++c) {
            const bool isFormula = sheet->cellisFormulaValid(r, c);
            const ExcelFormat format = sheet->cellFormat(r, c);
            const std::optional<SSCellType> style =
                format.isValid() ? std::optional<SSCellType>(styleOf(format, isFormula)) : std::nullopt;
            const std::int32_t kind = style ? style->type.type : 0;
            // Stored with its "=", which the library's formulas go without; copied whole,
            // however long.
            const QString formula = isFormula ? sheet->cellFormulaText(r, c).mid(1) : QString();
            if (isFormula && l->SSValidateFormula(w, spreadText(formula))) {
                l->SSSetFormula(w, c, r, spreadText(formula), 1);
            } else if (isFormula) {
                const xlsx::Cell* cell = sheet->worksheet()->cellAt(r, c);
                setValue(r, c, cell ? cell->value : QVariant(), kind);
                if (uncalculated++ == 0)
                    firstUncalculated = QStringLiteral("=%1 in column %2, row %3").arg(formula).arg(c).arg(r);
            } else if (sheet->cellisRichString(r, c)) {
                l->SSSetValue(w, c, r, spreadText(sheet->cellRichStringHtml(r, c)));
            } else {
                setValue(r, c, sheet->cellisDateTime(r, c) ? QVariant(sheet->cellDateTime(r, c)) : sheet->getCell(r, c),
                         kind);
            }
            if (style)
                setStyle(c, r, *style);
            l->SSSetLock(w, c, r, !style || format.locked() ? 1 : 0);
        }
    }
    if (uncalculated > 0)
        warning(string_t(QStringLiteral("OpenExcel2007File: %1 formula(s) use what the control does not calculate (the "
                                        "first %2); those cells keep the values the book holds, without the formulas")
                             .arg(uncalculated)
                             .arg(firstUncalculated)));
    for (int i = 0; i < sheet->getMergeCount(); ++i) {
        const int firstRow = sheet->getMergedRangeFirstRow(i), firstCol = sheet->getMergedRangeFirstColumn(i);
        l->SSAddCellSpan(w, firstCol, firstRow, sheet->getMergedRangeLastColumn(i) - firstCol + 1,
                         sheet->getMergedRangeLastRow(i) - firstRow + 1);
    }
    // The book opens with its formulas' values.
    l->SSReCalc(w);
    return Variant();
}

Variant SSpreadBaseObject::fncSaveExcel2007File(std::vector<Variant>&& args) {
    WriteTarget target(context());
    target.bind(args[0]);
    refuseWorkbookPassword(args[1], u"SaveExcel2007File");
    const bool valuesOnly = args[2].toInteger() == 1;
    QString name = args.size() > 3 ? args[3].toString().q_str() : QString();
    if (name.isEmpty())
        name = QStringLiteral("Sheet1");

    ExcelDocument document;
    if (args.size() > 4) {
        const std::optional<QByteArray> bytes = loadFromVariant(args[4]);
        if (!bytes)
            exception_methoderror(u"SaveExcel2007File", string_t());
        QBuffer buffer;
        buffer.setData(*bytes);
        document.load(buffer, workbookSource(args[4]));
    }
    while (document.sheetExist(name))
        name = QStringLiteral("%1 (%2)").arg(name).arg(1);
    ExcelSheet* sheet = document.addSheet(name);
    if (!sheet)
        exception_methoderror(u"SaveExcel2007File", string_t());

    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    sheet->setProtected(l->SSGetBool(w, kOptionProtect) != 0);
    SS_FONT defaultFont{};
    l->SSGetFont(w, -1, -1, &defaultFont);
    // Each distinct look (with its lock) is converted once for the whole sheet; a cell looking
    // as its row or column does goes without a format of its own.
    SpreadStyleSaveCache styles;
    std::vector<SSCellType> rowStyles(1), colStyles(1);
    for (std::int32_t r = 1; r <= l->SSGetMaxRows(w); ++r) {
        SSCellType style = cellStyleOf(-1, r);
        sheet->setRowFormat(r, convertStyleToExcelFormat(style, false, styles));
        rowStyles.push_back(style);
        std::int32_t pixels = -1;
        if (!l->SSGetRowHeightInPixels(w, r, &pixels))
            pixels = -1;
        sheet->setRowHeight(r, pixels < 0 ? 18.0 : std::trunc(pixels / kPixelsPerPoint));
        if (l->SSIsRowHidden(w, r))
            sheet->setRowHidden(r, true);
    }
    for (std::int32_t c = 1; c <= l->SSGetMaxCols(w); ++c) {
        SSCellType style = cellStyleOf(c, -1);
        if (!style.font.face[0])
            style.font = defaultFont;
        sheet->setColumnFormat(c, convertStyleToExcelFormat(style, false, styles));
        colStyles.push_back(style);
        std::int32_t pixels = -1;
        if (!l->SSGetColWidthInPixels(w, c, &pixels))
            pixels = -1;
        sheet->setColumnWidth(c, pixels < 0 ? 8.0 : std::trunc(pixels / kPixelsPerCharacter));
        if (l->SSIsColHidden(w, c))
            sheet->setColumnHidden(c, true);
    }

    std::int32_t cols = 0, rows = 0;
    l->SSGetDataCnt(w, &cols, &rows);
    for (std::int32_t r = 1; r <= rows; ++r) {
        for (std::int32_t c = 1; c <= cols; ++c) {
            SSCellType style = cellStyleOf(c, r);
            const auto lineStyle = [&style](const std::vector<SSCellType>& lines, std::int32_t at) {
                return std::size_t(at) < lines.size() && style == lines[std::size_t(at)];
            };
            // A cell without a format of its own reads back locked, so an unlocked one keeps its
            // format even when it looks as its row or column does.
            const bool locked = l->SSGetLock(w, c, r) != 0;
            const ExcelFormat format = locked && (lineStyle(rowStyles, r) || lineStyle(colStyles, c))
                                           ? ExcelFormat()
                                           : convertStyleToExcelFormat(style, locked, styles);
            const std::int32_t formulaLength = l->SSGetFormulaLen(w, c, r);
            std::u16string formula(std::size_t(std::max(formulaLength, 0)) + 1, u'\0');
            if (formulaLength > 0 &&
                l->SSGetFormula(w, c, r, formula.data(), formulaLength + 1) != formulaLength + 1)
                continue;
            if (vendor::passwordCell(style.type)) {
                // The book holds what the cell shows, as every export of the sheet does.
                const std::optional<QString> text = wholeText(l->SSGetValue, w, c, r);
                if (!text)
                    continue;
                writeText(*sheet, r, c, vendor::passwordMask(*text), format);
            } else if (valuesOnly || formulaLength <= 0) {
                switch (style.type.type) {
                case SS_TYPE_DATE_CODE:
                case SS_TYPE_TIME_CODE: {
                    // Saved as the workbook's dates and times; digits naming none stay text.
                    const std::optional<QString> text = wholeText(l->SSGetValue, w, c, r);
                    if (!text)
                        continue;
                    const QVariant date = dateOfCellText(*text, style.type.type);
                    if (date.isValid())
                        sheet->setCellData(r, c, date, format);
                    else
                        writeText(*sheet, r, c, *text, format);
                    break;
                }
                case 4:
                case SS_TYPE_CURRENCY_CODE:
                case SS_TYPE_NUMBER_CODE:
                case SS_TYPE_PERCENT_CODE:
                case SS_TYPE_SCIENTIFIC_CODE: {
                    double value = 0;
                    if (!l->SSGetFloat(w, c, r, &value))
                        continue;
                    sheet->setCellData(r, c, QVariant(value), format);
                    break;
                }
                case 5: {
                    std::int32_t value = 0;
                    if (!l->SSGetInteger(w, c, r, &value))
                        continue;
                    sheet->setCellData(r, c, QVariant(int(value)), format);
                    break;
                }
                default: {
                    const std::optional<QString> text = wholeText(l->SSGetValue, w, c, r);
                    if (!text)
                        continue;
                    const QVariant value = plainValueOf(*text, *l, w, c, r);
                    if (value.userType() == QMetaType::QString)
                        writeText(*sheet, r, c, *text, format);
                    else
                        sheet->setCellData(r, c, value, format);
                    break;
                }
                }
            } else {
                sheet->setFormula(r, c, QLatin1Char('=') + QString::fromUtf16(formula.data(), formulaLength), format);
            }
            std::int32_t anchorCol = 0, anchorRow = 0, spanCols = 0, spanRows = 0;
            if (l->SSGetCellSpan(w, c, r, &anchorCol, &anchorRow, &spanCols, &spanRows) == 2)
                sheet->mergeCells(r, c, r + spanRows - 1, c + spanCols - 1);
        }
    }

    QBuffer buffer;
    if (!document.save(buffer))
        exception_methoderror(u"SaveExcel2007File", string_t());
    target.writeValue(Variant(Primitive::Binary(binary_t(buffer.data()))));
    return Variant();
}

} // namespace jex::objects::compatible
