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
    cell->setFormula(content.formula);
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

class RangeValue final : public SymmetricOperation {
public:
    RangeValue(const SpreadSheet& sheet, const SpreadRange& range) : mRange(sheet.loopRange(range)) {
        mRange.each([&](std::int64_t r, std::int64_t c) { mContents.push_back(contentOf(sheet.cellRef(r, c))); });
    }
    std::int64_t type() const override { return 3; }
    void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const override {
        std::size_t i = 0;
        mRange.each([&](std::int64_t r, std::int64_t c) {
            if (i < mContents.size() && differs(mContents[i], sheet.cellRef(r, c)))
                changed.insert(SpreadIndex(r + 1, c + 1));
            ++i;
        });
    }

private:
    int apply(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override {
        int bits = 0;
        std::size_t i = 0;
        mRange.each([&](std::int64_t r, std::int64_t c) {
            if (i < mContents.size()) {
                if (differs(mContents[i], sheet.cellRef(r, c)))
                    changed.insert(SpreadIndex(r + 1, c + 1));
                if (exchange(sheet, r, c, mContents[i]))
                    bits = UNDOCHANGE_CELLS;
            }
            ++i;
        });
        return bits;
    }

    SpreadRange mRange;
    std::vector<SpreadUndoCellContent> mContents;
};

class RangeStyle final : public SymmetricOperation {
public:
    RangeStyle(const SpreadSheet& sheet, const SpreadRange& range) : mRange(sheet.loopRange(range)) {
        mRange.each([&](std::int64_t r, std::int64_t c) {
            const SpreadCell* cell = sheet.cellRef(r, c);
            mStyles.push_back(cell ? cell->styleRef() : SpreadStyleObject::CStrongRef());
        });
    }
    std::int64_t type() const override { return 4; }

private:
    int apply(SpreadSheet& sheet, std::set<SpreadIndex>&) override {
        std::size_t i = 0;
        mRange.each([&](std::int64_t r, std::int64_t c) {
            SpreadCell* cell = sheet.cell(r, c);
            if (cell && i < mStyles.size()) {
                SpreadStyleObject::CStrongRef former = cell->styleRef();
                cell->setStyle(std::move(mStyles[i]));
                mStyles[i] = std::move(former);
            }
            ++i;
        });
        sheet.invalidateCellStyleCache(mRange);
        return 0;
    }

    SpreadRange mRange;
    std::vector<SpreadStyleObject::CStrongRef> mStyles;
};

class RangeAll final : public SymmetricOperation {
public:
    RangeAll(const SpreadSheet& sheet, const SpreadRange& range) : mRange(sheet.loopRange(range)) {
        mRange.each([&](std::int64_t r, std::int64_t c) {
            const SpreadCell* cell = sheet.cellRef(r, c);
            mCells.push_back(cell ? *cell : SpreadCell());
        });
        mMerges = touching(sheet);
    }
    std::int64_t type() const override { return 5; }
    void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const override {
        std::size_t i = 0;
        mRange.each([&](std::int64_t r, std::int64_t c) {
            const SpreadCell* cell = sheet.cellRef(r, c);
            if (i < mCells.size() && !((cell ? cell->value() : Primitive()) == mCells[i].value()))
                changed.insert(SpreadIndex(r + 1, c + 1));
            ++i;
        });
    }

private:
    std::vector<SpreadRange> touching(const SpreadSheet& sheet) const {
        const SpreadRange grown = mRange.expand();
        std::vector<SpreadRange> found;
        for (const SpreadRange& merge : sheet.getMerges()) {
            if (merge.intersect(grown))
                found.push_back(merge);
        }
        return found;
    }

    int apply(SpreadSheet& sheet, std::set<SpreadIndex>& changed) override {
        std::size_t i = 0;
        mRange.each([&](std::int64_t r, std::int64_t c) {
            SpreadCell* cell = sheet.cell(r, c);
            if (cell && i < mCells.size()) {
                if (!(cell->value() == mCells[i].value()))
                    changed.insert(SpreadIndex(r + 1, c + 1));
                std::swap(*cell, mCells[i]);
            }
            ++i;
        });
        std::vector<SpreadRange> current = touching(sheet);
        bool merges = false;
        for (const SpreadRange& merge : current)
            merges = sheet.unMerge(merge) || merges;
        for (const SpreadRange& merge : mMerges)
            merges = sheet.merge(merge) || merges;
        mMerges = std::move(current);
        sheet.invalidateCellStyleCache(mRange);
        return UNDOCHANGE_CELLS | (merges ? UNDOCHANGE_MERGES : 0);
    }

    SpreadRange mRange;
    std::vector<SpreadCell> mCells;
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
            SpreadLine* line = mRows ? sheet.row(n) : sheet.column(n);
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

bool SpreadUndoBuffer::pushStep(std::int64_t flags, const SpreadSheet& sheet) {
    if (flags & UNDOPUSH_CLEAR)
        clear();
    if (!(flags & UNDOPUSH_RECORD))
        return false;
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

bool SpreadUndoBuffer::pushCellValue(std::int64_t flags, const SpreadSheet& sheet, std::int64_t row,
                                     std::int64_t column) {
    return pushOne<CellValue>(flags, sheet, row, column);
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

void SpreadUndoBuffer::clear() {
    mCursor = 0;
    mOperations.clear();
}

} // namespace jex::objects::spread
