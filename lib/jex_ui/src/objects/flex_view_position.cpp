// The FlexView's stored cursor position as the grid's own input sets it.

#include <jex_ui/objects/flex_view_object.h>

namespace jex::objects::ui {

void FlexViewObject::setPositionProp(FlexRowAc* accessor, int column, bool markChanged, bool relayoutOnChange,
                                     bool deferRelayout) {
    bool changed = false;
    if (accessor) {
        const std::int64_t row = accessor->current ? accessor->activeIndex : -1;
        if (row != mRowPosition) {
            mRowPosition = row;
            changed = true;
        }
    }
    if (column != -2 && column != mColumnPosition) {
        mColumnPosition = column;
        changed = true;
    }
    if (markChanged)
        mPositionChanged = true;
    if (changed && relayoutOnChange && !deferRelayout)
        relayout();
}

} // namespace jex::objects::ui
