#pragma once

// The script class "JEX::Common::UI::FocusObject": the base of display objects that take the
// keyboard focus (buttons, editors, lists).

#include <jex_ui/objects/display_object.h>

namespace jex::objects::ui {

class FocusObject : public DisplayObject {
public:
    FocusObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~FocusObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    JEX_CORE_CLASS_GLUE(FocusObject)
};

} // namespace jex::objects::ui
