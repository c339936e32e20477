// Which cells refuse edits: label cells when the caller counts them, and on a protected sheet
// every cell whose row, column or own lock is set; and the lock of whole lines' cells.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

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
    if (r1 > r2 || c1 > c2)
        return false;
    const SpreadRange area(r1 + 1, c1 + 1, r2 + 1, c2 + 1);
    // Only the made cells are looked at, unless a position never made can be a label or take a
    // lock from its lines: what the check costs follows what the block holds.
    if (labelCounts) {
        if (unmadeCellsMayBeTyped(area)) {
            for (std::int64_t r = r1; r <= r2; ++r) {
                for (std::int64_t c = c1; c <= c2; ++c) {
                    if (cellStyle(r, c).cellType == constants::Label)
                        return true;
                }
            }
        } else {
            for (auto it = mCells.lower_bound(r1); it != mCells.end() && it->first <= r2; ++it)
                if (it->second.any(c1, c2, [&, r = it->first](std::int64_t c, const SpreadCell&) {
                        return cellStyle(r, c).cellType == constants::Label;
                    }))
                    return true;
        }
    }
    if (!m_protect)
        return false;
    const auto lineLock = [](const SpreadLine& line) { return line.lock(); };
    if (mRows.any(r1, r2, lineLock) || mColumns.any(c1, c2, lineLock))
        return true;
    for (auto it = mCells.lower_bound(r1); it != mCells.end() && it->first <= r2; ++it)
        if (it->second.any(c1, c2, [](std::int64_t, const SpreadCell& cell) { return cell.lock(); }))
            return true;
    // A position never made takes the lock its lines give new cells.
    const auto newCellsLock = [](const SpreadLine& line) { return line.defaultLockValue(); };
    const auto unmadeIn = [this](std::int64_t r, std::int64_t first, std::int64_t last) {
        for (std::int64_t c = first; c <= last; ++c)
            if (!isMaterialised(r, c))
                return true;
        return false;
    };
    for (std::int64_t r = mRows.find(r1, 1, newCellsLock); r >= 0 && r <= r2;
         r = r < r2 ? mRows.find(r + 1, 1, newCellsLock) : -1)
        if (unmadeIn(r, c1, c2))
            return true;
    for (std::int64_t c = mColumns.find(c1, 1, newCellsLock); c >= 0 && c <= c2;
         c = c < c2 ? mColumns.find(c + 1, 1, newCellsLock) : -1)
        for (std::int64_t r = r1; r <= r2; ++r)
            if (!isMaterialised(r, c))
                return true;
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
    const auto lineLock = [](const SpreadLine& line) { return line.lock(); };
    for (std::int64_t r = mRows.find(0, 1, lineLock); r >= 0 && r < mMaxRows; r = mRows.find(r + 1, 1, lineLock))
        locked.rows.insert(r + 1);
    for (std::int64_t c = mColumns.find(0, 1, lineLock); c >= 0 && c < mMaxColumns;
         c = mColumns.find(c + 1, 1, lineLock))
        locked.columns.insert(c + 1);
    for (const auto& [r, cells] : mCells) {
        cells.each([&, r = r](std::int64_t c, const SpreadCell&) {
            if (isLocked(r, c, true))
                locked.cells.emplace(r + 1, c + 1);
        });
    }
    return locked;
}

// A cell never stored takes its lock from its row and column (freshLock), so only stored cells
// are changed, and only those unstored cells whose other line would still lock them are made.
void SpreadSheet::setLinesDefaultLock(bool rows, std::int64_t first, std::int64_t last, bool lock) {
    const std::int64_t count = rows ? mMaxRows : mMaxColumns;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, count - 1);
    if (first > last)
        return;
    SpreadLines& lines = rows ? mRows : mColumns;
    for (std::int64_t i = first; i <= last; ++i)
        if (lines[i].defaultLockValue() != lock)
            lines.edit(i).setDefaultLockValue(lock);
    if (rows) {
        for (auto found = mCells.lower_bound(first); found != mCells.end() && found->first <= last; ++found)
            found->second.each([lock](std::int64_t, SpreadCell& cell) { cell.setLock(lock); });
    } else {
        for (auto& [r, cells] : mCells)
            cells.each(first, last, [lock](std::int64_t, SpreadCell& cell) { cell.setLock(lock); });
    }
    if (lock)
        return;
    const SpreadLines& others = rows ? mColumns : mRows;
    for (std::int64_t o = 0; o < others.size() && o < (rows ? mMaxColumns : mMaxRows); ++o) {
        if (!others[o].defaultLockValue())
            continue;
        for (std::int64_t i = first; i <= last; ++i)
            if (SpreadCell* fresh = rows ? cell(i, o) : cell(o, i))
                fresh->setLock(false);
    }
}

} // namespace jex::objects::spread
