#pragma once

// The script class "JEX::Common::UI::IconView": IconViewItems shown as icons with captions in
// a grid that wraps with the view's width, with check boxes, single or multiple selection,
// caption editing and item drags. The view owns its list, model and delegate; each item owns
// the model item that shows it. The item children, array elements counted in index order,
// show in that order: a linked item gets its row at the next use of the rows (or the next
// sync), so that loading many items costs one pass over them, not one per item.

#include <jex_ui/objects/focus_object.h>
#include <jex_ui/widgets/qicon_list_view.h>

#include <QPointer>
#include <QSize>
#include <QStandardItem>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace jex::objects::ui {

class DragSourceObject;
class IconViewItemObject;

namespace constants {

enum IconViewDragStyle : std::int64_t { DRAG_STD = 0, DRAG_MOVE = 1 };
enum IconViewSelectionMode : std::int64_t { MODE_SINGLE = 0, MODE_MULTI = 4 };

} // namespace constants

class IconViewObject : public FocusObject, public IIconView {
public:
    IconViewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Frees the model with the view; the items in it go back to their objects.
    ~IconViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QIconListView* listView() const { return mListView.data(); }
    QIconListModel* itemModel() const { return mItemModel.get(); }

    // --- IIconView ---
    std::int64_t acceptDrop() const override { return DisplayObject::acceptDrop(); }

    // The drag source of a drag of the indexes: their items as an Array in the indexes' order
    // and the picture of the items.
    Reference::Local<DragSourceObject> makeItemDragSource(const QModelIndexList& indexes);

    // --- what the items call ---
    // An item was linked: it gets its row at the next use of the rows.
    void itemLinked();
    // Gives every linked item without a row its row, at its place among the item children.
    void ensureRows();
    void insertItem(int indexItem, QStandardItem* item);
    void appendItem(QStandardItem* item);
    // Takes the item's row out of the model; the item stays its object's.
    void detatchItem(QStandardItem* item);
    int getIndexItem(QStandardItem* item) const;
    void selectItem(QStandardItem* item);
    void deselectItem(QStandardItem* item);
    bool getSelected(QStandardItem* item);
    // The selected rows, ascending.
    std::vector<int> getSelectionPos() const;
    void clearSelectionPos();
    bool getDoesUseCheckBoxes() const { return mCheckBoxes; }
    void updateCheckboxes();
    void updateGridSize();
    // Grows the icon size to `size` when that is larger by area.
    void updateIconSize(const QSize& size);
    // The largest icon of the items, by area, the first of equal ones.
    void updateIconSize();

    // --- what the properties do ---
    std::int64_t value();
    void setValue(std::int64_t value);
    void setCheckBoxes(bool checkBoxes);
    void setSpacing(bool horizontal, std::int64_t spacing);
    std::int64_t spacing(bool horizontal) const { return horizontal ? mHorzIconSpacing : mVertIconSpacing; }

    void setFont(const QFont& font) override;
    // With DRAG_MOVE the view takes the drops of its own icons whatever the flags say.
    void setAcceptDrop(std::int64_t flags) override;

    QColor standardFgColor() const override { return QColor(0, 0, 0, 255); }
    QBrush standardBgColor() const override { return QBrush(QColor(255, 255, 255, 255)); }
    QColor standardInactiveFgColor() const override { return QColor(120, 120, 120, 255); }
    QBrush standardInactiveBgColor() const override { return QBrush(QColor(240, 240, 240, 255)); }

protected:
    void onInstancing() override;
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // The display object's handling runs; the menu counts as consumed whatever it did.
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    // Adds "dropitem", the item under the drop (null for none), and "dropitemPosition", always
    // on the item.
    void sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                          Qt::MouseButtons buttons, const QPoint& pos, IJEXObject::EventArguments&& extra) override;
    // While the view's own icons are dragged with DRAG_MOVE, a move onto the view moves them
    // there; "Dropped" follows when the flags take the drop.
    bool performOnDragEnter(const QMimeData* data, Qt::DropAction action) override;
    void performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                          Qt::MouseButtons buttons, const QPoint& pos) override;

    // --- events of the list (icon_view_events.cpp) ---
    void performOnViewPressed(const QModelIndex& index);
    void performOnViewReleased(const QModelIndex& index, Qt::MouseButton button);
    void performOnViewDoubleClicked(const QModelIndex& index);
    void performOnSelectionChanged();
    void performOnStartDragItem(const QModelIndexList& indexes);
    void performOnEditingFinished(const QModelIndex& index, bool cancel);
    void performOnItemChanged(QStandardItem* item);

private:
    // The item children in child order, array elements in index order.
    std::vector<Reference::Local<IconViewItemObject>> itemChildren() const;
    // The item object of a row; null for an invalid index or a row without one.
    Reference::Local<IconViewItemObject> itemOfIndex(const QModelIndex& index) const;
    // Moves the remembered selected rows from `from` on by `by`, as rows come and go.
    void shiftRememberedRows(int from, int by);
    // The largest icon of the items but the one leaving (an item is a child until it has left).
    void recomputeIconSize(const QStandardItem* leaving);
    // Sends a mouse event to the item of the index, else to the view, at the list's last
    // mouse position.
    void sendItemMouseEvent(const char16_t* name, const QModelIndex& index);

    QPointer<QIconListView> mListView;
    std::unique_ptr<QIconListModel> mItemModel;
    QPointer<QIconItemDelegate> mItemDelegate;
    bool mCheckBoxes = false;
    std::int64_t mHorzIconSpacing = 0;
    std::int64_t mVertIconSpacing = 0;
    std::set<int> mSelectedRows;
    // The icons of this view's own drag with DRAG_MOVE while it runs.
    QList<QPersistentModelIndex> mMovingIcons;
    bool mSelectionProcessed = false;
    // Newly linked items wait for their rows.
    bool mRowsPending = false;
    // An item changed since the grid size was last computed.
    bool mGridPending = false;
    bool mMakingRows = false;

    JEX_CORE_CLASS_GLUE(IconViewObject)
};

} // namespace jex::objects::ui
