// A click on a check-box or button cell tells the script the cell's value ("CheckChanged") or
// that it was pushed ("Pushed"); locked cells and other cell types say nothing.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_style.h>

#include <utility>

namespace jex::objects::spread {

void SpreadObject::clicked(std::int64_t row, std::int64_t column) {
    if (row < 0 || column < 0 || row >= mSheet.maxRows() || column >= mSheet.maxColumns())
        return;
    if (mSheet.isLocked(row, column, true))
        return;
    const SpreadStyle& look = mSheet.cellStyle(row, column);
    const bool checkBox = look.cellType == constants::CheckBox;
    if (!checkBox && look.cellType != constants::Button)
        return;
    const SpreadCell* cell = std::as_const(mSheet).cellRef(row, column);
    const Primitive value = cell ? cell->value() : Primitive::Boolean(false);
    if (checkBox)
        jexButtonEvent(symbol_t(string_t(u"CheckChanged")), row, column, value);
    else
        jexButtonEvent(symbol_t(string_t(u"Pushed")), row, column, look.toggle ? value : Primitive::Boolean(false));
}

} // namespace jex::objects::spread
