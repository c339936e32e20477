#pragma once

// The script class "JEX::Common::UI::FocusObject": the base of display objects that take the
// keyboard focus (buttons, editors, lists): their tab keys, tab skipping, the highlight border
// while they have the focus and the tool tip shown on focus.

#include <jex_ui/objects/border_info.h>
#include <jex_ui/objects/display_object.h>

#include <cstdint>

namespace jex::objects::ui {

class FocusObject : public DisplayObject {
public:
    FocusObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~FocusObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Function keys that move the focus forward and backward; 0 inherits the containers'.
    std::int32_t nextTabKey() const { return mNextTabKey; }
    std::int32_t prevTabKey() const { return mPrevTabKey; }
    bool skipTabFocus() const { return mSkipTabFocus; }
    virtual void setSkipTabFocus(bool skip) { mSkipTabFocus = skip; }
    // The highlight border while the object has the focus; a style NONE turns it off.
    bool isHighlightOnFocus() const { return mHighlightOnFocus; }
    const BorderInfo& highlightBorderInfo() const { return mHighlightBorder; }
    void setHighlightOnFocus(const BorderInfo& border);
    bool toolTipOnFocus() const { return mToolTipOnFocus; }
    bool autoTabFocus() const { return mAutoTabFocus; }

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    std::int32_t mNextTabKey = 0;
    std::int32_t mPrevTabKey = 0;
    bool mSkipTabFocus = false;
    bool mHighlightOnFocus = false;
    BorderInfo mHighlightBorder;
    bool mToolTipOnFocus = false;
    bool mAutoTabFocus = true;

    JEX_CORE_CLASS_GLUE(FocusObject)
};

} // namespace jex::objects::ui
