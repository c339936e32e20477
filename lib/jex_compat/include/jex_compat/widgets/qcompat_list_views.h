#pragma once

// The two views of the compatibility list view: the icon and list styles (QCompatListView) and
// the report style (QCompatTableView). Both report presses, releases, double clicks and moves
// with the item under the mouse, and, once an editor has closed, which item's editor it was and
// how it ended.

#include <QAbstractItemDelegate>
#include <QListView>
#include <QModelIndex>
#include <QPoint>
#include <QTableView>
#include <QtGlobal>

class QKeyEvent;

namespace jex::objects::compatible {

class Q_DECL_EXPORT QCompatListView : public QListView {
    Q_OBJECT
public:
    explicit QCompatListView(QWidget* parent);
    ~QCompatListView() override;

    // The buttons held during the mouse event handled last.
    Qt::MouseButtons heldButtons() const { return mHeld; }

signals:
    void startDragItem(QModelIndexList indexList, Qt::DropActions supportedActions);
    void viewMouseMoved(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    void viewPressed(const QModelIndex& index);
    void viewDoubleClicked(const QModelIndex& index);
    void viewReleased(const QModelIndex& index, Qt::MouseButton button);
    void closeItemEditor(const QModelIndex&, QAbstractItemDelegate::EndEditHint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Ctrl+Space toggles the current row's selection outside single selection; no key press
    // reaches the parent widget.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QModelIndex mEditing;
    Qt::MouseButtons mHeld;
};

class Q_DECL_EXPORT QCompatTableView : public QTableView {
    Q_OBJECT
public:
    explicit QCompatTableView(QWidget* parent);
    ~QCompatTableView() override;

    // The buttons held during the mouse event handled last.
    Qt::MouseButtons heldButtons() const { return mHeld; }

signals:
    void startDragItem(QModelIndexList indexList, Qt::DropActions supportedActions);
    void viewMouseMoved(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    void viewPressed(const QModelIndex& index);
    void viewDoubleClicked(const QModelIndex& index);
    void viewReleased(const QModelIndex& index, Qt::MouseButton button);
    void closeItemEditor(const QModelIndex&, QAbstractItemDelegate::EndEditHint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Ctrl+Space toggles the current row's selection outside single selection; no key press
    // reaches the parent widget.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QModelIndex mEditing;
    Qt::MouseButtons mHeld;
};

} // namespace jex::objects::compatible
