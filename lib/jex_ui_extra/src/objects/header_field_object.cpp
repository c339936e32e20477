// The header field: the key-break and suppression settings of a region's column.

#include <jex_ui_extra/objects/header_field_object.h>

#include <jex_ui_extra/objects/print_header_object.h>
#include <jex_ui_extra/objects/print_region_object.h>

#include "objects/printing_declaration.h"

#include <jex/types/assert.h>

namespace jex::objects::printing {

namespace {

// The region whose header holds the field; null in any other placement.
PrintRegionObject* regionOfHeaderField(const ui::DisplayObject& field) {
    auto* header = dynamic_cast<PrintHeaderObject*>(field.parentDisplayObject());
    return header != nullptr ? dynamic_cast<PrintRegionObject*>(header->parentDisplayObject()) : nullptr;
}

} // namespace

HeaderFieldObject::HeaderFieldObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : TextFieldObject(context, cls, name) {
    setBgColor(QBrush(QColor::fromRgba(0xFFC0C0C0)));
}

HeaderFieldObject::~HeaderFieldObject() = default;

std::unique_ptr<Class> HeaderFieldObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<HeaderFieldObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> HeaderFieldObject& { return *static_cast<HeaderFieldObject*>(o); };
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), kPrintApi, std::move(get), std::move(set), type, kNode);
    };
    reg(
        u"suppress", [of](IJEXObject* o) { return booleanValue(of(o).mSuppress); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSuppress(v.toBoolean()); }, TypeInfo::Boolean(false));
    reg(
        u"keyBreakPriority", [of](IJEXObject* o) { return integerValue(of(o).mKeyBreakPriority); },
        [of](IJEXObject* o, Variant&& v) { of(o).mKeyBreakPriority = v.toInteger(); }, TypeInfo::Integer(false));
    reg(
        u"keyBreakTiming", [of](IJEXObject* o) { return integerValue(std::int64_t(of(o).mKeyBreakTiming)); },
        [of](IJEXObject* o, Variant&& v) { of(o).mKeyBreakTiming = IJEXTableObject::KeyBreakTiming(std::int32_t(v.toInteger())); },
        TypeInfo::Integer(false));
    return cls;
}

void HeaderFieldObject::redraw() {
    if (PrintRegionObject* region = regionOfHeaderField(*this))
        if (QWidget* w = region->widget())
            w->update();
}

void HeaderFieldObject::setSuppress(bool suppress) {
    mSuppress = suppress;
    redraw();
    if (PrintRegionObject* region = regionOfHeaderField(*this))
        region->clearColumnWidth();
}

void HeaderFieldObject::onCloning(IJEXObject& clone) const {
    TextFieldObject::onCloning(clone);
    auto* target = dynamic_cast<HeaderFieldObject*>(&clone);
    JEX_ASSERT(target != nullptr);
    target->mSuppress = mSuppress;
    target->mKeyBreakPriority = mKeyBreakPriority;
    target->mKeyBreakTiming = mKeyBreakTiming;
    target->redraw();
}

} // namespace jex::objects::printing
