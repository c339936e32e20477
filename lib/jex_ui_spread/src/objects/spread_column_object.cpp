// The column script class: whole columns as a range. Until the column lines' settings are offered,
// the members that would read or write the lines raise "not implemented".

#include <jex_ui_spread/objects/spread_column_object.h>

#include "spread_range_declaration.h"

namespace jex::objects::spread {
namespace {

constexpr const char16_t* kColumnName = u"JEX::Common::Spread::SpreadColumn";

} // namespace

SpreadColumnObject::SpreadColumnObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadRangeObject(context, cls, name) {}

SpreadColumnObject::~SpreadColumnObject() = default;

const ClassSpec& SpreadColumnObject::spec() {
    static const ClassSpec spec = rangeSubclassSpec(kColumnName, nullptr);
    return spec;
}

std::unique_ptr<Class> SpreadColumnObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), rangeFactory<SpreadColumnObject>(), {});
}

std::int64_t SpreadColumnObject::length() const {
    rangeMemberNotImplemented(kColumnName, u"length");
}

bool SpreadColumnObject::lock() const {
    rangeMemberNotImplemented(kColumnName, u"lock");
}

void SpreadColumnObject::setLock(bool) {
    rangeMemberNotImplemented(kColumnName, u"lock");
}

Reference::Local<SpreadStyleObject> SpreadColumnObject::style() const {
    rangeMemberNotImplemented(kColumnName, u"style");
}

void SpreadColumnObject::setStyle(const Reference::Local<SpreadStyleObject>&) {
    rangeMemberNotImplemented(kColumnName, u"style");
}

void SpreadColumnObject::onCloning(IJEXObject& target) const {
    SpreadRangeObject::onCloning(target);
    (void)dynamic_cast<SpreadColumnObject&>(target);
}

} // namespace jex::objects::spread
