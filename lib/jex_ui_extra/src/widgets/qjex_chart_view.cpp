#include <jex_ui_extra/widgets/qjex_chart_view.h>

#include <QMouseEvent>

namespace jex::objects::charts {

QJEXChartView::QJEXChartView(QtCharts::QChart* chart, QWidget* parent) : QtCharts::QChartView(chart, parent) {}

// The view's signals are the chart's only mouse events: what Qt Charts leaves unaccepted does
// not travel on to the view's own event filter (where a right press would raise "RClicked").
void QJEXChartView::keepHere(QMouseEvent* event) { event->accept(); }

void QJEXChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && emit lButtonPress(event->pos(), event->modifiers())) {
        event->accept();
        return;
    }
    QtCharts::QChartView::mousePressEvent(event);
    keepHere(event);
}

void QJEXChartView::mouseReleaseEvent(QMouseEvent* event) {
    // Noted before Qt Charts sees the release: a slice's click comes from inside it.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        mLastReleaseLeft = event->button() == Qt::LeftButton;
    bool consumed = false;
    if (event->button() == Qt::LeftButton)
        consumed = emit lButtonRelease(event->pos(), event->modifiers());
    else if (event->button() == Qt::RightButton)
        consumed = emit rButtonRelease(event->pos(), event->modifiers());
    if (consumed) {
        event->accept();
        return;
    }
    QtCharts::QChartView::mouseReleaseEvent(event);
    keepHere(event);
}

void QJEXChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && emit lButtonDblClick(event->pos(), event->modifiers())) {
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
    keepHere(event);
}

void QJEXChartView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->pos(), event->modifiers(), event->buttons());
    QtCharts::QChartView::mouseMoveEvent(event);
    keepHere(event);
}

} // namespace jex::objects::charts
