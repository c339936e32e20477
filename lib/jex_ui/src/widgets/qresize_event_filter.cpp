#include <jex_ui/widgets/qresize_event_filter.h>

#include <QEvent>

namespace jex::objects::ui {

bool QResizeEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize)
        emit resized();
    return false;
}

} // namespace jex::objects::ui
