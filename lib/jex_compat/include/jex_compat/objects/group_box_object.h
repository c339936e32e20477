#pragma once

// The script class "JEX::Compatible::V51::Extension4::GroupBox": the display library's group
// box with the previous generation's "BorderStyle" (a border kind, etched by default) and its
// way of joining a request: the box is one value of its own, named after it, not a container
// of its controls' values. It comes after the ordinary controls in the tab order.

#include <jex_ui/objects/group_box_object.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace jex::objects::compatible {

class Q_DECL_EXPORT GroupBoxObject : public ui::GroupBoxObject {
public:
    GroupBoxObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~GroupBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The last kind set through "BorderStyle", not one read back from the drawn border.
    std::int64_t borderStyle() const { return mBorderStyle; }
    // Any kind is kept; one the display object does not know leaves the drawn border as it is.
    void setBorderStyle(std::int64_t kind);

    // One parameter for the box itself, as a plain object adds it.
    bool addRequestParameterCompatV(loader::Request& request, const symbol_t& name) override;

protected:
    // A clone keeps the kind, as it keeps the drawn border.
    void onCloning(IJEXObject& clone) const override;

private:
    std::int64_t mBorderStyle = 2;

    JEX_CORE_CLASS_GLUE(GroupBoxObject)
};

} // namespace jex::objects::compatible
