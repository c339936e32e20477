#pragma once

// The script class "JEX::Common::UI::TreeItem": one node of a tree view. An item is a Qt tree
// item that holds its own values (identifier, value, icons, check state); its script object is
// made when a script first reaches the item and is then kept, bound to the Qt item. Objects
// keep the script tree and the Qt item tree in step: an object linked under an item puts its
// Qt item (with its Qt subtree) under the parent's, an unlinked one takes it out again; the
// objects of one parent stand in the order of their Qt items. A tree view's root item wraps
// the widget's invisible root item, whose data carries the root object's handle.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/lazy_children_interface.h>

#include <jex/types/id_base.h>

#include <QDomDocument>
#include <QDomElement>
#include <QJsonObject>
#include <QJsonValue>
#include <QTreeWidgetItem>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::core {
class JsonTextWriter;
}

namespace jex::objects::ui {

class TreeViewObject;

namespace constants {

// What findItem and findItems compare; an item matches when one of the set bits holds.
enum TreeItemFindType : std::int64_t { FIND_VALUE = 1, FIND_TITLE = 2, FIND_ID = 4, FIND_ALL = 128 };

} // namespace constants

class QTreeItem;

class TreeItemObject : public core::Object, public IJEXLazyChildren {
public:
    struct _tree_item_id_tag {};
    using ItemId = issuable_id_base_t<_tree_item_id_tag>;
    // What an item holds besides its Qt item's text, tool tip, icon, flags and check state.
    struct Values {
        ItemId id;
        Primitive value;
        std::int64_t closeIcon = 0;
        std::int64_t openIcon = 0;
        bool checked = false;
        // The object bound to the item, null until a script reaches it.
        TreeItemObject* object = nullptr;
        // The last child with an object and its index when last seen: the place of the next
        // child object without a search while objects are made front to back.
        const QTreeWidgetItem* lastBoundChild = nullptr;
        int lastBoundIndex = -1;
    };
    // The data role of column 0 that holds the root item's handle on the invisible root item.
    static constexpr int kHandleRole = Qt::UserRole + 1;

    // Without a Qt item the object makes its own (enabled only), which shows once the object
    // is linked under an item; a root item's Qt item belongs to the widget.
    TreeItemObject(ActorContext& context, const Class& cls, const symbol_t& name, bool isRootItem,
                   QTreeWidgetItem* item);
    ~TreeItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    ItemId getId() const { return values().id; }
    void setId(ItemId id) { values().id = id; }
    bool isRootItem() const { return mIsRootItem; }
    QTreeWidgetItem* itemQt() const { return mItem; }
    // The view holding the root item above this item; null for an item outside any view.
    Reference::Local<TreeViewObject> getTree() const;
    // The object behind a Qt item, made (with those of its ancestors) when the item has none
    // yet; null for a Qt item of no tree item, or whose object is gone.
    static Reference::Local<TreeItemObject> getJexObjectFromQt(const QTreeWidgetItem* item);
    // The values of a Qt item of a tree item (the root item's for an invisible root item), or
    // null.
    static Values* valuesOf(const QTreeWidgetItem* item);
    Values& values();
    const Values& values() const { return const_cast<TreeItemObject*>(this)->values(); }

    // --- navigation over Qt items (a top-level item's parent is the invisible root item) ---
    static QTreeWidgetItem* getParentItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getNextItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getPrevItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getFirstChildItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getLastChildItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getNextVisibleItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getPrevVisibleItemQt(QTreeWidgetItem* item);

    void insertItem(int index, QTreeWidgetItem* item);
    void appendItem(QTreeWidgetItem* item);
    void detatchItem(QTreeWidgetItem* item);
    int getIndexItem(QTreeWidgetItem* item) const;

    // The tree item children in child order; the item and then its descendants, depth first
    // (their objects made where they had none).
    std::vector<Reference::Local<TreeItemObject>> getItemsChildren() const;
    std::vector<Reference::Local<TreeItemObject>> getItemsDescendant() const;
    // What lists, counts or searches the children for a script or a tool sees every item.
    void makeChildObjects() const override;
    bool hasChildrenWithoutObjects() const override;

    // --- find: descendants from `minDepth` on, depth first in child order ---
    static bool doesIncludeFindType(std::int64_t option, constants::TreeItemFindType type);
    bool doesMatchItem(const Primitive& data, std::int64_t option) const;
    static bool doesMatchItemQt(const QTreeWidgetItem* item, const Values& values, const Primitive& data,
                                std::int64_t option);
    QTreeWidgetItem* findItem(const Primitive& data, std::int64_t option, int minDepth, int depth) const;
    void findItems(const Primitive& data, std::int64_t option, int minDepth, int depth,
                   std::vector<QTreeWidgetItem*>& found) const;
    Reference::Local<TreeItemObject> findItemFromDescendant(ItemId id) const;

    // Expands (collapses) the item and its descendants; items without children collapse.
    void expandAll(bool expand);
    // Raises "CheckChanged" for the item when it is in a view.
    void sendCheckChanged();
    // Apply the view's check-box and editable flags and the item's image.
    void updateCheckBox();
    void updateEditable();
    void updateIcon();
    // The image of a Qt item of the view by its expansion.
    static void updateIconQt(const TreeViewObject& view, QTreeWidgetItem* item);
    // Which of those a walk of the subtree applies.
    struct SubtreeUpdates {
        bool icons;
        bool checkBoxes;
        bool editables;
    };
    // Applies them (all three unless told) to the item and its descendants; the root item
    // takes no flags.
    void refreshSubtree(SubtreeUpdates updates = {true, true, true});
    // Unlinks every descendant, deepest first; the item stays.
    void unlinkAllDescendant();

