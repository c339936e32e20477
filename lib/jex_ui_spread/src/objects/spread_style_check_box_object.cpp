// The check-box style: its declaration and the binding of its five properties.

#include <jex_ui_spread/objects/spread_style_check_box_object.h>

#include "objects/spread_style_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::spread {

SpreadStyleCheckBoxObject::SpreadStyleCheckBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SpreadStyleObject(context, cls, subType) {
    setCellType(constants::CheckBox);
}

SpreadStyleCheckBoxObject::~SpreadStyleCheckBoxObject() = default;

const ClassSpec& SpreadStyleCheckBoxObject::spec() {
    // The pictures take the assigned value unconverted: an array of numbers.
    constexpr PropertyModifier raw = RW | PropertyModifier::DisableSetterTypeCast;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyleCheckBox")),
        qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyle")), {}, ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"TextPosition"), EnumType::Enum,
                     {constant(u"TEXTPOSITION_RIGHT", 0), constant(u"TEXTPOSITION_LEFT", 1),
                      constant(u"TEXTPOSITION_TOP", 2), constant(u"TEXTPOSITION_BOTTOM", 3)}),
        },
        {}, {},
        {
            declare(u"picture", raw, u"Number[]?"),
            declare(u"pictureDown", raw, u"Number[]?"),
            declare(u"text", RW, u"str?"),
            declare(u"textPosition", RW, u"int?", IntegerRangeOrNull(0, 3), hint(u"enum:TextPosition")),
            declare(u"threeState", RW, u"bool?"),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> SpreadStyleCheckBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeClassOf(context, spec(), [](ActorContext& c, const Class& k, const symbol_t& s) {
        return Reference::Local<IJEXObject>(Reference::Local<SpreadStyleCheckBoxObject>::make(c, k, s));
    });
    bindProperty(
        *cls, u"picture", styleMask(STYLE_PICTURE), [](const SpreadStyleObject& self) { return self.propPicture(); },
        [](SpreadStyleObject& self, const Variant& value) { self.setPropPicture(value, false); });
    bindProperty(
        *cls, u"pictureDown", styleMask(STYLE_PICTUREDOWN),
        [](const SpreadStyleObject& self) { return self.propPictureDown(); },
        [](SpreadStyleObject& self, const Variant& value) { self.setPropPictureDown(value, false); });
    bindCaption(*cls);
    bindBoolean(
        *cls, u"threeState", STYLE_THREESTATE, [](const SpreadStyle& s) -> bool { return s.threeState; },
        &SpreadStyle::setThreeState);
    return cls;
}

} // namespace jex::objects::spread
