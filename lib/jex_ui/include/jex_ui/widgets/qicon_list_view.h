#pragma once

// The Qt side of an icon view: a list view in icon mode that reports presses, releases, double
// clicks and moves (before its own handling), the closing of its caption editor and the start
// of a drag as signals of model indexes, and keeps key events from reaching its parents; the
// item model, whose items belong to the icon view's item objects, which asks its owner which
// drops it takes; and the delegate that paints the items and shows their tool tips. None of
// them knows script objects.

#include <QAbstractItemDelegate>
#include <QListView>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <cstdint>

namespace jex::objects::ui {

// What the model asks its owner: the drag-and-drop flags of the display object.
class IIconView {
public:
    virtual ~IIconView() = default;
    virtual std::int64_t acceptDrop() const = 0;
};

class QIconListView : public QListView {
    Q_OBJECT
public:
    explicit QIconListView(QWidget* parent = nullptr);

    // The drag picture of the indexes that show in the viewport, as selected items; `rect`
    // receives their bounding box, no wider than the viewport. Null when none shows.
    QPixmap renderToPixmap(const QModelIndexList& indexes, QRect* rect) const;

    // Of the mouse event handled last: its position in the viewport, the buttons held during
    // it and its modifiers.
    const QPoint& lastMousePosition() const { return mLastPosition; }
    Qt::MouseButtons heldButtons() const { return mHeldButtons; }
    Qt::KeyboardModifiers lastModifiers() const { return mLastModifiers; }

    // Moves the items of the indexes by the pointer's way from the last press to `dropped` (in
    // the viewport), as Qt's free movement moves the items it drags itself.
    void moveItemsTo(const QList<QPersistentModelIndex>& indexes, const QPoint& dropped);

signals:
    void startDragItem(QModelIndexList indexList, Qt::DropActions supportedActions);
    void viewMouseMoved(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    void viewPressed(const QModelIndex& index);
    void viewDoubleClicked(const QModelIndex& index);
    void viewReleased(const QModelIndex& index, Qt::MouseButton button);
    void closeItemEditor(const QModelIndex& index, QAbstractItemDelegate::EndEditHint hint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The grid is set again, so the icons wrap anew at the new width.
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void remember(const QMouseEvent& event);

    QModelIndex mEditingIndex;
    // Where the last press was, in the contents.
    QPoint mPressedAt;
    QPoint mLastPosition;
    Qt::MouseButtons mHeldButtons = Qt::NoButton;
    Qt::KeyboardModifiers mLastModifiers = Qt::NoModifier;
};

class QIconListModel : public QStandardItemModel {
    Q_OBJECT
public:
    QIconListModel(QObject* parent, IIconView* iconView) : QStandardItemModel(parent), mIconView(iconView) {}
    // The items belong to their objects: they are taken out, not deleted, with the model.
    ~QIconListModel() override;

    // What a drop may carry and how: the owner's accepted kinds after the model's own types;
    // copy, move or both by the owner's modes, copy when it names none.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    IIconView* mIconView;
};

class QIconItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A disabled view shows no hover highlight.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The item's tool tip for as long as the view's tool-tip duration.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace jex::objects::ui
