#pragma once

// What the sheet's tests share: an empty sheet of a size.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <cstdint>

namespace jex::test {

inline objects::spread::SpreadSheet sized(std::int64_t rows, std::int64_t columns) {
    objects::spread::SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(columns);
    return sheet;
}

} // namespace jex::test
