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

namespace {

constexpr const char16_t* kName = u"JEX::Common::UI::FocusObject";

} // namespace

// Moving the focus belongs to the tab order, which is not built yet.
const ClassSpec& FocusObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(ApiInfo(1), className(kName), className(u"JEX::Common::UI::DisplayObject"), {},
                                ClassFeature::Cloneable | ClassFeature::Abstract, {}, {}, {}, {},
                                {
                                    declareMethod(ApiInfo(1), u"setFocus", MM::Constant, signature(u"void ()")),
                                    declareMethod(ApiInfo(1), u"moveFocus", MM::Constant,
                                                  signature(u"void ([int direction])")),
                                },
                                {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> FocusObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    registerNotImplementedMethods(*cls, kName, {u"setFocus", u"moveFocus"});
    return cls;
}

} // namespace jex::objects::ui
