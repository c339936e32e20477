// The measured contents of cells, one cache line per row, least recently used dropped first.
// A line's entries reach only as far as the columns stored, so a wide sheet costs nothing for
// columns no one measured.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {
namespace {

const QSize& invalidSize() {
    static const QSize size(-1, -1);
    return size;
}

} // namespace

SpreadSheet::CellContentSizeCacheLine* SpreadSheet::findContentSizeLine(std::int64_t row) const {
    const auto found = mSizeIndex.find(row);
    if (found == mSizeIndex.end())
        return nullptr;
    mSizeCache.splice(mSizeCache.begin(), mSizeCache, found->second);
    return &*found->second;
}

SpreadSheet::CellContentSizeCacheLine& SpreadSheet::getCellContentSizeCacheEntry(std::int64_t row) const {
    if (CellContentSizeCacheLine* line = findContentSizeLine(row))
        return *line;
    while (mSizeCacheCount >= CACHE_LIMIT) {
        if (mSizeCache.empty()) {
            mSizeCacheCount = 0;
            mSizeIndex.clear();
            break;
        }
        mSizeIndex.erase(mSizeCache.back().row);
        mSizeCache.pop_back();
        --mSizeCacheCount;
    }
    mSizeCache.push_front(CellContentSizeCacheLine{row, {}, {}});
    mSizeIndex[row] = mSizeCache.begin();
    ++mSizeCacheCount;
    return mSizeCache.front();
}

const QSize& SpreadSheet::cellContentSize(std::int64_t row, std::int64_t column) const {
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return invalidSize();
    const CellContentSizeCacheLine* line = findContentSizeLine(row);
    if (!line || std::int64_t(line->sizes.size()) <= column)
        return invalidSize();
    return line->sizes[std::size_t(column)].size;
}

std::int64_t SpreadSheet::cellOverflowLength(std::int64_t row, std::int64_t column) const {
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return -1;
    const CellContentSizeCacheLine* line = findContentSizeLine(row);
    if (!line || std::int64_t(line->sizes.size()) <= column)
        return -1;
    return line->sizes[std::size_t(column)].overflowLength;
}

std::int64_t SpreadSheet::cellPaintOverflowColumn(std::int64_t row, std::int64_t column, bool fromLeft) const {
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return -1;
    const CellContentSizeCacheLine* line = findContentSizeLine(row);
    if (!line || std::int64_t(line->paintOverflowColumns.size()) <= column)
        return -1;
    const PaintOverflowColumn& entry = line->paintOverflowColumns[std::size_t(column)];
    return fromLeft ? entry.fromLeft : entry.fromRight;
}

bool SpreadSheet::existCellContentSizeCache(std::int64_t row, std::int64_t column) const {
    const QSize& size = cellContentSize(row, column);
    return size.width() >= 0 && size.height() >= 0;
}

void SpreadSheet::setCellContentSize(std::int64_t row, std::int64_t column, const QSize& size,
                                     std::int64_t overflowLength) const {
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return;
    CellContentSizeCacheLine& line = getCellContentSizeCacheEntry(row);
    if (std::int64_t(line.sizes.size()) <= column)
        line.sizes.resize(std::size_t(column + 1), CellContentSize{invalidSize(), -1});
    line.sizes[std::size_t(column)] = CellContentSize{size, overflowLength};
}

void SpreadSheet::setCellPaintOverflowColumn(std::int64_t row, std::int64_t column, bool fromLeft,
                                             std::int64_t value) const {
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return;
    CellContentSizeCacheLine& line = getCellContentSizeCacheEntry(row);
    if (std::int64_t(line.paintOverflowColumns.size()) <= column)
        line.paintOverflowColumns.resize(std::size_t(column + 1));
    PaintOverflowColumn& entry = line.paintOverflowColumns[std::size_t(column)];
    (fromLeft ? entry.fromLeft : entry.fromRight) = value;
}

