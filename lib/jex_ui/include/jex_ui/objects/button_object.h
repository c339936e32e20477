#pragma once

// The script class "JEX::Common::UI::Button": the push button. A click raises "Pressed" when
// it goes down and, on release over the button, "Toggled" (toggle mode, after the state
// changed), "Released" and "Touch"; Space clicks it from the keyboard.

#include <jex_ui/objects/focus_object.h>
#include <jex_ui/objects/picture_properties.h>
#include <jex_ui/widgets/qjex_button.h>

#include <QLabel>
#include <QPointer>

namespace jex::objects::ui {

class ButtonObject : public FocusObject {
public:
    // The standard face outside the fusion style.
    static constexpr int bgStdColor = 0xE1E1E1;

    ButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ButtonObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool isToggleMode() const;
    void setToggleMode(bool toggle);
    bool isToggled() const;
    void setToggled(bool toggled);
    // 0: the title on the label laid over the button; 1: the button's own text beside its icon.
    std::int64_t buttonStyle() const { return mButtonStyle; }
    void setButtonStyle(std::int64_t style);
    std::int64_t horizontalAlign() const { return mHorizontalAlign; }
    std::int64_t verticalAlign() const { return mVerticalAlign; }
    void setHorizontalAlign(std::int64_t align);
    void setVerticalAlign(std::int64_t align);
    bool noPrefix() const { return mNoPrefix; }
    void setNoPrefix(bool noPrefix);
    QLabel* label() const { return mLabel.data(); }

    QColor standardFgColor() const override;
    QBrush standardBgColor() const override;
    QColor standardInactiveFgColor() const override;

protected:
    void onInstancing() override;
    void onSyncing(bool& heavy) override;
    void applyTitle() override;
    QString additionalStyle() const override;
    QString optionalStyle() const override;
    virtual void performOnPressed();
    virtual void performOnReleased();
    virtual void performOnToggled(bool checked);
    void performOnTouch();

private:
    bool isFusion() const;
    // Rebuilds the shown picture and the push button's icon.
    void updateImage();

    QPointer<QJEXButton> mButton;
    QPointer<QLabel> mLabel;
    const QString mLabelName = QStringLiteral("jex-button-text");
    std::int64_t mButtonStyle = 0;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mVerticalAlign = 0;
    bool mNoPrefix = false;
    PictureSettings mPicture;
    bool mPictureDirty = false;
    // Set while "Touch" is raised: a handler that clicks the button again does not recurse.
    bool mTouching = false;

    JEX_CORE_CLASS_GLUE(ButtonObject)
};

} // namespace jex::objects::ui
