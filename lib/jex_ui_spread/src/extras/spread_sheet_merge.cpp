// Merges made by hand, and the automatic merging of neighbouring equal values in lines that
// ask for it, worked out on demand and remembered until something changes.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {
namespace {

bool mergeable(const Primitive& value) {
    if (value.isVoid() || value.isNull())
        return false;
    if (value.isString() || value.isNativeString())
        return !value.toString().empty();
    return true;
}

// Same kind and equal: an integer 1 and a number 1.0 stay apart.
bool same(const Primitive& a, const Primitive& b) { return a.type() == b.type() && a == b; }

} // namespace

// The merge table grows to the areas it holds, so an area must lie inside the sheet first.
bool SpreadSheet::merge(const SpreadRange& range) {
    if (!range.isRange() || range.row2() > mMaxRows || range.column2() > mMaxColumns)
        return false;
    if (mMerges.insert(range) == mMerges.end())
        return false;
    invalidateCellStyleCache(range);
    return true;
}

bool SpreadSheet::unMerge(const SpreadRange& range) {
    if (mMerges.eraseContained(range) == 0)
        return false;
    invalidateCellStyleCache(range);
    return true;
}

const Primitive& SpreadSheet::valueAt(std::int64_t row, std::int64_t column) const {
    static const Primitive none;
    const SpreadCell* cell = cellRef(row, column);
    return cell ? cell->value() : none;
}

void SpreadSheet::checkAutoMerge(std::int64_t r, std::int64_t c, std::int64_t T, std::int64_t L, std::int64_t B,
                                 std::int64_t R, bool* up, bool* down, bool* toLeft, bool* toRight,
                                 std::int64_t* areaTop, std::int64_t* areaLeft, std::int64_t* areaBottom,
                                 std::int64_t* areaRight) const {
    using namespace constants;
    const Primitive& v = valueAt(r, c);
    const bool canMerge = mergeable(v);

    std::int64_t columnMode = AUTOMERGE_NONE;
    std::int64_t top = T, bottom = B;
    bool upOpen = true, downOpen = true;
    if (up || down) {
        const SpreadLine* line = column(c);
        columnMode = line ? line->autoMerge() : AUTOMERGE_NONE;
        if (columnMode == AUTOMERGE_RESTRICTED && c > L) {
            // A restricted column merges no further than the area to its left.
            std::int64_t t = r, b = r;
            getAutoMergeSize(r, c - 1, &t, nullptr, &b, nullptr);
            top = t;
            bottom = b;
            upOpen = t < r;
            downOpen = r < b;
        }
    }
    std::int64_t rowMode = AUTOMERGE_NONE;
    std::int64_t left = L, right = R;
    bool leftOpen = true, rightOpen = true;
    if (toLeft || toRight) {
        const SpreadLine* line = row(r);
        rowMode = line ? line->autoMerge() : AUTOMERGE_NONE;
        if (rowMode == AUTOMERGE_RESTRICTED && r > top) {
            std::int64_t l = c, rt = c;
            getAutoMergeSize(r - 1, c, nullptr, &l, nullptr, &rt);
            left = l;
            right = rt;
            leftOpen = l < c;
            rightOpen = c < rt;
        }
    }

    const bool upFlag =
        up && canMerge && top < r && columnMode != AUTOMERGE_NONE && upOpen && same(valueAt(r - 1, c), v);
    const bool downFlag = down && canMerge && columnMode != AUTOMERGE_NONE && downOpen && same(valueAt(r + 1, c), v);
    const bool leftFlag =
        toLeft && canMerge && left < c && rowMode != AUTOMERGE_NONE && leftOpen && same(valueAt(r, c - 1), v);
    const bool rightFlag = toRight && canMerge && rowMode != AUTOMERGE_NONE && rightOpen && same(valueAt(r, c + 1), v);
    if (up)
        *up = upFlag;
    if (down)
        *down = downFlag;
    if (toLeft)
        *toLeft = leftFlag;
    if (toRight)
        *toRight = rightFlag;

    if (areaTop) {
        std::int64_t t = r;
        if (upFlag) {
            t = r - 1;
            while (t > top && same(valueAt(t - 1, c), v))
                --t;
        }
        *areaTop = t;
    }
    if (areaLeft) {
        std::int64_t l = c;
        if (leftFlag && left < c) {
            l = c - 1;
            while (l > left && same(valueAt(r, l - 1), v))
                --l;
        }
        *areaLeft = l;
    }
    if (areaBottom) {
        std::int64_t b = r;
        if (downFlag && r < bottom) {
            b = r + 1;
            while (b < bottom && same(valueAt(b + 1, c), v))
                ++b;
        }
        *areaBottom = b;
    }
    if (areaRight) {
        std::int64_t rt = c;
        if (rightFlag && c < right) {
            rt = c + 1;
            while (rt < right && same(valueAt(r, rt + 1), v))
                ++rt;
        }
        *areaRight = rt;
    }
}

