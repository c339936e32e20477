// The sheet read from and written into one worksheet of a workbook: sizes, line sizes, formats
// and hidden flags, cell values, formulas and rich text, protection, the theme and merges.
// Worksheet rows and columns count from 1.

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_excel_format.h"

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/extras/excel_sheet.h>

#include <jexrt/interfaces/excel_interface.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <algorithm>
#include <any>
#include <map>
#include <set>
#include <cmath>
#include <limits>

namespace jex::objects::spread {
namespace {

using core::ExcelFormat;

// 18.75 points and 25 pixels stand for each other; a character unit is 8 pixels.
constexpr double kPixelsPerPoint = 25.0 / 18.75;
constexpr double kPixelsPerCharacter = 8.0;
constexpr double kDefaultRowPoints = 18.75;
constexpr double kDefaultColumnCharacters = 8.38;
// Excel's tallest row and widest column.
constexpr double kMaxRowPoints = 409.0;
constexpr double kMaxColumnCharacters = 255.0;
// A workbook that holds more cells is refused; the import reads only the cells a worksheet
// holds, so that a sparse worksheet of a far corner costs what it holds.
constexpr std::int64_t kMaxImportedCells = std::int64_t(1) << 22;

// Pixels for a size of the worksheet; an empty, negative or unreadable size is the default.
std::int64_t importedSize(double size, double defaultSize, double largest, double pixelsPerUnit) {
    if (!(std::fabs(size) > std::numeric_limits<double>::epsilon()) || size < 0)
        size = defaultSize;
    return std::int64_t(std::min(size, largest) * pixelsPerUnit);
}

ExcelFormat formatOf(const std::any& held) { return std::any_cast<ExcelFormat>(held); }

// An array formula of the worksheet: its first cell (from 1), its block and its text.
struct ArrayFormula {
    std::int64_t row;
    std::int64_t column;
    SpreadRange block;
    string_t text;
};

// The value the worksheet holds for a formula's result.
void takeResult(SpreadCell& target, const IJEXExcelSheetObject& sheet, std::int64_t row, std::int64_t column) {
    bool error = false;
    const QVariant result = sheet.cellFormulaResult(row, column, &error);
    if (error && SpreadCell::errorTypeFromName(string_t(result.toString())) != constants::ERROR_NONE)
        target.setErrorType(SpreadCell::errorTypeFromName(string_t(result.toString())));
    else
        target.setValue(result.isValid() ? core::ExcelSheet::qvariantToPrimitive(result) : Primitive::Void());
}

} // namespace

void SpreadSheet::loadExcel(const IJEXObject& owner, IJEXExcelSheetObject& sheet) {
    ActorContext& context = owner.context();
    const SpreadExcelTheme theme{sheet.themeColors(), sheet.themeMinorFontName()};
    SpreadExcelStyleCache styles;
    setTheme(sheet.themeXmlData());

    const std::int64_t rows = std::clamp<std::int64_t>(sheet.lastRow(), 0, MAX_ROWS);
    const std::int64_t columns = std::clamp<std::int64_t>(sheet.lastColumn(), 0, MAX_COLUMNS);
    std::int64_t held = 0;
    sheet.visitCells([&held](std::int64_t, std::int64_t) { ++held; });
    if (held > kMaxImportedCells)
        throw exceptions::Core::General_InvalidValue(
            string_t(QStringLiteral("the worksheet's %1 cells pass the %2 cells a transfer reads")
                         .arg(held)
                         .arg(kMaxImportedCells)));
    allocate(rows, columns);
    setProtect(sheet.isProtected());

    const auto styleFor = [&](const ExcelFormat& format, bool isFormula) {
        return SpreadStyleObject::CStrongRef(owner, excelFormatToStyle(context, format, isFormula, theme, styles));
    };
    // A worksheet's position without a cell of its own is locked, as a cell without a format
    // is: the sheet makes no cell for it, its row gives the lock. Only the rows that differ
    // from a plain one are stored.
    SpreadLine plain(importedSize(0, kDefaultRowPoints, kMaxRowPoints, kPixelsPerPoint), mDefaultLock);
    plain.setDefaultLockValue(true);
    mRows.reset(0, rows - 1, plain);
    for (std::int64_t r = 1; r <= rows; ++r) {
        SpreadLine line = plain;
        if (const ExcelFormat format = formatOf(sheet.rowFormat(r)); format.isValid())
            line.setStyle(styleFor(format, false));
        line.setSize(importedSize(sheet.rowHeight(r), kDefaultRowPoints, kMaxRowPoints, kPixelsPerPoint));
        line.setVisible(!sheet.isRowHidden(r));
        if (!(line == plain))
            mRows.edit(r - 1) = std::move(line);
    }
    for (std::int64_t c = 1; c <= columns; ++c) {
        SpreadLine& line = mColumns.edit(c - 1);
        if (const ExcelFormat format = formatOf(sheet.columnFormat(c)); format.isValid())
            line.setStyle(styleFor(format, false));
        line.setSize(importedSize(sheet.columnWidth(c), kDefaultColumnCharacters, kMaxColumnCharacters,
                                  kPixelsPerCharacter));
        line.setVisible(!sheet.isColumnHidden(c));
    }

    // The workbook writes formulas in A1 style whatever the sheet shows.
    const std::int64_t shownStyle = referenceStyle();
    setReferenceStyle(constants::REFERENCESTYLE_A1);
    const auto errorOf = [&sheet](std::int64_t r, std::int64_t c) -> std::int64_t {
        return sheet.cellisError(r, c) ? SpreadCell::errorTypeFromName(string_t(sheet.getCell(r, c).toString()))
                                       : std::int64_t(constants::ERROR_NONE);
    };
    // Only the cells the worksheet holds are made: the sheet stays as sparse as the worksheet,
    // whose used range may reach the last row with a single cell.
    std::vector<ArrayFormula> arrays;
    try {
        sheet.visitCells([&](std::int64_t r, std::int64_t c) {
            if (r < 1 || r > rows || c < 1 || c > columns)
                return;
            SpreadCell* target = cell(r - 1, c - 1);
            const bool isFormula = sheet.cellisFormulaValid(r, c);
            const QString block = isFormula ? sheet.cellArrayFormulaRange(r, c) : QString();
            if (!block.isEmpty()) {
                // Set over its whole block once the block's cells are read; until it is computed
                // each cell holds the worksheet's value.
                arrays.push_back({r, c, SpreadRange(string_t(block)).block(), string_t(sheet.cellFormulaText(r, c))});
                takeResult(*target, sheet, r, c);
            } else if (isFormula) {
                setFormula(r - 1, c - 1, string_t(sheet.cellFormulaText(r, c)));
                // The result comes from the next calculation; a refused formula holds its error.
                if (!target->refusedFormula())
                    target->setValue(Primitive::Void());
            } else if (sheet.cellisRichString(r, c)) {
                target->setHtml(string_t(sheet.cellRichStringHtml(r, c)));
            } else if (const std::int64_t error = errorOf(r, c)) {
                // An error value (a typed #N/A) is an error cell, which formulas take up as
                // an error; one of a name the sheet has none for stays its text.
                target->setErrorType(error);
            } else {
                const QVariant value = sheet.getCell(r, c);
                target->setValue(value.isValid() ? core::ExcelSheet::qvariantToPrimitive(value) : Primitive::Void());
            }
            const ExcelFormat format = formatOf(sheet.cellFormat(r, c));
            if (format.isValid()) {
                target->setLock(format.locked());
                target->setStyle(styleFor(format, isFormula));
            } else {
                target->setLock(true);
            }
        });
        for (const ArrayFormula& array : arrays)
            placeArrayFormula(array.row, array.column, array.block, array.text);
    } catch (...) {
        setReferenceStyle(shownStyle);
        throw;
    }
    setReferenceStyle(shownStyle);

    for (std::int64_t j = 0; j < sheet.getMergeCount(); ++j) {
        const SpreadRange range(sheet.getMergedRangeFirstRow(j), sheet.getMergedRangeFirstColumn(j),
                                sheet.getMergedRangeLastRow(j), sheet.getMergedRangeLastColumn(j));
        if (!range.isRange() || range.row1() < 1 || range.column1() < 1 || range.row2() > rows ||
            range.column2() > columns)
            continue;
        carryMergeBorders(owner, range);
        // Overlapping or one-cell areas of a damaged file are refused by the merge list.
        merge(range);
    }
    invalidateCellContentSize(-1, -1);
    invalidateAutoMergeCache();
    invalidateCellStyleCache(-1, -1);
    // A sheet holds none of these: the script learns what its sheet lacks.
    if (const QStringList beside = sheet.contentsBesideCells(); !beside.isEmpty())
        Log::w(LogType::ClsLib, [&beside](QTextStream& s) {
            QString names = beside.first();
            for (int i = 1; i < beside.size(); ++i)
                names += (i + 1 == beside.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + beside[i];
            s << "Spread: the worksheet's " << names << " are left out of the sheet, which holds none";
        });
}

// An array formula set over its block (cut to the sheet), each cell at its place in it. One the
// sheet does not compute keeps the values the worksheet holds, which a warning says.
void SpreadSheet::placeArrayFormula(std::int64_t row, std::int64_t column, const SpreadRange& block,
                                    const string_t& text) {
    // A first cell outside its block makes a block of that cell alone.
    const SpreadRange area = block.isRange() && block.contain(row, column) ? block : SpreadRange(row, column, row, column);
    const std::int64_t bottom = std::min(area.row2(), mMaxRows), right = std::min(area.column2(), mMaxColumns);
    const SpreadArrayPlace size{std::int32_t(area.rowsCount()), std::int32_t(area.columnsCount()), 0, 0};
    for (std::int64_t r = area.row1(); r <= bottom; ++r)
        for (std::int64_t c = area.column1(); c <= right; ++c)
            setArrayFormula(r - 1, c - 1, text,
                            {size.rows, size.columns, std::int32_t(r - area.row1()), std::int32_t(c - area.column1())});
    const SpreadFormula* parsed = std::as_const(*this).cellRef(row - 1, column - 1)->parsedFormula();
    if (parsed && !parsed->computable())
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "Spread: the array formula {" << text.q_str() << "} of " << SpreadIndex(row, column).text().q_str()
              << " keeps the values the workbook holds: the sheet computes an array formula whose blocks of values "
                 "end in operators, IF, SUM, PRODUCT, SUMSQ, AVERAGE, MAX, MIN, MEDIAN, COUNT or COUNTA";
        });
}

