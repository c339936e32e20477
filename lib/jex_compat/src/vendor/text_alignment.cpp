// A cell type's text alignment, read from the same style bits its alignment settings write.

#include "text_alignment.h"

namespace jex::vendor {

Qt::Alignment textAlignment(const SS_CELLTYPE& type) {
    const std::int32_t s = type.style;
    if (type.type == SS_TYPE_STATICTEXT_CODE)
        return (s & 0x02 ? Qt::AlignRight : s & 0x04 ? Qt::AlignHCenter : Qt::AlignLeft) |
               (s & 0x20 ? Qt::AlignBottom : s & 0x08 ? Qt::AlignVCenter : Qt::AlignTop);
    const bool numeric = type.type == SS_TYPE_CURRENCY_CODE || type.type == SS_TYPE_NUMBER_CODE ||
                         type.type == SS_TYPE_PERCENT_CODE || type.type == SS_TYPE_SCIENTIFIC_CODE;
    // The bit of the kind's own side wins over the centre one, as the settings read them back.
    const Qt::Alignment h = numeric ? (s & 0x100000 ? Qt::AlignLeft : s & 0x200000 ? Qt::AlignHCenter : Qt::AlignRight)
                                    : (s & 0x400000 ? Qt::AlignRight : s & 0x200000 ? Qt::AlignHCenter : Qt::AlignLeft);
    Qt::Alignment v = Qt::AlignTop;
    if (s & 0x40000)
        v = Qt::AlignBottom;
    else if (type.type == SS_TYPE_CHECKBOX_CODE)
        v = s & 0x10000 ? Qt::AlignTop : Qt::AlignVCenter;
    else if (s & 0x20000)
        v = Qt::AlignVCenter;
    return h | v;
}

} // namespace jex::vendor
