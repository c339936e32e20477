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
    if (role == Qt::CheckStateRole && column == 0 && hadValue && !sameState && value.isValid()) {
        values.checked = checkState(0) == Qt::Checked;
        if (const Reference::Local<TreeItemObject> object = TreeItemObject::getJexObjectFromQt(this))
            object->sendCheckChanged();
    }
}

// The title goes in before the item joins its parent, as Qt's own constructor does it, and
// without the check-state report: a new item has no state to change.
QTreeItem::QTreeItem(QTreeWidgetItem* parent, const QString& title) : QTreeWidgetItem(kType) {
    QTreeWidgetItem::setData(0, Qt::DisplayRole, title);
    if (parent)
        parent->addChild(this);
}

// --- construction ---

TreeItemObject::TreeItemObject(ActorContext& context, const Class& cls, const symbol_t& name, bool isRootItem,
                               QTreeWidgetItem* item)
    : core::Object(context, cls, name), mItem(item), mIsRootItem(isRootItem) {
    Log::v(LogType::ClsLib, u"TreeItemObject::TreeItemObject()");
    if (mIsRootItem) {
        mRootValues = std::make_unique<Values>();
        mRootValues->value = variantToSubtype(Variant(Primitive::String(string_t())));
        storeHandle();
    } else if (!mItem) {
        auto* made = new QTreeItem();
        made->setFlags(Qt::ItemIsEnabled);
        made->values.value = variantToSubtype(Variant(Primitive::String(string_t())));
        mItem = made;
    }
    values().object = this;
}

TreeItemObject::~TreeItemObject() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::~TreeItemObject(): itemId=" << getId().id(); });
    values().object = nullptr;
    if (mIsRootItem)
        return;
    // A Qt child with an object belongs to that object, which deletes it; objects go in any
    // order when an actor ends. The others go with this one.
    for (int i = mItem->childCount() - 1; i >= 0; --i) {
        const Values* child = valuesOf(mItem->child(i));
        if (child && child->object)
            mItem->takeChild(i);
    }
    delete mItem;
}

TreeItemObject::Values& TreeItemObject::values() {
    return mIsRootItem ? *mRootValues : static_cast<QTreeItem*>(mItem)->values;
}

void TreeItemObject::storeHandle() {
    const Handle::Id id = handleId();
    mItem->setData(0, kHandleRole, QByteArray(reinterpret_cast<const char*>(&id), int(sizeof(id))));
}

TreeItemObject::Values* TreeItemObject::valuesOf(const QTreeWidgetItem* item) {
    if (!item)
        return nullptr;
    if (item->type() == QTreeItem::kType)
        return &const_cast<QTreeItem*>(static_cast<const QTreeItem*>(item))->values;
    // Only the root item marks its Qt item with its handle.
    const QByteArray bytes = item->data(0, kHandleRole).toByteArray();
    if (bytes.size() < int(sizeof(Handle::Id)))
        return nullptr;
    Handle::Id id;
    std::memcpy(static_cast<void*>(&id), bytes.constData(), sizeof(id));
    const LocalReference object(id);
    auto* root = dynamic_cast<TreeItemObject*>(object.get());
    return root ? root->mRootValues.get() : nullptr;
}

namespace {

// The parent of a Qt item, the widget's invisible root item for a top-level item; null for
// an item in no widget and without parent.
QTreeWidgetItem* treeItemParentQt(const QTreeWidgetItem* item) {
    if (QTreeWidgetItem* parent = item->parent())
        return parent;
    QTreeWidget* tree = item->treeWidget();
    return tree && item != tree->invisibleRootItem() ? tree->invisibleRootItem() : nullptr;
}

} // namespace

Reference::Local<TreeItemObject> TreeItemObject::getJexObjectFromQt(const QTreeWidgetItem* item) {
    const Values* values = valuesOf(item);
    if (!values)
        return {};
    if (values->object)
        return Reference::Local<TreeItemObject>(values->object->handleId());
    // An item without object has a parent with one (objects are made from the top down).
    auto* own = const_cast<QTreeItem*>(static_cast<const QTreeItem*>(item));
    QTreeWidgetItem* parentQt = treeItemParentQt(item);
    const Reference::Local<TreeItemObject> parent = parentQt ? getJexObjectFromQt(parentQt) : Reference::Local<TreeItemObject>();
    return parent ? parent->bindChild(own) : Reference::Local<TreeItemObject>();
}

