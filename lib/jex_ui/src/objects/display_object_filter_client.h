#pragma once

// The client of a display object's event filters: each report enters the object's actor
// context and calls the object's handler. It holds the object's handle id, not the object: the
// filters live with the widget, which may outlast the object, and nothing is called once the
// object is gone.

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/widgets/event_filter_client.h>

namespace jex::objects::ui {

class DisplayObject::FilterClient : public EventFilterClient {
public:
    // Only a scroll area is asked whether a touch drag scrolls it.
    FilterClient(Handle::Id id, bool scrollArea) : mId(id), mScrollArea(scrollArea) {}

    // Calls a handler of the object inside its actor's context; false when the object is gone
    // or the handler failed.
    template <typename Call>
    static bool inContext(Handle::Id id, Call&& call) {
        // The widget outlives the actor while it is torn down (a leave event as it goes): no
        // one is left to tell.
        if (!ReferenceManager::isValidReferenceManagerId(id.tag()))
            return false;
        const Reference::Local<DisplayObject> object(id);
        // A script error is reported here: the widget's event goes on unconsumed.
        return object && answerInContext(object->context(), false, [&] { return call(*object); });
    }

    bool onLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool onLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool onLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool onRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool onRButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool onContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, QContextMenuEvent::Reason reason) override;
    bool onMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;
    void onEnter() override;
    void onLeave() override;
    bool onKeyPress(QKeyEvent* event, int_t keyCode, Qt::KeyboardModifiers mods) override;
    bool onKeyRelease(QKeyEvent* event, int_t keyCode, Qt::KeyboardModifiers mods) override;
    void onTimer(int_t timerId) override;
    bool onDragEnter(const QMimeData* data, Qt::DropAction action) override;
    void onDragMove(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                    Qt::MouseButtons buttons, const QPoint& pos) override;
    void onDragLeave() override;
    void onDrop(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons,
                const QPoint& pos) override;
    bool onScrollPrepare(const QPointF& startPos, QPointF* contentPos, QRectF* contentPosRange,
                         QSizeF* viewportSize) override;
    bool onScroll(const QPointF& contentPos, const QPointF& overshootDistance,
                  QScrollEvent::ScrollState scrollState) override;

private:
    template <typename Call>
    bool inContext(Call&& call) const {
        return inContext(mId, std::forward<Call>(call));
    }

    Handle::Id mId;
    bool mScrollArea;
};

} // namespace jex::objects::ui
