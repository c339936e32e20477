#pragma once

// The script class "JEX::Common::UI::LayoutContainerObject": a container whose children are
// placed at their frames on its content widget.

#include <jex_ui/objects/container_object.h>

namespace jex::objects::ui {

class LayoutContainerObject : public ContainerObject {
public:
    LayoutContainerObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~LayoutContainerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    JEX_CORE_CLASS_GLUE(LayoutContainerObject)
};

} // namespace jex::objects::ui
