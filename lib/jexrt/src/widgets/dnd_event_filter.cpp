#include <jexrt/widgets/event_filter.h>

#include <QDropEvent>

namespace jex {

QDnDEventFilter::QDnDEventFilter(QObject* parent) : QObject(parent) {}

// A drag that started from the watched viewport itself is never accepted on it.
bool QDnDEventFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragLeave:
        emit dragLeave();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    auto* drag = static_cast<QDropEvent*>(event);
    drag->ignore();
    if (drag->source() == watched)
        return true;
    const QMimeData* data = drag->mimeData();
    const Qt::DropAction action =
        QEventFilter::chooseDropAction(*drag, [&](Qt::DropAction tried) { return emit dragEnter(data, tried); });
    if (action == Qt::IgnoreAction)
        return true;
    drag->setDropAction(action);
    drag->accept();
    if (event->type() == QEvent::DragMove)
        emit dragMove(data, action, drag->keyboardModifiers(), drag->mouseButtons(), drag->pos());
    else if (event->type() == QEvent::Drop)
        emit drop(data, action, drag->keyboardModifiers(), drag->mouseButtons(), drag->pos());
    return true;
}

} // namespace jex
