#pragma once

// The merge areas of one sheet: an ordered list of blocks of at least two cells that share no
// cell, and beside it a table of one byte per cell telling to which neighbours the cell is
// joined, so that painting and cursor moves ask about any cell in constant time.

#include <jex_ui_spread/extras/spread_index.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class QTableView;

namespace jex::objects::spread {

class SpreadMerge {
public:
    enum CellInfo : std::uint8_t {
        MergedTop = 1,
        MergedBottom = 2,
        MergedLeft = 4,
        MergedRight = 8,
    };
    using List = std::set<SpreadRange>;
    using const_iterator = List::const_iterator;

    const_iterator begin() const { return mList.begin(); }
    const_iterator end() const { return mList.end(); }
    const_iterator cbegin() const { return mList.cbegin(); }
    const_iterator cend() const { return mList.cend(); }

    void clear();
    // Cuts the table to the sheet's size; the list stays.
    void updateMaxSize(std::int32_t rows, std::int32_t columns);

    // A block of two cells or more that shares no cell with an area; end() when refused.
    const_iterator insert(const SpreadRange& range);
    const_iterator find(const SpreadRange& range) const { return mList.find(range); }
    bool erase(const_iterator it);
    bool erase(const SpreadRange& range) { return erase(find(range)); }
    // The areas the range contains: removed, and how many.
    std::int64_t eraseContained(const SpreadRange& range);
    List contained(const SpreadRange& range) const;
    const_iterator contain(const SpreadIndex& index) const;
    const_iterator contain(const SpreadRange& range) const;
    bool cross(const SpreadRange& range) const;
    // A cut just above the row (left of the column) would split an area.
    bool crossRow(std::int64_t row) const;
    bool crossColumn(std::int64_t column) const;
    // Some cell of the block is merged.
    bool intersect(const SpreadRange& range) const;

    // Zero-based forms.
    std::uint8_t getInfo(std::int64_t row, std::int64_t column) const;
    std::uint8_t getInfo(const SpreadIndex& index) const { return getInfo(index.row() - 1, index.column() - 1); }
    std::int64_t getTopRow(std::int64_t row, std::int64_t column) const;
    std::int64_t getBottomRow(std::int64_t row, std::int64_t column) const;
    std::int64_t getLeftColumn(std::int64_t row, std::int64_t column) const;
    std::int64_t getRightColumn(std::int64_t row, std::int64_t column) const;
    std::int64_t getTopRow(const SpreadIndex& i) const { return getTopRow(i.row() - 1, i.column() - 1); }
    std::int64_t getBottomRow(const SpreadIndex& i) const { return getBottomRow(i.row() - 1, i.column() - 1); }
    std::int64_t getLeftColumn(const SpreadIndex& i) const { return getLeftColumn(i.row() - 1, i.column() - 1); }
    std::int64_t getRightColumn(const SpreadIndex& i) const { return getRightColumn(i.row() - 1, i.column() - 1); }

    // One-based positions reached by the walks.
    SpreadIndex getTopPos(const SpreadIndex& i) const { return {getTopRow(i) + 1, i.column()}; }
    SpreadIndex getBottomPos(const SpreadIndex& i) const { return {getBottomRow(i) + 1, i.column()}; }
    SpreadIndex getLeftPos(const SpreadIndex& i) const { return {i.row(), getLeftColumn(i) + 1}; }
    SpreadIndex getRightPos(const SpreadIndex& i) const { return {i.row(), getRightColumn(i) + 1}; }
    SpreadIndex getTopLeftPos(const SpreadIndex& i) const { return {getTopRow(i) + 1, getLeftColumn(i) + 1}; }
    SpreadIndex getBottomRightPos(const SpreadIndex& i) const {
        return {getBottomRow(i) + 1, getRightColumn(i) + 1};
    }
    // The area that holds the cell, or the cell's own one-cell block.
    SpreadRange getMergeArea(const SpreadIndex& index) const {
        return SpreadRange(getTopLeftPos(index), getBottomRightPos(index));
    }

    // The smallest range around the given one that cuts no area.
    SpreadRange expand(const SpreadRange& range) const;
    SpreadRange expand(const SpreadIndex& index) const {
        return expand(SpreadRange(index.row(), index.column(), index.row(), index.column()));
    }
    // One line more on that side, then expanded; invalid at the sheet's edge.
    SpreadRange expandTop(const SpreadRange& range) const;
    SpreadRange expandBottom(const SpreadRange& range) const;
    SpreadRange expandLeft(const SpreadRange& range) const;
    SpreadRange expandRight(const SpreadRange& range) const;

