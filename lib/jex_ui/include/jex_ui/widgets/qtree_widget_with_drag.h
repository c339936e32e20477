#pragma once

// The Qt side of a tree view: a tree widget that reports presses, releases, double clicks and
// moves (before its own handling), the opening and closing of its label editor and the start
// of a drag as signals of model indexes, keeps key events from reaching its parents, and asks
// its owner which drops it takes. It knows no script objects.

#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <cstdint>

namespace jex::objects::ui {

// What the widget asks its owner: the drag-and-drop flags of the display object.
class ITreeView {
public:
    virtual ~ITreeView() = default;
    virtual std::int64_t acceptDrop() const = 0;
};

class QTreeWidgetWithDrag : public QTreeWidget {
    Q_OBJECT
public:
    QTreeWidgetWithDrag(QWidget* parent, ITreeView* view);
    ~QTreeWidgetWithDrag() override;

    using QTreeWidget::indexFromItem;
    using QTreeWidget::itemFromIndex;

    QModelIndex getIndexFromItem(QTreeWidgetItem* item) const;
    QTreeWidgetItem* getItemFromIndex(const QModelIndex& index) const { return itemFromIndex(index); }
    // The drag picture of the indexes that show in the viewport, as selected rows; `rect`
    // receives their bounding box, no wider than the viewport. Null when none shows.
    QPixmap renderToPixmap(const QModelIndexList& indexes, QRect* rect) const;

    // Of the mouse event handled last: its position in this widget's viewport, the buttons
    // held during it and its modifiers.
    const QPoint& lastMousePosition() const { return mLastPosition; }
    Qt::MouseButtons heldButtons() const { return mHeldButtons; }
    Qt::KeyboardModifiers lastModifiers() const { return mLastModifiers; }
    // How far the content is scrolled, in pixels (the vertical bar counts rows when it scrolls per item).
    QPoint contentOffset() const { return QPoint(horizontalOffset(), verticalOffset()); }

signals:
    void startDragItem(QModelIndexList indexList, Qt::DropActions supportedActions);
    void closeItemEditor(const QModelIndex& index, QAbstractItemDelegate::EndEditHint hint);
    void viewMouseMoved(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    void viewPressed(const QModelIndex& index);
    void viewDoubleClicked(const QModelIndex& index);
    void viewReleased(const QModelIndex& index, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void startDrag(Qt::DropActions supportedActions) override;

public:
    // What a drop may carry and how: the owner's accepted kinds after the tree's own types;
    // copy, move or both by the owner's modes, copy when it names none.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    void remember(const QMouseEvent& event);

    ITreeView* mTreeView;
    QModelIndex mEditingIndex;
    QPoint mLastPosition;
    Qt::MouseButtons mHeldButtons = Qt::NoButton;
    Qt::KeyboardModifiers mLastModifiers = Qt::NoModifier;
};

// The label editor stands 2 pixels above and below its row.
class QTreeViewItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

} // namespace jex::objects::ui
