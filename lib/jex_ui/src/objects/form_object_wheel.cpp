// The Form's mouse wheel, flick, swipe and pinch: "MouseWheel" and "Gesture" by the Form's
// flags, else a plain wheel scrolls the Form, a swipe moves the mouse and a pinch acts as a
// Control-wheel.

#include <jex_ui/objects/form_object.h>

#include <jex_ui/widgets/qjex_scroll_area_object.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <QPinchGesture>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kWheelLeft = 1, kWheelRight = 2, kWheelShift = 4, kWheelCtrl = 8, kWheelPlain = 0x10;
constexpr std::int64_t kGestureFlick = 1, kGestureSwipe = 2, kGesturePinch = 4;

} // namespace

// An unused wheel goes on to the parent widgets.
void FormObject::mouseWheeled(QWheelEvent* event) {
    event->setAccepted(performOnMouseWheel(event->position().toPoint(), event->modifiers(), event->buttons(),
                                           event->angleDelta().y()));
}

bool FormObject::performOnMouseWheel(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons,
                                     std::int64_t delta) {
    const std::int64_t flags = mUseMouseWheel;
    const bool left = (flags & kWheelLeft) && buttons.testFlag(Qt::LeftButton);
    const bool right = (flags & kWheelRight) && buttons.testFlag(Qt::RightButton);
    const bool shift = (flags & kWheelShift) && mods.testFlag(Qt::ShiftModifier);
    const bool ctrl = (flags & kWheelCtrl) && mods.testFlag(Qt::ControlModifier);
    const bool held = (mods & Qt::KeyboardModifierMask) != Qt::NoModifier || buttons != Qt::NoButton;
    const bool plain = (flags & kWheelPlain) && !held;
    if (left || right || shift || ctrl || plain) {
        // Positions are in the scrolled content's coordinates, in script units.
        const ScaleFactor scale = totalGeometryScale();
        const int x = pos.x() + (mScrollArea ? mScrollArea->horizontalScrollBar()->value() : 0);
        const int y = pos.y() + (mScrollArea ? mScrollArea->verticalScrollBar()->value() : 0);
        raiseEvent(u"MouseWheel", {{sym(u"leftButton"), boolean(left)},
                                   {sym(u"rightButton"), boolean(right)},
                                   {sym(u"delta"), integer(delta)},
                                   {sym(u"xPos"), integer(std::int64_t(std::trunc(x / scale.horizontal)))},
                                   {sym(u"yPos"), integer(std::int64_t(std::trunc(y / scale.vertical)))},
                                   {sym(u"shiftKey"), boolean(shift)},
                                   {sym(u"ctrlKey"), boolean(ctrl)}});
        return true;
    }
    if (held || !mScrollArea)
        return false;
    QScrollBar* bar = mScrollArea->verticalScrollBar();
    if (!bar || bar->isHidden() || bar->minimum() >= bar->maximum())
        return false;
    // Whole notches only: a step below one notch does not scroll.
    bar->setValue(bar->value() - int(bar->singleStep() * (delta / 120) * 3));
    return true;
}

// A Form that can scroll scrolls on a drag (kinetic scrolling comes first); otherwise a drag
// swipes (or moves the mouse without the swipe flag) and a fast release flicks.
void FormObject::gestureSwiped(QJEXFlickSwipeGesture* gesture) {
    if (!mScrollArea)
        return;
    const QPoint at = mScrollArea->mapFromGlobal(gesture->position().toPoint());
    if (performOnScrollPrepare(at, nullptr, nullptr, nullptr))
        return;
    if (gesture->state() == QJEXFlickSwipeGesture::Swiping) {
        if (mUseGesture & kGestureSwipe)
            performOnGesture(kGestureSwipe, at.x(), at.y(), -1, 0, 0, 0, 0.0);
        else
            performOnMouseMove(at, Qt::NoModifier, Qt::NoButton);
    } else if (gesture->state() == QJEXFlickSwipeGesture::Flicked && (mUseGesture & kGestureFlick)) {
        performOnGesture(kGestureFlick, at.x(), at.y(), gesture->direction(), std::int64_t(gesture->velocity().x()),
                         std::int64_t(gesture->velocity().y()), 0, 0.0);
    }
}

// Without the pinch flag a pinch zooms as a Control-wheel would.
void FormObject::gesturePinched(QPinchGesture* pinch) {
    const QPoint at = mScrollArea ? mScrollArea->mapFromGlobal(pinch->hotSpot().toPoint()) : QPoint();
    const double factor = pinch->lastScaleFactor();
    std::int64_t step = std::int64_t(std::trunc((factor - 1.0) * 65536.0));
    if (step == 0)
        step = factor > 1.0 ? 1 : factor < 1.0 ? -1 : 0;
    if (mUseGesture & kGesturePinch)
        performOnGesture(kGesturePinch, at.x(), at.y(), -1, 0, 0, step, pinch->totalScaleFactor());
    else
        performOnMouseWheel(at, Qt::ControlModifier, Qt::NoButton, step < 0 ? -128 : 128);
}

bool FormObject::performOnGesture(std::int64_t kind, std::int64_t x, std::int64_t y, std::int64_t direction,
                                  std::int64_t a, std::int64_t b, std::int64_t c, double d) {
    if ((kind != kGestureFlick && kind != kGestureSwipe && kind != kGesturePinch) || !(mUseGesture & kind))
        return false;
    const ScaleFactor scale = totalGeometryScale();
    IJEXObject::EventArguments arguments = {
        {sym(u"action"), integer(kind)},
        {sym(u"xPos"), integer(std::int64_t(std::trunc(double(x) / scale.horizontal)))},
        {sym(u"yPos"), integer(std::int64_t(std::trunc(double(y) / scale.vertical)))},
    };
    if (kind != kGestureSwipe)
        arguments.emplace(sym(u"direction"), integer(direction));
    if (kind == kGestureFlick) {
        arguments.emplace(sym(u"xDelta"), integer(a));
        arguments.emplace(sym(u"yDelta"), integer(b));
    } else if (kind == kGesturePinch) {
        arguments.emplace(sym(u"delta"), integer(c));
        arguments.emplace(sym(u"scaleDelta"), Variant(Primitive::Number(d)));
    }
    raiseEvent(u"Gesture", std::move(arguments));
    return true;
}

} // namespace jex::objects::ui
