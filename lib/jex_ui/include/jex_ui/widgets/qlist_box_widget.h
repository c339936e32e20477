#pragma once

// The list widget of a list box: it reports releases (with the row under them) and moves over
// its rows, and keeps the position, buttons and modifiers of the mouse event it handles last,
// which the list box's item events report.

#include <QListWidget>
#include <QPoint>

namespace jex::objects::ui {

class QListBoxWidget : public QListWidget {
    Q_OBJECT
public:
    explicit QListBoxWidget(QWidget* parent = nullptr) : QListWidget(parent) {}

    using QListWidget::indexFromItem;
    using QListWidget::itemFromIndex;

    // Of the mouse event handled last: its position in this widget's coordinates, the
    // buttons held after it and its modifiers.
    const QPoint& lastMousePosition() const { return mLastPosition; }
    Qt::MouseButtons heldButtons() const { return mHeldButtons; }
    Qt::KeyboardModifiers lastModifiers() const { return mLastModifiers; }

signals:
    void itemReleased(const QModelIndex& index, Qt::MouseButton button);
    void viewMouseMoved(const QPoint& position, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void remember(const QMouseEvent& event);

    QPoint mLastPosition;
    Qt::MouseButtons mHeldButtons = Qt::NoButton;
    Qt::KeyboardModifiers mLastModifiers = Qt::NoModifier;
};

} // namespace jex::objects::ui
