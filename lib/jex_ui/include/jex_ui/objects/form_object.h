#pragma once

// The script class "JEX::Common::UI::Form": the surface on which applications place their
// controls. Its widget is a scroll area around a transparent content widget that holds the
// children; its own geometry and font scales reach all its descendants.

#include <jex_ui/objects/layout_container_object.h>

#include <QPointer>

#include <cstdint>

class QFrame;
class QScrollArea;

namespace jex::objects::ui {

class FormObject : public LayoutContainerObject {
public:
    FormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~FormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* containerWidget() const override;
    ScaleFactor unitGeometryScale() const override { return mUnitGeometryScale; }
    double unitFontScale() const override { return mUnitFontScale; }
    // The wheel and gesture flags that raise "MouseWheel" and "Gesture".
    std::int64_t useMouseWheel() const { return mUseMouseWheel; }
    void setUseMouseWheel(std::int64_t flags) { mUseMouseWheel = flags; }
    std::int64_t useGesture() const { return mUseGesture; }
    void setUseGesture(std::int64_t flags) { mUseGesture = flags; }
    // A Form in a Dialog passes its size on: before the dialog's first sync to the dialog's
    // frame at once, after it through the dialog's next sync.
    void setFrame(const QRect& frame) override;
    void setWidth(std::int64_t width) override;
    void setHeight(std::int64_t height) override;

protected:
    // A changed scale is announced to the descendants at the next sync, geometry first.
    void setUnitGeometryScale(const ScaleFactor& scale);
    void setUnitFontScale(double scale);
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // Now: the content widget covers every child and the viewport; else at the next sync.
    void recalcSize(bool now) override;

private:
    QPointer<QScrollArea> mScrollArea;
    QPointer<QFrame> mContent;
    ScaleFactor mUnitGeometryScale;
    double mUnitFontScale = 1.0;
    std::int64_t mUseMouseWheel = 0;
    std::int64_t mUseGesture = 0;
    // Both set at construction, so the first sync announces both scales.
    bool mGeometryScaleDirty = true;
    bool mFontScaleDirty = true;
    bool mWidthAssigned = false;
    bool mHeightAssigned = false;

    JEX_CORE_CLASS_GLUE(FormObject)
};

} // namespace jex::objects::ui
