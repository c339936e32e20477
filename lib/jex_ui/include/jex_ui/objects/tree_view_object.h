#pragma once

// The script class "JEX::Common::UI::TreeView": a tree of TreeItems in one tree widget. The
// view makes the one root item under which scripts hang their items, keeps the images the
// items show by index, issues the items' identifiers, raises the mouse, selection and editing
// events with the item concerned, drags items through a DragSource and tells where on an
// item a drop landed.

#include <jex_ui/objects/focus_object.h>
#include <jex_ui/objects/tree_item_object.h>
#include <jex_ui/widgets/qtree_widget_with_drag.h>

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSize>

#include <cstdint>

namespace jex::objects::ui {

namespace constants {

// Where on an item a drop landed: "dropitemPosition" of "Dropped".
enum DropPosition : std::int64_t { DROP_ABOVE_ITEM = 1, DROP_ON_ITEM = 2, DROP_BELOW_ITEM = 3 };

} // namespace constants

class TreeViewObject : public FocusObject, public ITreeView {
public:
    TreeViewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~TreeViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QTreeWidgetWithDrag* treeWidget() const { return mTreeWidget.data(); }

    // --- what the items call ---
    // A fresh item identifier, from one counter of the whole process.
    static TreeItemObject::ItemId issueItemId() { return TreeItemObject::ItemId::issue(); }
    QIcon getIcon(std::int64_t index) const { return mIcons.value(index); }
    // The component-wise largest image size; invalid without images.
    QSize getMaximunSizeIcon() const;
    void selectItem(QTreeWidgetItem* item);
    void deselectItem(QTreeWidgetItem* item);
    bool getSelected(QTreeWidgetItem* item) const;
    void clearSelectionPos();
    bool getDoesUseCheckBoxes() const { return mCheckBoxes; }
    bool getIsEditables() const { return mEditable; }
    // The number of images set by index.
    std::uint64_t getIconCount() const { return std::uint64_t(mIcons.size()); }
    Reference::Local<TreeItemObject> rootItem() const;

    // --- what scripts reach through the properties ---
    Reference::Local<TreeItemObject> selectedItem() const;
    Reference::Local<TreeItemObject> firstVisibleItem() const;
    Reference::Local<TreeItemObject> lastVisibleItem() const;
    void setEditable(bool editable);
    void setCheckBoxes(bool checkBoxes);
    void setImage(std::int64_t index, const QPixmap& picture);
    void resetImage(std::int64_t index);
    void updateIcons();

    std::int64_t acceptDrop() const override { return DisplayObject::acceptDrop(); }

    QColor standardFgColor() const override { return QColor(0, 0, 0, 255); }
    QBrush standardBgColor() const override { return QBrush(QColor(255, 255, 255, 255)); }
    QColor standardInactiveFgColor() const override { return QColor(120, 120, 120, 255); }
    QBrush standardInactiveBgColor() const override { return QBrush(QColor(240, 240, 240, 255)); }

protected:
    void onInstancing() override;
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    // The root item is saved under "rootItem" and loaded back from there (JSON) or from the
    // unnamed object element (XML).
    symbol_t saveJsonName(const Reference::Local<IJEXObject>& child) const override;
    bool loadJsonCreateChild(const symbol_t& name, const QJsonValue& value) override;
    bool loadXmlCreateChild(const QDomElement& element) override;
    void sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                          Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                          IJEXObject::EventArguments&& extra) override;
    // In pixels, though the vertical bar moves a row at a time.
    QPoint scrolledContentOffset() const override;

    void performOnSelectionChanged();
    void performOnViewPressed(QTreeWidgetItem* item);
    void performOnViewReleased(QTreeWidgetItem* item, Qt::MouseButton button);
    void performOnViewDoubleClicked(QTreeWidgetItem* item);
    void performOnItemExpanded(QTreeWidgetItem* item);
    void performOnItemCollapsed(QTreeWidgetItem* item);
    void performOnStartDragItem(const QModelIndexList& indexes);
    void performOnEditingFinished(const QModelIndex& index, bool cancel);

private:
    using Args = std::vector<Variant>;

    Variant fncSetImage(Args&& args);
    Variant fncResetImage(Args&& args);
    // The first (last) item of `start`'s subtree that shows in the viewport, best so far `best`.
    QTreeWidgetItem* findVisibleItem(QTreeWidgetItem* start, QTreeWidgetItem* best, bool first) const;
    // Sends a mouse event with "item" at the widget's last mouse position.
    void sendItemMouseEvent(const char16_t* name, QTreeWidgetItem* item);
    void updateCheckBoxes();
    void updateEditables();
    void unlinkAllDescendant();

    QPointer<QTreeWidgetWithDrag> mTreeWidget;
    QHash<std::int64_t, QSize> mIconSizes;
    QHash<std::int64_t, QIcon> mIcons;
    bool mCheckBoxes = false;
    bool mEditable = false;

    JEX_CORE_CLASS_GLUE(TreeViewObject)
};

} // namespace jex::objects::ui
