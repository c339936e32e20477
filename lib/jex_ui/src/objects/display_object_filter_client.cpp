#include "objects/display_object_filter_client.h"

namespace jex::objects::ui {

using Mods = Qt::KeyboardModifiers;

bool DisplayObject::FilterClient::onLButtonPress(const QPoint& pos, Mods mods) {
    return inContext([&](DisplayObject& o) { return o.performOnLButtonPress(pos, mods); });
}

bool DisplayObject::FilterClient::onLButtonRelease(const QPoint& pos, Mods mods) {
    return inContext([&](DisplayObject& o) { return o.performOnLButtonRelease(pos, mods); });
}

bool DisplayObject::FilterClient::onLButtonDblClick(const QPoint& pos, Mods mods) {
    return inContext([&](DisplayObject& o) { return o.performOnLButtonDblClick(pos, mods); });
}

bool DisplayObject::FilterClient::onRButtonPress(const QPoint& pos, Mods mods) {
    return inContext([&](DisplayObject& o) { return o.performOnRButtonPress(pos, mods); });
}

bool DisplayObject::FilterClient::onRButtonRelease(const QPoint& pos, Mods mods) {
    return inContext([&](DisplayObject& o) { return o.performOnRButtonRelease(pos, mods); });
}

bool DisplayObject::FilterClient::onContextMenu(const QPoint& pos, Mods mods, QContextMenuEvent::Reason reason) {
    return inContext([&](DisplayObject& o) { return o.performOnContextMenu(pos, mods, int(reason)); });
}

bool DisplayObject::FilterClient::onMouseMove(const QPoint& pos, Mods mods, Qt::MouseButtons buttons) {
    return inContext([&](DisplayObject& o) { return o.performOnMouseMove(pos, mods, buttons); });
}

void DisplayObject::FilterClient::onEnter() {
    inContext([](DisplayObject& o) {
        o.performOnEnter();
        return false;
    });
}

void DisplayObject::FilterClient::onLeave() {
    inContext([](DisplayObject& o) {
        o.performOnLeave();
        return false;
    });
}

bool DisplayObject::FilterClient::onKeyPress(QKeyEvent* event, int_t keyCode, Mods mods) {
    return inContext([&](DisplayObject& o) {
        return o.performOnKeyDown(event, keyCode, mods) || o.performCancelKey(keyCode, mods);
    });
}

bool DisplayObject::FilterClient::onKeyRelease(QKeyEvent* event, int_t keyCode, Mods mods) {
    return inContext([&](DisplayObject& o) { return o.performOnKeyUp(event, keyCode, mods); });
}

// Every timer of the widget is reported; the widget still gets the event.
void DisplayObject::FilterClient::onTimer(int_t timerId) {
    inContext([&](DisplayObject& o) {
        o.performOnTimer(timerId);
        return false;
    });
}

bool DisplayObject::FilterClient::onDragEnter(const QMimeData* data, Qt::DropAction action) {
    return inContext([&](DisplayObject& o) { return o.performOnDragEnter(data, action); });
}

void DisplayObject::FilterClient::onDragMove(const QMimeData* data, Qt::DropAction action, Mods mods,
                                             Qt::MouseButtons buttons, const QPoint& pos) {
    inContext([&](DisplayObject& o) {
        o.performOnDragMove(data, action, mods, buttons, pos);
        return false;
    });
}

void DisplayObject::FilterClient::onDragLeave() {
    inContext([](DisplayObject& o) {
        o.performOnDragLeave();
        return false;
    });
}

void DisplayObject::FilterClient::onDrop(const QMimeData* data, Qt::DropAction action, Mods mods,
                                         Qt::MouseButtons buttons, const QPoint& pos) {
    inContext([&](DisplayObject& o) {
        o.performOnDropped(data, action, mods, buttons, pos);
        return false;
    });
}

// Only a scroll area has a scroller (grabGestures), which asks its widget whether a drag
// scrolls it and then reports the scrolling.
bool DisplayObject::FilterClient::onScrollPrepare(const QPointF& startPos, QPointF* contentPos,
                                                  QRectF* contentPosRange, QSizeF* viewportSize) {
    return mScrollArea && inContext([&](DisplayObject& o) {
               return o.performOnScrollPrepare(startPos, contentPos, contentPosRange, viewportSize);
           });
}

bool DisplayObject::FilterClient::onScroll(const QPointF& contentPos, const QPointF& overshootDistance,
                                           QScrollEvent::ScrollState scrollState) {
    return mScrollArea &&
           inContext([&](DisplayObject& o) { return o.performOnScroll(contentPos, overshootDistance, scrollState); });
}

} // namespace jex::objects::ui
