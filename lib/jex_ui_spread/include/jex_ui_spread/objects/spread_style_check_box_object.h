#pragma once

// The script class "JEX::Common::Spread::SpreadStyleCheckBox": a style whose cells are check
// boxes, with their caption, its position, the pictures and the third state.

#include <jex_ui_spread/objects/spread_style_object.h>

namespace jex::objects::spread {

class SpreadStyleCheckBoxObject : public SpreadStyleObject {
public:
    SpreadStyleCheckBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SpreadStyleCheckBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    constants::CellType cellTypeOfType() const override { return constants::CheckBox; }

protected:
    void onCloning(IJEXObject& target) const override { SpreadStyleObject::onCloning(target); }

    JEX_CORE_CLASS_GLUE(SpreadStyleCheckBoxObject)
};

} // namespace jex::objects::spread
