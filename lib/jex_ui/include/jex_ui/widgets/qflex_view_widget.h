#pragma once

// The flexible grid's widget: a scroll area that draws nothing and keeps no cells. It hands
// every paint, scroll, wheel, input-method commit and resize to the grid object by signals,
// tells it which part is free for cells, and keeps key events from reaching the parent.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

class QStylePainter;

namespace jex {

class QFlexViewWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit QFlexViewWidget(QWidget* parent = nullptr) : QAbstractScrollArea(parent) {}

    // The viewport less the preferred size of each visible scroll bar a policy allows.
    virtual QRect clientRect() const;
    // The viewport's corner within the scroll area.
    virtual QPoint clientOffset() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void draw(QStylePainter* p);
    void scrolledBy(int dx, int dy);
    void inputMethod(QInputMethodEvent* e);
    void wheeled(QWheelEvent* e);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};

} // namespace jex
