// A cell type's text alignment, read from the same style bits its alignment settings write.

#include "text_alignment.h"

#include <jex_compat/vendor/cell_alignment.h>

namespace jex::vendor {

Qt::Alignment textAlignment(const SS_CELLTYPE& type) {
    static constexpr Qt::AlignmentFlag kHorizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static constexpr Qt::AlignmentFlag kVertical[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
    return kHorizontal[horizontalAlignmentOf(type)] | kVertical[verticalAlignmentOf(type)];
}

} // namespace jex::vendor
