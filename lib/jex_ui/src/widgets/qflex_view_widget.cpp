// The flexible grid's scroll widget.

#include <jex_ui/widgets/qflex_view_widget.h>

#include <QKeyEvent>
#include <QScrollBar>
#include <QStylePainter>

namespace jex {

QRect QFlexViewWidget::clientRect() const {
    QRect rect = viewport()->geometry();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && verticalScrollBar()->isVisible())
        rect.setWidth(rect.width() - verticalScrollBar()->sizeHint().width());
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && horizontalScrollBar()->isVisible())
        rect.setHeight(rect.height() - horizontalScrollBar()->sizeHint().height());
    return rect;
}

QPoint QFlexViewWidget::clientOffset() const {
    return viewport()->geometry().topLeft();
}

QVariant QFlexViewWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    return QWidget::inputMethodQuery(query);
}

// The receivers paint while the painter is open.
void QFlexViewWidget::paintEvent(QPaintEvent*) {
    QStylePainter painter(viewport());
    emit draw(&painter);
}

void QFlexViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
}

void QFlexViewWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
}

// Keys stop here: the parent never sees one, not even a key the scroll area ignores.
void QFlexViewWidget::keyPressEvent(QKeyEvent* event) {
    QAbstractScrollArea::keyPressEvent(event);
    event->accept();
}

void QFlexViewWidget::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    event->accept();
}

// The grid decides whether the wheel scrolls and whether the event is accepted.
void QFlexViewWidget::wheelEvent(QWheelEvent* event) {
    emit wheeled(event);
}

void QFlexViewWidget::resizeEvent(QResizeEvent*) {
    emit resized();
}

void QFlexViewWidget::inputMethodEvent(QInputMethodEvent* event) {
    emit inputMethod(event);
    QWidget::inputMethodEvent(event);
}

void QFlexViewWidget::scrollContentsBy(int dx, int dy) {
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    emit scrolledBy(dx, dy);
}

} // namespace jex
