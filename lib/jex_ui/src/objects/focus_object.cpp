// The declaration of "JEX::Common::UI::FocusObject": abstract, the base of the display
// objects that take the keyboard focus.

#include <jex_ui/objects/focus_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ui {

FocusObject::FocusObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType) {}

FocusObject::~FocusObject() = default;

const ClassSpec& FocusObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::UI::FocusObject"),
                                className(u"JEX::Common::UI::DisplayObject"), {},
                                ClassFeature::Cloneable | ClassFeature::Abstract, {}, {}, {}, {}, {}, {}, symbol_t(),
                                {});
    return spec;
}

std::unique_ptr<Class> FocusObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

} // namespace jex::objects::ui
