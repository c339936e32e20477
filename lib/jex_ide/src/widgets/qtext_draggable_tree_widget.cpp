#include <jex_ide/widgets/qtext_draggable_tree_widget.h>

#include <QApplication>
#include <QDrag>
#include <QFont>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace jex::objects::ide {

QTextDraggableTreeWidget::QTextDraggableTreeWidget(QWidget* parent) : QFilterTreeWidget(parent) {}

QTextDraggableTreeWidget::~QTextDraggableTreeWidget() = default;

void QTextDraggableTreeWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mDragArmed = true;
        mPressPosition = event->pos();
    }
    QTreeView::mousePressEvent(event);
}

void QTextDraggableTreeWidget::mouseReleaseEvent(QMouseEvent* event) {
    mDragArmed = false;
    QTreeView::mouseReleaseEvent(event);
}

void QTextDraggableTreeWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!mDragArmed || (event->pos() - mPressPosition).manhattanLength() <= QApplication::startDragDistance()) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // One press makes at most one attempt, whatever the owner answers.
    mDragArmed = false;
    const QString text = emit requestDragText();
    if (text.isEmpty()) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // The view ends its own press gesture (selection by dragging) although the button is down.
    QTreeView::mouseReleaseEvent(event);
    dragText(text);
}

void QTextDraggableTreeWidget::dragText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    const QFont font;
    const QRect bounds = QFontMetrics(font).boundingRect(text);
    // The text's baseline origin lies one pixel inside the image.
    const QPoint hotSpot(1 - bounds.left(), 1 - bounds.top());
    QPixmap image(bounds.width() + 2, bounds.height() + 2);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPointF(hotSpot), text);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::MoveAction);
}

} // namespace jex::objects::ide