// Any change in a row drops the row's overflow painting: it depends on the neighbours.
void SpreadSheet::invalidateCellContentSize(std::int64_t row, std::int64_t column) const {
    // A cell of a row nothing was measured in (a sheet written to before it is shown) drops
    // nothing: answered before the index is searched.
    if (row >= 0 && column >= 0 && mSizeIndex.empty())
        return;
    const auto reset = [column](CellContentSizeCacheLine& line) {
        if (std::int64_t(line.sizes.size()) > column)
            line.sizes[std::size_t(column)] = CellContentSize{invalidSize(), -1};
        line.paintOverflowColumns.clear();
    };
    if (row < 0 && column < 0) {
        mSizeCache.clear();
        mSizeIndex.clear();
        mSizeCacheCount = 0;
    } else if (column < 0) {
        if (const auto found = mSizeIndex.find(row); found != mSizeIndex.end()) {
            mSizeCache.erase(found->second);
            mSizeIndex.erase(found);
            --mSizeCacheCount;
        }
    } else if (row < 0) {
        for (CellContentSizeCacheLine& line : mSizeCache)
            reset(line);
    } else if (const auto found = mSizeIndex.find(row); found != mSizeIndex.end()) {
        reset(*found->second);
    }
}

void SpreadSheet::invalidateCellContentSize(const SpreadRange& range) const {
    if (range.row1() < 0 || range.column1() < 0) {
        invalidateCellContentSize(-1, -1);
        return;
    }
    const std::int64_t lastRow = range.isIndex() ? range.row1() : range.row2();
    const std::int64_t lastColumn = range.isIndex() ? range.column1() : range.column2();
    const auto reset = [&](CellContentSizeCacheLine& line) {
        const std::int64_t end = std::min<std::int64_t>(lastColumn, std::int64_t(line.sizes.size()));
        for (std::int64_t c = range.column1() - 1; c < end; ++c)
            line.sizes[std::size_t(c)] = CellContentSize{invalidSize(), -1};
        line.paintOverflowColumns.clear();
    };
    // Walk whichever is shorter: the range's rows or the cached lines.
    if (lastRow - range.row1() + 1 <= mSizeCacheCount) {
        for (std::int64_t r = range.row1() - 1; r < lastRow; ++r) {
            if (const auto found = mSizeIndex.find(r); found != mSizeIndex.end())
                reset(*found->second);
        }
    } else {
        for (CellContentSizeCacheLine& line : mSizeCache) {
            if (line.row >= range.row1() - 1 && line.row < lastRow)
                reset(line);
        }
    }
}

namespace {

// The merges that reach beyond the line, and whether one holds a cell (one-based).
struct CrossingMerges {
    CrossingMerges(const SpreadMerge& merges, const SpreadRange& line) {
        for (const SpreadRange& area : merges) {
            if (line.cross(area))
                areas.push_back(area);
        }
    }
    bool hold(std::int64_t row, std::int64_t column) const {
        return std::any_of(areas.begin(), areas.end(),
                           [&](const SpreadRange& area) { return area.contain(row, column); });
    }
    std::vector<SpreadRange> areas;
};

} // namespace

std::int64_t SpreadSheet::getMaxColumnWidth(std::int64_t column, const std::vector<std::int64_t>& widths) const {
    const CrossingMerges crossing(mMerges, SpreadRange::fromColumns(column + 1, column + 1));
    std::int64_t widest = -1;
    const std::int64_t rows = std::min<std::int64_t>(mMaxRows, std::int64_t(widths.size()));
    for (std::int64_t r = 0; r < rows; ++r) {
        const SpreadCell* cell = cellRef(r, column);
        if (!cell || cell->dataType() == constants::DATATYPE_EMPTY)
            continue;
        if (cell->value().isString() && cell->value().toString().empty())
            continue;
        if (cellStyle(r, column).displayStyle == constants::DISPLAY_MULTILINE)
            continue;
        if (crossing.hold(r + 1, column + 1))
            continue;
        widest = std::max(widest, widths[std::size_t(r)]);
    }
    return widest;
}

std::int64_t SpreadSheet::getMaxRowHeight(std::int64_t row, const std::vector<std::int64_t>& heights) const {
    const CrossingMerges crossing(mMerges, SpreadRange::fromRows(row + 1, row + 1));
    std::int64_t tallest = -1;
    const std::int64_t columns = std::min<std::int64_t>(mMaxColumns, std::int64_t(heights.size()));
    for (std::int64_t c = 0; c < columns; ++c) {
        if (crossing.hold(row + 1, c + 1))
            continue;
        tallest = std::max(tallest, heights[std::size_t(c)]);
    }
    return tallest;
}

} // namespace jex::objects::spread
