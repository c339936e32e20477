#pragma once

// The script class "JEX::Common::Spread::SpreadColumn": whole columns of a Spread object, a
// range whose bounds name only columns.

#include <jex_ui_spread/objects/spread_lines_object.h>

#include <memory>

namespace jex::objects::spread {

class SpreadColumnObject : public SpreadLinesObject {
public:
    SpreadColumnObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadColumnObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void onCloning(IJEXObject& target) const override;

private:
    JEX_CORE_CLASS_GLUE(SpreadColumnObject)
};

} // namespace jex::objects::spread
