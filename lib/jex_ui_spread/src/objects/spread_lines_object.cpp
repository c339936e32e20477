// The common part of the row and column script classes.

#include <jex_ui_spread/objects/spread_lines_object.h>

#include "spread_range_declaration.h"

#include <jexrt/runtime/class.h>

namespace jex::objects::spread {

SpreadLinesObject::SpreadLinesObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadRangeObject(context, cls, name) {}

SpreadLinesObject::~SpreadLinesObject() = default;

void SpreadLinesObject::lineMemberNotImplemented(const char16_t* member) const {
    rangeMemberNotImplemented(cls().name().str().c_str(), member);
}

std::int64_t SpreadLinesObject::length() const {
    lineMemberNotImplemented(u"length");
}

bool SpreadLinesObject::lock() const {
    lineMemberNotImplemented(u"lock");
}

void SpreadLinesObject::setLock(bool) {
    lineMemberNotImplemented(u"lock");
}

Reference::Local<SpreadStyleObject> SpreadLinesObject::style() const {
    lineMemberNotImplemented(u"style");
}

void SpreadLinesObject::setStyle(const Reference::Local<SpreadStyleObject>&) {
    lineMemberNotImplemented(u"style");
}

} // namespace jex::objects::spread
