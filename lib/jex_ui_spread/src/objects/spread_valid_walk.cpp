#include "spread_valid_walk.h"

#include <jex_ui_spread/extras/spread_merge.h>

#include <algorithm>

namespace jex::objects::spread {

SpreadValidWalk::SpreadValidWalk(const SpreadRange& walked, std::int64_t rows, std::int64_t columns,
                                 const SpreadMerge& merges) {
    const bool single = walked.isIndex();
    mTop = std::max<std::int64_t>(walked.row1(), 1);
    mLeft = std::max<std::int64_t>(walked.column1(), 1);
    mBottom = std::min(single ? walked.row1() : walked.row2(), rows);
    mRight = std::min(single ? walked.column1() : walked.column2(), columns);
    mEmpty = mTop > mBottom || mLeft > mRight;
    if (mEmpty)
        return;
    const SpreadRange block(mTop, mLeft, mBottom, mRight);
    for (const SpreadRange& area : merges)
        if (area.intersect(block))
            mAreas.push_back(area);
    mRow = mTop;
    mColumn = mLeft;
    startRow();
}

void SpreadValidWalk::startRow() {
    mRowAreas.clear();
    for (const SpreadRange& area : mAreas)
        if (area.row1() <= mRow && mRow <= area.row2())
            mRowAreas.push_back(area);
    std::sort(mRowAreas.begin(), mRowAreas.end(),
              [](const SpreadRange& a, const SpreadRange& b) { return a.column1() < b.column1(); });
    mRowArea = 0;
}

bool SpreadValidWalk::next(SpreadIndex& position) {
    if (mEmpty)
        return false;
    while (mRow <= mBottom) {
        if (mColumn > mRight) {
            if (++mRow > mBottom)
                break;
            mColumn = mLeft;
            startRow();
            continue;
        }
        while (mRowArea < mRowAreas.size() && mRowAreas[mRowArea].column2() < mColumn)
            ++mRowArea;
        if (mRowArea == mRowAreas.size() || mRowAreas[mRowArea].column1() > mColumn) {
            position = SpreadIndex(mRow, mColumn++);
            return true;
        }
        // Inside an area: its anchor counts, the rest of the area's cells on this row do not.
        const SpreadRange& area = mRowAreas[mRowArea];
        const bool anchor = area.row1() == mRow && area.column1() == mColumn;
        const std::int64_t at = mColumn;
        mColumn = area.column2() + 1;
        if (anchor) {
            position = SpreadIndex(mRow, at);
            return true;
        }
    }
    mEmpty = true;
    return false;
}

std::int64_t SpreadValidWalk::count() const {
    if (mTop > mBottom || mLeft > mRight)
        return 0;
    std::int64_t count = (mBottom - mTop + 1) * (mRight - mLeft + 1);
    for (const SpreadRange& area : mAreas) {
        const std::int64_t rows = std::min(area.row2(), mBottom) - std::max(area.row1(), mTop) + 1;
        const std::int64_t columns = std::min(area.column2(), mRight) - std::max(area.column1(), mLeft) + 1;
        count -= rows * columns;
        if (area.row1() >= mTop && area.column1() >= mLeft)
            ++count;
    }
    return count;
}

} // namespace jex::objects::spread
