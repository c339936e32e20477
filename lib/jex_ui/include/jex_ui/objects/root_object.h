#pragma once

// The script class "JEX::Common::UI::Root": the root of a window actor's object tree. The
// runtime makes the one instance when the actor boots; its widget is the actor's root widget,
// which the shell put into the actor's tab. Scripts cannot make another.

#include <jex_ui/objects/container_object.h>

namespace jex::objects::ui {

class RootObject : public ContainerObject {
public:
    RootObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~RootObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The display object that has the focus in the root's window, or null.
    Reference::Local<DisplayObject> getFocus() const;

protected:
    void onInstancing() override;
    // The base widget's layout places the root widget.
    void applyGeometry() override {}
    void releaseWidget() override;

    JEX_CORE_CLASS_GLUE(RootObject)
};

} // namespace jex::objects::ui
