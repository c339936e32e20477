// The TreeItem: its bond with its Qt item, joining and leaving a view, navigation over the Qt
// items, find, expanding, check boxes, editability, icons, cloning and destruction.

#include <jex_ui/objects/tree_item_object.h>

#include <jex_ui/objects/tree_view_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QByteArray>
#include <QTextStream>

#include <cstring>
#include <type_traits>

namespace jex::objects::ui {

using namespace constants;

static_assert(std::is_trivially_copyable_v<Handle::Id>, "the Qt item keeps the handle as its bytes");

// --- the Qt item ---

// Only a change of an existing check state is reported: an item becoming checkable is not.
void QTreeItem::setData(int column, int role, const QVariant& value) {
    const bool hadValue = data(column, role).isValid();
    const bool sameState = data(0, Qt::CheckStateRole) == value;
    QTreeWidgetItem::setData(column, role, value);
    if (role == Qt::CheckStateRole && column == 0 && hadValue && !sameState) {
        const Reference::Local<TreeItemObject> object = TreeItemObject::getJexObjectFromQt(this);
        JEX_ASSERT(object);
        object->onCheckStateChanged(this, 0, value);
    }
}

// --- construction ---

TreeItemObject::TreeItemObject(ActorContext& context, const Class& cls, const symbol_t& name, bool isRootItem,
                               QTreeWidgetItem* item)
    : core::Object(context, cls, name), mIsRootItem(isRootItem), mItem(item) {
    Log::v(LogType::ClsLib, u"TreeItemObject::TreeItemObject()");
    if (!mItem) {
        mItem = new QTreeItem(0);
        mItem->setFlags(Qt::ItemIsEnabled);
    }
    storeHandle();
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
}

TreeItemObject::~TreeItemObject() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::~TreeItemObject(): itemId=" << mId.id(); });
    if (mIsRootItem)
        return;
    // Each Qt child belongs to an object of its own, which deletes it; objects go in any
    // order when an actor ends.
    mItem->takeChildren();
    delete mItem;
}

void TreeItemObject::storeHandle() {
    const Handle::Id id = handleId();
    mItem->setData(0, kHandleRole, QByteArray(reinterpret_cast<const char*>(&id), int(sizeof(id))));
}

Reference::Local<TreeItemObject> TreeItemObject::getJexObjectFromQt(const QTreeWidgetItem* item) {
    if (!item)
        return {};
    const QByteArray bytes = item->data(0, kHandleRole).toByteArray();
    if (bytes.size() < int(sizeof(Handle::Id)))
        return {};
    Handle::Id id;
    std::memcpy(static_cast<void*>(&id), bytes.constData(), sizeof(id));
    const LocalReference object(id);
    auto* found = dynamic_cast<TreeItemObject*>(object.get());
    return found ? Reference::Local<TreeItemObject>(found->handleId()) : Reference::Local<TreeItemObject>();
}

Reference::Local<TreeViewObject> TreeItemObject::getTree() const {
    LocalReference at = getParent();
    while (at && dynamic_cast<TreeItemObject*>(at.get()))
        at = at->getParent();
    auto* view = at ? dynamic_cast<TreeViewObject*>(at.get()) : nullptr;
    return view ? Reference::Local<TreeViewObject>(view->handleId()) : Reference::Local<TreeViewObject>();
}

Reference::Local<TreeItemObject> TreeItemObject::parentItem() const {
    const LocalReference parent = getParent();
    auto* item = parent ? dynamic_cast<TreeItemObject*>(parent.get()) : nullptr;
    return item ? Reference::Local<TreeItemObject>(item->handleId()) : Reference::Local<TreeItemObject>();
}

// A root item's Qt item lives only as long as its view's widget.
bool TreeItemObject::hasLiveItem() const {
    if (!mIsRootItem)
        return true;
    const Reference::Local<TreeViewObject> view = getTree();
    return view && view->treeWidget();
}

// --- joining and leaving ---

