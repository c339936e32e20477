#pragma once

// Where a cell's text stands in its rectangle, as its cell type's style bits say.

#include <jex_compat/vendor/spread_api.h>

#include <Qt>

namespace jex::vendor {

// The Qt alignment of a cell type's text: its horizontal and vertical style bits, or the kind's
// own when none is set (numbers to the right, other texts to the left, at the top; check boxes
// centred). Static text keeps its alignment in bits of its own.
Qt::Alignment textAlignment(const SS_CELLTYPE& type);

} // namespace jex::vendor
