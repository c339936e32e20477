// Edits of whole rows and columns: their cells go the way of a block of the sheet's full width
// (or height), and the lines' own settings and the header spans over them go along. Each edit
// is one undo step with the lines recorded beside the cells.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

namespace {

enum LinesHow : int { MoveLines = 0, SwapLines = 1, CopyLines = 2 };

} // namespace

bool SpreadSheet::relocateLines(bool rows, std::int64_t first, std::int64_t last, std::int64_t destination, int how,
                                std::set<SpreadIndex>* recalculate, std::int64_t push) {
    const std::int64_t lines = rows ? mMaxRows : mMaxColumns;
    const std::int64_t across = (rows ? mMaxColumns : mMaxRows) - 1;
    if (first < 0 || last < first || last >= lines || destination < 0 || destination >= lines ||
        destination == first || across < 0)
        return false;
    const std::int64_t count = last - first + 1;
    const std::int64_t dLast = std::min(destination + count - 1, lines - 1);
    SpreadHeaderMerge& spans = rows ? mRowHeader.merges() : mColumnHeader.merges();
    if (spans.cross(first, last) || spans.cross(destination, dLast))
        return false;
    const std::int64_t top = rows ? first : 0, left = rows ? 0 : first;
    const std::int64_t bottom = rows ? last : across, right = rows ? across : last;
    const std::int64_t dTop = rows ? destination : 0, dLeft = rows ? 0 : destination;
    const bool done = how == CopyLines
                          ? copyRange(top, left, bottom, right, dTop, dLeft, push)
                          : relocateBlock(top, left, bottom, right, dTop, dLeft, how == SwapLines, push, recalculate);
    if (!done)
        return false;
    // The cells are recorded; the lines have not changed yet.
    const std::int64_t continuing = SpreadUndoBuffer::continuing(push);
    if (how != CopyLines)
        rows ? mUndoBuffer.pushRowsAll(continuing, *this, first, count)
             : mUndoBuffer.pushColumnsAll(continuing, *this, first, count);
    rows ? mUndoBuffer.pushRowsAll(continuing, *this, destination, count)
         : mUndoBuffer.pushColumnsAll(continuing, *this, destination, count);

    SpreadLines& list = rows ? mRows : mColumns;
    const std::int64_t offset = destination - first;
    if (how == SwapLines) {
        // The order of the cells' exchanges, so that overlapping blocks rotate alike.
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t n = offset > 0 ? last - i : first + i;
            if (n + offset < lines) {
                SpreadLine& far = list.edit(std::max(n, n + offset));
                std::swap(list.edit(std::min(n, n + offset)), far);
            }
        }
    } else {
        std::vector<SpreadLine> taken;
        for (std::int64_t n = first; n <= last; ++n)
            taken.push_back(list[n]);
        if (how == MoveLines) {
            const SpreadLine fresh(rows ? m_defaultRowHeight : m_defaultColumnWidth, mDefaultLock);
            for (std::int64_t n = first; n <= last; ++n) {
                if (n < destination || n > destination + count - 1)
                    list.reset(n, n, fresh);
            }
        }
        for (std::int64_t i = 0; i < count && destination + i < lines; ++i)
            list.edit(destination + i) = taken[std::size_t(i)];
    }

    const SpreadHeaderMerge::List moving = spans.contained(first, last);
    const SpreadHeaderMerge::List met =
        how == SwapLines ? spans.contained(destination, dLast) : SpreadHeaderMerge::List();
    if (how != CopyLines)
        spans.eraseContained(first, last);
    spans.eraseContained(destination, dLast);
    for (const SpreadHeaderMerge::MergeInfo& run : moving) {
        if (run.last + offset < lines)
            spans.insert(run.first + offset, run.last + offset);
    }
    for (const SpreadHeaderMerge::MergeInfo& run : met)
        spans.insert(run.first - offset, run.last - offset);
    spans.rebuildLineInfo();
    emptyCaches();
    return true;
}