    // One side moved inwards until it cuts no area; invalid when nothing is left.
    SpreadRange reduceTop(const SpreadRange& range) const;
    SpreadRange reduceBottom(const SpreadRange& range) const;
    SpreadRange reduceLeft(const SpreadRange& range) const;
    SpreadRange reduceRight(const SpreadRange& range) const;

    // Shift and an arrow key: the selected block r with its anchor cell a grows or shrinks by
    // one line, or to the Ctrl targets grow and shrink when they are set; invalid when it
    // cannot change.
    SpreadRange cursorUp(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                         const SpreadIndex& shrink) const;
    SpreadRange cursorDown(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                           const SpreadIndex& shrink) const;
    SpreadRange cursorLeft(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                           const SpreadIndex& shrink) const;
    SpreadRange cursorRight(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                            const SpreadIndex& shrink) const;

    // The areas become the view's spans.
    void assign(QTableView& view) const;

    // One-based first line and count; the areas follow the moved lines.
    void insertRows(std::int64_t first, std::int64_t count);
    void deleteRows(std::int64_t first, std::int64_t count);
    void insertColumns(std::int64_t first, std::int64_t count);
    void deleteColumns(std::int64_t first, std::int64_t count);
    void rebuildSheetInfo();

private:
    // Rebuilds the list from each area's replacement (none: dropped), then the table.
    void remap(const std::function<std::optional<SpreadRange>(const SpreadRange&)>& change);
    bool rowHas(std::int64_t row, std::int64_t c1, std::int64_t c2, std::uint8_t bit) const;
    bool columnHas(std::int64_t column, std::int64_t r1, std::int64_t r2, std::uint8_t bit) const;
    void writeBits(const SpreadRange& area, bool set);
    bool stored(std::int64_t row) const { return row >= 0 && row < std::int64_t(mInfo.size()); }
    bool hasBit(std::int64_t row, std::int64_t column, std::uint8_t bit) const {
        return (getInfo(row, column) & bit) != 0;
    }

    List mList;
    std::vector<std::vector<std::uint8_t>> mInfo;
    std::int32_t mMaxRows = 0;
    std::int32_t mMaxColumns = 0;
};

// The merged runs of one header (zero-based lines): an ordered list of runs of two lines or
// more that share no line, and a table of the run that covers each line.
class SpreadHeaderMerge {
public:
    struct MergeInfo {
        std::int64_t first = -1;
        std::int64_t last = -1;
        friend bool operator<(const MergeInfo& a, const MergeInfo& b) {
            return a.first != b.first ? a.first < b.first : a.last < b.last;
        }
        friend bool operator==(const MergeInfo& a, const MergeInfo& b) { return a.first == b.first && a.last == b.last; }
    };
    using List = std::set<MergeInfo>;
    using const_iterator = List::const_iterator;

    const_iterator begin() const { return mList.begin(); }
    const_iterator end() const { return mList.end(); }
    const_iterator cbegin() const { return mList.cbegin(); }
    const_iterator cend() const { return mList.cend(); }

    void clear();
    void updateMaxSize(std::int32_t lines);
    bool insert(std::int64_t first, std::int64_t last);
    bool insert(const MergeInfo& run) { return insert(run.first, run.last); }
    bool erase(std::int64_t line);
    bool erase(const MergeInfo& run) { return erase(run.first); }
    // Leaves the line table to rebuildLineInfo, which every caller runs afterwards.
    std::int64_t eraseContained(std::int64_t first, std::int64_t last);
    List contained(std::int64_t first, std::int64_t last) const;
    bool cross(std::int64_t first, std::int64_t last) const;
    // A cut just before the line would split a run.
    bool cross(std::int64_t line) const;
    bool intersect(std::int64_t first, std::int64_t last) const;
    bool isPastable(std::int64_t first, std::int64_t last) const { return !cross(first, last); }
    std::int64_t getMergeCount(std::int64_t line) const;
    std::int64_t getMergeIndex(std::int64_t line) const;
    void insertLines(std::int64_t first, std::int64_t count);
    void deleteLines(std::int64_t first, std::int64_t count);
    void rebuildLineInfo();

private:
    void fill(const MergeInfo& run);

    List mList;
    std::vector<MergeInfo> mLines;
    std::int32_t mMaxSize = 0;
};

} // namespace jex::objects::spread
