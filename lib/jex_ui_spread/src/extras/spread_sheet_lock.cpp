// Which cells refuse edits: label cells when the caller counts them, and on a protected sheet
// every cell whose row, column or own lock is set.

#include <jex_ui_spread/extras/spread_sheet.h>

namespace jex::objects::spread {

bool SpreadSheet::isLocked(std::int64_t row, std::int64_t column, bool labelCounts) const {
    if (labelCounts && cellStyle(row, column).cellType == constants::Label)
        return true;
    if (!m_protect)
        return false;
    const SpreadLine* rowLine = this->row(row);
    const SpreadLine* columnLine = this->column(column);
    if ((rowLine && rowLine->lock()) || (columnLine && columnLine->lock()))
        return true;
    const SpreadCell* cell = cellRef(row, column);
    return cell && cell->lock();
}

bool SpreadSheet::isLocked(const SpreadRange& range, bool labelCounts) const {
    const SpreadRange block = loopRange(range);
    const std::int64_t r1 = std::max<std::int64_t>(block.row1(), 1) - 1;
    const std::int64_t c1 = std::max<std::int64_t>(block.column1(), 1) - 1;
    const std::int64_t r2 = std::min(block.row2(), mMaxRows) - 1;
    const std::int64_t c2 = std::min(block.column2(), mMaxColumns) - 1;
    if (labelCounts) {
        for (std::int64_t r = r1; r <= r2; ++r) {
            for (std::int64_t c = c1; c <= c2; ++c) {
                if (cellStyle(r, c).cellType == constants::Label)
                    return true;
            }
        }
    }
    if (!m_protect)
        return false;
    for (std::int64_t r = r1; r <= r2; ++r) {
        if (row(r)->lock())
            return true;
    }
    for (std::int64_t c = c1; c <= c2; ++c) {
        if (column(c)->lock())
            return true;
    }
    for (std::int64_t r = r1; r <= r2; ++r) {
        for (std::int64_t c = c1; c <= c2; ++c) {
            if (cellRef(r, c)->lock())
                return true;
        }
    }
    return false;
}

bool SpreadSheet::isLocked(const SpreadRangeArray& ranges, bool labelCounts) const {
    if (!labelCounts && !m_protect)
        return false;
    for (const SpreadRange& range : ranges) {
        if (isLocked(range, labelCounts))
            return true;
    }
    return false;
}

SpreadSheet::RowColumnCellIndices SpreadSheet::getLockedIndices() const {
    RowColumnCellIndices locked;
    for (std::int64_t r = 0; r < mMaxRows; ++r) {
        if (mRows[std::size_t(r)].lock())
            locked.rows.insert(r + 1);
    }
    for (std::int64_t c = 0; c < mMaxColumns; ++c) {
        if (mColumns[std::size_t(c)].lock())
            locked.columns.insert(c + 1);
    }
    for (const auto& [r, cells] : mCells) {
        for (std::int64_t c = 0; c < std::int64_t(cells.size()); ++c) {
            if (isLocked(r, c, true))
                locked.cells.emplace(r + 1, c + 1);
        }
    }
    return locked;
}

} // namespace jex::objects::spread
