#include <jexrt/widgets/event_filter.h>

#include <QDropEvent>

namespace jex {

QDnDEventFilter::QDnDEventFilter(QObject* parent) : QObject(parent) {}

QDnDEventFilter::~QDnDEventFilter() = default;

void QDnDEventFilter::setClient(std::unique_ptr<EventFilterClient> client) {
    mOwnClient = std::move(client);
    mClient = mOwnClient ? mOwnClient.get() : this;
}

bool QDnDEventFilter::onDragEnter(const QMimeData* data, Qt::DropAction action) {
    return emit dragEnter(data, action);
}

void QDnDEventFilter::onDragMove(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                                 Qt::MouseButtons buttons, const QPoint& pos) {
    emit dragMove(data, action, mods, buttons, pos);
}

void QDnDEventFilter::onDragLeave() {
    emit dragLeave();
}

void QDnDEventFilter::onDrop(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                             Qt::MouseButtons buttons, const QPoint& pos) {
    emit drop(data, action, mods, buttons, pos);
}

// A drag that started from the watched viewport itself is never accepted on it.
bool QDnDEventFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragLeave:
        mClient->onDragLeave();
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
        QEventFilter::chooseDropAction(*drag, [&](Qt::DropAction tried) { return mClient->onDragEnter(data, tried); });
    if (action == Qt::IgnoreAction)
        return true;
    drag->setDropAction(action);
    drag->accept();
    if (event->type() == QEvent::DragMove)
        mClient->onDragMove(data, action, drag->keyboardModifiers(), drag->mouseButtons(), drag->pos());
    else if (event->type() == QEvent::Drop)
        mClient->onDrop(data, action, drag->keyboardModifiers(), drag->mouseButtons(), drag->pos());
    return true;
}

} // namespace jex