// The right and bottom borders of a merged area are drawn from its top-left cell: that cell's
// own style takes them over from the cells at the area's right and bottom edges, as plain colours.
void SpreadSheet::carryMergeBorders(const IJEXObject& owner, const SpreadRange& range) {
    const std::int64_t top = range.row1() - 1, left = range.column1() - 1;
    const std::int64_t bottom = range.row2() - 1, right = range.column2() - 1;
    SpreadStyle carried;
    if (right > left) {
        const SpreadStyle& edge = cellStyle(top, right);
        if (edge.isSpecified(styleMask(STYLE_RIGHTBORDERCOLOR)))
            carried.setRightBorderColor(SpreadThemeColor(edge.rightBorderColor.color()));
        if (edge.isSpecified(styleMask(STYLE_RIGHTBORDERINDEX)))
            carried.setRightBorderIndex(edge.rightBorderIndex);
    }
    if (bottom > top) {
        const SpreadStyle& edge = cellStyle(bottom, left);
        if (edge.isSpecified(styleMask(STYLE_BOTTOMBORDERCOLOR)))
            carried.setBottomBorderColor(SpreadThemeColor(edge.bottomBorderColor.color()));
        if (edge.isSpecified(styleMask(STYLE_BOTTOMBORDERINDEX)))
            carried.setBottomBorderIndex(edge.bottomBorderIndex);
    }
    if (carried.specified == 0)
        return;
    SpreadCell* anchor = cell(top, left);
    // A top-left cell without a format gets a text style of its own to hold the borders.
    if (!anchor->style())
        anchor->setStyle(SpreadStyleObject::CStrongRef(
            owner, SpreadStyleObject::createObject(owner.context(), constants::Text, symbol_t())));
    anchor->style()->style().assignSpecified(carried);
    invalidateCellStyleCache(top, left);
}

