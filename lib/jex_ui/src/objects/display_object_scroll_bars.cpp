// The display object's scroll-bar mode and size, and the bar policies and thickness they give a
// scrolling widget.

#include <jex_ui/objects/display_object.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QString>

namespace jex::objects::ui {

void DisplayObject::setScroll(constants::ScrollBarType type) {
    mScroll = type;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(mWidget.data()))
        applyScrollBarType(area, type);
}

void DisplayObject::applyScrollBarType(QAbstractScrollArea* area, constants::ScrollBarType type) {
    const auto set = [area](Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical) {
        area->setHorizontalScrollBarPolicy(horizontal);
        area->setVerticalScrollBarPolicy(vertical);
    };
    switch (type) {
    case constants::SCROLL_NONE:
        set(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
        break;
    case constants::SCROLL_HORIZONTAL:
        set(Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff);
        break;
    case constants::SCROLL_VERTICAL:
        set(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn);
        break;
    case constants::SCROLL_STATIC:
        set(Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn);
        break;
    default:
        set(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
        set(Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
        break;
    }
}

void DisplayObject::setScrollBarSize(std::int64_t size) {
    mScrollBarSize = size;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(mWidget.data()))
        applyScrollBarSize(area, size);
}

void DisplayObject::applyScrollBarSize(QAbstractScrollArea* area, std::int64_t size) {
    if (size == 0) {
        area->verticalScrollBar()->setStyleSheet(QString());
        area->horizontalScrollBar()->setStyleSheet(QString());
    } else {
        area->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(size));
        area->horizontalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:horizontal { height: %1px; }").arg(size));
    }
    // The area places its bars and viewport again only when asked (or resized).
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area, &relayout);
}

} // namespace jex::objects::ui
