// The TreeView: its declaration, its tree widget and root item, the image table of its items,
// the script events of the widget's signals, the drag of an item and the place of a drop.

#include <jex_ui/objects/tree_view_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/choice_group_object.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui/widgets/item_view_support.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QHeaderView>

#include <any>

namespace jex::objects::ui {

using namespace constants;

TreeViewObject::TreeViewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FocusObject(context, cls, name) {
    Log::v(LogType::ClsLib, u"TreeViewObject::TreeViewObject()");
    mTreeWidget = new QTreeWidgetWithDrag(nullptr, this);
    QTreeWidgetWithDrag* tree = mTreeWidget;
    tree->setIconSize(QSize());
    tree->setDragEnabled(false);
    tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    tree->setHeaderHidden(true);
    tree->setItemDelegate(new QTreeViewItemDelegate(tree));
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    tree->setAutoScroll(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    tree->setDragDropOverwriteMode(false);
    tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    const Class& itemClass = Class::getClassFromSpec(context, TreeItemObject::spec());
    const Reference::Local<TreeItemObject> root =
        Reference::Local<TreeItemObject>::make(context, itemClass, symbol_t(), true, tree->invisibleRootItem());
    root->setId(issueItemId());
    appendChild(LocalReference(root), symbol_t(), Handle::Id());
    Log::v(LogType::ClsLib, [&](QTextStream& s) {
        s << "TreeViewObject::TreeViewObject(): itemId=[" << root->getId().id() << "]";
    });
    setWidget(tree);
    setUpItemView();
}

TreeViewObject::~TreeViewObject() {
    Log::v(LogType::ClsLib, u"TreeViewObject::~TreeViewObject()");
}

const ClassSpec& TreeViewObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    using MM = MethodModifier;
    const auto event = [](const char16_t* name) {
        return EventSpec(ApiInfo(1), symbol_t(string_t(name)), EventModel::Send);
    };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::TreeView"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable, {}, {ChoiceGroupObject::itemChildrenRules(u"JEX::Common::UI::TreeItem")}, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"rootItem", R, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"selectedItem", R, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"firstVisibleItem", R, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"lastVisibleItem", R, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"editable", RW, u"bool"),
            declareProperty(ApiInfo(1), u"checkBoxes", RW, u"bool"),
            declareProperty(ApiInfo(1), u"dragEnabled", RW, u"bool"),
            declareProperty(ApiInfo(1), u"indentation", RW, u"int",
                            Validator::Range(std::int64_t(0), std::numeric_limits<std::int64_t>::max())),
        },
        {
            declareMethod(ApiInfo(1), u"setImage", MM::None, signature(u"void (int index, Image newIcon)")),
            declareMethod(ApiInfo(1), u"resetImage", MM::None, signature(u"void (int index)")),
            declareMethod(ApiInfo(1), u"setScrollPos", MM::None, signature(u"void (int pos[, int direction])")),
            declareMethod(ApiInfo(1), u"getScrollPos", MM::Constant, signature(u"int  ([int direction])")),
        },
        {event(u"SelectChanged"), event(u"EndLabelEdit"), event(u"Clicked"), event(u"RClicked"),
         event(u"DoubleClicked"), event(u"LButtonUp"), event(u"RButtonUp"), event(u"Dropped"),
         event(u"CheckChanged")},
        symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.child.allow"), std::any(std::vector<qname_t>{className(u"JEX::Common::UI::TreeItem"),
                                                                          className(u"JEX::Common::UI::WindowObject")})},
        });
    return spec;
}

