#pragma once

// Drops without a drag loop: enter, move and drop as Qt delivers them to a widget. And the
// mouse of a running drag loop (which watches every mouse event of the application).

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include <vector>

namespace jex::test {

// The action the drop took; IgnoreAction when the target refused it.
inline Qt::DropAction syntheticDrop(QWidget* target, const QMimeData& data, Qt::DropActions offered,
                                    Qt::KeyboardModifiers mods = Qt::NoModifier, QPoint at = QPoint(6, 8)) {
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(at, offered, &data, Qt::NoButton, mods);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
}

// The mouse as a drag loop sees it: moved over the widgets of the path and then to a point of
// a widget, released there.
inline void moveAndReleaseInDrag(QWidget* over, QPoint at, std::vector<QWidget*> path = {}) {
    path.push_back(over);
    for (QWidget* widget : path) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, over->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(over, &release);
}

} // namespace jex::test
