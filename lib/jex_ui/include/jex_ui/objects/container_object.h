#pragma once

// The script class "JEX::Common::UI::ContainerObject": a display object that holds other
// display objects. Children place their widgets on its container widget; a change of its
// scale reaches every child's frame.

#include <jex_ui/objects/border_info.h>
#include <jex_ui/objects/display_object.h>

#include <functional>

class QScrollArea;

namespace jex::objects::ui {

class ContainerObject : public DisplayObject {
public:
    ContainerObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ContainerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The widget the children's widgets sit on: the object's own widget unless the class
    // has an inner content widget.
    virtual QWidget* containerWidget() const { return widget(); }
    // The layout that places the children's widgets on the container widget; null while
    // the class has none.
    QJEXScalableLayout* containerLayout() const;

    // Calls the function for every child that is a display object, in the tree's order.
    void forEachDisplayChild(const std::function<void(DisplayObject&)>& visit) const;
    // After a change of this object's scale: every descendant's frame is applied again.
    void invalidateDescendantGeometry();
    // The first button below this container, depth first in child order and not inside
    // nested top-level containers, whose access key is the function key: clicked, and true.
    bool performAltKey(std::int64_t functionKey);
    // After a change of this object's font scale: every descendant's font is applied again.
    void invalidateDescendantFonts();

protected:
    // Sizes the scroll area's content widget to cover every shown child and at least the
    // visible viewport.
    static void updateScrollArea(ActorContext& context, QScrollArea* area, const BorderInfo& border, QWidget* content);

    JEX_CORE_CLASS_GLUE(ContainerObject)
};

} // namespace jex::objects::ui