void TreeItemObject::onLinked() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::onLinked(): itemId=" << mId.id(); });
    core::Object::onLinked();
    const LocalReference parent = getParent();
    if (parent && dynamic_cast<TreeViewObject*>(parent.get()))
        return;
    const Reference::Local<TreeItemObject> item = parentItem();
    JEX_ASSERT(item);
    updateIcon();
    updateCheckBox();
    // Items made under their parent's Qt item are there already; Qt ignores the insertion.
    if (item->hasLiveItem())
        item->insertItem(item->mItem->childCount(), mItem);
}

void TreeItemObject::onUnlinking() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) {
        s << "TreeItemObject::onBeforeUnlinking(): itemId=" << mId.id() << ", title=" << mItem->text(0);
    });
    const LocalReference parent = getParent();
    if (!(parent && dynamic_cast<TreeViewObject*>(parent.get()))) {
        const Reference::Local<TreeItemObject> item = parentItem();
        JEX_ASSERT(item);
        if (item->hasLiveItem())
            item->detatchItem(mItem);
    }
    core::Object::onUnlinking();
}

void TreeItemObject::unlinkAllDescendant() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::unlinkAllDescendant: itemId=" << mId.id(); });
    for (const Reference::Local<TreeItemObject>& child : getItemsChildren()) {
        child->unlinkAllDescendant();
        static_cast<SimpleObject&>(*child).unlinkFromParent();
    }
}

void TreeItemObject::onDestroying() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::onDestroying(): itemId=" << mId.id(); });
    unlinkAllDescendant();
    if (mIsRootItem)
        unlinkAllDescendant();
    else
        unlinkFromParent();
    core::Object::onDestroying();
}

// A root item is its view's own: it is never copied, so a cloned view keeps the one root
// item it made itself.
IJEXObject::LocalReference TreeItemObject::clone() {
    if (mIsRootItem)
        return {};
    return core::Object::clone();
}

void TreeItemObject::onCloning(IJEXObject& target) const {
    Log::v(LogType::ClsLib, u"TreeItemObject::onCloning()");
    core::Object::onCloning(target);
    auto& to = dynamic_cast<TreeItemObject&>(target);
    to.mId = mId;
    to.mValue = mValue;
    to.mCloseIcon = mCloseIcon;
    to.mOpenIcon = mOpenIcon;
    to.mChecked = mChecked;
    auto* item = new QTreeItem(0);
    item->setText(0, mItem->text(0));
    item->setIcon(0, mItem->icon(0));
    item->setToolTip(0, mItem->toolTip(0));
    item->setFlags(mItem->flags());
    if (mItem->flags() & Qt::ItemIsUserCheckable)
        item->setCheckState(0, mItem->checkState(0));
    if (!to.mIsRootItem)
        delete to.mItem;
    to.mItem = item;
    to.storeHandle();
}

// --- the Qt children ---

void TreeItemObject::insertItem(int index, QTreeWidgetItem* item) {
    JEX_ASSERT(mItem && item);
    JEX_ASSERT(0 <= index && index <= mItem->childCount());
    mItem->insertChild(index, item);
}

void TreeItemObject::appendItem(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    insertItem(mItem->childCount(), item);
}

void TreeItemObject::detatchItem(QTreeWidgetItem* item) {
    JEX_ASSERT(mItem && item);
    const int index = mItem->indexOfChild(item);
    if (index >= 0)
        mItem->takeChild(index);
}

int TreeItemObject::getIndexItem(QTreeWidgetItem* item) const {
    JEX_ASSERT(mItem && item);
    return mItem->indexOfChild(item);
}

void TreeItemObject::moveLastItemsQt(QTreeWidgetItem* parent, std::uint64_t count, int index) {
    JEX_ASSERT(parent);
    const int numItems = parent->childCount();
    JEX_ASSERT(count < std::uint64_t(numItems) && index < numItems);
    JEX_ASSERT(std::uint64_t(index) < numItems - count);
    for (std::uint64_t i = 0; i < count; ++i)
        parent->insertChild(index, parent->takeChild(parent->childCount() - 1));
}

