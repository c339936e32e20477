// The undo history and its operations. Every operation exchanges its snapshot with the sheet,
// so the same call serves undo and redo; only the selection record tells them apart.

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_undo.h>

#include <algorithm>

namespace jex::objects::spread {

void SpreadUndoOperation::collectChangedCells(const SpreadSheet&, std::set<SpreadIndex>&) const {}

namespace {

SpreadUndoCellContent contentOf(const SpreadCell* cell) {
    SpreadUndoCellContent content;
    if (!cell)
        return content;
    if (cell->isFormula()) {
        content.kind = 2;
        content.formula = cell->formula();
        content.formulaR1C1 = cell->isFormulaR1C1();
        content.value = cell->value();
    } else if (cell->hasHtml()) {
        content.kind = 3;
        content.value = Primitive::String(cell->html());
    } else if (cell->isError()) {
        content.kind = 4;
        content.value = Primitive::Integer(cell->errorType());
    } else {
        content.kind = 1;
        content.value = cell->value();
    }
    return content;
}

bool differs(const SpreadUndoCellContent& content, const SpreadCell* cell) {
    const SpreadUndoCellContent now = contentOf(cell);
    if (!cell || content.kind != now.kind)
        return true;
    switch (content.kind) {
    case 1:
    case 3: return !(content.value == now.value);
    case 2: return !(content.formula == now.formula);
    case 4: return content.value.toInteger() != now.value.toInteger();
    default: return false;
    }
}

// A record taken where no cell was (the sheet has grown since) puts back that absence: the cell
// it lands on is emptied rather than left as it is.
bool exchange(SpreadSheet& sheet, std::int64_t row, std::int64_t column, SpreadUndoCellContent& content) {
    SpreadCell* cell = sheet.cell(row, column);
    if (!cell)
        return false;
    SpreadUndoCellContent former = contentOf(cell);
    sheet.installFormula(row, column, content.formula, content.formulaR1C1);
    cell->clearHtml();
    switch (content.kind) {
    case 0: cell->setValue(Primitive()); break;
    case 1:
    case 2: cell->setValue(content.value); break;
    case 3: cell->setHtml(content.value.toString()); break;
    case 4: cell->setErrorType(content.value.toInteger()); break;
    default: break;
    }
    content = std::move(former);
    sheet.invalidateCellStyleCache(row, column);
    return true;
}

// Applying is the same in both directions for all but the selection record.
class SymmetricOperation : public SpreadUndoOperation {
public:
    int undo(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override { return apply(sheet, changed); }
    int redo(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override { return apply(sheet, changed); }

protected:
    virtual int apply(SpreadSheet& sheet, std::set<SpreadIndex>& changed) = 0;
};

class Marker final : public SymmetricOperation {
public:
    std::int64_t type() const override { return 0; }

private:
    int apply(SpreadSheet&, std::set<SpreadIndex>&) override { return 0; }
};

class SelectActive final : public SpreadUndoOperation {
public:
    SelectActive(const SpreadSheet& sheet, bool swap, bool skipRedo, bool skipUndo)
        : mRanges(sheet.selectedRanges()), mActive(sheet.activeCellIndex()), mSwap(swap), mSkipRedo(skipRedo),
          mSkipUndo(skipUndo) {}
    int undo(SpreadSheet& sheet, std::set<SpreadIndex>&) override { return mSkipUndo ? 0 : apply(sheet); }
    int redo(SpreadSheet& sheet, std::set<SpreadIndex>&) override { return mSkipRedo ? 0 : apply(sheet); }
    std::int64_t type() const override { return 1; }

private:
    int apply(SpreadSheet& sheet) {
        SpreadRangeArray ranges = sheet.selectedRanges();
        SpreadIndex active = sheet.activeCellIndex();
        sheet.setSelectedRanges(mRanges);
        sheet.setActiveCellIndex(mActive);
        if (mSwap) {
            mRanges = std::move(ranges);
            mActive = active;
        }
        return UNDOCHANGE_SELECTION;
    }

    SpreadRangeArray mRanges;
    SpreadIndex mActive;
    bool mSwap, mSkipRedo, mSkipUndo;
};

class CellValue final : public SymmetricOperation {
public:
    CellValue(const SpreadSheet& sheet, std::int64_t row, std::int64_t column)
        : mIndex(row + 1, column + 1), mContent(contentOf(sheet.cellRef(row, column))) {}
    std::int64_t type() const override { return 2; }
    void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const override {
        if (differs(mContent, sheet.cellRef(mIndex)))
            changed.insert(mIndex);
    }

private:
    int apply(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override {
        if (differs(mContent, sheet.cellRef(mIndex)))
            changed.insert(mIndex);
        return exchange(sheet, mIndex.row() - 1, mIndex.column() - 1, mContent) ? UNDOCHANGE_CELLS : 0;
    }

    SpreadIndex mIndex;
    SpreadUndoCellContent mContent;
};

// What a range record keeps of its block: the contents of the cells made there, by position in
// walk order, so that a record of a tall or wide block costs what the block holds. A position
// the record has no content for held no cell, and reads as a fresh one.
template <typename Kept>
class MadeCellRecord {
public:
    MadeCellRecord(const SpreadSheet& sheet, const SpreadRange& range) : mRange(sheet.loopRange(range)) {}

    const SpreadRange& range() const { return mRange; }
    void keep(const SpreadIndex& at, Kept content) {
        mPlaces.push_back(at);
        mKept.push_back(std::move(content));
    }
    // Every position where the record has a content or the sheet a cell for which `held`
    // holds, in walk order, with the record's content there (null where it has none). The
    // places are listed before the first visit, so a visit may make cells.
    template <typename Held, typename Visit>
    void eachPlace(const SpreadSheet& sheet, const Held& held, const Visit& visit) const {
        std::vector<SpreadIndex> made;
        sheet.eachMadeCellIn(mRange, [&](const SpreadIndex& at, const SpreadCell& cell) {
            if (held(cell))
                made.push_back(at);
        });
        std::size_t k = 0;
        for (auto now = made.begin(); now != made.end() || k < mPlaces.size();) {
            if (k < mPlaces.size() && (now == made.end() || !(*now < mPlaces[k]))) {
                if (now != made.end() && *now == mPlaces[k])
                    ++now;
                visit(mPlaces[k], &mKept[k]);
                ++k;
            } else {
                visit(*now++, static_cast<const Kept*>(nullptr));
            }
        }
    }
    // The record becomes the other one, once a walk has handed over what the sheet held.
    void swap(MadeCellRecord& other) {
        mPlaces.swap(other.mPlaces);
        mKept.swap(other.mKept);
    }

private:
    SpreadRange mRange;
    std::vector<SpreadIndex> mPlaces;
    std::vector<Kept> mKept;
};

const auto kAnyCell = [](const SpreadCell&) { return true; };
const SpreadCell kFreshCell;
const auto kStyledCell = [](const SpreadCell& cell) { return !cell.styleRef().empty(); };

class RangeValue final : public SymmetricOperation {
public:
    RangeValue(const SpreadSheet& sheet, const SpreadRange& range) : mRecord(sheet, range) {
        sheet.eachMadeCellIn(mRecord.range(),
                             [this](const SpreadIndex& at, const SpreadCell& cell) { mRecord.keep(at, contentOf(&cell)); });
    }
    std::int64_t type() const override { return 3; }
    void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const override {
        const SpreadUndoCellContent fresh = contentOf(&kFreshCell);
        mRecord.eachPlace(sheet, kAnyCell, [&](const SpreadIndex& at, const SpreadUndoCellContent* kept) {
            if (differs(kept ? *kept : fresh, sheet.cellRef(at)))
                changed.insert(at);
        });
    }

private:
    int apply(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override {
        int bits = 0;
        MadeCellRecord<SpreadUndoCellContent> former(sheet, mRecord.range());
        mRecord.eachPlace(sheet, kAnyCell, [&](const SpreadIndex& at, const SpreadUndoCellContent* kept) {
            SpreadUndoCellContent content = kept ? *kept : contentOf(&kFreshCell);
            if (differs(content, sheet.cellRef(at)))
                changed.insert(at);
            const bool wasMade = sheet.isMaterialised(at.row() - 1, at.column() - 1);
            if (exchange(sheet, at.row() - 1, at.column() - 1, content)) {
                bits = UNDOCHANGE_CELLS;
                if (wasMade)
                    former.keep(at, std::move(content));
            }
        });
        mRecord.swap(former);
        return bits;
    }

    MadeCellRecord<SpreadUndoCellContent> mRecord;
};

class RangeStyle final : public SymmetricOperation {
public:
    RangeStyle(const SpreadSheet& sheet, const SpreadRange& range) : mRecord(sheet, range) {
        sheet.eachMadeCellIn(mRecord.range(), [this](const SpreadIndex& at, const SpreadCell& cell) {
            if (kStyledCell(cell))
                mRecord.keep(at, cell.styleRef());
        });
    }
    std::int64_t type() const override { return 4; }

private:
    int apply(SpreadSheet& sheet, std::set<SpreadIndex>&) override {
        MadeCellRecord<SpreadStyleObject::CStrongRef> former(sheet, mRecord.range());
        mRecord.eachPlace(sheet, kStyledCell, [&](const SpreadIndex& at, const SpreadStyleObject::CStrongRef* kept) {
            SpreadCell* cell = sheet.cell(at);
            if (!cell)
                return;
            SpreadStyleObject::CStrongRef was = cell->styleRef();
            cell->setStyle(kept ? *kept : SpreadStyleObject::CStrongRef());
            if (!was.empty())
                former.keep(at, std::move(was));
        });
        mRecord.swap(former);
        sheet.invalidateCellStyleCache(mRecord.range());
        return 0;
    }

    MadeCellRecord<SpreadStyleObject::CStrongRef> mRecord;
};

class RangeAll final : public SymmetricOperation {
public:
    // Without merges for the cells of an insertion: the record is applied to the new lines, in
    // the sheet's geometry after the insertion, and the deletion that follows moves the merges.
    RangeAll(const SpreadSheet& sheet, const SpreadRange& range, bool merges = true)
        : mRecord(sheet, range), mWithMerges(merges) {
        sheet.eachMadeCellIn(mRecord.range(),
                             [this](const SpreadIndex& at, const SpreadCell& cell) { mRecord.keep(at, cell); });
        if (mWithMerges)
            mMerges = touching(sheet);
    }
    std::int64_t type() const override { return 5; }
    void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const override {
        mRecord.eachPlace(sheet, kAnyCell, [&](const SpreadIndex& at, const SpreadCell* kept) {
            if (!(sheet.cellRef(at)->value() == (kept ? kept->value() : Primitive())))
                changed.insert(at);
        });
    }

private:
    std::vector<SpreadRange> touching(const SpreadSheet& sheet) const {
        const SpreadRange grown = mRecord.range().expand();
        std::vector<SpreadRange> found;
        for (const SpreadRange& merge : sheet.getMerges()) {
            if (merge.intersect(grown))
                found.push_back(merge);
        }
        return found;
    }

    int apply(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override {
        MadeCellRecord<SpreadCell> former(sheet, mRecord.range());
        mRecord.eachPlace(sheet, kAnyCell, [&](const SpreadIndex& at, const SpreadCell* kept) {
            const std::int64_t r = at.row() - 1, c = at.column() - 1;
            SpreadCell content = kept ? *kept : SpreadCell(sheet.freshLock(r, c));
            const SpreadCell* now = sheet.cellRef(at);
            if (!now)
                return;
            if (!(now->value() == content.value()))
                changed.insert(at);
            const bool wasMade = sheet.isMaterialised(r, c);
            sheet.exchangeCell(r, c, content);
            if (wasMade)
                former.keep(at, std::move(content));
        });
        mRecord.swap(former);
        const SpreadRange& range = mRecord.range();
        if (!mWithMerges) {
            sheet.invalidateCellStyleCache(range);
            return UNDOCHANGE_CELLS;
        }
        std::vector<SpreadRange> current = touching(sheet);
        bool merges = false;
        for (const SpreadRange& merge : current)
            merges = sheet.unMerge(merge) || merges;
        for (const SpreadRange& merge : mMerges)
            merges = sheet.merge(merge) || merges;
        mMerges = std::move(current);
        sheet.invalidateCellStyleCache(range);
        return UNDOCHANGE_CELLS | (merges ? UNDOCHANGE_MERGES : 0);
    }

    MadeCellRecord<SpreadCell> mRecord;
    bool mWithMerges;
    std::vector<SpreadRange> mMerges;
};

class LineSizes final : public SymmetricOperation {
public:
    LineSizes(const SpreadSheet& sheet, bool rows, std::int64_t first, std::int64_t count)
        : mRows(rows), mFirst(first) {
        for (std::int64_t n = first; n < first + count; ++n) {
            const SpreadLine* line = rows ? sheet.row(n) : sheet.column(n);
            mSizes.push_back(line ? line->size() : -1);
        }
    }
    std::int64_t type() const override { return mRows ? 13 : 12; }

private:
    int apply(SpreadSheet& sheet, std::set<SpreadIndex>&) override {
        for (std::size_t i = 0; i < mSizes.size(); ++i) {
            const std::int64_t n = mFirst + std::int64_t(i);
            SpreadLine* line = mRows ? sheet.editRow(n) : sheet.editColumn(n);
            if (!line)
                continue;
            const std::int64_t former = line->size();
            if (mSizes[i] >= 0)
                line->setSize(mSizes[i]);
            mSizes[i] = former;
        }
        return mRows ? UNDOCHANGE_ROWS : UNDOCHANGE_COLUMNS;
    }

    bool mRows;
    std::int64_t mFirst;
    std::vector<std::int64_t> mSizes;
};

// The settings of whole lines and the header spans over them. Only the lines with a record of
// their own are kept, beside the record the others shared: a record of all the rows of a tall
// sheet costs what its lines hold.
class LinesAll final : public SymmetricOperation {
public:
    LinesAll(const SpreadSheet& sheet, bool rows, std::int64_t first, std::int64_t count)
        : mRows(rows), mFirst(first), mCount(count) {
        take(sheet, mShared, mOwn);
        mSpans = spans(rows ? sheet.rowHeader().merges() : sheet.columnHeader().merges());
    }
    std::int64_t type() const override { return mRows ? 6 : 7; }

private:
    // The lines of the record that lie inside the sheet.
    std::int64_t lastLine(const SpreadSheet& sheet) const {
        return std::min(mFirst + mCount, mRows ? sheet.maxRows() : sheet.maxColumns()) - 1;
    }
    void take(const SpreadSheet& sheet, SpreadLine& shared, std::vector<std::pair<std::int64_t, SpreadLine>>& own) const {
        shared = sheet.sharedLine(mRows);
        own.clear();
        const std::int64_t last = lastLine(sheet);
        for (std::int64_t n = sheet.nextOwnLine(mRows, std::max<std::int64_t>(mFirst, 0)); n >= 0 && n <= last;
             n = n < last ? sheet.nextOwnLine(mRows, n + 1) : -1)
            own.emplace_back(n, *(mRows ? sheet.row(n) : sheet.column(n)));
    }

    std::vector<SpreadHeaderMerge::MergeInfo> spans(const SpreadHeaderMerge& merges) const {
        std::vector<SpreadHeaderMerge::MergeInfo> found;
        const std::int64_t from = std::max<std::int64_t>(mFirst, 0), to = mFirst + mCount;
        for (const SpreadHeaderMerge::MergeInfo& run : merges) {
            if (run.last >= from && run.first < to)
                found.push_back(run);
        }
        return found;
    }

    int apply(SpreadSheet& sheet, std::set<SpreadIndex>&) override {
        SpreadLine shared;
        std::vector<std::pair<std::int64_t, SpreadLine>> own;
        take(sheet, shared, own);
        sheet.resetLines(mRows, std::max<std::int64_t>(mFirst, 0), lastLine(sheet), mShared);
        for (auto& [n, line] : mOwn) {
            if (SpreadLine* edited = mRows ? sheet.editRow(n) : sheet.editColumn(n))
                *edited = std::move(line);
        }
        mShared = std::move(shared);
        mOwn = std::move(own);
        SpreadHeaderMerge& merges = mRows ? sheet.rowHeader().merges() : sheet.columnHeader().merges();
        std::vector<SpreadHeaderMerge::MergeInfo> current = spans(merges);
        for (const SpreadHeaderMerge::MergeInfo& run : current)
            merges.erase(run);
        for (const SpreadHeaderMerge::MergeInfo& run : mSpans)
            merges.insert(run);
        merges.rebuildLineInfo();
        mSpans = std::move(current);
        sheet.invalidateCellStyleCache(-1, -1);
        return mRows ? UNDOCHANGE_ROWS | UNDOCHANGE_CELLS : UNDOCHANGE_COLUMNS | UNDOCHANGE_CELLS;
    }

    bool mRows;
    std::int64_t mFirst, mCount;
    SpreadLine mShared;
    std::vector<std::pair<std::int64_t, SpreadLine>> mOwn;
    std::vector<SpreadHeaderMerge::MergeInfo> mSpans;
};

// Scattered lines with their cells over a span across and, where asked, their own settings:
// what a sort puts in other places, which may be a few lines of a tall sheet. Only the cells
// made there are kept: a place where none was made reads as a fresh cell again.
class PlacedLines final : public SymmetricOperation {
public:
    PlacedLines(const SpreadSheet& sheet, bool rows, const std::vector<std::int64_t>& lines, std::int64_t first,
                std::int64_t last, const std::vector<std::int64_t>& records)
        : mRows(rows), mFirst(first), mLast(last), mLines(lines) {
        std::size_t count = 0;
        for (const std::int64_t n : lines)
            sheet.eachMadeCellOfLine(rows, n, first, last, [&count](std::int64_t, const SpreadCell&) { ++count; });
        mStarts.reserve(lines.size() + 1);
        mAcross.reserve(count);
        mCells.reserve(count);
        for (const std::int64_t n : lines) {
            mStarts.push_back(mCells.size());
            sheet.eachMadeCellOfLine(rows, n, first, last, [this](std::int64_t across, const SpreadCell& cell) {
                mAcross.push_back(std::int32_t(across));
                mCells.push_back(cell);
            });
        }
        mStarts.push_back(mCells.size());
        mRecords.reserve(records.size());
        for (const std::int64_t n : records)
            mRecords.emplace_back(n, *(rows ? sheet.row(n) : sheet.column(n)));
    }
    std::int64_t type() const override { return 15; }
    void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const override {
        for (std::size_t l = 0; l < mLines.size(); ++l)
            eachPlace(sheet, l, [&](std::int64_t across, const SpreadCell* kept) {
                noteChange(sheet, mLines[l], across, kept, changed);
            });
    }

private:
    // Every place across line l where the record or the sheet has a made cell, with the
    // record's cell there (null where it kept none), in order.
    template <typename Visit>
    void eachPlace(const SpreadSheet& sheet, std::size_t l, Visit visit) const {
        std::vector<std::int64_t> made;
        sheet.eachMadeCellOfLine(mRows, mLines[l], mFirst, mLast,
                                 [&made](std::int64_t across, const SpreadCell&) { made.push_back(across); });
        std::size_t kept = mStarts[l];
        const std::size_t end = mStarts[l + 1];
        for (auto now = made.begin(); now != made.end() || kept != end;) {
            if (kept != end && (now == made.end() || mAcross[kept] <= *now)) {
                if (now != made.end() && *now == mAcross[kept])
                    ++now;
                visit(std::int64_t(mAcross[kept]), &mCells[kept]);
                ++kept;
            } else {
                visit(*now++, nullptr);
            }
        }
    }

    void noteChange(const SpreadSheet& sheet, std::int64_t n, std::int64_t across, const SpreadCell* kept,
                    std::set<SpreadIndex>& changed) const {
        const std::int64_t r = mRows ? n : across, c = mRows ? across : n;
        if (!(sheet.cellRef(r, c)->value() == (kept ? kept->value() : Primitive())))
            changed.insert(SpreadIndex(r + 1, c + 1));
    }

    int apply(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override {
        // The records first: a place that gets a fresh cell takes its lock from its lines.
        for (auto& [n, record] : mRecords) {
            if (SpreadLine* line = mRows ? sheet.editRow(n) : sheet.editColumn(n))
                std::swap(*line, record);
        }
        // What the places held before, where a cell was made there: the record for the next time.
        std::vector<std::size_t> starts;
        std::vector<std::int32_t> across;
        std::vector<SpreadCell> cells;
        starts.reserve(mStarts.size());
        for (std::size_t l = 0; l < mLines.size(); ++l) {
            starts.push_back(cells.size());
            std::vector<std::pair<std::int64_t, const SpreadCell*>> places;
            eachPlace(sheet, l, [&places](std::int64_t at, const SpreadCell* kept) { places.emplace_back(at, kept); });
            for (const auto& [at, kept] : places) {
                noteChange(sheet, mLines[l], at, kept, changed);
                const std::int64_t r = mRows ? mLines[l] : at, c = mRows ? at : mLines[l];
                const bool wasMade = sheet.isMaterialised(r, c);
                SpreadCell cell = kept ? *kept : SpreadCell(sheet.freshLock(r, c));
                sheet.exchangeCell(r, c, cell);
                if (wasMade) {
                    across.push_back(std::int32_t(at));
                    cells.push_back(std::move(cell));
                }
            }
        }
        starts.push_back(cells.size());
        across.shrink_to_fit();
        cells.shrink_to_fit();
        mStarts = std::move(starts);
        mAcross = std::move(across);
        mCells = std::move(cells);
        sheet.invalidateCellStyleCache(-1, -1);
        sheet.invalidateCellContentSize(-1, -1);
        if (mRecords.empty())
            return UNDOCHANGE_CELLS;
        return UNDOCHANGE_CELLS | (mRows ? UNDOCHANGE_ROWS : UNDOCHANGE_COLUMNS);
    }

    bool mRows;
    std::int64_t mFirst, mLast;
    std::vector<std::int64_t> mLines;
    // The made cells of line l lie from mStarts[l] to mStarts[l + 1], each at its place across.
    std::vector<std::size_t> mStarts;
    std::vector<std::int32_t> mAcross;
    std::vector<SpreadCell> mCells;
    std::vector<std::pair<std::int64_t, SpreadLine>> mRecords;
};

// Lines inserted (undo deletes them) or deleted (undo inserts blank ones), nothing recorded.
class LinesChange final : public SpreadUndoOperation {
public:
    LinesChange(const SpreadSheet&, bool rows, bool insert, std::int64_t first, std::int64_t count)
        : mRows(rows), mInsert(insert), mFirst(first), mCount(count) {}
    int undo(SpreadSheet& sheet, std::set<SpreadIndex>&) override { return change(sheet, !mInsert); }
    int redo(SpreadSheet& sheet, std::set<SpreadIndex>&) override { return change(sheet, mInsert); }
    std::int64_t type() const override { return (mRows ? 8 : 10) + (mInsert ? 0 : 1); }

private:
    int change(SpreadSheet& sheet, bool insert) const {
        std::set<SpreadIndex> scratch;
        if (mRows)
            insert ? sheet.insertRows(mFirst, mCount, scratch, UNDOPUSH_NONE)
                   : sheet.deleteRows(mFirst, mCount, scratch, UNDOPUSH_NONE);
        else
            insert ? sheet.insertColumns(mFirst, mCount, scratch, UNDOPUSH_NONE)
                   : sheet.deleteColumns(mFirst, mCount, scratch, UNDOPUSH_NONE);
        return mRows ? UNDOCHANGE_ROWS | UNDOCHANGE_CELLS : UNDOCHANGE_COLUMNS | UNDOCHANGE_CELLS;
    }

    bool mRows, mInsert;
    std::int64_t mFirst, mCount;
};

class SortIndicator final : public SymmetricOperation {
public:
    explicit SortIndicator(const SpreadSheet& sheet)
        : mIndex(sheet.lastSortIndex()), mOrder(sheet.lastSortOrder()) {}
    std::int64_t type() const override { return 14; }

private:
    int apply(SpreadSheet& sheet, std::set<SpreadIndex>&) override {
        const std::int64_t index = sheet.lastSortIndex(), order = sheet.lastSortOrder();
        sheet.setLastSortIndex(mIndex);
        sheet.setLastSortOrder(mOrder);
        mIndex = index;
        mOrder = order;
        return UNDOCHANGE_SORTINDICATOR;
    }

    std::int64_t mIndex, mOrder;
};

} // namespace

SpreadUndoBuffer::SpreadUndoBuffer() = default;
SpreadUndoBuffer::~SpreadUndoBuffer() = default;

void SpreadUndoBuffer::store(std::unique_ptr<SpreadUndoOperation> operation) {
    mOperations.resize(std::size_t(mCursor));
    mOperations.push_back(std::move(operation));
    ++mCursor;
}

bool SpreadUndoBuffer::openStep(std::int64_t flags, const SpreadSheet& sheet) {
    if (!(flags & UNDOPUSH_NOMARKER))
        store(std::make_unique<Marker>());
    if (!(flags & UNDOPUSH_NOSELECTION)) {
        const bool undoOnly = flags & UNDOPUSH_SELECTIONUNDOONLY, redoOnly = flags & UNDOPUSH_SELECTIONREDOONLY;
        store(std::make_unique<SelectActive>(sheet, (flags & UNDOPUSH_SWAPSELECTION) && !undoOnly && !redoOnly,
                                             undoOnly, redoOnly));
    }
    return true;
}

// A step opened (or joined) by the flags, then one record.
template <class Operation, class... Arguments>
bool SpreadUndoBuffer::pushOne(std::int64_t flags, const SpreadSheet& sheet, Arguments... arguments) {
    if (!pushStep(flags, sheet))
        return false;
    store(std::make_unique<Operation>(sheet, arguments...));
    return true;
}

bool SpreadUndoBuffer::recordCellValue(const SpreadSheet& sheet, std::int64_t row, std::int64_t column) {
    store(std::make_unique<CellValue>(sheet, row, column));
    return true;
}

bool SpreadUndoBuffer::pushRange(std::int64_t flags, const SpreadSheet& sheet, const SpreadRange& range) {
    if (!pushOne<RangeValue>(flags, sheet, range))
        return false;
    if (!(flags & UNDOPUSH_VALUEONLY))
        store(std::make_unique<RangeStyle>(sheet, range));
    return true;
}

bool SpreadUndoBuffer::pushRangeAll(std::int64_t flags, const SpreadSheet& sheet, const SpreadRange& range) {
    return pushOne<RangeAll>(flags, sheet, range);
}

bool SpreadUndoBuffer::pushRowHeight(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                     std::int64_t count) {
    return pushOne<LineSizes>(flags, sheet, true, first, count);
}

bool SpreadUndoBuffer::pushColumnWidth(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                       std::int64_t count) {
    return pushOne<LineSizes>(flags, sheet, false, first, count);
}

bool SpreadUndoBuffer::pushSortIndicator(std::int64_t flags, const SpreadSheet& sheet) {
    return pushOne<SortIndicator>(flags, sheet);
}

bool SpreadUndoBuffer::pushPlacedLines(std::int64_t flags, const SpreadSheet& sheet, bool rows,
                                       const std::vector<std::int64_t>& lines, std::int64_t first, std::int64_t last,
                                       const std::vector<std::int64_t>& records) {
    if (!pushStep(flags, sheet))
        return false;
    store(std::make_unique<PlacedLines>(sheet, rows, lines, first, last, records));
    return true;
}

bool SpreadUndoBuffer::pushRowsAll(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                   std::int64_t count) {
    return pushOne<LinesAll>(flags, sheet, true, first, count);
}

bool SpreadUndoBuffer::pushColumnsAll(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                      std::int64_t count) {
    return pushOne<LinesAll>(flags, sheet, false, first, count);
}

// Undo runs the records backwards: for an insertion the recorded cells and lines go into the
// blank new lines, which are then deleted; for a deletion blank lines come back first.
bool SpreadUndoBuffer::pushLinesChange(std::int64_t flags, const SpreadSheet& sheet, bool rows, bool insert,
                                       std::int64_t first, std::int64_t count) {
    if (!pushStep(flags, sheet))
        return false;
    const SpreadRange cells = rows ? SpreadRange(first + 1, 1, first + count, sheet.maxColumns())
                                   : SpreadRange(1, first + 1, sheet.maxRows(), first + count);
    if (insert)
        store(std::make_unique<LinesChange>(sheet, rows, true, first, count));
    store(std::make_unique<LinesAll>(sheet, rows, first, count));
    store(std::make_unique<RangeAll>(sheet, cells, !insert));
    if (!insert) {
        // Formulas elsewhere lose their references to the deleted cells for good; undo gives them
        // back their texts once blank lines are in again.
        const SpreadRange area = sheet.loopRange(cells);
        std::set<SpreadIndex> referring;
        for (std::int64_t r = area.row1() - 1; r >= 0 && r < area.row2(); ++r) {
            for (std::int64_t c = area.column1() - 1; c >= 0 && c < area.column2(); ++c) {
                if (!sheet.isMaterialised(r, c))
                    continue;
                for (const SpreadIndex& dependent : sheet.cellRef(r, c)->affectTo()) {
                    if (!cells.contain(dependent))
                        referring.insert(dependent);
                }
            }
        }
        sheet.eachWideDependent(area, [&](const SpreadIndex& dependent) {
            if (!cells.contain(dependent))
                referring.insert(dependent);
        });
        for (const SpreadIndex& dependent : referring)
            store(std::make_unique<CellValue>(sheet, dependent.row() - 1, dependent.column() - 1));
        store(std::make_unique<LinesChange>(sheet, rows, false, first, count));
    }
    return true;
}

bool SpreadUndoBuffer::pushInsertRows(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                      std::int64_t count) {
    return pushLinesChange(flags, sheet, true, true, first, count);
}

bool SpreadUndoBuffer::pushInsertColumns(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                         std::int64_t count) {
    return pushLinesChange(flags, sheet, false, true, first, count);
}

bool SpreadUndoBuffer::pushDeleteRows(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                      std::int64_t count) {
    return pushLinesChange(flags, sheet, true, false, first, count);
}

bool SpreadUndoBuffer::pushDeleteColumns(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first,
                                         std::int64_t count) {
    return pushLinesChange(flags, sheet, false, false, first, count);
}

int SpreadUndoBuffer::undo(SpreadSheet& sheet, std::set<SpreadIndex>& changed) {
    int bits = 0;
    while (mCursor > 0) {
        SpreadUndoOperation* operation = mOperations[std::size_t(--mCursor)].get();
        if (!operation)
            continue;
        bits |= operation->undo(sheet, changed);
        if (operation->type() == 0)
            break;
    }
    return bits;
}

int SpreadUndoBuffer::redo(SpreadSheet& sheet, std::set<SpreadIndex>& changed) {
    int bits = 0;
    const std::int64_t size = std::int64_t(mOperations.size());
    while (mCursor < size) {
        if (SpreadUndoOperation* operation = mOperations[std::size_t(mCursor)].get())
            bits |= operation->redo(sheet, changed);
        ++mCursor;
        if (mCursor == size)
            break;
        const SpreadUndoOperation* next = mOperations[std::size_t(mCursor)].get();
        if (next && next->type() == 0)
            break;
    }
    return bits;
}

void SpreadUndoBuffer::collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const {
    for (std::int64_t i = mCursor; i > 0; --i) {
        const SpreadUndoOperation* operation = mOperations[std::size_t(i - 1)].get();
        if (!operation)
            continue;
        operation->collectChangedCells(sheet, changed);
        if (operation->type() == 0)
            break;
    }
}

} // namespace jex::objects::spread
