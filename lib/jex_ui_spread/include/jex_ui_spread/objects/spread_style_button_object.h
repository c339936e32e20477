#pragma once

// The script class "JEX::Common::Spread::SpreadStyleButton": a style whose cells are buttons.

#include <jex_ui_spread/objects/spread_style_object.h>

namespace jex::objects::spread {

class SpreadStyleButtonObject : public SpreadStyleObject {
public:
    SpreadStyleButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SpreadStyleButtonObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    constants::CellType cellTypeOfType() const override { return constants::Button; }

protected:
    void onCloning(IJEXObject& target) const override { SpreadStyleObject::onCloning(target); }

    JEX_CORE_CLASS_GLUE(SpreadStyleButtonObject)
};

} // namespace jex::objects::spread
