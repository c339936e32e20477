#pragma once

// The script class "JEX::Common::UI::SplitterForm": one pane of a splitter frame. The splitter
// places and sizes it; its width and height follow what the splitter gives it; linking it makes
// the frame apply its settings again; "insert" puts a new pane in front of it.

#include <jex_ui/objects/page_form_object.h>

namespace jex::objects::ui {

class SplitterFormObject : public PageFormObject {
public:
    SplitterFormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SplitterFormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void onLinked() override;
    void onCloning(IJEXObject& clone) const override;
    std::int64_t indexInFrame() const override;
    // A frame holds two panes: inserting beside two, or more elements than fit, is refused.
    Variant fncInsertN(std::vector<Variant>&& args) override;
    Variant fncInsertAP(std::vector<Variant>&& args) override;
    Variant fncInsertAE(std::vector<Variant>&& args) override;

private:
    // The panes of the parent frame: its splitter frames and forms, array elements one by one.
    std::uint64_t parentPaneCount() const;
    void refuseMorePanes(std::uint64_t more) const;

    JEX_CORE_CLASS_GLUE(SplitterFormObject)
};

} // namespace jex::objects::ui
