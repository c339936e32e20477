#pragma once

// Where a cell type's style bits put its text, read once for the grid that draws it and the
// control's alignment settings that read it back: 0 left (top), 1 right (bottom), 2 centre.
// The bit of the kind's own side wins over the centre one; static text keeps its alignment in
// bits of its own; numbers stand right and check boxes in the middle unless told otherwise.

#include <jex_compat/vendor/spread_api.h>

#include <cstdint>

namespace jex::vendor {

inline bool isNumericCellType(std::int32_t code) {
    return code == SS_TYPE_CURRENCY_CODE || code == SS_TYPE_NUMBER_CODE || code == SS_TYPE_PERCENT_CODE ||
           code == SS_TYPE_SCIENTIFIC_CODE;
}

inline int horizontalAlignmentOf(const SS_CELLTYPE& type) {
    const std::int32_t s = type.style;
    if (type.type == SS_TYPE_STATICTEXT_CODE)
        return s & 0x02 ? 1 : s & 0x04 ? 2 : 0;
    if (isNumericCellType(type.type))
        return s & 0x100000 ? 0 : s & 0x200000 ? 2 : 1;
    return s & 0x400000 ? 1 : s & 0x200000 ? 2 : 0;
}

inline int verticalAlignmentOf(const SS_CELLTYPE& type) {
    const std::int32_t s = type.style;
    if (type.type == SS_TYPE_STATICTEXT_CODE)
        return s & 0x20 ? 1 : s & 0x08 ? 2 : 0;
    if (type.type == SS_TYPE_CHECKBOX_CODE)
        return s & 0x40000 ? 1 : s & 0x10000 ? 0 : 2;
    return s & 0x40000 ? 1 : s & 0x20000 ? 2 : 0;
}

} // namespace jex::vendor
