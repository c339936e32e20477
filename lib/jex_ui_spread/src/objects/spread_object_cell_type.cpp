// A cell's style object follows its cell type: a style whose cell-type setting names another
// kind than its class (a plain style made a check box, say) is replaced by an object of the
// fitting class that carries the same settings, so scripts reach the kind's own members.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_cell.h>

namespace jex::objects::spread {

void SpreadObject::fitCellStyleClass(std::int64_t row, std::int64_t column) {
    if (!mSheet.isMaterialised(row, column))
        return;
    SpreadCell* cell = mSheet.cell(row, column);
    const Reference::Local<SpreadStyleObject> own = cell ? cell->style() : Reference::Local<SpreadStyleObject>();
    if (!own)
        return;
    const Reference::Local<SpreadStyleObject> fitting = std::as_const(*own).createObject();
    if (fitting.get() == own.get())
        return;
    cell->setStyle(SpreadStyleObject::CStrongRef(*this, fitting));
    mSheet.invalidateCellContentSize(row, column);
}

void SpreadObject::updateCellType(std::int64_t row, std::int64_t column) {
    if (row < 0 || column < 0) {
        const std::int64_t r = row < 0 ? -1 : row + 1, c = column < 0 ? -1 : column + 1;
        updateCellType(SpreadRange(r, c, r, c));
        return;
    }
    fitCellStyleClass(row, column);
    regSyncUpdate();
}

void SpreadObject::updateCellType(const SpreadRange& range) {
    const SpreadRange cells = mSheet.loopRange(range);
    // Whole lines visit only the cells the sheet holds, not every position they span.
    if (range.isWorksheet()) {
        mSheet.eachMadeCell([this, &cells](const SpreadIndex& at) {
            if (cells.contain(at))
                fitCellStyleClass(at.row() - 1, at.column() - 1);
        });
    } else {
        for (std::int64_t r = cells.row1(); r <= cells.row2(); ++r)
            for (std::int64_t c = cells.column1(); c <= cells.column2(); ++c)
                fitCellStyleClass(r - 1, c - 1);
    }
    regSyncUpdate();
}

} // namespace jex::objects::spread
