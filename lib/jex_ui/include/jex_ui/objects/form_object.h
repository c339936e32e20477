#pragma once

// The script class "JEX::Common::UI::Form": the surface on which applications place their
// controls. Its widget is a scroll area around a transparent content widget that holds the
// children; its own geometry and font scales reach all its descendants.

#include <jex_ui/objects/layout_container_object.h>
#include <jex_ui/objects/unit_scales.h>

#include <jexrt/runtime/reference.h>

#include <QPointer>

#include <cstdint>
#include <vector>

class QFrame;
class QPinchGesture;
class QWheelEvent;

namespace jex::objects::ui {

class QJEXFlickSwipeGesture;
class QJEXScrollAreaObject;

class FormObject : public LayoutContainerObject {
public:
    FormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~FormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* containerWidget() const override;
    ScaleFactor unitGeometryScale() const override { return mUnitScales.geometry(); }
    double unitFontScale() const override { return mUnitScales.font(); }
    const UnitScales& unitScales() const { return mUnitScales; }
    // The wheel and gesture flags that raise "MouseWheel" and "Gesture".
    std::int64_t useMouseWheel() const { return mUseMouseWheel; }
    void setUseMouseWheel(std::int64_t flags) { mUseMouseWheel = flags; }
    std::int64_t useGesture() const { return mUseGesture; }
    // Flick and swipe scroll the Form themselves: while either is on, no bars show.
    void setUseGesture(std::int64_t flags);
    // `scroll` keeps the mode given, also while a gesture flag hides the bars.
    void setScroll(constants::ScrollBarType type) override;
    // A Form in a Dialog passes its size on: before the dialog's first sync to the dialog's
    // frame at once, after it through the dialog's next sync.
    void setFrame(const QRect& frame) override;
    void setWidth(std::int64_t width) override;
    void setHeight(std::int64_t height) override;

    // Kinetic scrolling of nested Forms: only the outermost Form under the finger prepares the
    // scroll, over the travel of its own bars and of the Forms inside it that may scroll; the
    // first move picks the Form (outermost first) that can still move that way, and every move
    // goes to it. Without outputs: whether the Form's own bars can move.
    bool performOnScrollPrepare(const QPointF& start, QPointF* contentPos, QRectF* contentRange,
                                QSizeF* viewportSize) override;
    bool performOnScroll(const QPointF& contentPos, const QPointF& overshoot, QScrollEvent::ScrollState state) override;

protected:
    // Its script members set the scales through the setters.
    friend class UnitScales;
    // A changed scale is announced to the descendants at the next sync, geometry first.
    void setUnitGeometryScale(const ScaleFactor& scale);
    void setUnitFontScale(double scale);
    void onInstancing() override;
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // Flick, swipe and pinch over the Form, besides the scroll area's own.
    void grabGestures() override;
    // Now: the content widget covers every child and the viewport; else at the next sync.
    void recalcSize(bool now) override;
    // "MouseWheel" for a wheel with what the wheel flags ask for; else a plain wheel scrolls
    // three single steps a notch. True when the wheel was used.
    virtual bool performOnMouseWheel(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons,
                                     std::int64_t delta);
    // "Gesture" of a kind the gesture flags enable; true when enabled.
    virtual bool performOnGesture(std::int64_t kind, std::int64_t x, std::int64_t y, std::int64_t direction,
                                  std::int64_t a, std::int64_t b, std::int64_t c, double d);

private:
    void mouseWheeled(QWheelEvent* event);
    void gesturePinched(QPinchGesture* pinch);
    void gestureSwiped(QJEXFlickSwipeGesture* gesture);
    // Moves the chosen Form's usable bars by the whole pixels of the move; false when it is
    // gone or has no usable bar.
    bool performOnScrollDelta(const QPointF& move);
    // Gives the dialog the Form fills the Form's width, its height, or both: only the sides
    // the script gave the Form, so that a side it left at its default never shrinks the dialog.
    void giveSizeToDialog(bool width, bool height);

    QPointer<QJEXScrollAreaObject> mScrollArea;
    QPointer<QFrame> mContent;
    // Both announced at the first sync.
    UnitScales mUnitScales{true};
    std::int64_t mUseMouseWheel = 0;
    std::int64_t mUseGesture = 0;
    // The Forms a prepared kinetic scroll may move (this one first, then nested ones from
    // outer to inner), and the one the first move chose.
    std::vector<Reference::Weak<FormObject>> mScrollChain;
    Reference::Weak<FormObject> mScrollTarget;
    bool mWidthAssigned = false;
    bool mHeightAssigned = false;

    JEX_CORE_CLASS_GLUE(FormObject)
};

} // namespace jex::objects::ui
