// Cell input: a whole cell copied in, typed text turned into a formula or a value by the
// cell's type and sub-type, display texts, and clearing blocks.

#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex_core/xlsx/xlsx_number_text.h>

#include <algorithm>
#include <cmath>

namespace jex::objects::spread {

namespace {

const symbol_t& subTypeString() { return symbol_t::fromStringLiteral(u"String", 6); }
const symbol_t& subTypeNativeString() { return symbol_t::fromStringLiteral(u"NativeString", 12); }

std::int64_t numberTypeOf(const symbol_t& subType) {
    if (subType == symbol_t::fromStringLiteral(u"Integer", 7))
        return constants::NUMBERTYPE_INTEGER;
    if (subType == symbol_t::fromStringLiteral(u"Number", 6))
        return constants::NUMBERTYPE_NUMBER;
    if (subType == symbol_t::fromStringLiteral(u"Fixed", 5))
        return constants::NUMBERTYPE_FIXED;
    if (subType == symbol_t::fromStringLiteral(u"Date", 4))
        return constants::NUMBERTYPE_DATE;
    return constants::NUMBERTYPE_AUTO;
}

// The first API generation keeps text unless it is an integer or a number in its own text form,
// so that "007" and "1.50" stay as typed. A number's own form is its fifteen-digit text or the
// shortest text that reads back as it, which the sheet's files are written in: a value the
// sheet saved comes back as the number it was.
Primitive canonicalValue(const string_t& text) {
    const Primitive typed = Primitive::String(text);
    Primitive integer = Primitive::Integer(typed.toInteger());
    if (integer.toString() == text)
        return integer;
    Primitive number = Primitive::Number(typed.toNumber());
    if (number.toString() == text)
        return number;
    const double value = number.getNumber();
    if (std::isfinite(value) && value != 0 && xlsx::numberText(value) == text.q_str())
        return number;
    return typed;
}

bool equalsIgnoringCase(const string_t& text, const char16_t* word) {
    return text.q_str().compare(QString::fromUtf16(word), Qt::CaseInsensitive) == 0;
}

} // namespace

bool SpreadSheet::setCell(std::int64_t row, std::int64_t column, const SpreadCell& given) {
    SpreadCell* stored = cell(row, column);
    if (!stored)
        return false;
    unlinkCell(row, column);
    *stored = given;
    installFormula(row, column, given.formula(), given.isFormulaR1C1());
    invalidateCellStyleCache(row, column);
    return true;
}

void SpreadSheet::setCell(const SpreadRange& scope, std::int64_t rowOffset, std::int64_t columnOffset,
                          const string_t& text, std::int64_t apiVersion) {
    std::int64_t row = rowOffset;
    if (scope.row1() > 0) {
        row = scope.row1() - 1 + rowOffset;
        if (scope.row2() > 0 && row > scope.row2() - 1)
            return;
    }
    std::int64_t column = columnOffset;
    if (scope.column1() > 0) {
        column = scope.column1() - 1 + columnOffset;
        if (scope.column2() > 0 && column > scope.column2() - 1)
            return;
    }
    if (SpreadCell* target = cell(row, column)) {
        // Text from any source (typing, scripts, files, the clipboard) becomes a formula only
        // where the sheet allows formulas; elsewhere it is plain text like any other.
        if (allowUserFormulas() && text.q_str().startsWith(QLatin1Char('='))) {
            setFormula(row, column, text);
        } else {
            installFormula(row, column, string_t(), false);
            Primitive value = Primitive::String(text);
            if (apiVersion > 1) {
                constants::CellType type = constants::Text;
                symbol_t subType;
                cellStyleCellTypeSubType(row, column, type, subType);
                const bool textual = type == constants::Text || type == constants::ComboBox;
                if ((textual && subType == subTypeString()) ||
                    (type == constants::Label && (subType.empty() || subType == subTypeString()))) {
                    // stays the text
                } else if ((textual || type == constants::Label) && subType == subTypeNativeString()) {
                    value = Primitive::NativeString(text.q_str().toUtf8().toStdString());
                } else if (equalsIgnoringCase(text, u"true")) {
                    value = Primitive::Boolean(true);
                } else if (equalsIgnoringCase(text, u"false")) {
                    value = Primitive::Boolean(false);
                } else {
                    value = SpreadCell::primitive(text, maxTwoDigitYear(), textual ? numberTypeOf(subType) : 0, false);
                }
            } else {
                value = canonicalValue(text);
            }
            target->setValue(std::move(value));
        }
    }
    invalidateAutoMergeCache(row, column);
}

void SpreadSheet::initialize(const SpreadRange& range, std::int64_t rows, std::int64_t columns) {
    const SpreadRange area = loopRange(range);
    rows = std::min(rows, area.rowsCount());
    columns = std::min(columns, area.columnsCount());
    for (std::int64_t i = 0; i < rows; ++i) {
        for (std::int64_t j = 0; j < columns; ++j) {
            const std::int64_t r = area.row1() - 1 + i, c = area.column1() - 1 + j;
            if (SpreadCell* target = cell(r, c)) {
                installFormula(r, c, string_t(), false);
                target->setValue(Primitive::Null());
            }
        }
    }
    invalidateCellContentSize(area);
    if (isAutoMergeRowOrColumn(area)) {
        mAutoMergeCache.clear();
        invalidateCellStyleCache(-1, -1);
    }
}

string_t SpreadSheet::text(std::int64_t row, std::int64_t column, const ActorContext& context) const {
    if (!isMaterialised(row, column))
        return string_t();
    const Primitive& value = cellRef(row, column)->value();
    const string_t& format = cellStyle(row, column).numberFormat;
    return format.empty() ? value.toString() : SpreadFormatter(format).format(value, context);
}

bool SpreadSheet::getCell(const SpreadRange& scope, std::int64_t rowOffset, std::int64_t columnOffset,
                          string_t& text, const ActorContext& context, bool storedNumbers) const {
    const SpreadIndex at = scope.offset(rowOffset, columnOffset);
    if (at.row() == -1 || at.column() == -1) {
        text = string_t();
        return false;
    }
    const std::int64_t r = at.row() - 1, c = at.column() - 1;
    if (storedNumbers && isMaterialised(r, c) && cellStyle(r, c).cellType != constants::CheckBox) {
        if (const Primitive& value = cellRef(r, c)->value(); value.isNumber()) {
            text = string_t(storedNumberText(value.getNumber()));
            return true;
        }
    }
    text = this->text(r, c, context);
    return true;
}

QString SpreadSheet::storedNumberText(double number) {
    return xlsx::numberText(number);
}

bool SpreadSheet::clearRange(std::int64_t row1, std::int64_t column1, std::int64_t row2, std::int64_t column2,
                             std::int64_t element, const std::set<SpreadIndex>& keep, std::int64_t push) {
    const SpreadRange given(row1 + 1, column1 + 1, row2 + 1, column2 + 1);
    if (mMerges.cross(given))
        return false;
    const SpreadRange area = loopRange(given);
    mUndoBuffer.pushRangeAll(push, *this, area);
    const bool valuesOnly = (element & 0xffff) == constants::MODIFY_VALUE;
    if (!valuesOnly) {
        mMerges.eraseContained(area);
        mMerges.rebuildSheetInfo();
    }
    // Only a made cell holds a value to clear; a fresh one takes the sheet's lock, which differs
    // from what a position never made reads only on a line that locks otherwise.
    if (area.row1() >= 1 && area.column1() >= 1 && area.row2() >= area.row1() && area.column2() >= area.column1()) {
        const std::int64_t top = area.row1() - 1, left = area.column1() - 1;
        for (const auto& [i, j] : heldOffsets(top, left, top, left, area.row2() - top, area.column2() - left)) {
            const std::int64_t r = top + i, c = left + j;
            if (keep.count(SpreadIndex(r + 1, c + 1)))
                continue;
            if (!isMaterialised(r, c)) {
                if (!valuesOnly)
                    placeCell(r, c, SpreadCell(mDefaultLock), true);
                continue;
            }
            if (valuesOnly) {
                installFormula(r, c, string_t(), false);
                SpreadCell* target = cell(r, c);
                target->setValue(Primitive());
                target->clearHtml();
            } else {
                resetCell(r, c);
            }
        }
    }
    emptyCaches();
    return true;
}

} // namespace jex::objects::spread