Reference::Local<TreeItemObject> TreeItemObject::bindChild(QTreeItem* child) {
    const Class& cls = Class::getClassFromSpec(context(), spec());
    const Reference::Local<TreeItemObject> made =
        Reference::Local<TreeItemObject>::make(context(), cls, symbol_t(), false, static_cast<QTreeWidgetItem*>(child));
    const Handle::Id before = boundSiblingAfter(child);
    made->mBinding = true;
    appendChild(LocalReference(made), symbol_t(), before);
    made->mBinding = false;
    return made;
}

Handle::Id TreeItemObject::boundSiblingAfter(const QTreeItem* child) {
    Values& own = values();
    const int count = mItem->childCount();
    const auto bound = [](const QTreeWidgetItem* item) {
        const Values* v = valuesOf(item);
        return v && v->object;
    };
    int last = own.lastBoundIndex;
    if (!(0 <= last && last < count && mItem->child(last) == own.lastBoundChild && bound(own.lastBoundChild))) {
        last = -1;
        for (int i = count - 1; i >= 0 && last < 0; --i)
            if (mItem->child(i) != child && bound(mItem->child(i)))
                last = i;
    }
    const int index = last + 1 < count && mItem->child(last + 1) == child ? last + 1 : mItem->indexOfChild(const_cast<QTreeItem*>(child));
    if (last < index) {
        own.lastBoundChild = child;
        own.lastBoundIndex = index;
        return {};
    }
    for (int i = index + 1; i <= last; ++i)
        if (const Values* v = valuesOf(mItem->child(i)); v && v->object)
            return v->object->handleId();
    return {};
}

void TreeItemObject::bindSubtree() {
    for (int i = 0; i < mItem->childCount(); ++i)
        if (const Reference::Local<TreeItemObject> child = getJexObjectFromQt(mItem->child(i)))
            child->bindSubtree();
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
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::onLinked(): itemId=" << getId().id(); });
    core::Object::onLinked();
    // An object made for an item in place finds its Qt item as it was.
    if (mBinding)
        return;
    const LocalReference parent = getParent();
    if (parent && dynamic_cast<TreeViewObject*>(parent.get()))
        return;
    const Reference::Local<TreeItemObject> item = parentItem();
    JEX_ASSERT(item);
    updateIcon();
    updateCheckBox();
    // The parent's last child object may no longer be this one's predecessor.
    item->values().lastBoundChild = nullptr;
    // Items made under their parent's Qt item are there already; Qt ignores the insertion.
    if (item->hasLiveItem())
        item->insertItem(item->mItem->childCount(), mItem);
}

void TreeItemObject::onUnlinking() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) {
        s << "TreeItemObject::onBeforeUnlinking(): itemId=" << getId().id() << ", title=" << mItem->text(0);
    });
    const LocalReference parent = getParent();
    if (!(parent && dynamic_cast<TreeViewObject*>(parent.get()))) {
        const Reference::Local<TreeItemObject> item = parentItem();
        JEX_ASSERT(item);
        Values& siblings = item->values();
        if (siblings.lastBoundChild == mItem)
            siblings.lastBoundChild = nullptr;
        if (item->hasLiveItem())
            item->detatchItem(mItem);
    }
    core::Object::onUnlinking();
}

// Children without objects have no descendants with objects: they go with their Qt items.
void TreeItemObject::unlinkAllDescendantQt(QTreeWidgetItem* item) {
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = item->child(i);
        const Values* values = valuesOf(child);
        if (values && values->object) {
            // An object on its way out keeps its Qt item, which it deletes itself.
            if (const Reference::Local<TreeItemObject> object(values->object->handleId()); object) {
                object->unlinkAllDescendant();
                static_cast<SimpleObject&>(*object).unlinkFromParent();
            } else {
                item->takeChild(i);
            }
            continue;
        }
        delete item->takeChild(i);
    }
}

void TreeItemObject::unlinkAllDescendant() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::unlinkAllDescendant: itemId=" << getId().id(); });
    if (hasLiveItem())
        unlinkAllDescendantQt(mItem);
}

