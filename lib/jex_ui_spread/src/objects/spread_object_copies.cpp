// Copies of whole columns, whole rows and blocks of cells within the sheet, as the script
// methods and a drop inside the same sheet make them: the sheet copies, this object checks the
// bounds first and afterwards takes over the copied styles and queues the target (1-based, cut
// to the sheet; none when the destination lies past it).

#include <jex_ui_spread/objects/spread_object.h>

#include <algorithm>

namespace jex::objects::spread {

bool SpreadObject::copyColumns(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push) {
    if (first < 0 || first > last || last >= maxColumns() || destination < 0)
        return false;
    if (!mSheet.copyColumns(first, last, destination, push))
        return false;
    const std::int64_t end = std::min(maxColumns(), destination + last - first + 1);
    if (destination + 1 <= end) {
        const SpreadRange target(-1, destination + 1, -1, end);
        takeCopiedStyles(target, false, true);
        updateDependency(target, false);
    }
    regSyncUpdateMaxColumns();
    return true;
}

bool SpreadObject::copyRows(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push) {
    if (first < 0 || first > last || last >= maxRows() || destination < 0)
        return false;
    if (!mSheet.copyRows(first, last, destination, push))
        return false;
    const std::int64_t end = std::min(maxRows(), destination + last - first + 1);
    if (destination + 1 <= end) {
        const SpreadRange target(destination + 1, -1, end, -1);
        takeCopiedStyles(target, true, false);
        updateDependency(target, false);
    }
    regSyncUpdateMaxRows();
    return true;
}

bool SpreadObject::copyRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                             std::int64_t dTop, std::int64_t dLeft, std::int64_t push) {
    if (left < 0 || left > right || right >= maxColumns() || dLeft < 0)
        return false;
    if (top < 0 || top > bottom || bottom >= maxRows() || dTop < 0)
        return false;
    if (!mSheet.copyRange(top, left, bottom, right, dTop, dLeft, push))
        return false;
    const std::int64_t endRow = std::min(maxRows(), dTop + bottom - top + 1);
    const std::int64_t endColumn = std::min(maxColumns(), dLeft + right - left + 1);
    if (dTop + 1 <= endRow && dLeft + 1 <= endColumn) {
        const SpreadRange target(dTop + 1, dLeft + 1, endRow, endColumn);
        takeCopiedStyles(target, false, false);
        updateDependency(target, false);
    }
    return true;
}

void SpreadObject::takeCopiedStyles(const SpreadRange& target, bool rows, bool columns) {
    mSheet.eachStoredCell(mSheet.loopRange(target), [this](const SpreadIndex&, SpreadCell& cell) {
        if (cell.style())
            cell.changeStrongHolder(*this);
    });
    // Only a line with a style has a holder to change.
    if (rows)
        mSheet.eachRow(target, [&](const SpreadIndex& index) {
            if (const SpreadLine* line = mSheet.row(index); line && line->style())
                mSheet.editRow(index)->changeStrongHolder(*this);
        });
    if (columns)
        mSheet.eachColumn(target, [&](const SpreadIndex& index) {
            if (const SpreadLine* line = mSheet.column(index); line && line->style())
                mSheet.editColumn(index)->changeStrongHolder(*this);
        });
}


} // namespace jex::objects::spread
