// The combo-box style: its declaration and the binding of its nine properties.

#include <jex_ui_spread/objects/spread_style_combo_box_object.h>

#include "objects/spread_style_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::spread {

SpreadStyleComboBoxObject::SpreadStyleComboBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SpreadStyleObject(context, cls, subType) {
    setCellType(constants::ComboBox);
}

SpreadStyleComboBoxObject::~SpreadStyleComboBoxObject() = default;

const ClassSpec& SpreadStyleComboBoxObject::spec() {
    // The list takes the assigned value unconverted: an array of texts.
    constexpr PropertyModifier raw = RW | PropertyModifier::DisableSetterTypeCast;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyleComboBox")),
        qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyle")), {}, ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"DisplayStyle"), EnumType::Enum,
                     {constant(u"DISPLAY_NORMAL", 0), constant(u"DISPLAY_OVERFLOW", 1), constant(u"DISPLAY_ELLIPSIS", 2),
                      constant(u"DISPLAY_MULTILINE", 3)}),
            EnumSpec(ApiInfo(1), sym(u"SelectionMode"), EnumType::Enum,
                     {constant(u"MODE_STD", 0), constant(u"MODE_NOCASE", 1), constant(u"MODE_CLEARABLE", 2)}),
        },
        {}, {},
        {
            declare(u"selectionMode", RW, u"int?", IntegerRangeOrNull(0, 3), hint(u"enum:SelectionMode")),
            declare(u"dispLines", RW, u"int?", Validator::GreaterEqual(std::int64_t(0))),
            declare(u"editable", RW, u"bool?"),
            declare(u"list", raw, u"String[]?"),
            declare(u"listWidth", RW, u"int?"),
            declare(u"displayStyle", RW, u"int?", IntegerRangeOrNull(0, 4), hint(u"enum:DisplayStyle")),
            declare(u"maxLength", RW, u"int?", Validator::GreaterEqual(std::int64_t(0))),
            declare(u"orient", RW, u"int?", IntegerRangeOrNull(-90, 90)),
            PropertySpec(ApiInfo(8), sym(u"overwrite"), RW, TypeInfo::fromStringLiteral(u"bool?", 5), Validator(), {}),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> SpreadStyleComboBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeClassOf(context, spec(), [](ActorContext& c, const Class& k, const symbol_t& s) {
        return Reference::Local<IJEXObject>(Reference::Local<SpreadStyleComboBoxObject>::make(c, k, s));
    });
    bindInteger(*cls, u"selectionMode", STYLE_SELECTIONMODE, &SpreadStyle::selectionMode, &SpreadStyle::setSelectionMode);
    bindInteger(*cls, u"dispLines", STYLE_DISPLINES, &SpreadStyle::dispLines, &SpreadStyle::setDispLines);
    bindBoolean(
        *cls, u"editable", STYLE_EDITABLE, [](const SpreadStyle& s) -> bool { return s.editable; },
        &SpreadStyle::setEditable);
    bindProperty(
        *cls, u"list", styleMask(STYLE_LIST), [](const SpreadStyleObject& self) { return self.propList(); },
        [](SpreadStyleObject& self, const Variant& value) { self.setPropList(value); });
    bindInteger(*cls, u"listWidth", STYLE_LISTWIDTH, &SpreadStyle::listWidth, &SpreadStyle::setListWidth);
    bindInteger(*cls, u"displayStyle", STYLE_DISPLAYSTYLE, &SpreadStyle::displayStyle, &SpreadStyle::setDisplayStyle);
    bindInteger(*cls, u"maxLength", STYLE_MAXLENGTH, &SpreadStyle::maxLength, &SpreadStyle::setMaxLength);
    bindInteger(*cls, u"orient", STYLE_ROTATION, &SpreadStyle::rotation, &SpreadStyle::setRotation);
    bindProperty(
        *cls, u"overwrite", styleMask(STYLE_OVERWRITE),
        [](const SpreadStyleObject& self) { return Variant(Primitive::Boolean(self.style().overwrite)); },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setOverwrite(value.toBoolean()); }, 8);
    return cls;
}

} // namespace jex::objects::spread
