// Sorting the rows (or columns) of a range by key columns (or rows): a stable order of the
// visible lines, then each line's cells written to its new place.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

std::vector<std::int64_t> SpreadSheet::getRangeIndices(const SpreadRange& range, constants::SortByType lines) const {
    const SpreadRange area = loopRange(range);
    const bool rows = lines == constants::SORTBY_ROW;
    std::vector<std::int64_t> visible;
    for (std::int64_t line = (rows ? area.row1() : area.column1()) - 1; line < (rows ? area.row2() : area.column2());
         ++line) {
        if (rows ? isVisibleRow(line) : isVisibleColumn(line))
            visible.push_back(line);
    }
    return visible;
}

void SpreadSheet::sort(const SpreadRange& range, constants::SortByType sortBy, const SortKeys& keys,
                       std::int64_t push) {
    const SpreadRange area = loopRange(range);
    if (area.row1() < 1 || area.row2() < area.row1() || area.column1() < 1 || area.column2() < area.column1())
        return;
    mUndoBuffer.pushRange(push, *this, area);
    const bool byRow = sortBy == constants::SORTBY_ROW;
    const std::int64_t across1 = (byRow ? area.column1() : area.row1()) - 1;
    const std::int64_t across2 = (byRow ? area.column2() : area.row2()) - 1;
    const SpreadSheet& reading = *this;
    const auto at = [byRow, &reading](std::int64_t line, std::int64_t across) {
        return byRow ? reading.cellRef(line, across) : reading.cellRef(across, line);
    };

    // The key cells of every visible line, looked up once: the comparison then touches no map.
    const std::vector<std::int64_t> unsorted = getRangeIndices(area, sortBy);
    const std::size_t keyCount = keys.size();
    std::vector<const SpreadCell*> keyCells(unsorted.size() * keyCount);
    for (std::size_t i = 0; i < unsorted.size(); ++i) {
        for (std::size_t k = 0; k < keyCount; ++k)
            keyCells[i * keyCount + k] = at(unsorted[i], keys[k].first);
    }
    std::vector<std::size_t> order(unsorted.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        for (std::size_t k = 0; k < keyCount; ++k) {
            const SpreadCell* a = keyCells[x * keyCount + k];
            const SpreadCell* b = keyCells[y * keyCount + k];
            if (!a || !b)
                continue;
            if (*a != *b)
                return a->compareLessThan(*b, keys[k].second == constants::SORTORDER_ASCENDING);
        }
        return false;
    });

    // Copies first, since a line's new place may hold a line not yet copied. The formulas are
    // unlinked at their old places and re-based onto their new cells like copies; each place
    // keeps the cells that refer to it.
    for (const std::int64_t line : unsorted) {
        for (std::int64_t across = across1; across <= across2; ++across)
            byRow ? unlinkCell(line, across) : unlinkCell(across, line);
    }
    const std::int64_t width = across2 - across1 + 1;
    std::vector<SpreadCell> copies;
    copies.reserve(order.size() * std::size_t(width));
    for (const std::size_t i : order) {
        for (std::int64_t across = across1; across <= across2; ++across) {
            const SpreadCell* source = at(unsorted[i], across);
            copies.push_back(source ? *source : SpreadCell(mDefaultLock));
        }
    }
    std::size_t next = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        for (std::int64_t across = across1; across <= across2; ++across) {
            SpreadCell* target = byRow ? cell(unsorted[k], across) : cell(across, unsorted[k]);
            std::set<SpreadIndex> referring;
            if (SpreadCellLinks* links = target->links())
                referring.swap(links->affectTo);
            *target = std::move(copies[next++]);
            if (!referring.empty())
                target->makeLinks().affectTo.swap(referring);
            if (target->parsedFormula())
                byRow ? updateCopiedCellFormula(unsorted[k], across) : updateCopiedCellFormula(across, unsorted[k]);
        }
    }
    // Whole lines carry their settings.
    if (range.row1() < 0 || range.column1() < 0) {
        const auto line = [byRow, this](std::int64_t n) { return byRow ? row(n) : column(n); };
        std::vector<SpreadLine> moved;
        moved.reserve(order.size());
        for (const std::size_t i : order)
            moved.push_back(*line(unsorted[i]));
        for (std::size_t k = 0; k < order.size(); ++k)
            *line(unsorted[k]) = std::move(moved[k]);
    }
    emptyCaches();
}

} // namespace jex::objects::spread
