#include <jexrt/widgets/toolbar_click_filters.h>

#include <QMouseEvent>

namespace jex {

bool ModifierCheckerOnMouseRelease::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            emit lButtonRelease(mouse->pos(), mouse->modifiers());
        else if (mouse->button() == Qt::RightButton)
            emit rButtonRelease(mouse->pos(), mouse->modifiers());
    }
    return QObject::eventFilter(watched, event);
}

bool ToolBarExtensionEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit lButtonPressed();
    return QObject::eventFilter(watched, event);
}

} // namespace jex
