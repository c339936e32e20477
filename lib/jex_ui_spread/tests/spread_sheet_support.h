#pragma once

// What the sheet's tests share: an empty sheet of a size, and a list of ranges.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <cstdint>
#include <initializer_list>

namespace jex::test {

inline objects::spread::SpreadSheet sized(std::int64_t rows, std::int64_t columns) {
    objects::spread::SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(columns);
    return sheet;
}

inline objects::spread::SpreadRangeArray rangesOf(std::initializer_list<objects::spread::SpreadRange> list) {
    objects::spread::SpreadRangeArray ranges;
    ranges.assign(list.begin(), list.end());
    return ranges;
}

} // namespace jex::test
