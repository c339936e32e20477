#pragma once

// The script class "JEX::Common::Spread::SpreadStyleComboBox": a style whose cells are combo boxes.

#include <jex_ui_spread/objects/spread_style_object.h>

namespace jex::objects::spread {

class SpreadStyleComboBoxObject : public SpreadStyleObject {
public:
    SpreadStyleComboBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SpreadStyleComboBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    constants::CellType cellTypeOfType() const override { return constants::ComboBox; }

protected:
    void onCloning(IJEXObject& target) const override { SpreadStyleObject::onCloning(target); }

    JEX_CORE_CLASS_GLUE(SpreadStyleComboBoxObject)
};

} // namespace jex::objects::spread
