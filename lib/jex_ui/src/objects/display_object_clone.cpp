// What a clone of a display object takes over from its original.

#include <jex_ui/objects/display_object.h>

namespace jex::objects::ui {

void DisplayObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& target = dynamic_cast<DisplayObject&>(clone);
    // Through the clone's own setters: classes keep their widgets in step.
    target.setVisible(mVisible);
    target.setActive(mActive);
    target.setTitle(mTitle);
    target.mTabIndex = mTabIndex;
    target.mUseMouseMove = mUseMouseMove;
    target.mBorder = mBorder;
    target.setAcceptDrop(mAcceptDrop);
    target.setScroll(mScroll);
    target.mFrame = mFrame;
    target.mLayoutType = mLayoutType;
    target.mLayoutMargin = mLayoutMargin;
    target.mLayoutSpacing = mLayoutSpacing;
    target.mFgColor = mFgColor;
    target.mFgColorStyle = mFgColorStyle;
    target.mBgBrush = mBgBrush;
    target.mBgColorStyle = mBgColorStyle;
    target.mInactiveFgColor = mInactiveFgColor;
    target.mInactiveFgColorStyle = mInactiveFgColorStyle;
    target.mInactiveBgBrush = mInactiveBgBrush;
    target.mInactiveBgColorStyle = mInactiveBgColorStyle;
    target.setStandardColors(mStandardColors);
    target.mBorderStyle = mBorderStyle;
    target.mMargin = mMargin;
    target.mClipLeft = mClipLeft;
    target.mClipTop = mClipTop;
    if (mPlacement)
        target.mPlacement = std::make_unique<PlacementInfo>(*mPlacement);
    else
        target.mPlacement.reset();
    if (mFontSet)
        target.setFont(font());
    target.updateStyleSheet();
}

} // namespace jex::objects::ui
