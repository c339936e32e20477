// The display object's scroll-bar mode and the bar policies it gives a scrolling widget.

#include <jex_ui/objects/display_object.h>

#include <QAbstractScrollArea>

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

} // namespace jex::objects::ui