void TreeItemObject::onDestroying() {
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "TreeItemObject::onDestroying(): itemId=" << getId().id(); });
    unlinkAllDescendant();
    if (mIsRootItem)
        unlinkAllDescendant();
    else
        unlinkFromParent();
    core::Object::onDestroying();
}

// A root item is its view's own: it is never copied, so a cloned view keeps the one root
// item it made itself. The copy takes the whole subtree, so every item of it gets its object
// first.
IJEXObject::LocalReference TreeItemObject::clone() {
    if (mIsRootItem)
        return {};
    bindSubtree();
    return core::Object::clone();
}

void TreeItemObject::onCloning(IJEXObject& target) const {
    Log::v(LogType::ClsLib, u"TreeItemObject::onCloning()");
    core::Object::onCloning(target);
    auto& to = dynamic_cast<TreeItemObject&>(target);
    auto* item = new QTreeItem();
    item->setText(0, mItem->text(0));
    // Only what the original holds: an item without image or tip keeps no data for either.
    for (const int role : {Qt::DecorationRole, Qt::ToolTipRole})
        if (const QVariant data = mItem->data(0, role); data.isValid())
            item->setData(0, role, data);
    item->setFlags(mItem->flags());
    if (mItem->flags() & Qt::ItemIsUserCheckable)
        item->setCheckState(0, mItem->checkState(0));
    const Values& from = values();
    item->values.id = from.id;
    item->values.value = from.value;
    item->values.closeIcon = from.closeIcon;
    item->values.openIcon = from.openIcon;
    item->values.checked = from.checked;
    if (!to.mIsRootItem) {
        to.values().object = nullptr;
        delete to.mItem;
        to.mItem = item;
        item->values.object = &to;
    } else {
        delete item;
    }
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

std::vector<Reference::Local<TreeItemObject>> TreeItemObject::getItemsChildren() const {
    std::vector<Reference::Local<TreeItemObject>> found;
    if (!hasLiveItem())
        return found;
    for (int i = 0; i < mItem->childCount(); ++i)
        if (Reference::Local<TreeItemObject> child = getJexObjectFromQt(mItem->child(i)))
            found.push_back(std::move(child));
    return found;
}

void TreeItemObject::makeChildObjects() const {
    if (!hasLiveItem())
        return;
    for (int i = 0; i < mItem->childCount(); ++i)
        getJexObjectFromQt(mItem->child(i));
}

bool TreeItemObject::hasChildrenWithoutObjects() const {
    if (!hasLiveItem())
        return false;
    for (int i = 0; i < mItem->childCount(); ++i)
        if (const Values* child = valuesOf(mItem->child(i)); child && !child->object)
            return true;
    return false;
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
    return !mIsRootItem && doesMatchItemQt(mItem, values(), data, option);
}

bool TreeItemObject::doesMatchItemQt(const QTreeWidgetItem* item, const Values& values, const Primitive& data,
                                     std::int64_t option) {
    if (doesIncludeFindType(option, FIND_ALL))
        return true;
    if (doesIncludeFindType(option, FIND_VALUE) && values.value == data)
        return true;
    if (doesIncludeFindType(option, FIND_TITLE) && data.toString().q_str() == item->text(0))
        return true;
    return doesIncludeFindType(option, FIND_ID) && std::uint64_t(data.toInteger()) == values.id.id();
}

namespace {

// The Qt items of the subtree below `item` (at `depth`) that match, depth first in child
// order; `one` stops at the first.
void findTreeItemsQt(QTreeWidgetItem* item, const Primitive& data, std::int64_t option, int minDepth, int depth,
                     bool one, std::vector<QTreeWidgetItem*>& found) {
    for (int i = 0; i < item->childCount() && !(one && !found.empty()); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const TreeItemObject::Values* values = TreeItemObject::valuesOf(child);
        if (!values)
            continue;
        if (depth + 1 >= minDepth && TreeItemObject::doesMatchItemQt(child, *values, data, option)) {
            found.push_back(child);
            if (one)
                return;
        }
        findTreeItemsQt(child, data, option, minDepth, depth + 1, one, found);
    }
}

} // namespace

QTreeWidgetItem* TreeItemObject::findItem(const Primitive& data, std::int64_t option, int minDepth, int depth) const {
    if (depth >= minDepth && doesMatchItem(data, option))
        return mItem;
    std::vector<QTreeWidgetItem*> found;
    if (hasLiveItem())
        findTreeItemsQt(mItem, data, option, minDepth, depth, true, found);
    return found.empty() ? nullptr : found.front();
}

void TreeItemObject::findItems(const Primitive& data, std::int64_t option, int minDepth, int depth,
                               std::vector<QTreeWidgetItem*>& found) const {
    if (depth >= minDepth && doesMatchItem(data, option))
        found.push_back(mItem);
    if (hasLiveItem())
        findTreeItemsQt(mItem, data, option, minDepth, depth, false, found);
}

Reference::Local<TreeItemObject> TreeItemObject::findItemFromDescendant(ItemId id) const {
    if (getId() == id)
        return Reference::Local<TreeItemObject>(handleId());
    std::vector<QTreeWidgetItem*> found;
    if (hasLiveItem())
        findTreeItemsQt(mItem, Primitive::Integer(std::int64_t(id.id())), FIND_ID, 0, 0, true, found);
    return found.empty() ? Reference::Local<TreeItemObject>() : getJexObjectFromQt(found.front());
}

// --- expanding, check boxes, editability, icons ---

namespace {

void expandTreeItemsQt(QTreeWidgetItem* item, bool expand) {
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        child->setExpanded(child->childCount() > 0 && expand);
        expandTreeItemsQt(child, expand);
    }
}

} // namespace