bool SpreadSheet::moveRows(std::int64_t first, std::int64_t last, std::int64_t destination,
                           std::set<SpreadIndex>& recalculate, std::int64_t push) {
    return relocateLines(true, first, last, destination, MoveLines, &recalculate, push);
}

bool SpreadSheet::moveColumns(std::int64_t first, std::int64_t last, std::int64_t destination,
                              std::set<SpreadIndex>& recalculate, std::int64_t push) {
    return relocateLines(false, first, last, destination, MoveLines, &recalculate, push);
}

bool SpreadSheet::swapRows(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push) {
    return relocateLines(true, first, last, destination, SwapLines, nullptr, push);
}

bool SpreadSheet::swapColumns(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push) {
    return relocateLines(false, first, last, destination, SwapLines, nullptr, push);
}

bool SpreadSheet::copyRows(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push) {
    return relocateLines(true, first, last, destination, CopyLines, nullptr, push);
}

bool SpreadSheet::copyColumns(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push) {
    return relocateLines(false, first, last, destination, CopyLines, nullptr, push);
}

bool SpreadSheet::clearRows(std::int64_t first, std::int64_t last, std::int64_t element,
                            const RowColumnCellIndices& keep, std::int64_t push) {
    return clearLines(true, first, last, element, keep, push);
}

bool SpreadSheet::clearColumns(std::int64_t first, std::int64_t last, std::int64_t element,
                               const RowColumnCellIndices& keep, std::int64_t push) {
    return clearLines(false, first, last, element, keep, push);
}

bool SpreadSheet::clearLines(bool rows, std::int64_t first, std::int64_t last, std::int64_t element,
                             const RowColumnCellIndices& keep, std::int64_t push) {
    SpreadHeaderMerge& spans = rows ? mRowHeader.merges() : mColumnHeader.merges();
    if (first < 0 || last < first || spans.cross(first, last))
        return false;
    const SpreadRange area = loopRange(rows ? SpreadRange(first + 1, 1, last + 1, mMaxColumns)
                                            : SpreadRange(1, first + 1, mMaxRows, last + 1));
    mUndoBuffer.pushRangeAll(push, *this, area);
    const std::int64_t continuing = SpreadUndoBuffer::continuing(push);
    rows ? mUndoBuffer.pushRowsAll(continuing, *this, first, last - first + 1)
         : mUndoBuffer.pushColumnsAll(continuing, *this, first, last - first + 1);
    const bool valuesOnly = (element & 0xffff) == constants::MODIFY_VALUE;
    if (!valuesOnly) {
        spans.eraseContained(first, last);
        spans.rebuildLineInfo();
        mMerges.eraseContained(area);
        mMerges.rebuildSheetInfo();
        SpreadLines& list = rows ? mRows : mColumns;
        const std::unordered_set<std::int64_t>& kept = rows ? keep.rows : keep.columns;
        const SpreadLine fresh(rows ? m_defaultRowHeight : m_defaultColumnWidth, mDefaultLock);
        list.reset(first, last, fresh, kept);
    }
    // Only made cells hold anything to clear; a fresh cell takes the lock of the line across.
    for (auto it = rows ? mCells.lower_bound(first) : mCells.begin(); it != mCells.end(); ++it) {
        const std::int64_t r = it->first;
        if (rows && r > last)
            break;
        it->second.each(rows ? 0 : first, rows ? mMaxColumns - 1 : last, [&](std::int64_t c, const SpreadCell&) {
            if (!keep.cells.count(SpreadIndex(r + 1, c + 1)))
                clearLineCell(r, c, valuesOnly, rows ? mColumns[c].defaultLockValue() : mRows[r].defaultLockValue());
        });
    }
    emptyCaches();
    return true;
}

void SpreadSheet::clearLineCell(std::int64_t row, std::int64_t column, bool valuesOnly, bool lock) {
    installFormula(row, column, string_t(), false);
    SpreadCell* target = cell(row, column);
    if (valuesOnly) {
        target->setValue(Primitive::String(string_t()));
        target->clearHtml();
    } else {
        resetCell(row, column);
        target->setLock(lock);
    }
}

} // namespace jex::objects::spread
