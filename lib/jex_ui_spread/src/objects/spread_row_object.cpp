// The row script class: whole rows as a range.

#include <jex_ui_spread/objects/spread_row_object.h>

#include "spread_range_declaration.h"

namespace jex::objects::spread {

SpreadRowObject::SpreadRowObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadLinesObject(context, cls, name) {}

SpreadRowObject::~SpreadRowObject() = default;

const ClassSpec& SpreadRowObject::spec() {
    static const ClassSpec spec = rangeSubclassSpec(u"JEX::Common::Spread::SpreadRow", nullptr);
    return spec;
}

std::unique_ptr<Class> SpreadRowObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), rangeFactory<SpreadRowObject>(), {});
}

void SpreadRowObject::onCloning(IJEXObject& target) const {
    SpreadLinesObject::onCloning(target);
    (void)dynamic_cast<SpreadRowObject&>(target);
}

} // namespace jex::objects::spread
