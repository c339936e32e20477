#pragma once

// The two trees of the project view and the items of its file tree. The category tree moves
// dragged items only onto an item (never between rows, never to the top level) and tells of
// every move; both trees let the view fill in the text of the data they drag.

#include <jexrt/widgets/filter_tree_widget.h>

#include <QAbstractItemView>

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;

namespace jex::objects::ide {

class QJEXTreeWidget : public QFilterTreeWidget {
    Q_OBJECT
public:
    using QFilterTreeWidget::QFilterTreeWidget;

    // Where a drag at the viewport position would drop: on an item that takes drops, or above,
    // below or beside every item.
    QAbstractItemView::DropIndicatorPosition dropPositionAt(const QPoint& pos) const;

    void keyPressEvent(QKeyEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QFilterTreeWidgetItem*>& items) const override;

protected:
    // The drop has moved the items already: an internal move never removes the dragged rows.
    void startDrag(Qt::DropActions supportedActions) override;

signals:
    void internalMoved(QFilterTreeWidgetItem* item);
    void requestMimeData(QMimeData* data) const;
    void keyPressed(int key);

private:
    // Moves the selected items under the target; false when the target is one of them or
    // lies below one of them.
    bool moveSelectedUnder(QFilterTreeWidgetItem* target);
};

// A file or folder of the file tree: folders before files when ascending, files ordered by
// their byte count under the size column.
class QJEXFileTreeItem : public QFilterTreeWidgetItem {
public:
    using QFilterTreeWidgetItem::QFilterTreeWidgetItem;
    ~QJEXFileTreeItem() override;

    bool operator<(const QFilterTreeWidgetItem& other) const override;
};

} // namespace jex::objects::ide
