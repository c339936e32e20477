#pragma once

// The script class "JEX::Common::UI::Button": the push button. A click raises "Pressed" when
// it goes down and, on release over the button, "Toggled" (toggle mode, after the state
// changed), "Released" and "Touch"; Space clicks it from the keyboard.

#include <jex_ui/objects/focus_object.h>

#include <QPointer>

class QPushButton;

namespace jex::objects::ui {

class ButtonObject : public FocusObject {
public:
    ButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ButtonObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool isToggleMode() const;
    void setToggleMode(bool toggle);
    bool isToggled() const;
    void setToggled(bool toggled);

protected:
    void onInstancing() override;
    void applyTitle() override;
    virtual void performOnPressed();
    virtual void performOnReleased();
    virtual void performOnToggled(bool checked);
    void performOnTouch();

private:
    QPointer<QPushButton> mButton;
    // Set while "Touch" is raised: a handler that clicks the button again does not recurse.
    bool mTouching = false;

    JEX_CORE_CLASS_GLUE(ButtonObject)
};

} // namespace jex::objects::ui