void SpreadSheet::saveExcel(IJEXExcelSheetObject& sheet) const {
    sheet.clearContents();
    sheet.setProtected(protect());
    sheet.setThemeXmlData(theme());

    SpreadExcelFormatCache formats;
    // Only the rows that hold cells or settings of their own are written, as an alternate row
    // style marks all of its rows; the others take the worksheet's default height, so that what
    // a save costs follows what the sheet holds.
    const auto points = [](const SpreadLine& line) {
        return line.size() < 0 ? kDefaultRowPoints : double(line.size()) / kPixelsPerPoint;
    };
    const SpreadLine& plain = mRows.tail();
    sheet.setDefaultRowHeight(points(plain));
    const auto marked = [](const SpreadStyleObject::CStrongRef& alternate) {
        const SpreadStyleObject* style = alternate.peek();
        return style && style->style().specified != 0;
    };
    const bool oddMarked = marked(mOddRowStyle), evenMarked = marked(mEvenRowStyle);
    std::set<std::int64_t> written;
    for (std::int64_t i = mRows.find(0, 1, [&plain](const SpreadLine& line) { return !(line == plain); });
         i >= 0 && i < mMaxRows; i = i + 1 < mMaxRows ? mRows.find(i + 1, 1, [&plain](const SpreadLine& line) {
                                                           return !(line == plain);
                                                       })
                                                     : -1)
        written.insert(i);
    for (const auto& held : mCells)
        if (held.first < mMaxRows)
            written.insert(held.first);
    if (oddMarked || evenMarked)
        for (std::int64_t i = oddMarked ? 0 : 1; i < mMaxRows; i += oddMarked && evenMarked ? 1 : 2)
            written.insert(i);
    std::map<std::int64_t, SpreadStyle> rowStyles;
    for (const std::int64_t i : written) {
        const SpreadStyle& style = rowStyles[i] =
            generateCellStyle(i, 0, MergeRowStyle | MergeAlternateRowStyle | MergeDefaultStyle);
        const SpreadLine& line = mRows[i];
        sheet.setRowFormat(i + 1, styleToExcelFormat(style, false, formats));
        sheet.setRowHeight(i + 1, points(line));
        sheet.setRowHidden(i + 1, !line.visible());
    }
    std::vector<SpreadStyle> columnStyles(static_cast<std::size_t>(mMaxColumns));
    for (std::int64_t j = 0; j < mMaxColumns; ++j) {
        columnStyles[std::size_t(j)] = generateCellStyle(0, j, MergeColumnStyle | MergeDefaultStyle);
        const SpreadLine& line = mColumns[j];
        sheet.setColumnFormat(j + 1, styleToExcelFormat(columnStyles[std::size_t(j)], false, formats));
        sheet.setColumnWidth(j + 1, line.size() < 0 ? kDefaultColumnCharacters
                                                    : double(line.size()) / kPixelsPerCharacter);
        sheet.setColumnHidden(j + 1, !line.visible());
    }

    for (const auto& [i, cells] : mCells) {
        cells.each([&, i = i](std::int64_t j, const SpreadCell& stored) {
            // A cell that looks as its row or its column does shows that line's format.
            const SpreadStyle style = generateCellStyle(i, j, MergeAll);
            ExcelFormat format;
            if (style != rowStyles[i] && style != columnStyles[std::size_t(j)])
                format = styleToExcelFormat(style, stored.lock(), formats);
            const SpreadFormula* parsed = stored.parsedFormula();
            const SpreadArrayPlace place = parsed ? parsed->array : SpreadArrayPlace();
            // An array formula is written at its block's first cell, its other cells as values.
            if (!stored.formula().empty() && (!place.isArray() || (place.row == 0 && place.column == 0))) {
                // Text entered in A1 style is written as entered.
                const QString text =
                    parsed && stored.isFormulaR1C1() ? parsed->toA1Text() : stored.formula().q_str();
                // A block of one cell is named by that cell, as the peers write it.
                const SpreadRange block(i + 1, j + 1, i + place.rows, j + place.columns);
                if (place.isArray())
                    sheet.setCellArrayFormula(
                        i + 1, j + 1, text,
                        (place.rows == 1 && place.columns == 1 ? block.topLeft().text() : block.text()).q_str(), format);
                else
                    sheet.setCellData(i + 1, j + 1, QVariant(QLatin1Char('=') + text), format);
            } else if (stored.hasHtml()) {
                sheet.setCellRichStringHtml(i + 1, j + 1, stored.html(), format);
            } else if (stored.errorType() >= constants::ERROR_NA && stored.errorType() <= constants::ERROR_NULL) {
                // The worksheet's own error values; the sheet's others (#FUNCTION!, #UNSPT!) are
                // none a workbook knows, and go as their texts.
                sheet.setCellError(i + 1, j + 1, SpreadCell::errorNameFromType(stored.errorType()).q_str(), format);
            } else if (const Primitive value = stored.cellValue(); value.isString() || value.isNativeString()) {
                // A text stays a text, also one that begins with "=".
                sheet.setCellText(i + 1, j + 1, value.toQString(), format);
            } else {
                sheet.setCellData(i + 1, j + 1, core::ExcelSheet::primitiveToQVariant(value), format);
            }
        });
    }
    for (const SpreadRange& range : mMerges)
        sheet.mergeCells(range.row1(), range.column1(), range.row2(), range.column2());
}

} // namespace jex::objects::spread
