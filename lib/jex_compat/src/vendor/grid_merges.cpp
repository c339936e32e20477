// Merged columns and rows: neighbouring cells that show the same text are shown as one cell, a
// restricted merge only where the line before it merges the same cells too.

#include "grid_window.h"

#include <algorithm>

namespace jex::vendor {

namespace {

// How far past the lines shown a run of equal cells is followed, so that its text stands where
// the run begins; a longer run shows from there.
constexpr std::int32_t kMergeReach = 1000;

} // namespace

void GridWindow::addShownMerges(const QVector<std::int32_t>& cols, const QVector<std::int32_t>& rows) {
    if (colMerges.isEmpty() && rowMerges.isEmpty())
        return;
    const auto inSpan = [this](std::int32_t col, std::int32_t row) {
        std::int32_t c = 0, r = 0, n = 0, m = 0;
        return spanAt(col, row, c, r, n, m);
    };
    const auto edited = [this](std::int32_t col, std::int32_t row) {
        return editMode && col == activeCol && row == activeRow;
    };
    // Whether the cell and the next one along the line (down a column, or right along a row)
    // show one text, in a line that merges them.
    const auto joins = [&](auto&& self, bool down, std::int32_t col, std::int32_t row) -> bool {
        const std::int16_t policy = down ? colMerges.value(col, 0) : rowMerges.value(row, 0);
        const std::int32_t nextCol = down ? col : col + 1, nextRow = down ? row + 1 : row;
        if (policy == 0 || nextCol > maxCols || nextRow > maxRows || edited(col, row) || edited(nextCol, nextRow) ||
            inSpan(col, row) || inSpan(nextCol, nextRow))
            return false;
        const QString text = shownTextOf(col, row);
        if (text.isEmpty() || text != shownTextOf(nextCol, nextRow))
            return false;
        // Restricted: the column on the left (the row above) merges these cells too.
        if (policy == 2)
            return down ? col > 1 && self(self, down, col - 1, row) : row > 1 && self(self, down, col, row - 1);
        return true;
    };
    const auto addRuns = [&](bool down, std::int32_t fixed, const QVector<std::int32_t>& along) {
        for (int i = 0; i < along.size();) {
            std::int32_t first = along[i], last = first;
            const auto joinsAt = [&](std::int32_t at) {
                return down ? joins(joins, true, fixed, at) : joins(joins, false, at, fixed);
            };
            // Back to where the run begins, past the lines shown.
            if (i == 0)
                for (std::int32_t reach = 0; first > 1 && reach < kMergeReach && joinsAt(first - 1); ++reach)
                    --first;
            // On along the lines shown, which follow each other but for the frozen ones' end.
            while (i + 1 < along.size() && along[i + 1] == last + 1 && joinsAt(last)) {
                ++last;
                ++i;
            }
            if (i + 1 == along.size())
                for (std::int32_t reach = 0; reach < kMergeReach && joinsAt(last); ++reach)
                    ++last;
            ++i;
            if (last > first)
                mShownSpans.push_back(down ? ShownSpan{fixed, first, fixed, last} : ShownSpan{first, fixed, last, fixed});
        }
    };
    for (const std::int32_t col : cols)
        if (colMerges.value(col, 0) != 0)
            addRuns(true, col, rows);
    // A row merges the cells no column merged.
    const std::size_t merged = mShownSpans.size();
    for (const std::int32_t row : rows)
        if (rowMerges.value(row, 0) != 0) {
            const std::size_t before = mShownSpans.size();
            addRuns(false, row, cols);
            for (std::size_t k = before; k < mShownSpans.size();) {
                const ShownSpan s = mShownSpans[k];
                const bool crosses = std::any_of(mShownSpans.begin(), mShownSpans.begin() + std::ptrdiff_t(merged),
                                                 [&](const ShownSpan& c) {
                                                     return c.col >= s.col && c.col <= s.col2 && s.row >= c.row &&
                                                            s.row <= c.row2;
                                                 });
                if (crosses)
                    mShownSpans.erase(mShownSpans.begin() + std::ptrdiff_t(k));
                else
                    ++k;
            }
        }
}

} // namespace jex::vendor
