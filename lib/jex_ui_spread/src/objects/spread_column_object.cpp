// The column script class: whole columns as a range, with the settings of their line records.

#include <jex_ui_spread/objects/spread_column_object.h>

#include "spread_range_declaration.h"

namespace jex::objects::spread {

SpreadColumnObject::SpreadColumnObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadLinesObject(context, cls, name, false) {}

SpreadColumnObject::~SpreadColumnObject() = default;

const ClassSpec& SpreadColumnObject::spec() {
    static const ClassSpec spec = lineClassSpec(u"JEX::Common::Spread::SpreadColumn", false);
    return spec;
}

std::unique_ptr<Class> SpreadColumnObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), rangeFactory<SpreadColumnObject>(), {});
    bindLineMembers(*cls, false);
    return cls;
}

void SpreadColumnObject::onCloning(IJEXObject& target) const {
    SpreadLinesObject::onCloning(target);
    (void)dynamic_cast<SpreadColumnObject&>(target);
}

} // namespace jex::objects::spread
