#pragma once

// The general event filter of visible script objects: installed on a widget (its QObject
// parent) and on registered inner widgets, it turns their input events into signals, so that
// script objects react to input without subclassing the Qt widget they show. The bool
// results of the connected slot (direct connections) tell whether the script consumed the
// event; with no slot connected a bool signal gives false. Positions are reported in the
// coordinates of the parent widget, also for events of inner widgets.

#include <jex/base.h>

#include <QContextMenuEvent>
#include <QObject>
#include <QPoint>
#include <QSet>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace jex {

class QEventFilter : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit QEventFilter(QObject* parent = nullptr);

    // Installs the filter on an inner widget as well; null is ignored.
    void addFilteringChild(QWidget* child);
    void removeFilteringChild(QWidget* child);

    bool preventMouseEventPropagation() const { return mPreventMouseEventPropagation; }
    bool preventKeyEventPropagation() const { return mPreventKeyEventPropagation; }
    // Unconsumed mouse-button, context-menu and key events stop at the watched widget: it
    // handles them itself and no parent widget sees them.
    void setPreventMouseEventPropagation(bool prevent) { mPreventMouseEventPropagation = prevent; }
    void setPreventKeyEventPropagation(bool prevent) { mPreventKeyEventPropagation = prevent; }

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

private:
    QPoint adjustPosition(QObject* watched, const QPoint& pos) const;
    bool emitMouseEvent(QEvent::Type type, const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButton button);
    bool isAlreadyFiltered(QObject* watched, const QPoint& pos) const;
    bool isFilteringChild(QObject* object) const;
    bool filterMouseButton(QObject* watched, QMouseEvent* event);
    bool filterKey(QObject* watched, QKeyEvent* event);
    bool filterContextMenu(QObject* watched, QContextMenuEvent* event);

    QSet<QWidget*> mFilteringChildren;
    bool mPreventMouseEventPropagation = false;
    bool mPreventKeyEventPropagation = false;
};

} // namespace jex
