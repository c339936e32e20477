// A style object's class against its data: whether they fit, re-typing by the cell type, and
// applying one style object onto another.

#include <jex_ui_spread/objects/spread_style_button_object.h>
#include <jex_ui_spread/objects/spread_style_check_box_object.h>
#include <jex_ui_spread/objects/spread_style_combo_box_object.h>
#include <jex_ui_spread/objects/spread_style_label_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>
#include <jex_ui_spread/objects/spread_style_text_object.h>

#include <jex_core/objects/regex_pattern_object.h>

#include <jexrt/runtime/class.h>

#include <utility>

#include <jex/types/assert.h>

namespace jex::objects::spread {

bool SpreadStyleObject::cellTypeIsOk() const {
    const constants::CellType type = isSpecifiedCellType() ? cellType() : constants::None;
    const symbol_t subType = isSpecifiedSubType() ? styleSubType() : symbol_t();
    return type == cellTypeOfType() && subType == rawSubType();
}

Reference::Local<SpreadStyleObject> SpreadStyleObject::createObject(ActorContext& context, constants::CellType type,
                                                                    const symbol_t& subType) {
    const ClassSpec* spec = &SpreadStyleObject::spec();
    switch (std::uint8_t(type)) {
    case constants::Text:
        spec = &SpreadStyleTextObject::spec();
        break;
    case constants::Label:
        spec = &SpreadStyleLabelObject::spec();
        break;
    case constants::ComboBox:
        spec = &SpreadStyleComboBoxObject::spec();
        break;
    case constants::CheckBox:
        spec = &SpreadStyleCheckBoxObject::spec();
        break;
    case constants::Button:
        spec = &SpreadStyleButtonObject::spec();
        break;
    default:
        break;
    }
    Reference::Local<SpreadStyleObject> made =
        Class::getClassFromSpec(context, *spec).instantiation({}, symbol_t(), subType, false).cast<SpreadStyleObject>();
    if (std::uint8_t(type) == constants::None)
        return made;
    JEX_ASSERT(made);
    made->setCellType(type);
    return made;
}

Reference::Local<SpreadStyleObject> SpreadStyleObject::createObject() const {
    if (cellTypeIsOk())
        return self().cast<SpreadStyleObject>();
    Reference::Local<SpreadStyleObject> made =
        createObject(context(), isSpecifiedCellType() ? cellType() : constants::None,
                     isSpecifiedSubType() ? styleSubType() : symbol_t());
    made->mStyle = mStyle;
    made->mSharedId = mSharedId;
    return made;
}

void SpreadStyleObject::assignSpecified(Reference::Local<SpreadStyleObject> other) {
    JEX_ASSERT(other);
    const std::uint64_t mine = std::as_const(*this).style().specified;
    const SpreadStyle& theirs = std::as_const(*other).style();
    // Everything this style specifies is overwritten anyway: share the other's value.
    if ((mine & ~theirs.specified) == 0) {
        mStyle = other->mStyle;
        mSharedId = other->mSharedId;
    } else
        style().assignSpecified(theirs);
}

void SpreadStyleObject::assignUnspecified(Reference::Local<SpreadStyleObject> other) {
    JEX_ASSERT(other);
    const SpreadStyle& theirs = std::as_const(*other).style();
    if ((~std::as_const(*this).style().specified & theirs.specified) != 0)
        style().assignUnspecified(theirs);
}

Variant SpreadStyleObject::inputModeVariant() const {
    if (inputMode() == INPUTMODE_REGEX)
        return Variant(core::RegexPatternObject::fromQRegExp(context(), inputModeRegex()));
    return Variant(Primitive::Integer(inputMode()));
}

} // namespace jex::objects::spread
