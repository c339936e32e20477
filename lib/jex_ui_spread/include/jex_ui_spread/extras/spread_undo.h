#pragma once

// The sheet's undo history: each recorded edit is a step of small operations, each holding a
// snapshot taken just before the edit. Applying an operation exchanges its snapshot with the
// sheet, so undo and redo are the same exchange; a marker opens each step.

#include <jex_ui_spread/extras/spread_index.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace jex::objects::spread {

class SpreadSheet;

// The flags every recording edit takes last; only the low eight bits count.
enum SpreadUndoPushType : std::int64_t {
    UNDOPUSH_NONE = 0,
    UNDOPUSH_CLEAR = 1,
    UNDOPUSH_RECORD = 2,
    UNDOPUSH_NOMARKER = 4,
    UNDOPUSH_NOSELECTION = 8,
    UNDOPUSH_SWAPSELECTION = 16,
    UNDOPUSH_SELECTIONUNDOONLY = 32,
    UNDOPUSH_SELECTIONREDOONLY = 64,
    UNDOPUSH_VALUEONLY = 128,
};

// What a step changed, or-ed over its operations.
enum SpreadUndoChange : int {
    UNDOCHANGE_CELLS = 1,
    UNDOCHANGE_SELECTION = 2,
    UNDOCHANGE_ROWS = 8,
    UNDOCHANGE_COLUMNS = 16,
    UNDOCHANGE_MERGES = 32,
    UNDOCHANGE_SORTINDICATOR = 64,
};

// One cell's content: 0 no cell, 1 value, 2 formula (with its value), 3 rich text, 4 error.
struct SpreadUndoCellContent {
    std::int64_t kind = 0;
    Primitive value;
    string_t formula;
    bool formulaR1C1 = false;
};

class SpreadUndoOperation {
public:
    virtual ~SpreadUndoOperation() = default;
    virtual int undo(SpreadSheet& sheet, std::set<SpreadIndex>& changed) = 0;
    virtual int redo(SpreadSheet& sheet, std::set<SpreadIndex>& changed) = 0;
    // 0 is the marker that opens a step.
    virtual std::int64_t type() const = 0;
    virtual void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const;
};

class SpreadUndoBuffer {
public:
    SpreadUndoBuffer();
    SpreadUndoBuffer(const SpreadUndoBuffer&) = delete;
    SpreadUndoBuffer& operator=(const SpreadUndoBuffer&) = delete;
    ~SpreadUndoBuffer();

    // The flags of a further record of the step that `push` opens.
    static std::int64_t continuing(std::int64_t push) {
        return push & UNDOPUSH_RECORD ? push | UNDOPUSH_NOMARKER | UNDOPUSH_NOSELECTION : push;
    }
    // Each push answers whether it recorded. Positions are 0-based, ranges 1-based. A push
    // without UNDOPUSH_RECORD (a script's writes) records nothing and is answered here.
    bool pushStep(std::int64_t flags, const SpreadSheet& sheet) {
        if (flags & UNDOPUSH_CLEAR)
            clear();
        return (flags & UNDOPUSH_RECORD) && openStep(flags, sheet);
    }
    bool continueStep(std::int64_t flags, const SpreadSheet& sheet) {
        return pushStep(flags | UNDOPUSH_NOMARKER, sheet);
    }
    bool pushCellValue(std::int64_t flags, const SpreadSheet& sheet, std::int64_t row, std::int64_t column) {
        return pushStep(flags, sheet) && recordCellValue(sheet, row, column);
    }
    // Contents, and the cells' own styles unless UNDOPUSH_VALUEONLY.
    bool pushRange(std::int64_t flags, const SpreadSheet& sheet, const SpreadRange& range);
    // Whole cells and the merges touching the range.
    bool pushRangeAll(std::int64_t flags, const SpreadSheet& sheet, const SpreadRange& range);
    bool pushRowHeight(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);
    bool pushColumnWidth(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);
    bool pushSortIndicator(std::int64_t flags, const SpreadSheet& sheet);
    // Lines that take others' places (a sort's): the whole cells of `lines` from `first` to
    // `last` across, and the own settings of `records`; columns when not `rows`.
    bool pushPlacedLines(std::int64_t flags, const SpreadSheet& sheet, bool rows, const std::vector<std::int64_t>& lines,
                         std::int64_t first, std::int64_t last, const std::vector<std::int64_t>& records);
    // Whole lines: their settings and the header spans over them.
    bool pushRowsAll(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);
    bool pushColumnsAll(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);
    // Before lines are inserted or deleted: the edit itself, the lines and the cells at the place.
    bool pushInsertRows(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);
    bool pushInsertColumns(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);
    bool pushDeleteRows(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);
    bool pushDeleteColumns(std::int64_t flags, const SpreadSheet& sheet, std::int64_t first, std::int64_t count);

    // The change bits of the step taken back or done again; 0 when there is none.
    int undo(SpreadSheet& sheet, std::set<SpreadIndex>& changed);
    int redo(SpreadSheet& sheet, std::set<SpreadIndex>& changed);
    // The cells the last step changed, asked right after the edit.
    void collectChangedCells(const SpreadSheet& sheet, std::set<SpreadIndex>& changed) const;
    bool canUndo() const { return mCursor > 0; }
    bool canRedo() const { return mCursor < std::int64_t(mOperations.size()); }
    void clear() {
        mCursor = 0;
        mOperations.clear();
    }

private:
    // pushStep's markers of a recorded step.
    bool openStep(std::int64_t flags, const SpreadSheet& sheet);
    bool recordCellValue(const SpreadSheet& sheet, std::int64_t row, std::int64_t column);
    void store(std::unique_ptr<SpreadUndoOperation> operation);
    template <class Operation, class... Arguments>
    bool pushOne(std::int64_t flags, const SpreadSheet& sheet, Arguments... arguments);
    bool pushLinesChange(std::int64_t flags, const SpreadSheet& sheet, bool rows, bool insert, std::int64_t first,
                         std::int64_t count);

    std::int64_t mCursor = 0;
    std::vector<std::unique_ptr<SpreadUndoOperation>> mOperations;
};

} // namespace jex::objects::spread
