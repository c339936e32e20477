// The button style: its declaration and the binding of its five properties; a picture is given as one number.

#include <jex_ui_spread/objects/spread_style_button_object.h>

#include "objects/spread_style_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::spread {

SpreadStyleButtonObject::SpreadStyleButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SpreadStyleObject(context, cls, subType) {
    setCellType(constants::Button);
}

SpreadStyleButtonObject::~SpreadStyleButtonObject() = default;

const ClassSpec& SpreadStyleButtonObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyleButton")),
        qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyle")), {}, ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"TextPosition"), EnumType::Enum,
                     {constant(u"TEXTPOSITION_RIGHT", 0), constant(u"TEXTPOSITION_LEFT", 1),
                      constant(u"TEXTPOSITION_TOP", 2), constant(u"TEXTPOSITION_BOTTOM", 3)}),
        },
        {}, {},
        {
            declare(u"picture", RW, u"int?"),
            declare(u"pictureDown", RW, u"int?"),
            declare(u"text", RW, u"str?"),
            declare(u"textPosition", RW, u"int?", IntegerRangeOrNull(0, 3), hint(u"enum:TextPosition")),
            declare(u"toggle", RW, u"bool?"),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> SpreadStyleButtonObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeClassOf(context, spec(), [](ActorContext& c, const Class& k, const symbol_t& s) {
        return Reference::Local<IJEXObject>(Reference::Local<SpreadStyleButtonObject>::make(c, k, s));
    });
    // Declared as one number, so they read as one: the first id, -1 for none (an array read
    // through the declared type would turn into 0).
    const auto first = [](const std::vector<std::int64_t>& ids) {
        return Variant(Primitive::Integer(ids.empty() ? -1 : ids.front()));
    };
    bindProperty(
        *cls, u"picture", styleMask(STYLE_PICTURE), [first](const SpreadStyleObject& self) { return first(self.style().picture); },
        [](SpreadStyleObject& self, const Variant& value) { self.setPropPicture(value, true); });
    bindProperty(
        *cls, u"pictureDown", styleMask(STYLE_PICTUREDOWN),
        [first](const SpreadStyleObject& self) { return first(self.style().pictureDown); },
        [](SpreadStyleObject& self, const Variant& value) { self.setPropPictureDown(value, true); });
    bindCaption(*cls);
    bindBoolean(
        *cls, u"toggle", STYLE_TOGGLE, [](const SpreadStyle& s) -> bool { return s.toggle; }, &SpreadStyle::setToggle);
    return cls;
}

} // namespace jex::objects::spread
