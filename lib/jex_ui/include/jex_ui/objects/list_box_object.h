#pragma once

// The script class "JEX::Common::UI::ListBox": a focusable list of text rows, one per
// ListItem child, with single or multiple selection. "value" is the index of the item last
// made current; each item's selected flag follows the widget, and the items whose selection
// changed receive "Touch". Presses, double clicks and releases on a row raise the item's
// mouse events. With dragEnabled the selected items are dragged, as an Array in row order, by a
// drag source; a drop names the item it fell on.
//
// Rows are made lazily: a linked item gets its row, and the items their numbers, at the next
// use of the rows (or the next sync), so loading many items costs one pass, not one per item.

#include <jex_ui/objects/focus_object.h>
#include <jex_ui/widgets/ilist_box.h>
#include <jex_ui/widgets/qlist_box_widget.h>

#include <jex/types/front_erasable_vector.h>

#include <QBrush>
#include <QColor>
#include <QPointer>
#include <QTemporaryFile>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

class DragSourceObject;
class ListItemObject;

class ListBoxObject : public FocusObject, public IListBox {
public:
    ListBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ListBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QListBoxWidget* listWidget() const { return mWidget.data(); }

    // --- IListBox ---
    std::int64_t acceptDrop() const override { return DisplayObject::acceptDrop(); }

    // The drag source of a drag of the rows: the items of the rows as an Array in row order
    // (rows without an item leave no element) and the picture of the rows.
    Reference::Local<DragSourceObject> makeItemDragSource(QModelIndexList indexes);

    // Lets the items know whether they go in at the end of the list.
    void appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) override;

    // --- what the items call ---
    // An item was linked: it gets its row at the next use of the rows.
    void itemLinked(ListItemObject& item);
    // An item is leaving: its row goes now, the others are numbered again at the next use.
    void itemUnlinking(ListItemObject& item);
    // Makes the rows of newly linked items and numbers every live item, when needed.
    void ensureRows();
    void selectItem(ListItemObject& item);
    void deselectItem(ListItemObject& item);
    bool isItemSelected(const ListItemObject& item);
    // The title the item's row shows changed.
    void titleChanged(const ListItemObject& item);

    // The number of live items.
    std::int64_t size();
    // The rows of the selected items, ascending.
    std::vector<int> getSelectionPos();
    void clearSelectionPos();

    // The row of the item last made current (-1 for none), after the pending rows are made: it
    // follows its item when rows go in or out above it.
    std::int64_t value();
    void setValue(std::int64_t value);
    bool isMultiSelection() const { return mMultiSelection; }
    void setSelectionMode(std::int64_t mode);
    const QColor& selectionFgColor() const { return mSelectionFgColor; }
    const QBrush& selectionBgColor() const { return mSelectionBgColor; }
    void setSelectionFgColor(const QColor& color);
    void setSelectionBgColor(const QBrush& brush);
    // In compatibility mode the horizontal bar never shows, whatever the mode.
    void setScroll(constants::ScrollBarType type) override;
    // How often the items were numbered.
    std::uint64_t numberings() const { return mNumberings; }

    QColor standardFgColor() const override { return QColor(0, 0, 0, 255); }
    QBrush standardBgColor() const override { return QBrush(QColor(255, 255, 255, 255)); }
    QColor standardInactiveFgColor() const override { return QColor(120, 120, 120, 255); }
    QBrush standardInactiveBgColor() const override { return QBrush(QColor(240, 240, 240, 255)); }

    // Multiple selection: one parameter per item, named after the box, "1" or "0"; single
    // selection: the object's own parameter.
    bool addRequestParameterCompatV(loader::Request& request, const symbol_t& name) override;

protected:
    void onInstancing() override;
    void onSyncing(bool& heavy) override;
    // The items leave one by one after this; their rows go here at once.
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    // Appends the rule of the selected rows.
    QString optionalStyle() const override;

    void performOnSelectionChanged();
    void performOnItemPressed(QListWidgetItem* row);
    void performOnItemDoubleClicked(QListWidgetItem* row);
    void performOnItemReleased(QListWidgetItem* row, Qt::MouseButton button);
    // Runs the drag of the rows with copy and move offered, copy the default.
    void performOnStartDragItem(const QModelIndexList& indexes, Qt::DropActions actions);
    // Adds "dropitem", the item under the drop (null for none), and "dropitemPosition", always
    // on the item.
    void sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                          Qt::MouseButtons buttons, const QPoint& pos, IJEXObject::EventArguments&& extra) override;
    // In pixels, though the bars move a row at a time.
    QPoint scrolledContentOffset() const override;

private:
    // The live items in child order, found again from the children when the kept list is void.
    const FrontErasableVector<ListItemObject*>& liveItems();
    // The live item at that position (null outside them).
    ListItemObject* liveItemAt(std::int64_t at);
    // The widget row of the item's row (-1 for none): found from the item's number, corrected
    // by the rows removed since the numbering, before the rows are searched.
    int rowOf(const ListItemObject& item) const;
    // Raises a mouse event on the item of the row at the widget's last mouse position.
    void raiseItemMouseEvent(QListWidgetItem* row, const char16_t* name);

    QPointer<QListBoxWidget> mWidget;
    bool mMultiSelection = false;
    std::int64_t mValue = -1;
    QColor mSelectionFgColor;
    QBrush mSelectionBgColor;
    QString mSelectionFgStyle;
    QString mSelectionBgStyle;
    std::unique_ptr<QTemporaryFile> mSelectionBgImageFile;
    // The live items in child order, kept as they come and go while mItemsKnown: one linked
    // elsewhere than at the end (an array element, an insertion) voids the list until the
    // next use finds them again among the children. Linked items are held by this box.
    FrontErasableVector<ListItemObject*> mItems;
    bool mItemsKnown = true;
    // Within a link to this box: how deep, and whether the outermost one goes to the end. Only
    // there is an item linked known to follow the others; a link within a link (a script's
    // handler run by it) may go in before the outer one is told.
    int mLinkDepth = 0;
    bool mLinkingAtEnd = false;
    // Newly linked items wait for their rows; a removal leaves the numbers stale.
    bool mRowsPending = false;
    bool mNumbersStale = false;
    bool mMakingRows = false;
    std::int64_t mCount = 0;
    std::int64_t mRemovedSinceNumbering = 0;
    std::uint64_t mNumberings = 0;

    JEX_CORE_CLASS_GLUE(ListBoxObject)
};

} // namespace jex::objects::ui