std::vector<Reference::Local<TreeItemObject>> TreeItemObject::getItemsChildren() const {
    std::vector<Reference::Local<TreeItemObject>> found;
    enumChildren(
        [&found](LocalReference&& child) {
            if (auto* item = dynamic_cast<TreeItemObject*>(child.get()))
                found.emplace_back(item->handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return found;
}

std::vector<Reference::Local<TreeItemObject>> TreeItemObject::getItemsDescendant() const {
    std::vector<Reference::Local<TreeItemObject>> found{Reference::Local<TreeItemObject>(handleId())};
    for (const Reference::Local<TreeItemObject>& child : getItemsChildren()) {
        std::vector<Reference::Local<TreeItemObject>> below = child->getItemsDescendant();
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// --- navigation ---

namespace {

// The parent of a Qt item, the widget's invisible root item for a top-level item; null for
// an item in no widget and without parent.
QTreeWidgetItem* treeItemParentQt(QTreeWidgetItem* item) {
    if (QTreeWidgetItem* parent = item->parent())
        return parent;
    QTreeWidget* tree = item->treeWidget();
    return tree && item != tree->invisibleRootItem() ? tree->invisibleRootItem() : nullptr;
}

} // namespace

QTreeWidgetItem* TreeItemObject::getParentItemQt(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    return treeItemParentQt(item);
}

QTreeWidgetItem* TreeItemObject::getNextItemQt(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    QTreeWidgetItem* parent = treeItemParentQt(item);
    return parent ? parent->child(parent->indexOfChild(item) + 1) : nullptr;
}

QTreeWidgetItem* TreeItemObject::getPrevItemQt(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    QTreeWidgetItem* parent = treeItemParentQt(item);
    const int index = parent ? parent->indexOfChild(item) : -1;
    return index > 0 ? parent->child(index - 1) : nullptr;
}

QTreeWidgetItem* TreeItemObject::getFirstChildItemQt(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    return item->childCount() > 0 ? item->child(0) : nullptr;
}

QTreeWidgetItem* TreeItemObject::getLastChildItemQt(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    return item->childCount() > 0 ? item->child(item->childCount() - 1) : nullptr;
}

QTreeWidgetItem* TreeItemObject::getNextVisibleItemQt(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    if (item->childCount() > 0 && item->isExpanded())
        return item->child(0);
    for (QTreeWidgetItem* at = item; at; at = treeItemParentQt(at)) {
        if (QTreeWidgetItem* next = getNextItemQt(at))
            return next;
        QTreeWidget* tree = at->treeWidget();
        if (tree && treeItemParentQt(at) == tree->invisibleRootItem())
            return nullptr;
    }
    return nullptr;
}

QTreeWidgetItem* TreeItemObject::getPrevVisibleItemQt(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    QTreeWidgetItem* prev = getPrevItemQt(item);
    if (!prev)
        return treeItemParentQt(item);
    while (prev->isExpanded() && prev->childCount() > 0)
        prev = prev->child(prev->childCount() - 1);
    return prev;
}

// --- find ---

bool TreeItemObject::doesIncludeFindType(std::int64_t option, TreeItemFindType type) {
    return (option & type) != 0;
}

bool TreeItemObject::doesMatchItem(const Primitive& data, std::int64_t option) const {
    if (mIsRootItem)
        return false;
    if (doesIncludeFindType(option, FIND_ALL))
        return true;
    if (doesIncludeFindType(option, FIND_VALUE) && mValue == data)
        return true;
    if (doesIncludeFindType(option, FIND_TITLE) && data.toString().q_str() == mItem->text(0))
        return true;
    return doesIncludeFindType(option, FIND_ID) && std::uint64_t(data.toInteger()) == mId.id();
}

QTreeWidgetItem* TreeItemObject::findItem(const Primitive& data, std::int64_t option, int minDepth, int depth) const {
    if (depth >= minDepth && doesMatchItem(data, option))
        return mItem;
    for (const Reference::Local<TreeItemObject>& child : getItemsChildren())
        if (QTreeWidgetItem* found = child->findItem(data, option, minDepth, depth + 1))
            return found;
    return nullptr;
}

void TreeItemObject::findItems(const Primitive& data, std::int64_t option, int minDepth, int depth,
                               std::vector<QTreeWidgetItem*>& found) const {
    if (depth >= minDepth && doesMatchItem(data, option))
        found.push_back(mItem);
    for (const Reference::Local<TreeItemObject>& child : getItemsChildren())
        child->findItems(data, option, minDepth, depth + 1, found);
}

Reference::Local<TreeItemObject> TreeItemObject::findItemFromDescendant(ItemId id) const {
    if (mId == id)
        return Reference::Local<TreeItemObject>(handleId());
    for (const Reference::Local<TreeItemObject>& child : getItemsChildren())
        if (Reference::Local<TreeItemObject> found = child->findItemFromDescendant(id))
            return found;
    return {};
}

// --- expanding, check boxes, editability, icons ---

void TreeItemObject::expandAll(bool expand) {
    const std::vector<Reference::Local<TreeItemObject>> children = getItemsChildren();
    if (hasLiveItem())
        mItem->setExpanded(!children.empty() && expand);
    for (const Reference::Local<TreeItemObject>& child : children)
        child->expandAll(expand);
}

void TreeItemObject::onCheckStateChanged(const QTreeWidgetItem* item, int column, const QVariant& value) {
    JEX_ASSERT(item);
    if (column != 0 || !value.isValid())
        return;
    mChecked = item->checkState(0) == Qt::Checked;
    if (!getTree())
        return;
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"item"), Variant(LocalReference(self())));
    IJEXObject::sendEvent(LocalReference(self()), sym(u"CheckChanged"), std::move(arguments), nullptr);
}

Reference::Local<TreeViewObject> TreeItemObject::flagsView() const {
    return mIsRootItem ? Reference::Local<TreeViewObject>() : getTree();
}

void TreeItemObject::updateCheckBox() {
    if (const Reference::Local<TreeViewObject> view = flagsView())
        applyCheckBox(*view);
}

void TreeItemObject::updateEditable() {
    if (const Reference::Local<TreeViewObject> view = flagsView())
        applyEditable(*view);
}

void TreeItemObject::updateIcon() {
    const Reference::Local<TreeViewObject> view = getTree();
    if (view && hasLiveItem())
        applyIcon(*view);
}

// The state goes in before the flag, so an item becoming checkable reports no change.
void TreeItemObject::applyCheckBox(const TreeViewObject& view) {
    Qt::ItemFlags flags = mItem->flags();
    if (view.getDoesUseCheckBoxes()) {
        flags |= Qt::ItemIsUserCheckable;
        mItem->setCheckState(0, mChecked ? Qt::Checked : Qt::Unchecked);
    } else {
        flags &= ~Qt::ItemIsUserCheckable;
        mItem->setData(0, Qt::CheckStateRole, QVariant());
    }
    mItem->setFlags(flags);
}

void TreeItemObject::applyEditable(const TreeViewObject& view) {
    Qt::ItemFlags flags = mItem->flags();
    flags.setFlag(Qt::ItemIsEditable, view.getIsEditables());
    mItem->setFlags(flags);
}

void TreeItemObject::applyIcon(const TreeViewObject& view) {
    const std::int64_t index = mItem->isExpanded() ? mOpenIcon : mCloseIcon;
    mItem->setIcon(0, view.getIcon(std::int64_t(std::int32_t(index))));
}

// The whole subtree shares one view, found once rather than by climbing from every item.
void TreeItemObject::refreshSubtree(SubtreeUpdates updates) {
    if (const Reference::Local<TreeViewObject> view = getTree())
        refreshSubtreeIn(*view, updates);
}

void TreeItemObject::refreshSubtreeIn(const TreeViewObject& view, SubtreeUpdates updates) {
    if (updates.icons && (!mIsRootItem || view.treeWidget()))
        applyIcon(view);
    if (!mIsRootItem) {
        if (updates.checkBoxes)
            applyCheckBox(view);
        if (updates.editables)
            applyEditable(view);
    }
    for (const Reference::Local<TreeItemObject>& child : getItemsChildren())
        child->refreshSubtreeIn(view, updates);
}

} // namespace jex::objects::ui
