// The label style: its declaration and the binding of its six properties.

#include <jex_ui_spread/objects/spread_style_label_object.h>

#include "objects/spread_style_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::spread {

SpreadStyleLabelObject::SpreadStyleLabelObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SpreadStyleObject(context, cls, subType) {
    setCellType(constants::Label);
}

SpreadStyleLabelObject::~SpreadStyleLabelObject() = default;

const ClassSpec& SpreadStyleLabelObject::spec() {
    const auto later = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(6), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyleLabel")),
        qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyle")), {}, ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(6), sym(u"DisplayStyle"), EnumType::Enum,
                     {later(u"DISPLAY_NORMAL", 0), later(u"DISPLAY_OVERFLOW", 1), later(u"DISPLAY_ELLIPSIS", 2),
                      later(u"DISPLAY_MULTILINE", 3), later(u"DISPLAY_CLIP", 4)}),
        },
        {}, {},
        {
            declare(u"orient", RW, u"int?", IntegerRangeOrNull(-90, 90)),
            declare(u"picMaintainScale", RW, u"bool?"),
            declare(u"picStretch", RW, u"bool?"),
            declare(u"picture", RW, u"int?"),
            declare(u"wordWrap", RW, u"bool?"),
            PropertySpec(ApiInfo(6), sym(u"displayStyle"), RW, TypeInfo::fromStringLiteral(u"int?", 4),
                         IntegerRangeOrNull(0, 4), hint(u"enum:DisplayStyle")),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> SpreadStyleLabelObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeClassOf(context, spec(), [](ActorContext& c, const Class& k, const symbol_t& s) {
        return Reference::Local<IJEXObject>(Reference::Local<SpreadStyleLabelObject>::make(c, k, s));
    });
    bindInteger(*cls, u"orient", STYLE_ROTATION, &SpreadStyle::rotation, &SpreadStyle::setRotation);
    bindBoolean(
        *cls, u"picMaintainScale", STYLE_PICMAINTAINSCALE, [](const SpreadStyle& s) -> bool { return s.picMaintainScale; },
        &SpreadStyle::setPicMaintainScale);
    bindBoolean(
        *cls, u"picStretch", STYLE_PICSTRETCH, [](const SpreadStyle& s) -> bool { return s.picStretch; },
        &SpreadStyle::setPicStretch);
    // One picture: the first of the list, -1 when the list is empty.
    bindProperty(
        *cls, u"picture", styleMask(STYLE_PICTURE),
        [](const SpreadStyleObject& self) {
            const std::vector<std::int64_t>& ids = self.style().picture;
            return Variant(Primitive::Integer(ids.empty() ? -1 : ids.front()));
        },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setPicture({value.toInteger()}); });
    bindBoolean(
        *cls, u"wordWrap", STYLE_WORDWRAP, [](const SpreadStyle& s) -> bool { return s.wordWrap; },
        &SpreadStyle::setWordWrap);
    bindInteger(*cls, u"displayStyle", STYLE_DISPLAYSTYLE, &SpreadStyle::displayStyle, &SpreadStyle::setDisplayStyle, 6);
    return cls;
}

} // namespace jex::objects::spread
