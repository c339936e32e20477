#pragma once

// The table of the spreadsheet control's cell-type properties: for each its number, the kinds
// of cell it serves, the largest value its writer takes, how it reads a cell's record and how
// it changes its kind's template.

#include "objects/sspread_cell_types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace jex::objects::compatible {

struct SpreadTypeProperty {
    // The setting of the record; nothing when the record holds no such value.
    using Read = std::optional<Variant> (*)(const SS_CELLTYPE& record, SSpreadBaseObject& control);
    // Changes the template of the kind `code`; false when the value is no text of its form.
    using Write = bool (*)(SpreadCellTypes& templates, std::int32_t code, const Variant& value,
                           SSpreadBaseObject& control, std::int64_t index);
    const char16_t* name;
    std::int64_t id;
    std::uint32_t kinds; // bit n: the kind of type code n
    std::int64_t maximum; // the writer's range 0..maximum, or -1 for none
    Read read;
    Write write; // null: read only
};

const std::vector<SpreadTypeProperty>& spreadTypeProperties();
// The property of the number that serves the kind, or null.
const SpreadTypeProperty* spreadTypeProperty(std::int64_t id, std::int32_t code);

} // namespace jex::objects::compatible