void TreeItemObject::expandAll(bool expand) {
    if (!hasLiveItem())
        return;
    mItem->setExpanded(mItem->childCount() > 0 && expand);
    expandTreeItemsQt(mItem, expand);
}

void TreeItemObject::sendCheckChanged() {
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
        applyCheckBox(*view, mItem, values());
}

void TreeItemObject::updateEditable() {
    if (const Reference::Local<TreeViewObject> view = flagsView())
        applyEditable(*view, mItem);
}

void TreeItemObject::updateIcon() {
    const Reference::Local<TreeViewObject> view = getTree();
    if (view && hasLiveItem())
        applyIcon(*view, mItem, values());
}

void TreeItemObject::updateIconQt(const TreeViewObject& view, QTreeWidgetItem* item) {
    if (const Values* values = valuesOf(item))
        applyIcon(view, item, *values);
}

// The state goes in before the flag, so an item becoming checkable reports no change.
void TreeItemObject::applyCheckBox(const TreeViewObject& view, QTreeWidgetItem* item, const Values& values) {
    Qt::ItemFlags flags = item->flags();
    if (view.getDoesUseCheckBoxes()) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(0, values.checked ? Qt::Checked : Qt::Unchecked);
    } else {
        flags &= ~Qt::ItemIsUserCheckable;
        if (item->data(0, Qt::CheckStateRole).isValid())
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
    item->setFlags(flags);
}

void TreeItemObject::applyEditable(const TreeViewObject& view, QTreeWidgetItem* item) {
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsEditable, view.getIsEditables());
    item->setFlags(flags);
}

// An item that shows no image keeps no image data: most items of a tree without images.
void TreeItemObject::applyIcon(const TreeViewObject& view, QTreeWidgetItem* item, const Values& values) {
    const std::int64_t index = item->isExpanded() ? values.openIcon : values.closeIcon;
    const QIcon icon = view.getIcon(std::int64_t(std::int32_t(index)));
    if (icon.isNull() && !item->data(0, Qt::DecorationRole).isValid())
        return;
    item->setIcon(0, icon);
}

// The whole subtree shares one view, found once rather than by climbing from every item.
void TreeItemObject::refreshSubtree(SubtreeUpdates updates) {
    if (const Reference::Local<TreeViewObject> view = getTree())
        if (hasLiveItem())
            refreshSubtreeIn(*view, mItem, mIsRootItem, updates);
}

void TreeItemObject::refreshSubtreeIn(const TreeViewObject& view, QTreeWidgetItem* item, bool isRoot,
                                      SubtreeUpdates updates) {
    const Values* values = valuesOf(item);
    if (!values)
        return;
    if (updates.icons)
        applyIcon(view, item, *values);
    if (!isRoot) {
        if (updates.checkBoxes)
            applyCheckBox(view, item, *values);
        if (updates.editables)
            applyEditable(view, item);
    }
    for (int i = 0; i < item->childCount(); ++i)
        refreshSubtreeIn(view, item->child(i), false, updates);
}

} // namespace jex::objects::ui
