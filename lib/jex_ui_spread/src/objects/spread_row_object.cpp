// The row script class: whole rows as a range. Until the row lines' settings are offered,
// the members that would read or write the lines raise "not implemented".

#include <jex_ui_spread/objects/spread_row_object.h>

#include "spread_range_declaration.h"

namespace jex::objects::spread {
namespace {

constexpr const char16_t* kRowName = u"JEX::Common::Spread::SpreadRow";

} // namespace

SpreadRowObject::SpreadRowObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadRangeObject(context, cls, name) {}

SpreadRowObject::~SpreadRowObject() = default;

const ClassSpec& SpreadRowObject::spec() {
    static const ClassSpec spec = rangeSubclassSpec(kRowName, nullptr);
    return spec;
}

std::unique_ptr<Class> SpreadRowObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), rangeFactory<SpreadRowObject>(), {});
}

std::int64_t SpreadRowObject::length() const {
    rangeMemberNotImplemented(kRowName, u"length");
}

bool SpreadRowObject::lock() const {
    rangeMemberNotImplemented(kRowName, u"lock");
}

void SpreadRowObject::setLock(bool) {
    rangeMemberNotImplemented(kRowName, u"lock");
}

Reference::Local<SpreadStyleObject> SpreadRowObject::style() const {
    rangeMemberNotImplemented(kRowName, u"style");
}

void SpreadRowObject::setStyle(const Reference::Local<SpreadStyleObject>&) {
    rangeMemberNotImplemented(kRowName, u"style");
}

void SpreadRowObject::onCloning(IJEXObject& target) const {
    SpreadRangeObject::onCloning(target);
    (void)dynamic_cast<SpreadRowObject&>(target);
}

} // namespace jex::objects::spread
