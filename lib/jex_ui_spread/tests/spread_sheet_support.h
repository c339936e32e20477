#pragma once

// What the sheet's tests share: an empty sheet of a size, a list of ranges and the bytes the
// heap holds.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <malloc.h>

#include <cstddef>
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

// The bytes the heap holds in use, large blocks (mapped each of its own) included.
inline std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace jex::test