std::unique_ptr<Class> TreeViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<TreeViewObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> TreeViewObject& { return *static_cast<TreeViewObject*>(o); };
    const auto item = [](const Reference::Local<TreeItemObject>& i) {
        return i ? Variant(LocalReference(i)) : Variant();
    };
    const auto boolean = [](bool b) { return Variant(Primitive::Boolean(b)); };
    cls->registerMemberProperty(
        sym(u"rootItem"), 1, [of, item](IJEXObject* o) { return item(of(o).rootItem()); }, {}, TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"selectedItem"), 1, [of, item](IJEXObject* o) { return item(of(o).selectedItem()); }, {},
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"firstVisibleItem"), 1, [of, item](IJEXObject* o) { return item(of(o).firstVisibleItem()); }, {},
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"lastVisibleItem"), 1, [of, item](IJEXObject* o) { return item(of(o).lastVisibleItem()); }, {},
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"editable"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mEditable); },
        [of](IJEXObject* o, Variant&& v) { of(o).setEditable(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"checkBoxes"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mCheckBoxes); },
        [of](IJEXObject* o, Variant&& v) { of(o).setCheckBoxes(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"dragEnabled"), 1,
        [of, boolean](IJEXObject* o) { return boolean(of(o).mTreeWidget && of(o).mTreeWidget->dragEnabled()); },
        [of](IJEXObject* o, Variant&& v) {
            if (QTreeWidgetWithDrag* tree = of(o).mTreeWidget)
                tree->setDragEnabled(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"indentation"), 1,
        [of](IJEXObject* o) {
            return Variant(Primitive::Integer(of(o).mTreeWidget ? of(o).mTreeWidget->indentation() : 0));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QTreeWidgetWithDrag* tree = of(o).mTreeWidget) {
                tree->setIndentation(int(v.toInteger()));
                tree->resizeColumnToContents(0);
            }
        },
        TypeInfo::Integer(false), N);
    const auto bind = [&](const char16_t* name, Variant (TreeViewObject::*member)(Args&&)) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [member](IJEXObject* o, Args&& args) { return (static_cast<TreeViewObject*>(o)->*member)(std::move(args)); },
            N);
    };
    bind(u"setImage", &TreeViewObject::fncSetImage);
    bind(u"resetImage", &TreeViewObject::fncResetImage);
    cls->registerMemberMethod(
        sym(u"setScrollPos"), 1,
        [](IJEXObject* o, Args&& args) { return static_cast<TreeViewObject*>(o)->fncSetScrollPos(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"getScrollPos"), 1,
        [](IJEXObject* o, Args&& args) { return static_cast<TreeViewObject*>(o)->fncGetScrollPos(std::move(args)); }, N);
    return cls;
}

void TreeViewObject::onInstancing() {
    FocusObject::onInstancing();
    QTreeWidgetWithDrag* tree = mTreeWidget;
    const Handle::Id id = handleId();
    const auto guarded = [id](auto call) { return inContext<TreeViewObject>(id, call); };
    using W = QTreeWidgetWithDrag;
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree,
                     guarded([](TreeViewObject& o) { o.performOnSelectionChanged(); }), Qt::DirectConnection);
    QObject::connect(tree, &W::viewMouseMoved, tree,
                     guarded([](TreeViewObject& o, const QPoint& p, Qt::KeyboardModifiers m, Qt::MouseButtons b) {
                         o.performOnMouseMove(p, m, b);
                     }),
                     Qt::DirectConnection);
    const auto itemOf = [](TreeViewObject& o, const QModelIndex& index) {
        return o.mTreeWidget ? o.mTreeWidget->getItemFromIndex(index) : nullptr;
    };
    QObject::connect(tree, &W::viewPressed, tree, guarded([itemOf](TreeViewObject& o, const QModelIndex& index) {
                         o.performOnViewPressed(itemOf(o, index));
                     }),
                     Qt::DirectConnection);
    QObject::connect(tree, &W::viewReleased, tree,
                     guarded([itemOf](TreeViewObject& o, const QModelIndex& index, Qt::MouseButton button) {
                         o.performOnViewReleased(itemOf(o, index), button);
                     }),
                     Qt::DirectConnection);
    QObject::connect(tree, &W::viewDoubleClicked, tree,
                     guarded([itemOf](TreeViewObject& o, const QModelIndex& index) {
                         o.performOnViewDoubleClicked(itemOf(o, index));
                     }),
                     Qt::DirectConnection);
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     guarded([](TreeViewObject& o, QTreeWidgetItem* item) { o.performOnItemCollapsed(item); }),
                     Qt::DirectConnection);
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     guarded([](TreeViewObject& o, QTreeWidgetItem* item) { o.performOnItemExpanded(item); }),
                     Qt::DirectConnection);
    QObject::connect(tree, &W::startDragItem, tree,
                     guarded([](TreeViewObject& o, const QModelIndexList& indexes, Qt::DropActions) {
                         o.performOnStartDragItem(indexes);
                     }),
                     Qt::DirectConnection);
    QObject::connect(tree, &W::closeItemEditor, tree,
                     guarded([](TreeViewObject& o, const QModelIndex& index, QAbstractItemDelegate::EndEditHint hint) {
                         o.performOnEditingFinished(index, hint == QAbstractItemDelegate::RevertModelCache);
                     }),
                     Qt::DirectConnection);
}

