#pragma once

// The script class "JEX::Compatible::V51::Extension4::ImageButton": the previous generation's
// push or toggle button with a picture and a caption, and a picture, a text colour and a
// background for each mouse state (normal, hovered, pressing, pushed in, inactive). The
// button places picture and caption itself in one of nine arrangements and nine alignments;
// the state backgrounds and borders are style-sheet rules. A picture handed over as an image
// object stays followed: the button registers with the image and reads it again after each
// change.

#include <jex_ui/objects/button_object.h>

#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cstdint>
#include <memory>

class QFontMetrics;

namespace jex::objects::ui {
class QResizeEventFilter;
}

namespace jex::objects::compatible {

using ui::QResizeEventFilter;

class Q_DECL_EXPORT ImageButtonObject : public ui::ButtonObject {
public:
    ImageButtonObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ImageButtonObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The normal picture, as the print document draws it.
    const QPixmap& getImage() const { return mImage; }
    QLabel* imageLabel() const { return mImageLabel.data(); }

    void setActive(bool active) override;
    void setFgColor(const QColor& color) override;
    void setTitle(const QString& title) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    void setResize(std::int64_t resize) override;
    void setImageWidth(std::int64_t width) override;
    void setImageHeight(std::int64_t height) override;
    QBrush standardBgColor() const override;

    // The five picture slots.
    enum class Slot { Normal, Pushed, Hovered, Disabled, Pushing };

protected:
    void onInstancing() override;
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    void performOnEnter() override;
    void performOnLeave() override;
    QString additionalStyle() const override;
    QString optionalStyle() const override;
    void updateFont() override;
    void performOnPressed() override;
    void performOnReleased() override;
    // The press and the release also change the picture.
    bool pressOnlyRaises() const override { return false; }
    void performOnToggled(bool checked) override;
    void updateImage() override;

private:
    struct Placement;

    // --- slots and auto-update ---
    QPixmap& picture(Slot slot);
    Reference::Weak<IJEXObject>& source(Slot slot);
    Variant setSlot(Slot slot, std::vector<Variant>&& args);
    Variant resetSlot(Slot slot);
    void registerAutoUpdate(const Variant& value, const char16_t* method, bool remove);
    Variant checkImageListAndGetFirstImage(const Variant& value);

    // --- colours ---
    void setCurrentFgColor(std::int64_t value);
    void setCurrentBgColor(std::int64_t value);
    void showStateColor(std::int64_t index);
    void restoreColor();
    void setDisabledFgColor(std::int64_t value);
    void setSpacing(std::int64_t spacing);
    bool isQtChecked() const;
    bool isCheckable() const;
    bool cursorOver() const;

    // --- layout (image_button_layout.cpp) ---
    QPixmap getScaledImage(const QPixmap& picture) const;
    void setCurrentImage(const QPixmap& picture);
    QRect getGeomAvailable() const;
    void updateLayout();
    std::int64_t getButtonBorderSize() const;
    void placeImageAndText(const Placement& input, QRect& area, QRect& img, QRect& cap, int ip, int ga,
                           const QString& title, bool icon, std::int64_t textAlign, bool noPadding) const;

    QPointer<QWidget> mContainer;
    QPointer<QLabel> mImageLabel;
    QPointer<QResizeEventFilter> mResizeFilter;
    std::int64_t mSpacing = 5;
    std::int64_t mButtonStyle = 0;
    std::int64_t mHorzPlacement = 0;
    std::int64_t mVertPlacement = 0;
    bool mFocusRect = true;
    std::int64_t mTextHOffset = 0;
    std::int64_t mTextVOffset = 0;
    std::int64_t mTextAlign = 0;
    std::int64_t mFgColor = 0;
    std::int64_t mBgColor = 0;
    std::int64_t mPushedFgColor = 0;
    std::int64_t mPushedBgColor = 0;
    std::int64_t mHoveredFgColor = 0;
    std::int64_t mHoveredBgColor = 0;
    std::int64_t mDisabledFgColor = 0;
    std::int64_t mDisabledBgColor = 0;
    std::int64_t mPushingFgColor = 0;
    std::int64_t mPushingBgColor = 0;
    bool mNoAutoPadding = false;
    bool mBorder = true;
    bool mDownMarginsApplied = false;
    QPixmap mImage;
    QPixmap mPushedImage;
    QPixmap mHoveredImage;
    QPixmap mDisabledImage;
    QPixmap mPushingImage;
    QPixmap mCurrentImage;
    QPixmap mShownImage;
    QString mCheckedPatternStyle;
    std::unique_ptr<QTemporaryFile> mCheckedPatternFile;
    // The text colour of the state being shown; empty while none is.
    QString mStateFgStyle;
    bool mPressing = false;
    QMargins mImageLabelMargins;
    Reference::Weak<IJEXObject> mImageSource;
    Reference::Weak<IJEXObject> mPushedImageSource;
    Reference::Weak<IJEXObject> mHoveredImageSource;
    Reference::Weak<IJEXObject> mDisabledImageSource;
    Reference::Weak<IJEXObject> mPushingImageSource;

    JEX_CORE_CLASS_GLUE(ImageButtonObject)
};

} // namespace jex::objects::compatible
