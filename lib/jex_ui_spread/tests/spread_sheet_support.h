#pragma once

// What the sheet's tests share: an empty sheet of a size, a list of ranges, the bytes the
// heap holds and the exact text of doubles.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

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

// The doubles in C's hexadecimal form, blank-separated: every bit, as Python's float.fromhex
// reads them.
inline std::string hexDoubles(const std::vector<double>& values) {
    std::string out;
    for (double value : values) {
        char text[40];
        std::snprintf(text, sizeof text, "%a ", value);
        out += text;
    }
    return out;
}

} // namespace jex::test
