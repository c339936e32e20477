#pragma once

// The merge areas of one sheet: an ordered list of blocks of at least two cells that share no
// cell, and beside it a table of one byte per cell telling to which neighbours the cell is
// joined, so that painting and cursor moves ask about any cell in constant time.

#include <jex_ui_spread/extras/spread_index.h>

#include <cstdint>
#include <set>
#include <vector>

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

    // One-based first line and count; the areas follow the moved lines.
    void insertRows(std::int64_t first, std::int64_t count);
    void deleteRows(std::int64_t first, std::int64_t count);
    void insertColumns(std::int64_t first, std::int64_t count);
    void deleteColumns(std::int64_t first, std::int64_t count);
    void rebuildSheetInfo();

private:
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

} // namespace jex::objects::spread
