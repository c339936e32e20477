// The column script class: whole columns as a range.

#include <jex_ui_spread/objects/spread_column_object.h>

#include "spread_range_declaration.h"

namespace jex::objects::spread {

SpreadColumnObject::SpreadColumnObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadLinesObject(context, cls, name) {}

SpreadColumnObject::~SpreadColumnObject() = default;

const ClassSpec& SpreadColumnObject::spec() {
    static const ClassSpec spec = rangeSubclassSpec(u"JEX::Common::Spread::SpreadColumn", nullptr);
    return spec;
}

std::unique_ptr<Class> SpreadColumnObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), rangeFactory<SpreadColumnObject>(), {});
}

void SpreadColumnObject::onCloning(IJEXObject& target) const {
    SpreadLinesObject::onCloning(target);
    (void)dynamic_cast<SpreadColumnObject&>(target);
}

} // namespace jex::objects::spread