// --- the root item and the selection ---

Reference::Local<TreeItemObject> TreeViewObject::rootItem() const {
    Reference::Local<TreeItemObject> root;
    enumChildren(
        [&root](LocalReference&& child) {
            if (auto* item = dynamic_cast<TreeItemObject*>(child.get()); item && !root)
                root = Reference::Local<TreeItemObject>(item->handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return root;
}

Reference::Local<TreeItemObject> TreeViewObject::selectedItem() const {
    return mTreeWidget ? TreeItemObject::getJexObjectFromQt(mTreeWidget->currentItem())
                       : Reference::Local<TreeItemObject>();
}

void TreeViewObject::selectItem(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    if (mTreeWidget)
        mTreeWidget->setCurrentItem(item);
}

void TreeViewObject::deselectItem(QTreeWidgetItem* item) {
    JEX_ASSERT(item);
    if (mTreeWidget)
        mTreeWidget->setCurrentItem(nullptr);
}

bool TreeViewObject::getSelected(QTreeWidgetItem* item) const {
    JEX_ASSERT(item);
    return mTreeWidget && mTreeWidget->selectedItems().contains(item);
}

void TreeViewObject::clearSelectionPos() {
    if (mTreeWidget)
        mTreeWidget->selectionModel()->clearSelection();
}

// A row cut off at the top stays first unless the row right below shows more of itself; a
// row cut off at the bottom is last unless the row right above shows more of itself. Rows
// stand in the order of the walk, so the walk ends at the first row below the viewport, and
// it skips what a collapsed item hides (no row there shows).
QTreeWidgetItem* TreeViewObject::findVisibleItem(QTreeWidgetItem* start, QTreeWidgetItem* best, bool first) const {
    const QRect viewport = mTreeWidget->viewport()->rect();
    for (int i = 0; i < start->childCount(); ++i) {
        QTreeWidgetItem* child = start->child(i);
        const QRect r = mTreeWidget->visualItemRect(child);
        if (r.isValid() && r.top() > viewport.bottom())
            break;
        if (r.intersects(viewport)) {
            if (!best) {
                best = child;
            } else {
                const QRect b = mTreeWidget->visualItemRect(best);
                const int shownBest = b.y() < 0 ? b.height() + b.y() : b.height();
                const int shownChild =
                    r.bottom() > viewport.bottom() ? r.height() - (r.bottom() - viewport.bottom()) : r.height();
                const bool below = b.bottom() + 1 == r.top();
                if (first) {
                    if (b.top() <= viewport.top() && b.bottom() >= viewport.top() && below && shownBest < shownChild)
                        best = child;
                } else if (!(r.bottom() >= viewport.bottom() && below && shownBest > shownChild)) {
                    best = child;
                }
            }
        }
        if (child->isExpanded())
            best = findVisibleItem(child, best, first);
    }
    return best;
}

Reference::Local<TreeItemObject> TreeViewObject::firstVisibleItem() const {
    if (!mTreeWidget)
        return {};
    return TreeItemObject::getJexObjectFromQt(findVisibleItem(mTreeWidget->invisibleRootItem(), nullptr, true));
}

Reference::Local<TreeItemObject> TreeViewObject::lastVisibleItem() const {
    if (!mTreeWidget)
        return {};
    return TreeItemObject::getJexObjectFromQt(findVisibleItem(mTreeWidget->invisibleRootItem(), nullptr, false));
}

// --- flags and images ---

void TreeViewObject::setEditable(bool editable) {
    mEditable = editable;
    updateEditables();
}

void TreeViewObject::setCheckBoxes(bool checkBoxes) {
    mCheckBoxes = checkBoxes;
    updateCheckBoxes();
}

void TreeViewObject::updateCheckBoxes() {
    if (const Reference::Local<TreeItemObject> root = rootItem())
        root->refreshSubtree({false, true, false});
}

void TreeViewObject::updateEditables() {
    if (const Reference::Local<TreeItemObject> root = rootItem())
        root->refreshSubtree({false, false, true});
}

QSize TreeViewObject::getMaximunSizeIcon() const {
    QSize size;
    for (const QSize& s : mIconSizes)
        size = size.expandedTo(s);
    return size;
}

void TreeViewObject::setImage(std::int64_t index, const QPixmap& picture) {
    mIcons.insert(index, QIcon(picture));
    mIconSizes.insert(index, picture.size());
    updateIcons();
}

void TreeViewObject::resetImage(std::int64_t index) {
    mIcons.remove(index);
    mIconSizes.remove(index);
    updateIcons();
}

void TreeViewObject::updateIcons() {
    if (mTreeWidget)
        mTreeWidget->setIconSize(getMaximunSizeIcon());
    if (const Reference::Local<TreeItemObject> root = rootItem())
        root->refreshSubtree({true, false, false});
}

Variant TreeViewObject::fncSetImage(Args&& args) {
    JEX_ASSERT(args.size() == 2);
    const std::int64_t index = args[0].toInteger();
    const Reference::Local<ImageObject> image = DisplayObject::variantToImage(context(), std::move(args[1]));
    if (!image || image->getQPixmap().isNull())
        throw exceptions::UI::Image::Format_InvalidImageFile();
    setImage(index, image->getQPixmap());
    return Variant();
}

Variant TreeViewObject::fncResetImage(Args&& args) {
    JEX_ASSERT(args.size() == 1);
    resetImage(args[0].toInteger());
    return Variant();
}

// --- events of the widget ---

void TreeViewObject::performOnSelectionChanged() {
    if (!mTreeWidget || !mTreeWidget->currentItem())
        return;
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"item"), Variant(LocalReference(TreeItemObject::getJexObjectFromQt(mTreeWidget->currentItem()))));
    IJEXObject::sendEvent(LocalReference(self()), sym(u"SelectChanged"), std::move(arguments), nullptr);
}

// The position and keys are those of the mouse event the widget handles.
void TreeViewObject::sendItemMouseEvent(const char16_t* name, QTreeWidgetItem* item) {
    if (!mTreeWidget)
        return;
    QPoint pos = mTreeWidget->viewport()->mapTo(mTreeWidget, mTreeWidget->lastMousePosition());
    pos += scrolledContentOffset();
    IJEXObject::EventArguments arguments = mouseArguments(pos, mTreeWidget->lastModifiers());
    const Reference::Local<TreeItemObject> object = TreeItemObject::getJexObjectFromQt(item);
    arguments.emplace(sym(u"item"), object ? Variant(LocalReference(object)) : Variant(Primitive::Null()));
    IJEXObject::sendEvent(LocalReference(self()), symbol_t(string_t(name)), std::move(arguments), nullptr);
}

void TreeViewObject::performOnViewPressed(QTreeWidgetItem* item) {
    const Qt::MouseButtons held = mTreeWidget ? mTreeWidget->heldButtons() : Qt::NoButton;
    if (held & Qt::LeftButton)
        sendItemMouseEvent(u"Clicked", item);
    else if (held & Qt::RightButton)
        sendItemMouseEvent(u"RClicked", item);
}

void TreeViewObject::performOnViewDoubleClicked(QTreeWidgetItem* item) {
    const Qt::MouseButtons held = mTreeWidget ? mTreeWidget->heldButtons() : Qt::NoButton;
    if (held & Qt::LeftButton)
        sendItemMouseEvent(u"DoubleClicked", item);
    else if (held & Qt::RightButton)
        sendItemMouseEvent(u"RClicked", item);
}

void TreeViewObject::performOnViewReleased(QTreeWidgetItem* item, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        sendItemMouseEvent(u"LButtonUp", item);
    else if (button == Qt::RightButton)
        sendItemMouseEvent(u"RButtonUp", item);
}

// The image follows the expansion without making the item's object.
void TreeViewObject::performOnItemExpanded(QTreeWidgetItem* item) {
    TreeItemObject::updateIconQt(*this, item);
}

void TreeViewObject::performOnItemCollapsed(QTreeWidgetItem* item) {
    performOnItemExpanded(item);
}

void TreeViewObject::performOnEditingFinished(const QModelIndex& index, bool cancel) {
    const Reference::Local<TreeItemObject> object =
        TreeItemObject::getJexObjectFromQt(mTreeWidget ? mTreeWidget->getItemFromIndex(index) : nullptr);
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"item"), object ? Variant(LocalReference(object)) : Variant(Primitive::Null()));
    arguments.emplace(sym(u"cancel"), Variant(Primitive::Boolean(cancel)));
    IJEXObject::sendEvent(LocalReference(self()), sym(u"EndLabelEdit"), std::move(arguments), nullptr);
}

