#include <jex_ui_spread/extras/spread_merge.h>

#include <QTableView>

#include <algorithm>
#include <functional>
#include <optional>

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

std::int64_t afterInsertion(std::int64_t line, std::int64_t f, std::int64_t n) {
    return line >= f ? line + n : line;
}

// An area's lines after lines f to f + n - 1 went: none when they all went, or when a changed
// area would be a single cell (one line left, and one line wide in the other dimension).
std::optional<std::pair<std::int64_t, std::int64_t>> surviving(std::int64_t first, std::int64_t last,
                                                               bool widerAcross, std::int64_t f, std::int64_t n) {
    if (f <= first && last <= f + n - 1)
        return std::nullopt;
    const auto now = afterDeletion(first, last, f, n);
    if (now == std::pair(first, last) || now.first < now.second || widerAcross)
        return now;
    return std::nullopt;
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

// Some cell of the one-based row between the columns has the bit (rows beyond the table have
// none, since getInfo reads 0 there).
bool SpreadMerge::rowHas(std::int64_t row, std::int64_t c1, std::int64_t c2, std::uint8_t bit) const {
    for (std::int64_t c = c1; c <= c2; ++c)
        if (hasBit(row - 1, c - 1, bit))
            return true;
    return false;
}

bool SpreadMerge::columnHas(std::int64_t column, std::int64_t r1, std::int64_t r2, std::uint8_t bit) const {
    for (std::int64_t r = r1; r <= r2; ++r)
        if (hasBit(r - 1, column - 1, bit))
            return true;
    return false;
}

SpreadRange SpreadMerge::expand(const SpreadRange& range) const {
    if (!range.isRange())
        return range;
    std::int64_t r1 = range.row1(), c1 = range.column1(), r2 = range.row2(), c2 = range.column2();
    for (bool changed = true; changed;) {
        changed = false;
        if (r1 > 1 && rowHas(r1, c1, c2, MergedTop)) {
            --r1;
            changed = true;
        }
        if (r2 < mMaxRows && rowHas(r2, c1, c2, MergedBottom)) {
            ++r2;
            changed = true;
        }
        if (c1 > 1 && columnHas(c1, r1, r2, MergedLeft)) {
            --c1;
            changed = true;
        }
        if (c2 < mMaxColumns && columnHas(c2, r1, r2, MergedRight)) {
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

SpreadRange SpreadMerge::reduceTop(const SpreadRange& r) const {
    if (r.row1() == r.row2())
        return SpreadRange();
    std::int64_t r1 = r.row1() + 1;
    for (; r1 > 1 && stored(r1 - 1); ++r1) {
        if (!rowHas(r1, r.column1(), r.column2(), MergedTop))
            break;
        if (r1 >= r.row2())
            return SpreadRange();
    }
    return SpreadRange(r1, r.column1(), r.row2(), r.column2());
}

SpreadRange SpreadMerge::reduceBottom(const SpreadRange& r) const {
    if (r.row1() == r.row2())
        return SpreadRange();
    std::int64_t r2 = r.row2() - 1;
    for (; r2 < mMaxRows && stored(r2 - 1); --r2) {
        if (!rowHas(r2, r.column1(), r.column2(), MergedBottom))
            break;
        if (r.row1() >= r2)
            return SpreadRange();
    }
    return SpreadRange(r.row1(), r.column1(), r2, r.column2());
}

SpreadRange SpreadMerge::reduceLeft(const SpreadRange& r) const {
    if (r.column1() == r.column2())
        return SpreadRange();
    std::int64_t c1 = r.column1() + 1;
    for (; c1 > 1; ++c1) {
        if (!columnHas(c1, r.row1(), r.row2(), MergedLeft))
            break;
        if (c1 >= r.column2())
            return SpreadRange();
    }
    return SpreadRange(r.row1(), c1, r.row2(), r.column2());
}

SpreadRange SpreadMerge::reduceRight(const SpreadRange& r) const {
    if (r.column1() == r.column2())
        return SpreadRange();
    std::int64_t c2 = r.column2() - 1;
    for (; c2 < mMaxColumns; --c2) {
        if (!columnHas(c2, r.row1(), r.row2(), MergedRight))
            break;
        if (r.column1() >= c2)
            return SpreadRange();
    }
    return SpreadRange(r.row1(), r.column1(), r.row2(), c2);
}

namespace {

bool present(const SpreadIndex& i) {
    return i.row() >= 0 && i.column() >= 0;
}

} // namespace

SpreadRange SpreadMerge::cursorUp(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                                  const SpreadIndex& shrink) const {
    const SpreadRange rows = reduceBottom(r);
    const auto block = [this, &r](std::int64_t r1, std::int64_t r2) {
        return expand(SpreadRange(r1, r.column1(), r2, r.column2()));
    };
    if (rows.isValid() && rows.row2() >= a.row()) {
        if (!present(shrink))
            return rows;
        return shrink.row() >= a.row() ? block(r.row1(), shrink.row()) : block(shrink.row(), a.row());
    }
    if (present(grow))
        return block(grow.row(), r.row2());
    return r.row1() <= 1 ? SpreadRange() : block(r.row1() - 1, r.row2());
}

SpreadRange SpreadMerge::cursorDown(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                                    const SpreadIndex& shrink) const {
    const SpreadRange fromBottom = reduceBottom(r);
    const SpreadRange rows = reduceTop(r);
    const auto block = [this, &r](std::int64_t r1, std::int64_t r2) {
        return expand(SpreadRange(r1, r.column1(), r2, r.column2()));
    };
    if (!(fromBottom.isValid() && fromBottom.row2() >= a.row()) && rows.isValid() && rows.row1() <= a.row()) {
        if (!present(shrink))
            return rows;
        return shrink.row() > a.row() ? block(a.row(), shrink.row()) : block(shrink.row(), r.row2());
    }
    if (present(grow))
        return block(r.row1(), grow.row());
    return r.row2() >= mMaxRows ? SpreadRange() : block(r.row1(), r.row2() + 1);
}

SpreadRange SpreadMerge::cursorLeft(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                                    const SpreadIndex& shrink) const {
    const SpreadRange fromLeft = reduceLeft(r);
    const SpreadRange columns = reduceRight(r);
    const auto block = [this, &r](std::int64_t c1, std::int64_t c2) {
        return expand(SpreadRange(r.row1(), c1, r.row2(), c2));
    };
    if (!(fromLeft.isValid() && fromLeft.column1() <= a.column()) && columns.isValid() &&
        columns.column2() >= a.column()) {
        if (!present(shrink))
            return columns;
        return shrink.column() < a.column() ? block(shrink.column(), a.column()) : block(r.column1(), shrink.column());
    }
    if (present(grow))
        return block(grow.column(), r.column2());
    return r.column1() <= 1 ? SpreadRange() : block(r.column1() - 1, r.column2());
}

SpreadRange SpreadMerge::cursorRight(const SpreadRange& r, const SpreadIndex& a, const SpreadIndex& grow,
                                     const SpreadIndex& shrink) const {
    const SpreadRange columns = reduceLeft(r);
    const auto block = [this, &r](std::int64_t c1, std::int64_t c2) {
        return expand(SpreadRange(r.row1(), c1, r.row2(), c2));
    };
    if (columns.isValid() && columns.column1() <= a.column()) {
        if (!present(shrink))
            return columns;
        return shrink.column() > a.column() ? block(a.column(), shrink.column()) : block(shrink.column(), r.column2());
    }
    if (present(grow))
        return block(r.column1(), grow.column());
    return r.column2() >= mMaxColumns ? SpreadRange() : block(r.column1(), r.column2() + 1);
}

void SpreadMerge::assign(QTableView& view) const {
    view.clearSpans();
    for (const SpreadRange& area : mList)
        view.setSpan(int(area.row1() - 1), int(area.column1() - 1), int(area.rowsCount()), int(area.columnsCount()));
}

void SpreadMerge::remap(const std::function<std::optional<SpreadRange>(const SpreadRange&)>& change) {
    List changed;
    for (const SpreadRange& area : mList) {
        if (const std::optional<SpreadRange> now = change(area))
            changed.insert(*now);
    }
    mList = std::move(changed);
    rebuildSheetInfo();
}

void SpreadMerge::insertRows(std::int64_t f, std::int64_t n) {
    remap([f, n](const SpreadRange& a) {
        return SpreadRange(afterInsertion(a.row1(), f, n), a.column1(), afterInsertion(a.row2(), f, n), a.column2());
    });
}

void SpreadMerge::insertColumns(std::int64_t f, std::int64_t n) {
    remap([f, n](const SpreadRange& a) {
        return SpreadRange(a.row1(), afterInsertion(a.column1(), f, n), a.row2(), afterInsertion(a.column2(), f, n));
    });
}

void SpreadMerge::deleteRows(std::int64_t f, std::int64_t n) {
    remap([f, n](const SpreadRange& a) -> std::optional<SpreadRange> {
        const auto rows = surviving(a.row1(), a.row2(), a.column1() != a.column2(), f, n);
        if (!rows)
            return std::nullopt;
        return SpreadRange(rows->first, a.column1(), rows->second, a.column2());
    });
}

void SpreadMerge::deleteColumns(std::int64_t f, std::int64_t n) {
    remap([f, n](const SpreadRange& a) -> std::optional<SpreadRange> {
        const auto columns = surviving(a.column1(), a.column2(), a.row1() != a.row2(), f, n);
        if (!columns)
            return std::nullopt;
        return SpreadRange(a.row1(), columns->first, a.row2(), columns->second);
    });
}

void SpreadMerge::rebuildSheetInfo() {
    mInfo.clear();
    for (const SpreadRange& area : mList)
        writeBits(area, true);
}

void SpreadHeaderMerge::clear() {
    mList.clear();
    mLines.clear();
    mMaxSize = 0;
}

void SpreadHeaderMerge::updateMaxSize(std::int32_t lines) {
    if (lines <= 0) {
        clear();
        return;
    }
    bool changed = false;
    List kept;
    for (MergeInfo run : mList) {
        if (run.first >= lines - 1) {
            changed = true;
            continue;
        }
        if (run.last >= lines) {
            run.last = lines - 1;
            changed = true;
        }
        kept.insert(run);
    }
    mList = std::move(kept);
    if (std::int64_t(mLines.size()) > lines)
        mLines.resize(std::size_t(lines));
    mMaxSize = lines;
    if (changed)
        rebuildLineInfo();
}

void SpreadHeaderMerge::fill(const MergeInfo& run) {
    if (std::int64_t(mLines.size()) < run.last + 1)
        mLines.resize(std::size_t(run.last + 1));
    for (std::int64_t line = run.first; line <= run.last; ++line)
        mLines[std::size_t(line)] = run;
}

bool SpreadHeaderMerge::insert(std::int64_t first, std::int64_t last) {
    if (first < 0 || last < 0 || first >= last || intersect(first, last))
        return false;
    const MergeInfo run{first, last};
    mList.insert(run);
    fill(run);
    return true;
}

bool SpreadHeaderMerge::erase(std::int64_t line) {
    const auto found =
        std::find_if(mList.begin(), mList.end(), [line](const MergeInfo& r) { return r.first <= line && line <= r.last; });
    if (found == mList.end())
        return false;
    const std::int64_t end = std::min<std::int64_t>(found->last, std::int64_t(mLines.size()) - 1);
    for (std::int64_t l = std::max<std::int64_t>(found->first, 0); l <= end; ++l)
        mLines[std::size_t(l)] = MergeInfo();
    mList.erase(found);
    return true;
}

std::int64_t SpreadHeaderMerge::eraseContained(std::int64_t first, std::int64_t last) {
    std::int64_t removed = 0;
    for (auto it = mList.begin(); it != mList.end();) {
        if (first <= it->first && it->last <= last) {
            it = mList.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

SpreadHeaderMerge::List SpreadHeaderMerge::contained(std::int64_t first, std::int64_t last) const {
    List found;
    std::copy_if(begin(), end(), std::inserter(found, found.end()),
                 [first, last](const MergeInfo& r) { return first <= r.first && r.last <= last; });
    return found;
}

bool SpreadHeaderMerge::cross(std::int64_t first, std::int64_t last) const {
    return std::any_of(begin(), end(), [first, last](const MergeInfo& r) {
        return r.last >= first && r.first <= last && !(first <= r.first && r.last <= last);
    });
}

bool SpreadHeaderMerge::cross(std::int64_t line) const {
    return std::any_of(begin(), end(), [line](const MergeInfo& r) { return r.first < line && line <= r.last; });
}

bool SpreadHeaderMerge::intersect(std::int64_t first, std::int64_t last) const {
    return std::any_of(begin(), end(), [first, last](const MergeInfo& r) { return r.last >= first && r.first <= last; });
}

std::int64_t SpreadHeaderMerge::getMergeCount(std::int64_t line) const {
    if (line < 0)
        return -1;
    if (line >= std::int64_t(mLines.size()) || mLines[std::size_t(line)].first < 0)
        return 1;
    const MergeInfo& run = mLines[std::size_t(line)];
    return run.last - run.first + 1;
}

std::int64_t SpreadHeaderMerge::getMergeIndex(std::int64_t line) const {
    if (line < 0)
        return -1;
    if (line >= std::int64_t(mLines.size()) || mLines[std::size_t(line)].first < 0)
        return line;
    return mLines[std::size_t(line)].first;
}

void SpreadHeaderMerge::insertLines(std::int64_t f, std::int64_t n) {
    List moved;
    for (const MergeInfo& r : mList)
        moved.insert(MergeInfo{afterInsertion(r.first, f, n), afterInsertion(r.last, f, n)});
    mList = std::move(moved);
    rebuildLineInfo();
}

void SpreadHeaderMerge::deleteLines(std::int64_t f, std::int64_t n) {
    List kept;
    for (const MergeInfo& r : mList) {
        const auto [first, last] = afterDeletion(r.first, r.last, f, n);
        if (first < last)
            kept.insert(MergeInfo{first, last});
    }
    mList = std::move(kept);
    rebuildLineInfo();
}

void SpreadHeaderMerge::rebuildLineInfo() {
    std::fill(mLines.begin(), mLines.end(), MergeInfo());
    for (const MergeInfo& run : mList)
        fill(run);
}

} // namespace jex::objects::spread
