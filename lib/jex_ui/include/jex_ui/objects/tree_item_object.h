#pragma once

// The script class "JEX::Common::UI::TreeItem": one node of a tree view. Each item holds one
// Qt tree item and keeps the script tree and the Qt item tree in step: an item linked under
// an item puts its Qt item (with its Qt subtree) under the parent's, an unlinked item takes
// it out again. The Qt item carries the object's handle, the way back from Qt to the object.
// A tree view's root item wraps the widget's invisible root item.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jex/types/id_base.h>

#include <QDomDocument>
#include <QDomElement>
#include <QJsonObject>
#include <QJsonValue>
#include <QTreeWidgetItem>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

namespace jex::objects::ui {

class TreeViewObject;

namespace constants {

// What findItem and findItems compare; an item matches when one of the set bits holds.
enum TreeItemFindType : std::int64_t { FIND_VALUE = 1, FIND_TITLE = 2, FIND_ID = 4, FIND_ALL = 128 };

} // namespace constants

// A tree widget item that reports the changes of its check state to its object.
class QTreeItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    void setData(int column, int role, const QVariant& value) override;
};

class TreeItemObject : public core::Object {
public:
    struct _tree_item_id_tag {};
    using ItemId = issuable_id_base_t<_tree_item_id_tag>;
    // The data role of column 0 that holds the object's handle.
    static constexpr int kHandleRole = Qt::UserRole + 1;

    // Without a Qt item the object makes its own (enabled only), which shows once the object
    // is linked under an item; a root item's Qt item belongs to the widget.
    TreeItemObject(ActorContext& context, const Class& cls, const symbol_t& name, bool isRootItem,
                   QTreeWidgetItem* item);
    ~TreeItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    ItemId getId() const { return mId; }
    void setId(ItemId id) { mId = id; }
    bool isRootItem() const { return mIsRootItem; }
    QTreeWidgetItem* itemQt() const { return mItem; }
    // The view holding the root item above this item; null for an item outside any view.
    Reference::Local<TreeViewObject> getTree() const;
    // The object behind a Qt item: null for an item no object marked, or whose object is gone.
    static Reference::Local<TreeItemObject> getJexObjectFromQt(const QTreeWidgetItem* item);

    // --- navigation over Qt items (a top-level item's parent is the invisible root item) ---
    static QTreeWidgetItem* getParentItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getNextItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getPrevItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getFirstChildItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getLastChildItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getNextVisibleItemQt(QTreeWidgetItem* item);
    static QTreeWidgetItem* getPrevVisibleItemQt(QTreeWidgetItem* item);
    // Moves the last `count` Qt children of `parent` to `index`, keeping their order.
    static void moveLastItemsQt(QTreeWidgetItem* parent, std::uint64_t count, int index);

    void insertItem(int index, QTreeWidgetItem* item);
    void appendItem(QTreeWidgetItem* item);
    void detatchItem(QTreeWidgetItem* item);
    int getIndexItem(QTreeWidgetItem* item) const;

    // The tree item children in child order; the item and then its descendants, depth first.
    std::vector<Reference::Local<TreeItemObject>> getItemsChildren() const;
    std::vector<Reference::Local<TreeItemObject>> getItemsDescendant() const;

    // --- find: descendants from `minDepth` on, depth first in child order ---
    static bool doesIncludeFindType(std::int64_t option, constants::TreeItemFindType type);
    bool doesMatchItem(const Primitive& data, std::int64_t option) const;
    QTreeWidgetItem* findItem(const Primitive& data, std::int64_t option, int minDepth, int depth) const;
    void findItems(const Primitive& data, std::int64_t option, int minDepth, int depth,
                   std::vector<QTreeWidgetItem*>& found) const;
    Reference::Local<TreeItemObject> findItemFromDescendant(ItemId id) const;

    // Expands (collapses) the item and its descendants; items without children collapse.
    void expandAll(bool expand);
    void onCheckStateChanged(const QTreeWidgetItem* item, int column, const QVariant& value);
    // Apply the view's check-box and editable flags and the item's image.
    void updateCheckBox();
    void updateEditable();
    void updateIcon();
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

protected:
    void onLinked() override;
    void onUnlinking() override;
    void onDestroying() override;
    void onCloning(IJEXObject& target) const override;
    symbol_t saveJsonName(const Reference::Local<IJEXObject>& child) const override;

private:
    using Args = std::vector<Variant>;

    // The item's new child titled `title`, made under `parent` with an identifier of the view.
    Reference::Local<TreeItemObject> createItem(QTreeWidgetItem* parent, const string_t& title);
    // The items one argument of append or insert makes under `parent`: a title, or a copy of
    // a tree item; none for anything else.
    std::vector<Reference::Local<TreeItemObject>> createItemsFromArgument(Variant&& argument,
                                                                          QTreeWidgetItem* parent);
    // The items of an item document: one per element below `node`, nested elements their
    // children.
    std::vector<Reference::Local<TreeItemObject>> createItemsFromXmlNode_v8(const QDomNode& node,
                                                                          QTreeWidgetItem* parent,
                                                                          std::int64_t depth);
    // The items of the children of a document's element, outside any Qt tree; a document of
    // more than 200 000 elements is refused before any item is made.
    std::vector<Reference::Local<TreeItemObject>> createItemsFromDocument(const QDomDocument& document);
    static void appendDomElement(QDomDocument& document, QDomElement& target, const QDomElement& source);
    static bool appendQJsonObject(QDomDocument& document, QDomElement& target, const QJsonObject& object);
    static bool documentOfArgument(const LocalReference& object, QDomDocument& document);
    // Appends the items of the document that `convert` fills as children and refreshes the
    // subtree.
    void appendItemsConverted(const std::function<void(QDomDocument&, QDomElement&)>& convert);
    // The view whose flags apply to this item: none for the root item.
    Reference::Local<TreeViewObject> flagsView() const;
    void setItemProperty(const char16_t* name, Variant&& value);
    void applyCheckBox(const TreeViewObject& view);
    void applyEditable(const TreeViewObject& view);
    void applyIcon(const TreeViewObject& view);
    void refreshSubtreeIn(const TreeViewObject& view, SubtreeUpdates updates);
    // The parent object when it is a tree item.
    Reference::Local<TreeItemObject> parentItem() const;
    void storeHandle();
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

    bool mIsRootItem;
    ItemId mId;
    Primitive mValue;
    std::int64_t mCloseIcon = 0;
    std::int64_t mOpenIcon = 0;
    bool mChecked = false;
    QTreeWidgetItem* mItem;

    JEX_CORE_CLASS_GLUE(TreeItemObject)
};

} // namespace jex::objects::ui