// The item travels as itself under the object type, copy and move offered; the picture is the
// dragged rows as they show.
void TreeViewObject::performOnStartDragItem(const QModelIndexList& indexes) {
    if (indexes.isEmpty() || !mTreeWidget)
        return;
    const Reference::Local<TreeItemObject> item =
        TreeItemObject::getJexObjectFromQt(mTreeWidget->getItemFromIndex(indexes.first()));
    const Class& cls = Class::getClassFromSpec(context(), DragSourceObject::spec());
    const Reference::Local<DragSourceObject> source = Reference::Local<DragSourceObject>::make(context(), cls, symbol_t());
    if (item)
        source->setObject(LocalReference(item));
    QRect rect;
    source->setImage(mTreeWidget->renderToPixmap(indexes, &rect));
    source->doDragDrop(DROP_COPYMODE | DROP_MOVEMODE);
}

void TreeViewObject::sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                      Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                                      IJEXObject::EventArguments&& extra) {
    QTreeWidgetItem* target = mTreeWidget ? mTreeWidget->itemAt(pos) : nullptr;
    std::int64_t position = DROP_ON_ITEM;
    Reference::Local<TreeItemObject> object;
    if (target) {
        object = TreeItemObject::getJexObjectFromQt(target);
        const QRect r = mTreeWidget->visualRect(mTreeWidget->getIndexFromItem(target));
        if (pos.y() - r.top() < 2)
            position = DROP_ABOVE_ITEM;
        else if (r.bottom() - pos.y() < 2)
            position = DROP_BELOW_ITEM;
    } else {
        object = rootItem();
    }
    extra[sym(u"dropitem")] = object ? Variant(LocalReference(object)) : Variant(Primitive::Null());
    extra[sym(u"dropitemPosition")] = Variant(Primitive::Integer(position));
    FocusObject::sendDroppedEvent(type, std::move(data), action, mods, buttons, pos, std::move(extra));
}

