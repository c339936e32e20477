// Inserting and deleting whole rows and columns: the cells move as whole rows (or runs of a
// row), and the formulas and their links are re-based in place. Each cell is visited once and
// the links of the cells that stay are rewritten without being taken apart and made again, so
// an edit costs time in proportion to the cells it moves and allocates nothing for them.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex_ui_spread/extras/spread_line_keys.h>

#include <algorithm>

namespace jex::objects::spread {

namespace {

// One dimension of an insertion (count > 0) or deletion (count < 0) at the 1-based line `at`.
struct LineShift {
    bool rows;
    std::int64_t at;
    std::int64_t count;

    std::int64_t lineOf(const SpreadIndex& i) const { return rows ? i.row() : i.column(); }
    bool moves(const SpreadIndex& i) const { return lineOf(i) >= at; }
    bool deleted(const SpreadIndex& i) const { return count < 0 && lineOf(i) >= at && lineOf(i) < at - count; }
    SpreadIndex moved(const SpreadIndex& i) const {
        if (!moves(i))
            return i;
        return rows ? SpreadIndex(i.row() + count, i.column()) : SpreadIndex(i.row(), i.column() + count);
    }
};

// The entries of a set of dependents rewritten for the change: deleted cells leave, moved ones
// take their new place. The order survives, so each node is put back at the end.
void linesRewriteDependents(std::set<SpreadIndex>& dependents, const LineShift& change) {
    std::set<SpreadIndex> rewritten;
    while (!dependents.empty()) {
        auto node = dependents.extract(dependents.begin());
        if (change.deleted(node.value()))
            continue;
        node.value() = change.moved(node.value());
        rewritten.insert(rewritten.end(), std::move(node));
    }
    dependents.swap(rewritten);
}

} // namespace

bool SpreadSheet::insertRows(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents,
                             std::int64_t push) {
    return first >= 0 && count >= 1 && changeLines(true, first, count, dependents, push);
}

bool SpreadSheet::insertColumns(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents,
                                std::int64_t push) {
    return first >= 0 && count >= 1 && changeLines(false, first, count, dependents, push);
}

bool SpreadSheet::deleteRows(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents,
                             std::int64_t push) {
    return first >= 0 && count >= 1 && changeLines(true, first, -count, dependents, push);
}

bool SpreadSheet::deleteColumns(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents,
                                std::int64_t push) {
    return first >= 0 && count >= 1 && changeLines(false, first, -count, dependents, push);
}

bool SpreadSheet::changeLines(bool rows, std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents,
                              std::int64_t push) {
    const std::int64_t lines = rows ? mMaxRows : mMaxColumns;
    const std::int64_t limit = rows ? MAX_ROWS : MAX_COLUMNS;
    const bool inserting = count > 0;
    const std::int64_t n = inserting ? count : -count;
    if (inserting && n > limit - lines)
        return false;
    if (inserting && first >= lines) {
        // Lines added after the last one: nothing moves, nothing is recorded.
        rows ? allocate(lines + n, mMaxColumns) : allocate(mMaxRows, lines + n);
        return true;
    }
    if (inserting)
        rows ? mUndoBuffer.pushInsertRows(push, *this, first, n) : mUndoBuffer.pushInsertColumns(push, *this, first, n);
    else
        rows ? mUndoBuffer.pushDeleteRows(push, *this, first, n) : mUndoBuffer.pushDeleteColumns(push, *this, first, n);
    if (first >= lines)
        return true;

    const LineShift change{rows, first + 1, count};
    const auto eachAffected = [&](const std::function<void(std::int64_t, std::int64_t, SpreadCell&)>& visit) {
        for (auto it = rows ? mCells.lower_bound(first) : mCells.begin(); it != mCells.end(); ++it)
            it->second.each(rows ? 0 : first, INT64_MAX,
                            [&visit, r = it->first](std::int64_t c, SpreadCell& cell) { visit(r, c, cell); });
    };

    // The cells the moving and deleted formulas refer to list them at their old places: each
    // such list is rewritten once, in place.
    const std::uint64_t rewriting = ++mDependencyWalks;
    eachAffected([&](std::int64_t, std::int64_t, SpreadCell& moving) {
        for (const SpreadRange& reference : moving.referRanges()) {
            const SpreadRange area = coveredRange(reference);
            if (area.row1() < 1 || isWideReference(reference))
                continue;
            for (std::int64_t r = area.row1() - 1; r < area.row2(); ++r) {
                const auto found = mCells.find(r);
                if (found == mCells.end())
                    continue;
                found->second.each(area.column1() - 1, area.column2() - 1, [&](std::int64_t, SpreadCell& cell) {
                    SpreadCellLinks* links = cell.links();
                    if (!links || links->visitWalk == rewriting)
                        return;
                    links->visitWalk = rewriting;
                    linesRewriteDependents(links->affectTo, change);
                });
            }
        }
    });

    // Formulas that stay but refer to moving or deleted cells follow them; deletions report
    // every formula that referred to a moved or deleted cell.
    const std::uint64_t following = ++mDependencyWalks;
    const auto follow = [&](const SpreadIndex& dependent) {
        if (!inserting)
            dependents.insert(dependent);
        if (change.moves(dependent))
            return;
        SpreadCell* stays = cell(dependent);
        SpreadCellLinks* links = stays ? stays->links() : nullptr;
        if (!links || !links->parsed.valid() || links->visitWalk == following)
            return;
        links->visitWalk = following;
        links->parsed.insertDelete(rows ? change.at : 0, rows ? 0 : change.at, rows ? count : 0, rows ? 0 : count,
                                   MAX_ROWS, MAX_COLUMNS);
        refreshFormula(*stays);
    };
    eachAffected([&](std::int64_t, std::int64_t, SpreadCell& moving) {
        if (!moving.links())
            return;
        for (const SpreadIndex& dependent : moving.affectTo())
            follow(dependent);
    });
    // Wide references are listed by no cell: their formulas follow when they cover a line
    // that moves or goes.
    eachWideDependent(rows ? SpreadRange(first + 1, 1, mMaxRows, mMaxColumns)
                           : SpreadRange(1, first + 1, mMaxRows, mMaxColumns),
                      follow);

    // The cells and lines themselves.
    if (rows) {
        forgetStoredRows(first);
        if (inserting) {
            moveKeysForInsertion(mCells, first, n);
            mRows.insert(first, n, SpreadLine(m_defaultRowHeight, mDefaultLock));
            mMaxRows += n;
            mMerges.updateMaxSize(std::int32_t(mMaxRows), std::int32_t(mMaxColumns));
            mMerges.insertRows(first + 1, n);
            mRowHeader.merges().updateMaxSize(std::int32_t(mMaxRows));
            mRowHeader.merges().insertLines(first, n);
        } else {
            const std::int64_t end = std::min(first + n, lines);
            moveKeysForRemoval(mCells, first, end);
            mRows.erase(first, end);
            mMaxRows -= end - first;
            mMerges.deleteRows(first + 1, n);
            mMerges.updateMaxSize(std::int32_t(mMaxRows), std::int32_t(mMaxColumns));
            mRowHeader.merges().deleteLines(first, n);
            mRowHeader.merges().updateMaxSize(std::int32_t(mMaxRows));
        }
    } else {
        const std::int64_t end = inserting ? first : std::min(first + n, lines);
        for (auto& [r, cells] : mCells) {
            if (cells.extent() <= first)
                continue;
            if (!inserting) {
                cells.eraseColumns(first, end);
                continue;
            }
            // The new cells of a row that goes on across them take the row's lock default,
            // which a position where no cell stands would not give under a locked sheet.
            const bool lock = mRows[r].defaultLockValue();
            cells.insertColumns(first, n, lock);
            if (!lock && mDefaultLock)
                for (std::int64_t c = first; c < first + n; ++c)
                    cells.make(c, [](std::int64_t) { return false; });
        }
        if (inserting) {
            mColumns.insert(first, n, SpreadLine(m_defaultColumnWidth, mDefaultLock));
            mMaxColumns += n;
            mMerges.updateMaxSize(std::int32_t(mMaxRows), std::int32_t(mMaxColumns));
            mMerges.insertColumns(first + 1, n);
            mColumnHeader.merges().updateMaxSize(std::int32_t(mMaxColumns));
            mColumnHeader.merges().insertLines(first, n);
        } else {
            mColumns.erase(first, end);
            mMaxColumns -= end - first;
            mMerges.deleteColumns(first + 1, n);
            mMerges.updateMaxSize(std::int32_t(mMaxRows), std::int32_t(mMaxColumns));
            mColumnHeader.merges().deleteLines(first, n);
            mColumnHeader.merges().updateMaxSize(std::int32_t(mMaxColumns));
        }
    }

    // The moved formulas, at their new places.
    const std::int64_t movedFirst = inserting ? first + n : first;
    for (auto it = rows ? mCells.lower_bound(movedFirst) : mCells.begin(); it != mCells.end(); ++it) {
        it->second.each(rows ? 0 : movedFirst, INT64_MAX, [&](std::int64_t, SpreadCell& cell) {
            SpreadCellLinks* links = cell.links();
            if (!links || !links->parsed.valid())
                return;
            links->parsed.insertDelete(rows ? change.at : 0, rows ? 0 : change.at, rows ? count : 0,
                                       rows ? 0 : count, MAX_ROWS, MAX_COLUMNS);
            refreshFormula(cell);
        });
    }

    // Ranges that spanned the insertion now cover the new cells too: those formulas are among the
    // cells that list the first moved line, whose cells now sit just after the new ones.
    if (inserting) {
        const std::uint64_t spanning = ++mDependencyWalks;
        const auto linkNew = [&](const SpreadIndex& formula) {
            SpreadCell* holder = cell(formula);
            SpreadCellLinks* links = holder ? holder->links() : nullptr;
            if (!links || links->visitWalk == spanning)
                return;
            links->visitWalk = spanning;
            for (const SpreadRange& reference : links->referRanges) {
                SpreadRange area = coveredRange(reference);
                if (area.row1() < 1 || isWideReference(reference))
                    continue;
                const std::int64_t from = std::max(rows ? area.row1() : area.column1(), first + 1);
                const std::int64_t to = std::min(rows ? area.row2() : area.column2(), first + n);
                for (std::int64_t line = from; line <= to; ++line) {
                    const std::int64_t a1 = rows ? area.column1() : area.row1();
                    const std::int64_t a2 = rows ? area.column2() : area.row2();
                    for (std::int64_t across = a1; across <= a2; ++across) {
                        SpreadCell* fresh = rows ? cell(line - 1, across - 1) : cell(across - 1, line - 1);
                        fresh->makeLinks().affectTo.insert(formula);
                    }
                }
            }
        };
        const std::int64_t across = rows ? mMaxColumns : mMaxRows;
        for (std::int64_t a = 0; a < across; ++a) {
            const std::int64_t r = rows ? first + n : a, c = rows ? a : first + n;
            if (!isMaterialised(r, c))
                continue;
            // A copy: linking may make cells of this very row.
            const std::set<SpreadIndex> listing = cellRef(r, c)->affectTo();
            for (const SpreadIndex& formula : listing)
                linkNew(formula);
        }
    }
    emptyCaches();
    return true;
}

} // namespace jex::objects::spread
