#pragma once

// The script class "JEX::Common::Spread::SpreadStyleText": a style whose cells are text boxes.

#include <jex_ui_spread/objects/spread_style_object.h>

namespace jex::objects::spread {

class SpreadStyleTextObject : public SpreadStyleObject {
public:
    SpreadStyleTextObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SpreadStyleTextObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    constants::CellType cellTypeOfType() const override { return constants::Text; }

protected:
    void onCloning(IJEXObject& target) const override { SpreadStyleObject::onCloning(target); }

    JEX_CORE_CLASS_GLUE(SpreadStyleTextObject)
};

} // namespace jex::objects::spread
