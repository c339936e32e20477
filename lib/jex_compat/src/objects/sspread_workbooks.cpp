// Office Open XML workbooks and the spreadsheet control: one worksheet's values, formulas, cell
// kinds, locks, spans, row heights, column widths and hidden lines opened into the sheet, or the
// sheet saved as a worksheet of a new or given workbook, through the project's workbook layer.

#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

#include <jex_core/extras/excel_document.h>
#include <jex_core/extras/excel_sheet.h>

#include <QBuffer>
#include <QHash>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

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

std::unique_ptr<ExcelDocument> workbookOf(const QByteArray& bytes) {
    auto document = std::make_unique<ExcelDocument>();
    QBuffer buffer;
    buffer.setData(bytes);
    document->load(buffer);
    return document;
}

// The library's redraw option, off while a workbook fills the sheet and back as it was on every
// way out.
class RedrawPause {
public:
    RedrawPause(const SpreadLibrary& library, SS_HWND window)
        : mLibrary(library), mWindow(window), mWas(library.SSGetBool(window, SS_BOOL_REDRAW)) {
        mLibrary.SSSetBool(mWindow, SS_BOOL_REDRAW, 0);
    }
    ~RedrawPause() { mLibrary.SSSetBool(mWindow, SS_BOOL_REDRAW, mWas); }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    const SpreadLibrary& mLibrary;
    SS_HWND mWindow;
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

// A cell's text, none for the empty one. The sheet escapes texts as workbooks store them, but
// reads one beginning with "=" as a formula: such a text goes unescaped, so it stays a text.
void writeText(ExcelSheet& sheet, int row, int col, const QString& text, const ExcelFormat& format) {
    if (text.isEmpty())
        return;
    if (text.startsWith(QLatin1Char('=')))
        sheet.setString(row, col, text, format);
    else
        sheet.setCellData(row, col, QVariant(text), format);
}

} // namespace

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
    const std::unique_ptr<ExcelDocument> document = workbookOf(*bytes);
    const ExcelSheet* sheet = document->getSheet(int(index));
    if (!sheet)
        exception_methoderror(u"OpenExcel2007File", string_t());

    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    const RedrawPause pause(*l, w);
    l->SSReset(w);
    reset();
    const int lastRow = sheet->lastRow(), lastCol = sheet->lastColumn();
    l->SSSetMaxRows(w, std::max(lastRow, kWorkbookMinRows));
    l->SSSetMaxCols(w, kWorkbookCols);
    l->SSSetBool(w, kOptionProtect, sheet->getProtected() ? 1 : 0);

    // Cell kinds come from the number format alone, so one conversion serves every format of a
    // text.
    QHash<QString, SS_CELLTYPE> kinds;
    const auto applyKind = [&](std::int32_t col, std::int32_t row, const ExcelFormat& format) {
        const QString code = format.numberFormat();
        auto it = kinds.find(code);
        if (it == kinds.end())
            it = kinds.insert(code, cellTypeOfNumberFormat(string_t(code)));
        l->SSSetCellType(w, col, row, &*it);
    };

    for (int r = 1; r <= lastRow; ++r) {
        const ExcelFormat format = sheet->rowFormat(r);
        if (format.isValid())
            applyKind(-1, r, format);
        const double points = sheet->getRowHeight(r);
        l->SSSetRowHeightInPixels(w, r,
                                  std::abs(points) > kUnsetSize ? std::int32_t(points * kPixelsPerPoint) : kUnsetRowPixels);
        l->SSShowRow(w, r, sheet->getRowHidden(r) ? 0 : 1);
    }
    for (int c = 1; c <= lastCol; ++c) {
        const ExcelFormat format = sheet->columnFormat(c);
        if (format.isValid())
            applyKind(c, -1, format);
        double characters = sheet->getColumnWidth(c);
        if (std::abs(characters) <= kUnsetSize)
            characters = kUnsetColumnWidth;
        l->SSSetColWidthInPixels(w, c, std::int32_t(characters * kPixelsPerCharacter));
        l->SSShowCol(w, c, sheet->getColumnHidden(c) ? 0 : 1);
    }
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c <= lastCol; ++c) {
            if (sheet->cellisFormulaValid(r, c)) {
                // Stored with its "=", which the library's formulas go without; copied whole,
                // however long.
                const QString formula = sheet->cellFormulaText(r, c).mid(1);
                l->SSSetFormula(w, c, r, spreadText(formula), 1);
            } else {
                const QString text = sheet->cellisRichString(r, c)
                                         ? sheet->cellRichStringHtml(r, c)
                                         : Variant(ExcelSheet::qvariantToPrimitive(sheet->getCell(r, c))).toString().q_str();
                l->SSSetValue(w, c, r, spreadText(text));
            }
            const ExcelFormat format = sheet->cellFormat(r, c);
            bool locked = true;
            if (format.isValid()) {
                applyKind(c, r, format);
                locked = format.locked();
            }
            l->SSSetLock(w, c, r, locked ? 1 : 0);
        }
    }
    for (int i = 0; i < sheet->getMergeCount(); ++i) {
        const int firstRow = sheet->getMergedRangeFirstRow(i), firstCol = sheet->getMergedRangeFirstColumn(i);
        l->SSAddCellSpan(w, firstCol, firstRow, sheet->getMergedRangeLastColumn(i) - firstCol + 1,
                         sheet->getMergedRangeLastRow(i) - firstRow + 1);
    }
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
        document.load(buffer);
    }
    while (document.sheetExist(name))
        name = QStringLiteral("%1 (%2)").arg(name).arg(1);
    ExcelSheet* sheet = document.addSheet(name);
    if (!sheet)
        exception_methoderror(u"SaveExcel2007File", string_t());

    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    sheet->setProtected(l->SSGetBool(w, kOptionProtect) != 0);
    for (std::int32_t r = 1; r <= l->SSGetMaxRows(w); ++r) {
        std::int32_t pixels = -1;
        if (!l->SSGetRowHeightInPixels(w, r, &pixels))
            pixels = -1;
        sheet->setRowHeight(r, pixels < 0 ? 18.0 : std::trunc(pixels / kPixelsPerPoint));
        if (l->SSIsRowHidden(w, r))
            sheet->setRowHidden(r, true);
    }
    for (std::int32_t c = 1; c <= l->SSGetMaxCols(w); ++c) {
        std::int32_t pixels = -1;
        if (!l->SSGetColWidthInPixels(w, c, &pixels))
            pixels = -1;
        sheet->setColumnWidth(c, pixels < 0 ? 8.0 : std::trunc(pixels / kPixelsPerCharacter));
        if (l->SSIsColHidden(w, c))
            sheet->setColumnHidden(c, true);
    }

    std::int32_t cols = 0, rows = 0;
    l->SSGetDataCnt(w, &cols, &rows);
    // An unlocked cell carries its own format saying so; a locked one keeps the workbook's
    // default, which is locked.
    ExcelFormat unlocked;
    unlocked.setLocked(false);
    for (std::int32_t r = 1; r <= rows; ++r) {
        for (std::int32_t c = 1; c <= cols; ++c) {
            const ExcelFormat format = l->SSGetLock(w, c, r) ? ExcelFormat() : unlocked;
            const std::int32_t formulaLength = l->SSGetFormulaLen(w, c, r);
            std::u16string formula(std::size_t(std::max(formulaLength, 0)) + 1, u'\0');
            if (formulaLength > 0 &&
                l->SSGetFormula(w, c, r, formula.data(), formulaLength + 1) != formulaLength + 1)
                continue;
            if (valuesOnly || formulaLength <= 0) {
                SS_CELLTYPE kind{};
                l->SSGetCellType(w, c, r, &kind);
                switch (kind.type) {
                case SS_TYPE_DATE_CODE:
                case SS_TYPE_TIME_CODE: {
                    const std::optional<QString> text = wholeText(l->SSGetData, w, c, r);
                    if (!text)
                        continue;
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
                    writeText(*sheet, r, c, *text, format);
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
