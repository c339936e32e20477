// The positions that a copy, move or swap of one block of cells onto another has to handle:
// those where either block holds a made cell, or where a cell made there would get a lock other
// than the sheet's default. Everywhere else both blocks read as fresh cells of the same lock, so
// the edit changes nothing there, and what it costs follows what the blocks hold.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

std::vector<SpreadSheet::BlockOffset> SpreadSheet::heldOffsets(std::int64_t top, std::int64_t left, std::int64_t dTop,
                                                               std::int64_t dLeft, std::int64_t rows,
                                                               std::int64_t columns) const {
    std::vector<BlockOffset> held;
    const auto collect = [&](std::int64_t firstRow, std::int64_t firstColumn) {
        const std::int64_t lastRow = std::min(firstRow + rows, mMaxRows) - 1;
        const std::int64_t lastColumn = std::min(firstColumn + columns, mMaxColumns) - 1;
        for (auto it = mCells.lower_bound(firstRow); it != mCells.end() && it->first <= lastRow; ++it)
            it->second.each(firstColumn, lastColumn, [&](std::int64_t c, const SpreadCell&) {
                held.push_back({it->first - firstRow, c - firstColumn});
            });
    };
    collect(top, left);
    collect(dTop, dLeft);
    // A line whose lock default is not the sheet's gives its positions a lock of their own.
    const auto odd = [this](const SpreadLine& line) { return line.defaultLockValue() != mDefaultLock; };
    const auto oddLines = [&](const SpreadLines& lines, std::int64_t first, std::int64_t count, bool byRow) {
        const std::int64_t last = std::min(first + count, lines.size()) - 1;
        for (std::int64_t n = lines.find(first, 1, odd); n >= 0 && n <= last;
             n = n < last ? lines.find(n + 1, 1, odd) : -1) {
            for (std::int64_t k = 0; k < (byRow ? columns : rows); ++k)
                held.push_back(byRow ? BlockOffset{n - first, k} : BlockOffset{k, n - first});
        }
    };
    oddLines(mRows, top, rows, true);
    oddLines(mRows, dTop, rows, true);
    oddLines(mColumns, left, columns, false);
    oddLines(mColumns, dLeft, columns, false);
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    return held;
}

void SpreadSheet::placeCell(std::int64_t row, std::int64_t column, SpreadCell&& content, bool keepReferring) {
    if (!isMaterialised(row, column) && content.isFresh() && content.lock() == freshLock(row, column))
        return;
    SpreadCell* target = cell(row, column);
    if (!target)
        return;
    if (keepReferring)
        *target = static_cast<const SpreadCell&>(content);
    else
        *target = std::move(content);
}

} // namespace jex::objects::spread
