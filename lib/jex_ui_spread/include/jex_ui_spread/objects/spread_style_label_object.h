#pragma once

// The script class "JEX::Common::Spread::SpreadStyleLabel": a style whose cells are labels.

#include <jex_ui_spread/objects/spread_style_object.h>

namespace jex::objects::spread {

class SpreadStyleLabelObject : public SpreadStyleObject {
public:
    SpreadStyleLabelObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SpreadStyleLabelObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    constants::CellType cellTypeOfType() const override { return constants::Label; }

protected:
    void onCloning(IJEXObject& target) const override { SpreadStyleObject::onCloning(target); }

    JEX_CORE_CLASS_GLUE(SpreadStyleLabelObject)
};

} // namespace jex::objects::spread
