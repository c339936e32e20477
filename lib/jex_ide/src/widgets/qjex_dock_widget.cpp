#include <jex_ide/widgets/qjex_dock_widget.h>

#include <QResizeEvent>

namespace jex::objects::ide {

QJEXDockWidget::QJEXDockWidget(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags) {}

QJEXDockWidget::~QJEXDockWidget() = default;

// The dock's own layout already placed its content; only the news goes out.
void QJEXDockWidget::resizeEvent(QResizeEvent* event) {
    emit resize(event->size());
}

} // namespace jex::objects::ide
