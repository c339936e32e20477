#pragma once

// The script class "JEX::Common::UI::ToolBoxForm": one page of a tool box, whose widget is the
// content of one section and whose title, icon and tool tip make the section's header. Every
// change of title, icon, selection or visibility refreshes its section at once.

#include <jex_ui/objects/selectable_page_form_object.h>

namespace jex::objects::ui {

class ToolBoxFormObject : public SelectablePageFormObject {
public:
    ToolBoxFormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ToolBoxFormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    std::int64_t indexInFrame() const override;
    // The section is refreshed at once; a hidden page keeps its section.
    void updateTab() override;

private:
    void setSelectedByScript(bool selected);

    JEX_CORE_CLASS_GLUE(ToolBoxFormObject)
};

} // namespace jex::objects::ui
