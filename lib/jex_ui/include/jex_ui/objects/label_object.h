#pragma once

// The script class "JEX::Common::UI::Label": a value shown as text over an optional picture.
// Its one widget shows the picture with the text over it; both follow the Label's alignments. Clicks and keys raise the script events and stop here.

#include <jex_ui/objects/click_stopping.h>
#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/picture_sizing.h>
#include <jex_ui/widgets/qjex_label.h>

#include <jex/types/primitive.h>

#include <QPixmap>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace jex::objects::ui {

class LabelObject : public ClickStopping<DisplayObject> {
public:
    LabelObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~LabelObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    const Primitive& value() const { return mValue; }
    // The value as the object's subtype gives it (as given without a subtype).
    void setValue(const Variant& value);
    void setTitle(const QString& title) override;
    const QString& format() const { return mFormat; }
    void setFormat(const QString& format);
    std::int64_t horizontalAlign() const { return mHorizontalAlign; }
    std::int64_t verticalAlign() const { return mVerticalAlign; }
    void setHorizontalAlign(std::int64_t align);
    void setVerticalAlign(std::int64_t align);
    std::int64_t resize() const { return mPicture.resize; }
    void setResize(std::int64_t resize);
    std::int64_t imageWidth() const { return mPicture.width; }
    std::int64_t imageHeight() const { return mPicture.height; }
    void setImageWidth(std::int64_t width);
    void setImageHeight(std::int64_t height);
    // The picture as given (unscaled) and as shown.
    const QPixmap& getImage() const { return mPicture.picture; }
    void setImage(const QPixmap& image);
    // An Image's still picture and animation (none: neither); a still picture goes before the
    // animation, which plays while there is none.
    void setImage(const ImageObject* image);
    const QPixmap& shownImage() const { return mPicture.shown; }
    // The animation being played, null while none is.
    const QMovie* shownAnimation() const { return mShownAnimation.get(); }
    bool fitToImageSize() const { return mFitToImageSize; }
    void setFitToImageSize(bool fit);
    bool noPrefix() const { return mNoPrefix; }
    void setNoPrefix(bool noPrefix);
    // The widget (made first where still to be made).
    QJEXCommonUiLabelWidget* labelWidget() const;
    // Empties the value and the picture.
    void clear();

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    void applyTitle() override;
    void applyGeometry() override;
    bool fgColorFitsPalette() const override;
    void applyFgColorToPalette() override;
    bool performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) override;
    bool performOnKeyRelease(std::int64_t key, Qt::KeyboardModifiers mods) override;

private:
    // Made at the first use of the object's widget.
    QWidget* makeWidget();
    void applyAlignment();
    // What the empty text is in the object's subtype.
    Primitive emptyValue() const;
    void showValue();
    void updateImage();
    void playAnimation();

    QPointer<QJEXCommonUiLabelWidget> mLabel;
    Primitive mValue;
    QString mFormat;
    SizedPicture mPicture;
    // The animation as given, and the copy of it that the widget plays.
    QJEXMovie mAnimation;
    std::unique_ptr<QJEXMovie> mShownAnimation;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mVerticalAlign = 0;
    bool mFitToImageSize = false;
    bool mNoPrefix = true;

    JEX_CORE_CLASS_GLUE(LabelObject)
};

} // namespace jex::objects::ui