void SpreadSheet::getAutoMergeSize(std::int64_t r, std::int64_t c, std::int64_t* top, std::int64_t* left,
                                   std::int64_t* bottom, std::int64_t* right) const {
    const auto report = [&](std::int64_t t, std::int64_t l, std::int64_t b, std::int64_t rt) {
        if (top)
            *top = t;
        if (left)
            *left = l;
        if (bottom)
            *bottom = b;
        if (right)
            *right = rt;
    };
    // Outside the sheet, or in lines that merge nothing (the common case, asked for every
    // painted cell and its neighbours), the area is the cell itself.
    if (r < 0 || r >= mMaxRows || c < 0 || c >= mMaxColumns || !isAutoMergeRowOrColumn(r, c)) {
        report(r, c, r, c);
        return;
    }
    for (const SpreadRange& area : mAutoMergeCache) {
        if (area.contain(r + 1, c + 1)) {
            report(area.row1() - 1, area.column1() - 1, area.row2() - 1, area.column2() - 1);
            return;
        }
    }
    bool up = false, down = false, toLeft = false, toRight = false;
    std::int64_t t = r, l = c, b = r, rt = c;
    checkAutoMerge(r, c, 0, 0, mMaxRows - 1, mMaxColumns - 1, &up, &down, &toLeft, &toRight, &t, &l, &b, &rt);
    if (up || down || toLeft || toRight)
        mAutoMergeCache.emplace_back(t + 1, l + 1, b + 1, rt + 1);
    report(t, l, b, rt);
}

bool SpreadSheet::isAutoMerged(std::int64_t r, std::int64_t c) const {
    std::int64_t t = r, l = c, b = r, rt = c;
    getAutoMergeSize(r, c, &t, &l, &b, &rt);
    return t < r || r < b || l < c || c < rt;
}

bool SpreadSheet::isAutoMergeRowOrColumn(std::int64_t r, std::int64_t c) const {
    // The lines read in place: asked for every written cell.
    return (r >= 0 && r < mMaxRows && mRows[r].autoMerge() != constants::AUTOMERGE_NONE) ||
           (c >= 0 && c < mMaxColumns && mColumns[c].autoMerge() != constants::AUTOMERGE_NONE);
}

bool SpreadSheet::isAutoMergeRowOrColumn(const SpreadRange& range) const {
    const SpreadRange lines = loopRange(range);
    const auto any = [](const SpreadLines& all, std::int64_t first, std::int64_t last) {
        return all.any(first - 1, last - 1,
                       [](const SpreadLine& line) { return line.autoMerge() != constants::AUTOMERGE_NONE; });
    };
    return any(mRows, lines.row1(), lines.row2()) || any(mColumns, lines.column1(), lines.column2());
}

void SpreadSheet::invalidateAutoMergeCache() const {
    mAutoMergeCache.clear();
    invalidateCellStyleCache(-1, -1);
}

bool SpreadSheet::invalidateAutoMergeCache(std::int64_t row, std::int64_t column) const {
    if (!isAutoMergeRowOrColumn(row, column))
        return false;
    invalidateAutoMergeCache();
    return true;
}

bool SpreadSheet::invalidateAutoMergeCache(const SpreadRange& range) const {
    if (!isAutoMergeRowOrColumn(range))
        return false;
    invalidateAutoMergeCache();
    return true;
}

} // namespace jex::objects::spread
