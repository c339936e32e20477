#include <jex_ui_spread/objects/spread_view_factory.h>

#include <jex_ui_spread/extras/spread_view_base.h>

namespace jex::objects::spread {

SpreadObject::View* createSpreadView() {
    return new JEXSpreadViewBase(nullptr);
}

} // namespace jex::objects::spread
