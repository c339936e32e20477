#pragma once

// The general event filter of visible script objects: installed on a widget (its QObject
// parent) and on registered inner widgets, it reports their input events, so that script
// objects react to input without subclassing the Qt widget they show. The reports go to the
// filter's client, called directly; a filter without one reports through its signals, for
// receivers connected by name. The bool answer of the client (or of the slot, connected
// directly) tells whether the script consumed the event; with no slot connected a bool
// signal gives false. Positions are reported in the coordinates of the parent widget, also
// for events of inner widgets.

#include <jex/base.h>
#include <jexrt/widgets/event_filter_client.h>

#include <QContextMenuEvent>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QScrollEvent>
#include <QSet>
#include <QSizeF>

#include <functional>
#include <memory>

class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace jex {

class QEventFilter : public QObject, private EventFilterClient {
    Q_OBJECT

public:
    Q_INVOKABLE explicit QEventFilter(QObject* parent = nullptr);
    ~QEventFilter() override;

    // The filter owns its client and reports to it from now on; null gives the reports back to
    // the signals.
    void setClient(std::unique_ptr<EventFilterClient> client);

    // Installs the filter on an inner widget as well; null is ignored.
    void addFilteringChild(QWidget* child);
    void removeFilteringChild(QWidget* child);

    bool preventMouseEventPropagation() const { return mPreventMouseEventPropagation; }
    bool preventKeyEventPropagation() const { return mPreventKeyEventPropagation; }
    // Unconsumed mouse-button, context-menu and key events stop at the watched widget: it
    // handles them itself and no parent widget sees them.
    void setPreventMouseEventPropagation(bool prevent) { mPreventMouseEventPropagation = prevent; }
    void setPreventKeyEventPropagation(bool prevent) { mPreventKeyEventPropagation = prevent; }
    // Whether drags over the watched widget are handled here (on by default); a widget that
    // takes some drops itself switches it off while its object accepts none.
    void setProcessDragDrop(bool process);

    // The drop action of a drag event: with Control only copying is tried, with Shift only
    // moving, else copying before moving; each only when the drag offers it and the receiver
    // takes the data with it. IgnoreAction when none is taken.
    static Qt::DropAction chooseDropAction(const QDropEvent& event,
                                           const std::function<bool(Qt::DropAction)>& takes);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    bool lButtonPress(QPoint pos, Qt::KeyboardModifiers mods);
    bool lButtonRelease(QPoint pos, Qt::KeyboardModifiers mods);
    bool lButtonDblClick(QPoint pos, Qt::KeyboardModifiers mods);
    bool rButtonPress(QPoint pos, Qt::KeyboardModifiers mods);
    bool rButtonRelease(QPoint pos, Qt::KeyboardModifiers mods);
    bool contextMenu(QPoint pos, Qt::KeyboardModifiers mods, QContextMenuEvent::Reason reason);
    bool mouseMove(QPoint pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    void enter();
    void leave();
    bool keyPress(QKeyEvent* e, jex::int_t keyCode, Qt::KeyboardModifiers mods);
    bool keyRelease(QKeyEvent* e, jex::int_t keyCode, Qt::KeyboardModifiers mods);
    void timer(jex::int_t timerId);
    bool dragEnter(const QMimeData* mimeData, Qt::DropAction action);
    void dragMove(const QMimeData* mimeData, Qt::DropAction action, Qt::KeyboardModifiers mods,
                  Qt::MouseButtons buttons, QPoint pos);
    void drop(const QMimeData* mimeData, Qt::DropAction action, Qt::KeyboardModifiers mods,
              Qt::MouseButtons buttons, QPoint pos);
    // The receiver fills in what the kinetic scroller may move: the content position, its
    // range and the viewport size arrive as the event has them.
    bool scrollPrepare(QPointF startPos, QPointF* contentPos, QRectF* contentPosRange, QSizeF* viewportSize);
    bool scroll(QPointF contentPos, QPointF overshootDistance, QScrollEvent::ScrollState scrollState);

private:
    // Without a client of its own the filter is its own, emitting the signals.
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
    void onDrop(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                Qt::MouseButtons buttons, const QPoint& pos) override;
    bool onScrollPrepare(const QPointF& startPos, QPointF* contentPos, QRectF* contentPosRange,
                         QSizeF* viewportSize) override;
    bool onScroll(const QPointF& contentPos, const QPointF& overshootDistance,
                  QScrollEvent::ScrollState scrollState) override;

    QPoint adjustPosition(QObject* watched, const QPoint& pos) const;
    bool reportMouseEvent(QEvent::Type type, const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButton button);
    bool isAlreadyFiltered(QObject* watched, const QPoint& pos) const;
    bool isFilteringChild(QObject* object) const;
    bool filterMouseButton(QObject* watched, QMouseEvent* event);
    bool filterKey(QObject* watched, QKeyEvent* event);
    bool filterContextMenu(QObject* watched, QContextMenuEvent* event);
    bool filterDrag(QObject* watched, QEvent* event);
    bool filterScroll(QObject* watched, QEvent* event);

    std::unique_ptr<EventFilterClient> mOwnClient;
    EventFilterClient* mClient = this;
    QSet<QWidget*> mFilteringChildren;
    bool mPreventMouseEventPropagation = false;
    bool mPreventKeyEventPropagation = false;
    // The buttons of the last accepted drag move, which the drop reports.
    Qt::MouseButtons mDragMouseButtons;
    bool mProcessDragDrop = true;
};

// The drag handling of a scroll area's viewport, where a scroll area's drags arrive: the
// same drop-action choice, a drop reporting its own buttons, and the drag leaving reported.
// It takes all four drag events, and reports them as the general filter does.
class QDnDEventFilter : public QObject, private EventFilterClient {
    Q_OBJECT

public:
    Q_INVOKABLE explicit QDnDEventFilter(QObject* parent = nullptr);
    ~QDnDEventFilter() override;

    void setClient(std::unique_ptr<EventFilterClient> client);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    bool dragEnter(const QMimeData* mimeData, Qt::DropAction action);
    void drop(const QMimeData* mimeData, Qt::DropAction action, Qt::KeyboardModifiers mods,
              Qt::MouseButtons buttons, QPoint pos);
    void dragMove(const QMimeData* mimeData, Qt::DropAction action, Qt::KeyboardModifiers mods,
                  Qt::MouseButtons buttons, QPoint pos);
    void dragLeave();

private:
    bool onDragEnter(const QMimeData* data, Qt::DropAction action) override;
    void onDragMove(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                    Qt::MouseButtons buttons, const QPoint& pos) override;
    void onDragLeave() override;
    void onDrop(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                Qt::MouseButtons buttons, const QPoint& pos) override;

    std::unique_ptr<EventFilterClient> mOwnClient;
    EventFilterClient* mClient = this;
};

} // namespace jex
