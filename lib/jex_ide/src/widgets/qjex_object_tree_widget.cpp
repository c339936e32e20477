#include <jex_ide/widgets/qjex_object_tree_widget.h>

#include <QKeyEvent>

namespace jex::objects::ide {

QJEXObjectTreeWidget::QJEXObjectTreeWidget(QWidget* parent) : QTextDraggableTreeWidget(parent) {}

QJEXObjectTreeWidget::~QJEXObjectTreeWidget() = default;

void QJEXObjectTreeWidget::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
    emit keyPressed(event->key());
}

} // namespace jex::objects::ide
