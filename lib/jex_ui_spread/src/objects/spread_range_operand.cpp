// A range where a formula wants one value (an operator's operand, a function's value argument,
// a condition, the formula's result): a one-cell range is its cell, a range of one column or
// one row beside the formula's cell gives the cell in the formula's row or column, and any
// other range is #VALUE!, as the peers read a range outside an array formula.

#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex::objects::spread {

SpreadIndex SpreadRangeObject::operandIndex(const SpreadIndex& at) const {
    const SpreadRange r = loopRange();
    if (!r.isValid())
        return SpreadIndex();
    if (r.rowsCount() == 1 && r.columnsCount() == 1)
        return r.topLeft();
    if (r.columnsCount() == 1 && at.isValidRow() && r.row1() <= at.row() && at.row() <= r.row2())
        return SpreadIndex(at.row(), r.column1());
    if (r.rowsCount() == 1 && at.isValidColumn() && r.column1() <= at.column() && at.column() <= r.column2())
        return SpreadIndex(r.row1(), at.column());
    return SpreadIndex();
}

Reference::Local<SpreadCellObject> SpreadRangeObject::operandCell() const {
    const Reference::Local<SpreadObject> sheet = spread();
    const SpreadIndex index = operandIndex(sheet->updatingCellIndex());
    if (!index.isValid())
        return {};
    Reference::Local<SpreadCellObject> cell = sheet->createRangeCell();
    cell->setRange(index);
    return cell;
}

Variant SpreadRangeObject::singleOperand(Variant&& value) {
    if (!value.isReference())
        return std::move(value);
    const auto* range = dynamic_cast<const SpreadRangeObject*>(value.object());
    if (!range || dynamic_cast<const SpreadCellObject*>(range))
        return std::move(value);
    if (Reference::Local<SpreadCellObject> cell = range->operandCell())
        return Variant(std::move(cell));
    const SpreadIndex at = range->spread()->updatingCellIndex();
    Log::w(LogType::ClsLib, [range, &at](QTextStream& s) {
        s << "worksheet range " << range->range().text().q_str() << " read as one value in "
          << at.text().q_str() << " lies beside no row or column of it: #VALUE!";
    });
    SpreadCell::throwError(constants::ERROR_VALUE);
}

} // namespace jex::objects::spread
