// The display object's script utilities: its one timer, the mouse cursor, the scroll position
// of a scrolling widget, a snapshot of the widget, a new layout pass and the widget tree dump.

#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <limits>

namespace jex::objects::ui {

namespace {


// Moves the vertical or the horizontal scroll bar of a scrolling widget; others ignore it.
void setScrollBarValue(QWidget* widget, std::int64_t direction, int position) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (area)
        (direction == constants::SCROLL_VERTICAL ? area->verticalScrollBar() : area->horizontalScrollBar())->setValue(position);
}

// The widget whose cursor shows: a scroll area's viewport, else the widget itself.
QWidget* cursorWidget(QWidget* widget) {
    if (auto* area = qobject_cast<QScrollArea*>(widget))
        return area->viewport();
    return widget;
}

} // namespace

// Qt takes whole milliseconds in an int: an interval beyond that range would wrap, a negative
// one or a NaN Qt refuses silently, so all of them are refused here; below one millisecond
// (0 included, which would run without pause) the timer runs every millisecond.
Variant DisplayObject::fncSetTimer(std::vector<Variant>&& args) {
    const double seconds = args[0].toNumber();
    const double milliseconds = seconds * 1000.0;
    if (!(milliseconds >= 0.0) || milliseconds >= double(std::numeric_limits<std::int32_t>::max()) + 1.0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mTimerOneShot = args.size() > 1 && args[1].toBoolean();
    stopTimer();
    if (!mWidget)
        return Variant();
    const int interval = std::max(1, int(milliseconds));
    mTimerId = mWidget->startTimer(interval, Qt::CoarseTimer);
    return Variant();
}

Variant DisplayObject::fncRemoveTimer(std::vector<Variant>&&) {
    stopTimer();
    return Variant();
}

void DisplayObject::stopTimer() {
    if (mTimerId != 0 && mWidget)
        mWidget->killTimer(mTimerId);
    mTimerId = 0;
}

void DisplayObject::performOnTimer(std::int64_t id) {
    if (id == 0 || id != mTimerId)
        return;
    if (mTimerOneShot) {
        mTimerOneShot = false;
        stopTimer();
    }
    raiseEvent(u"Timer", {});
}

// Without an argument the wait cursor goes onto the application's override stack, one level
// per call; a picture becomes the widget's own cursor, its hot spot at the centre.
Variant DisplayObject::fncSetCursor(std::vector<Variant>&& args) {
    if (args.empty()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return Variant();
    }
    const Reference::Local<ImageObject> image = variantToImage(context(), std::move(args[0]));
    if (!image || image->getQPixmap().isNull())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (mWidget)
        cursorWidget(mWidget)->setCursor(QCursor(image->getQPixmap(), -1, -1));
    return Variant();
}

// Undoes the override cursors first, one per call, and only then the widget's own cursor.
Variant DisplayObject::fncResetCursor(std::vector<Variant>&&) {
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    else if (mWidget)
        cursorWidget(mWidget)->unsetCursor();
    return Variant();
}

std::int64_t DisplayObject::scrollDirection(const std::vector<Variant>& args, std::size_t at) {
    const std::int64_t direction = args.size() > at ? args[at].toInteger() : std::int64_t(constants::SCROLL_VERTICAL);
    if (direction != constants::SCROLL_HORIZONTAL && direction != constants::SCROLL_VERTICAL)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return direction;
}

Variant DisplayObject::fncSetScrollPos(std::vector<Variant>&& args) {
    const std::int64_t direction = scrollDirection(args, 1);
    const int position = int(args[0].toInteger());
    if (isBeforeFirstSync()) {
        mPendingScrollDirection = direction;
        mPendingScrollPosition = position;
    } else {
        setScrollPos(direction, position);
    }
    return Variant();
}

Variant DisplayObject::fncGetScrollPos(std::vector<Variant>&& args) const {
    const std::int64_t direction = scrollDirection(args, 0);
    const auto* area = qobject_cast<const QAbstractScrollArea*>(mWidget.data());
    if (!area)
        return Variant(Primitive::Integer(0));
    const QScrollBar* bar = direction == constants::SCROLL_VERTICAL ? area->verticalScrollBar() : area->horizontalScrollBar();
    return Variant(Primitive::Integer(bar->value()));
}

void DisplayObject::setScrollPos(std::int64_t direction, int position) {
    setScrollBarValue(mWidget, direction, position);
}

// The widget has its frame and content after the first sync; the position waits one more
// turn of the event loop, until the scroll bars have their ranges.
void DisplayObject::onAfterFirstSync() {
    core::Object::onAfterFirstSync();
    if (mPendingScrollDirection == 1 || !mWidget)
        return;
    const std::int64_t direction = mPendingScrollDirection;
    const int position = mPendingScrollPosition;
    QWidget* widget = mWidget.data();
    QMetaObject::invokeMethod(
        widget, [widget, direction, position] { setScrollBarValue(widget, direction, position); },
        Qt::QueuedConnection);
}

Variant DisplayObject::fncGrab(std::vector<Variant>&&) const {
    return Variant(ImageObject::fromQPixmap(context(), mWidget ? mWidget->grab(QRect(0, 0, -1, -1)) : QPixmap()));
}

// The frame, marked dirty, lays the object and its children out anew at the next sync.
Variant DisplayObject::fncUpdateLayout(std::vector<Variant>&&) {
    invalidateGeometry();
    return Variant();
}

Variant DisplayObject::fnc_dumpNativeTree(std::vector<Variant>&&) const {
    if (mWidget)
        mWidget->dumpObjectTree();
    return Variant();
}

} // namespace jex::objects::ui
