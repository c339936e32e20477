#pragma once

// What the event filters of visible script objects report to: one call per kind of input
// event, made directly while the filter handles the event. A bool answer of true consumes the
// event. Each call does nothing and answers false unless a client overrides it. Positions are
// those the filter reports (see QEventFilter).

#include <jex/base.h>

#include <QContextMenuEvent>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QScrollEvent>
#include <QSizeF>

class QKeyEvent;
class QMimeData;

namespace jex {

class EventFilterClient {
public:
    virtual ~EventFilterClient();

    virtual bool onLButtonPress(const QPoint& /*pos*/, Qt::KeyboardModifiers /*mods*/) { return false; }
    virtual bool onLButtonRelease(const QPoint& /*pos*/, Qt::KeyboardModifiers /*mods*/) { return false; }
    virtual bool onLButtonDblClick(const QPoint& /*pos*/, Qt::KeyboardModifiers /*mods*/) { return false; }
    virtual bool onRButtonPress(const QPoint& /*pos*/, Qt::KeyboardModifiers /*mods*/) { return false; }
    virtual bool onRButtonRelease(const QPoint& /*pos*/, Qt::KeyboardModifiers /*mods*/) { return false; }
    virtual bool onContextMenu(const QPoint& /*pos*/, Qt::KeyboardModifiers /*mods*/,
                               QContextMenuEvent::Reason /*reason*/) {
        return false;
    }
    virtual bool onMouseMove(const QPoint& /*pos*/, Qt::KeyboardModifiers /*mods*/, Qt::MouseButtons /*buttons*/) {
        return false;
    }
    virtual void onEnter() {}
    virtual void onLeave() {}
    virtual bool onKeyPress(QKeyEvent* /*event*/, int_t /*keyCode*/, Qt::KeyboardModifiers /*mods*/) { return false; }
    virtual bool onKeyRelease(QKeyEvent* /*event*/, int_t /*keyCode*/, Qt::KeyboardModifiers /*mods*/) { return false; }
    virtual void onTimer(int_t /*timerId*/) {}
    // Asked once per drop action tried: whether the data is taken with it.
    virtual bool onDragEnter(const QMimeData* /*data*/, Qt::DropAction /*action*/) { return false; }
    virtual void onDragMove(const QMimeData* /*data*/, Qt::DropAction /*action*/, Qt::KeyboardModifiers /*mods*/,
                            Qt::MouseButtons /*buttons*/, const QPoint& /*pos*/) {}
    virtual void onDragLeave() {}
    virtual void onDrop(const QMimeData* /*data*/, Qt::DropAction /*action*/, Qt::KeyboardModifiers /*mods*/,
                        Qt::MouseButtons /*buttons*/, const QPoint& /*pos*/) {}
    // The client fills in what the kinetic scroller may move: the content position, its range
    // and the viewport size arrive as the event has them.
    virtual bool onScrollPrepare(const QPointF& /*startPos*/, QPointF* /*contentPos*/, QRectF* /*contentPosRange*/,
                                 QSizeF* /*viewportSize*/) {
        return false;
    }
    virtual bool onScroll(const QPointF& /*contentPos*/, const QPointF& /*overshootDistance*/,
                          QScrollEvent::ScrollState /*scrollState*/) {
        return false;
    }
};

} // namespace jex
