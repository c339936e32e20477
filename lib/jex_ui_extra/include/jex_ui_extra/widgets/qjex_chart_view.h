#pragma once

// The chart's widget: a Qt Charts view that turns the mouse input of its viewport into
// signals with a result, so that the chart's script events decide whether Qt Charts still
// sees the input (true: the event stops here).

#include <QPoint>
#include <QtCharts/QChartView>

namespace jex::objects::charts {

class QJEXChartView : public QtCharts::QChartView {
    Q_OBJECT
public:
    QJEXChartView(QtCharts::QChart* chart, QWidget* parent = nullptr);
    // Whether the last mouse button released over the view was the left one.
    bool lastReleaseWasLeft() const { return mLastReleaseLeft; }

signals:
    bool lButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods);
    bool lButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods);
    bool lButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods);
    bool rButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods);
    bool mouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static void keepHere(QMouseEvent* event);

    bool mLastReleaseLeft = false;
};

} // namespace jex::objects::charts
