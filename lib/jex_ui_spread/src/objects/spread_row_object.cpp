// The row script class: whole rows as a range, with the settings of their line records.

#include <jex_ui_spread/objects/spread_row_object.h>

#include "spread_range_declaration.h"

namespace jex::objects::spread {

SpreadRowObject::SpreadRowObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadLinesObject(context, cls, name, true) {}

SpreadRowObject::~SpreadRowObject() = default;

const ClassSpec& SpreadRowObject::spec() {
    static const ClassSpec spec = lineClassSpec(u"JEX::Common::Spread::SpreadRow", true);
    return spec;
}

std::unique_ptr<Class> SpreadRowObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), rangeFactory<SpreadRowObject>(), {});
    bindLineMembers(*cls, true);
    return cls;
}

void SpreadRowObject::onCloning(IJEXObject& target) const {
    SpreadLinesObject::onCloning(target);
    (void)dynamic_cast<SpreadRowObject&>(target);
}

} // namespace jex::objects::spread
