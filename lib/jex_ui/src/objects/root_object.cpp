// The root of a window actor: its declaration (made by the runtime only) and its widget, the
// actor's root widget in the actor's tab.

#include <jex_ui/objects/root_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/root_widget.h>

namespace jex::objects::ui {

RootObject::RootObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ContainerObject(context, cls, subType) {}

// The root widget belongs to the shell, not to this object.
RootObject::~RootObject() {
    setWidget(nullptr);
}

void RootObject::releaseWidget() {
    setWidget(nullptr);
}

const ClassSpec& RootObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::UI::Root"),
                                className(u"JEX::Common::UI::ContainerObject"), {},
                                ClassFeature::Indirect | ClassFeature::TopLevelWidget, {}, {}, {}, {}, {}, {},
                                symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> RootObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            Reference::Local<RootObject> root = Reference::Local<RootObject>::make(c, k, subType);
            return Reference::Local<IJEXObject>(std::move(root));
        },
        {});
}

void RootObject::onInstancing() {
    setWidget(context().shell().rootWidget());
    ContainerObject::onInstancing();
}

} // namespace jex::objects::ui
