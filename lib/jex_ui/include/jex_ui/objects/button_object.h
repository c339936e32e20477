#pragma once

// The script class "JEX::Common::UI::Button": the push button. A click raises "Pressed" when
// it goes down and, on release over the button, "Toggled" (toggle mode, after the state
// changed), "Released" and "Touch"; Space clicks it from the keyboard.

#include <jex_ui/objects/focus_object.h>
#include <jex_ui/objects/picture_sizing.h>
#include <jex_ui/widgets/qjex_button.h>

#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <cstdint>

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
    // Classes that place the caption themselves take the alignment over.
    virtual void setHorizontalAlign(std::int64_t align);
    virtual void setVerticalAlign(std::int64_t align);
    // How the image is sized (a ResizeType); then scaled by the geometry scale.
    std::int64_t resize() const { return mPicture.resize; }
    virtual void setResize(std::int64_t resize);
    std::int64_t imageWidth() const { return mPicture.width; }
    std::int64_t imageHeight() const { return mPicture.height; }
    virtual void setImageWidth(std::int64_t width);
    virtual void setImageHeight(std::int64_t height);
    // The image as assigned (null: none) and as shown on the push button.
    const QPixmap& image() const { return mPicture.picture; }
    void setImage(const QPixmap& image);
    const QPixmap& scaledImage() const { return mPicture.shown; }
    // The function key that clicks the button from anywhere in its window; 0 for none.
    std::int64_t altKey() const { return mAltKey; }
    void setAltKey(std::int64_t key);
    // Clicks the push button as a mouse would, with its events; a disabled one ignores it.
    void click();
    bool noPrefix() const { return mNoPrefix; }
    void setNoPrefix(bool noPrefix);
    QLabel* label() const { return mLabel.data(); }

    QColor standardFgColor() const override;
    QBrush standardBgColor() const override;
    QColor standardInactiveFgColor() const override;

protected:
    void onInstancing() override;
    void applyTitle() override;
    void updateFont() override;
    void applyGeometry() override;
    void onCloning(IJEXObject& clone) const override;
    // The alignments alone, for classes that place the caption themselves.
    void storeHorizontalAlign(std::int64_t align) { mHorizontalAlign = align; }
    void storeVerticalAlign(std::int64_t align) { mVerticalAlign = align; }
    // Rebuilds the shown image and the icon from the image, its sizing and the scale.
    virtual void updateImage();
    QString additionalStyle() const override;
    QString optionalStyle() const override;
    virtual void performOnPressed();
    virtual void performOnReleased();
    // Whether the press and the release only raise their events, so that a signal whose event is
    // known to be heard by nothing may end before it looks the object up (onInstancing); a class
    // whose press does more (shows another picture) answers false.
    virtual bool pressOnlyRaises() const { return true; }
    virtual void performOnToggled(bool checked);
    void performOnTouch();
    // The same by a caller that holds a reference to this button for the touch and has found
    // the touch not known to be heard by nothing (the clicked signal's slot).
    void performOnTouch(const Reference::Local<ButtonObject>& self);

private:
    bool isFusion() const;

    QPointer<QJEXButton> mButton;
    QPointer<QLabel> mLabel;
    const QString mLabelName = QStringLiteral("jex-button-text");
    std::int64_t mButtonStyle = 0;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mVerticalAlign = 0;
    bool mNoPrefix = false;
    SizedPicture mPicture;
    std::int64_t mAltKey = 0;
    // Set while "Touch" is raised: a handler that clicks the button again does not recurse.
    bool mTouching = false;

    JEX_CORE_CLASS_GLUE(ButtonObject)
};

} // namespace jex::objects::ui
