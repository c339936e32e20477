#include <jex_ui_spread/extras/spread_merge.h>

#include <algorithm>
#include <functional>

namespace jex::objects::spread {

namespace {

// The new pair of one dimension after lines f to f + n - 1 went (one-based).
std::pair<std::int64_t, std::int64_t> afterDeletion(std::int64_t first, std::int64_t last, std::int64_t f,
                                                    std::int64_t n) {
    const std::int64_t end = f + n;
    const std::int64_t newFirst = first >= end ? first - n : (first >= f ? f : first);
    const std::int64_t newLast = last >= end ? last - n : (last >= f ? f - 1 : last);
    return {newFirst, newLast};
}

} // namespace

void SpreadMerge::clear() {
    mList.clear();
    mInfo.clear();
    mMaxRows = 0;
    mMaxColumns = 0;
}

void SpreadMerge::updateMaxSize(std::int32_t rows, std::int32_t columns) {
    if (rows == 0 && columns == 0) {
        clear();
        return;
    }
    if (std::int64_t(mInfo.size()) > rows)
        mInfo.resize(std::size_t(std::max(rows, 0)));
    for (std::vector<std::uint8_t>& row : mInfo) {
        if (std::int64_t(row.size()) > columns)
            row.resize(std::size_t(std::max(columns, 0)));
    }
    mMaxRows = rows;
    mMaxColumns = columns;
}

void SpreadMerge::writeBits(const SpreadRange& area, bool set) {
    if (area.row1() < 1 || area.column1() < 1 || area.row2() < 1 || area.column2() < 1)
        return;
    if (std::int64_t(mInfo.size()) < area.row2())
        mInfo.resize(std::size_t(area.row2()));
    for (std::int64_t r = area.row1() - 1; r < area.row2(); ++r) {
        std::vector<std::uint8_t>& row = mInfo[std::size_t(r)];
        if (std::int64_t(row.size()) < area.column2())
            row.resize(std::size_t(area.column2()));
        for (std::int64_t c = area.column1() - 1; c < area.column2(); ++c) {
            std::uint8_t bits = 0;
            if (set) {
                bits |= r != area.row1() - 1 ? MergedTop : 0;
                bits |= r != area.row2() - 1 ? MergedBottom : 0;
                bits |= c != area.column1() - 1 ? MergedLeft : 0;
                bits |= c != area.column2() - 1 ? MergedRight : 0;
            }
            row[std::size_t(c)] = bits;
        }
    }
}

SpreadMerge::const_iterator SpreadMerge::insert(const SpreadRange& range) {
    if (!range.isRange() || (range.row1() == range.row2() && range.column1() == range.column2()) || intersect(range))
        return end();
    const const_iterator added = mList.insert(range).first;
    writeBits(range, true);
    return added;
}

bool SpreadMerge::erase(const_iterator it) {
    if (it == end())
        return false;
    writeBits(*it, false);
    mList.erase(it);
    return true;
}

std::int64_t SpreadMerge::eraseContained(const SpreadRange& range) {
    std::int64_t removed = 0;
    for (auto it = mList.begin(); it != mList.end();) {
        if (range.contain(*it)) {
            writeBits(*it, false);
            it = mList.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

SpreadMerge::List SpreadMerge::contained(const SpreadRange& range) const {
    List found;
    std::copy_if(begin(), end(), std::inserter(found, found.end()),
                 [&range](const SpreadRange& area) { return range.contain(area); });
    return found;
}

SpreadMerge::const_iterator SpreadMerge::contain(const SpreadIndex& index) const {
    return std::find_if(begin(), end(), [&index](const SpreadRange& area) { return area.contain(index); });
}

SpreadMerge::const_iterator SpreadMerge::contain(const SpreadRange& range) const {
    return std::find_if(begin(), end(), [&range](const SpreadRange& area) { return area.contain(range); });
}

bool SpreadMerge::cross(const SpreadRange& range) const {
    return std::any_of(begin(), end(), [&range](const SpreadRange& area) { return area.cross(range); });
}

bool SpreadMerge::crossRow(std::int64_t row) const {
    return std::any_of(begin(), end(), [row](const SpreadRange& a) { return a.row1() < row && row <= a.row2(); });
}

bool SpreadMerge::crossColumn(std::int64_t column) const {
    return std::any_of(begin(), end(),
                       [column](const SpreadRange& a) { return a.column1() < column && column <= a.column2(); });
}

bool SpreadMerge::intersect(const SpreadRange& range) const {
    if (!range.isRange())
        return false;
    const std::int64_t lastRow = std::min<std::int64_t>(range.row2(), std::int64_t(mInfo.size()));
    for (std::int64_t r = std::max<std::int64_t>(range.row1(), 1); r <= lastRow; ++r)
        for (std::int64_t c = std::max<std::int64_t>(range.column1(), 1); c <= range.column2(); ++c)
            if (getInfo(r - 1, c - 1) != 0)
                return true;
    return false;
}

std::uint8_t SpreadMerge::getInfo(std::int64_t row, std::int64_t column) const {
    if (!stored(row) || column < 0)
        return 0;
    const std::vector<std::uint8_t>& bytes = mInfo[std::size_t(row)];
    return column < std::int64_t(bytes.size()) ? bytes[std::size_t(column)] : 0;
}

// Each walk leaves a position outside the table where it is; getInfo reads 0 beyond the
// stored bytes, which ends every walk there.
std::int64_t SpreadMerge::getTopRow(std::int64_t r, std::int64_t c) const {
    while (r > 0 && hasBit(r, c, MergedTop))
        --r;
    return r;
}

std::int64_t SpreadMerge::getBottomRow(std::int64_t r, std::int64_t c) const {
    while (r + 1 < mMaxRows && hasBit(r, c, MergedBottom))
        ++r;
    return r;
}

std::int64_t SpreadMerge::getLeftColumn(std::int64_t r, std::int64_t c) const {
    while (c > 0 && hasBit(r, c, MergedLeft))
        --c;
    return c;
}

std::int64_t SpreadMerge::getRightColumn(std::int64_t r, std::int64_t c) const {
    while (c + 1 < mMaxColumns && hasBit(r, c, MergedRight))
        ++c;
    return c;
}

SpreadRange SpreadMerge::expand(const SpreadRange& range) const {
    if (!range.isRange())
        return range;
    std::int64_t r1 = range.row1(), c1 = range.column1(), r2 = range.row2(), c2 = range.column2();
    const auto rowHas = [this, &c1, &c2](std::int64_t row, std::uint8_t bit) {
        for (std::int64_t c = c1; c <= c2; ++c)
            if (hasBit(row - 1, c - 1, bit))
                return true;
        return false;
    };
    const auto columnHas = [this, &r1, &r2](std::int64_t column, std::uint8_t bit) {
        for (std::int64_t r = r1; r <= r2; ++r)
            if (hasBit(r - 1, column - 1, bit))
                return true;
        return false;
    };
    for (bool changed = true; changed;) {
        changed = false;
        if (r1 > 1 && rowHas(r1, MergedTop)) {
            --r1;
            changed = true;
        }
        if (r2 < mMaxRows && rowHas(r2, MergedBottom)) {
            ++r2;
            changed = true;
        }
        if (c1 > 1 && columnHas(c1, MergedLeft)) {
            --c1;
            changed = true;
        }
        if (c2 < mMaxColumns && columnHas(c2, MergedRight)) {
            ++c2;
            changed = true;
        }
    }
    return SpreadRange(r1, c1, r2, c2);
}

SpreadRange SpreadMerge::expandTop(const SpreadRange& r) const {
    if (r.row1() <= 1)
        return SpreadRange();
    return expand(SpreadRange(r.row1() - 1, r.column1(), r.row2(), r.column2()));
}

SpreadRange SpreadMerge::expandBottom(const SpreadRange& r) const {
    if (r.row2() >= mMaxRows)
        return SpreadRange();
    return expand(SpreadRange(r.row1(), r.column1(), r.row2() + 1, r.column2()));
}

SpreadRange SpreadMerge::expandLeft(const SpreadRange& r) const {
    if (r.column1() <= 1)
        return SpreadRange();
    return expand(SpreadRange(r.row1(), r.column1() - 1, r.row2(), r.column2()));
}

SpreadRange SpreadMerge::expandRight(const SpreadRange& r) const {
    if (r.column2() >= mMaxColumns)
        return SpreadRange();
    return expand(SpreadRange(r.row1(), r.column1(), r.row2(), r.column2() + 1));
}

void SpreadMerge::insertRows(std::int64_t f, std::int64_t n) {
    List moved;
    for (const SpreadRange& a : mList)
        moved.insert(SpreadRange(a.row1() >= f ? a.row1() + n : a.row1(), a.column1(),
                                 a.row2() >= f ? a.row2() + n : a.row2(), a.column2()));
    mList = std::move(moved);
    rebuildSheetInfo();
}

void SpreadMerge::insertColumns(std::int64_t f, std::int64_t n) {
    List moved;
    for (const SpreadRange& a : mList)
        moved.insert(SpreadRange(a.row1(), a.column1() >= f ? a.column1() + n : a.column1(), a.row2(),
                                 a.column2() >= f ? a.column2() + n : a.column2()));
    mList = std::move(moved);
    rebuildSheetInfo();
}

void SpreadMerge::deleteRows(std::int64_t f, std::int64_t n) {
    List kept;
    for (const SpreadRange& a : mList) {
        if (f <= a.row1() && a.row2() <= f + n - 1)
            continue;
        const auto [r1, r2] = afterDeletion(a.row1(), a.row2(), f, n);
        if (r1 == a.row1() && r2 == a.row2())
            kept.insert(a);
        else if (r1 < r2 || a.column1() != a.column2())
            kept.insert(SpreadRange(r1, a.column1(), r2, a.column2()));
    }
    mList = std::move(kept);
    rebuildSheetInfo();
}

void SpreadMerge::deleteColumns(std::int64_t f, std::int64_t n) {
    List kept;
    for (const SpreadRange& a : mList) {
        if (f <= a.column1() && a.column2() <= f + n - 1)
            continue;
        const auto [c1, c2] = afterDeletion(a.column1(), a.column2(), f, n);
        if (c1 == a.column1() && c2 == a.column2())
            kept.insert(a);
        else if (c1 < c2 || a.row1() != a.row2())
            kept.insert(SpreadRange(a.row1(), c1, a.row2(), c2));
    }
    mList = std::move(kept);
    rebuildSheetInfo();
}

void SpreadMerge::rebuildSheetInfo() {
    mInfo.clear();
    for (const SpreadRange& area : mList)
        writeBits(area, true);
}

} // namespace jex::objects::spread