    // Build the item's children from the object-tree XML form or the JSON form of a tree.
    bool createItemsFromDomElement(const QDomElement& element);
    bool createItemsFromJsonValue(const QJsonValue& value);

    // A root item gives no copy: a cloned view keeps the root item it made.
    LocalReference clone() override;
    // The item and its descendants from their values, in the form the runtime gives objects.
    void saveJsonValue(QJsonValue& value) const override;
    void writeJsonText(core::JsonTextWriter& writer) const;
    void saveXmlObject(QDomDocument& document, QDomNode& parent, bool asObject) const override;

protected:
    void onLinked() override;
    void onUnlinking() override;
    void onDestroying() override;
    void onCloning(IJEXObject& target) const override;
    symbol_t saveJsonName(const Reference::Local<IJEXObject>& child) const override;

private:
    using Args = std::vector<Variant>;
    class JsonForm;

    // A new Qt item titled `title` under `parent` (none: outside any tree) with a fresh
    // identifier and an empty value.
    QTreeItem* createItemQt(QTreeWidgetItem* parent, const QString& title) const;
    // The object of a new item titled `title` under `parent`, not yet linked.
    Reference::Local<TreeItemObject> createItem(QTreeWidgetItem* parent, const string_t& title);
    // The object of a Qt child of this item's Qt item, made and linked among this item's
    // objects in the place of its Qt item.
    Reference::Local<TreeItemObject> bindChild(QTreeItem* child);
    // The handle of the first child object after `child` in Qt order; empty when none.
    Handle::Id boundSiblingAfter(const QTreeItem* child);
    // Makes the objects of every item of the subtree that has none.
    void bindSubtree();
    // What one argument of append or insert gives: a title (made under `parent`, its object
    // `made`), the Qt items of a document outside any tree, or the copy of a tree item
    // (`made`); nothing for anything else.
    struct NewItems {
        Reference::Local<TreeItemObject> made;
        QList<QTreeWidgetItem*> document;
    };
    NewItems createItemsFromArgument(Variant&& argument, QTreeWidgetItem* parent);
    // The Qt items of an item document: one per element below `node`, nested elements their
    // children, under `parent`, with the flags and images of `view` (none: as made).
    void createItemsFromXmlNode_v8(const QDomNode& node, QTreeWidgetItem* parent, std::int64_t depth,
                                   const TreeViewObject* view, QList<QTreeWidgetItem*>* top);
    // The Qt items of the children of a document's element, outside any Qt tree, with the
    // flags and images of `view`; a document of more than 200 000 elements is refused before
    // any item is made, and one that fails half-way leaves none.
    QList<QTreeWidgetItem*> createItemsFromDocument(const QDomDocument& document, const TreeViewObject* view);
    static void appendDomElement(QDomDocument& document, QDomElement& target, const QDomElement& source);
    static bool appendQJsonObject(QDomDocument& document, QDomElement& target, const QJsonObject& object);
    static bool documentOfArgument(const LocalReference& object, QDomDocument& document);
    // Appends the items of the document that `convert` fills as children, with the view's
    // flags and images.
    void appendItemsConverted(const std::function<void(QDomDocument&, QDomElement&)>& convert);
    // The view whose flags apply to this item: none for the root item.
    Reference::Local<TreeViewObject> flagsView() const;
    static void applyCheckBox(const TreeViewObject& view, QTreeWidgetItem* item, const Values& values);
    static void applyEditable(const TreeViewObject& view, QTreeWidgetItem* item);
    static void applyIcon(const TreeViewObject& view, QTreeWidgetItem* item, const Values& values);
    // Applies to a Qt item and its Qt descendants; `isRoot` for the view's invisible root.
    static void refreshSubtreeIn(const TreeViewObject& view, QTreeWidgetItem* item, bool isRoot,
                                 SubtreeUpdates updates);
    // The parent object when it is a tree item.
    Reference::Local<TreeItemObject> parentItem() const;
    void storeHandle();
    // Unlinks or deletes the Qt children of `item` and their descendants, deepest first.
    static void unlinkAllDescendantQt(QTreeWidgetItem* item);
    // Whether `mItem` may be touched: a root item's lives as long as its view's widget.
    bool hasLiveItem() const;

    Variant fncAppend(Args&& args);
    Variant fncInsert(Args&& args);
    Variant fncDelete(Args&& args);
    Variant fncDeleteChild(Args&& args);
    Variant fncFindItem(Args&& args);
    Variant fncFindItems(Args&& args);
    Variant fncEnsureVisible(Args&& args);
    Variant fncEditLabel(Args&& args);
    Variant fncExpandAll(Args&& args);

    // Property bindings.
    static void bindProperties(Class& cls);

    // The root item's values, made with it; other items keep theirs in their Qt items, so their
    // objects carry no room for them.
    std::unique_ptr<Values> mRootValues;
    QTreeWidgetItem* mItem;
    // The two flags share one word: a large tree may make an object per item.
    bool mIsRootItem;
    // While an object is linked to the Qt item it was made for, which is in place already.
    bool mBinding = false;

    JEX_CORE_CLASS_GLUE(TreeItemObject)
};

// A tree widget item with the values of its tree item; it reports the changes of its check
// state to its object. Its Qt type tells it from other tree widget items without a cast.
class QTreeItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    QTreeItem() : QTreeWidgetItem(kType) {}
    // Titled `title`, the last child of `parent` when there is one.
    QTreeItem(QTreeWidgetItem* parent, const QString& title);
    void setData(int column, int role, const QVariant& value) override;

    TreeItemObject::Values values;
};

} // namespace jex::objects::ui
