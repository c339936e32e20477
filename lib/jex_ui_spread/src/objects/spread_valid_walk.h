#pragma once

// The positions a range offers one by one: every cell of the walked range that lies inside the
// sheet, a merged area once, through its top-left cell when that lies in the range. Fixed when
// made (the range, the sheet's size and the merged areas that meet the range are copied), and
// walked or counted without listing them, so that a range over the whole worksheet costs no
// memory per cell and its count no time per cell.

#include <jex_ui_spread/extras/spread_index.h>

#include <cstdint>
#include <vector>

namespace jex::objects::spread {

class SpreadMerge;

class SpreadValidWalk {
public:
    // `walked` is the loop range (a single cell stays one); rows and columns the sheet's size.
    SpreadValidWalk(const SpreadRange& walked, std::int64_t rows, std::int64_t columns, const SpreadMerge& merges);

    // The next position; false, for good, past the last one.
    bool next(SpreadIndex& position);
    // How many positions a fresh walk yields.
    std::int64_t count() const;

private:
    void startRow();

    bool mEmpty = true;
    std::int64_t mTop = 0, mLeft = 0, mBottom = -1, mRight = -1;
    // The merged areas that meet the walked block, and those of the current row by first column.
    std::vector<SpreadRange> mAreas;
    std::vector<SpreadRange> mRowAreas;
    std::size_t mRowArea = 0;
    std::int64_t mRow = 0, mColumn = 0;
};

} // namespace jex::objects::spread
