// Containers: the declaration of "JEX::Common::UI::ContainerObject", abstract, and what a
// container does for its children's widgets.

#include <jex_ui/objects/container_object.h>

#include <jex_ui/widgets/scalable_layout.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ui {

ContainerObject::ContainerObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType) {}

ContainerObject::~ContainerObject() = default;

const ClassSpec& ContainerObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::UI::ContainerObject"),
                                className(u"JEX::Common::UI::DisplayObject"), {},
                                ClassFeature::Cloneable | ClassFeature::Abstract, {}, {}, {}, {}, {}, {}, symbol_t(),
                                {});
    return spec;
}

std::unique_ptr<Class> ContainerObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

QJEXScalableLayout* ContainerObject::containerLayout() const {
    QWidget* container = containerWidget();
    return container ? qobject_cast<QJEXScalableLayout*>(container->layout()) : nullptr;
}

void ContainerObject::forEachDisplayChild(const std::function<void(DisplayObject&)>& visit) const {
    enumChildren(
        [&visit](LocalReference&& child) {
            if (auto* display = dynamic_cast<DisplayObject*>(child.get()))
                visit(*display);
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
}

void ContainerObject::invalidateDescendantGeometry() {
    forEachDisplayChild([](DisplayObject& child) {
        child.invalidateGeometry();
        if (auto* container = dynamic_cast<ContainerObject*>(&child))
            container->invalidateDescendantGeometry();
    });
}

} // namespace jex::objects::ui
