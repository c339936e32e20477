#pragma once

// The script class "JEX::Common::Spread::SpreadRow": whole rows of a Spread object, a
// range whose bounds name only rows.

#include <jex_ui_spread/objects/spread_lines_object.h>

#include <memory>

namespace jex::objects::spread {

class SpreadRowObject : public SpreadLinesObject {
public:
    SpreadRowObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadRowObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void onCloning(IJEXObject& target) const override;

private:
    JEX_CORE_CLASS_GLUE(SpreadRowObject)
};

} // namespace jex::objects::spread
