#include <jexrt/widgets/window_event_filter.h>

#include <QEvent>

namespace jex {

bool QWindowEventFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
        emit move();
        break;
    case QEvent::Resize:
        emit resize();
        break;
    case QEvent::WindowActivate:
        emit windowActivate(true);
        break;
    case QEvent::WindowDeactivate:
        emit windowActivate(false);
        break;
    case QEvent::WindowStateChange:
        emit windowStateChange();
        break;
    case QEvent::Close:
        emit close();
        event->ignore();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jex