QPoint TreeViewObject::scrolledContentOffset() const {
    return mTreeWidget ? mTreeWidget->contentOffset() : QPoint();
}

// --- lifecycle ---

void TreeViewObject::unlinkAllDescendant() {
    Log::v(LogType::ClsLib, u"TreeViewObject::unlinkAllDescendant");
    if (const Reference::Local<TreeItemObject> root = rootItem()) {
        root->unlinkAllDescendant();
        static_cast<SimpleObject&>(*root).unlinkFromParent();
    }
}

void TreeViewObject::onDestroying() {
    Log::v(LogType::ClsLib, u"TreeViewObject::onDestroying()");
    const bool blocked = mTreeWidget ? mTreeWidget->blockSignals(true) : false;
    unlinkAllDescendant();
    FocusObject::onDestroying();
    if (mTreeWidget)
        mTreeWidget->blockSignals(blocked);
}

// The clone made its own root item; the source's items are cloned below it by the runtime
// only when they are children of the clone, which the root item never is twice.
void TreeViewObject::onCloning(IJEXObject& clone) const {
    Log::v(LogType::ClsLib, u"TreeViewObject::onCloning()");
    FocusObject::onCloning(clone);
    auto& target = dynamic_cast<TreeViewObject&>(clone);
    if (mTreeWidget && target.mTreeWidget) {
        QTreeWidgetWithDrag* to = target.mTreeWidget;
        copyItemViewSettings(*mTreeWidget, *to);
        to->setDragEnabled(mTreeWidget->dragEnabled());
        to->setIndentation(mTreeWidget->indentation());
    }
    if (&target != this) {
        target.mIcons = mIcons;
        target.mIconSizes = mIconSizes;
    }
    target.mCheckBoxes = mCheckBoxes;
}

} // namespace jex::objects::ui
