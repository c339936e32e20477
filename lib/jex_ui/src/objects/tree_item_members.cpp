// The TreeItem's script face: its declaration, its properties and its methods.

#include <jex_ui/objects/tree_item_object.h>

#include <jex_ui/objects/tree_view_object.h>

#include "base/ui_declaration.h"

#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QScrollBar>

#include <any>

namespace jex::objects::ui {

using namespace constants;

namespace {

ConstantSpec treeItemConstant(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
}

Variant treeItemVariant(const Reference::Local<TreeItemObject>& item) {
    return item ? Variant(IJEXObject::LocalReference(item)) : Variant();
}

} // namespace

const ClassSpec& TreeItemObject::spec() {
    using namespace ConnectionRule;
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    constexpr PropertyModifier Link = PropertyModifier::Readable | PropertyModifier::NoSave;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::TreeItem"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::AccessorClass | ClassFeature::Indirect,
        {ParentRuleSet(Condition(), {Rule(className(u"JEX::Common::UI::TreeView")),
                                     Rule(className(u"JEX::Common::UI::TreeItem"))})},
        {},
        {EnumSpec(ApiInfo(1), sym(u"TreeItemFindType"), EnumType::Flag,
                  {treeItemConstant(u"FIND_VALUE", FIND_VALUE), treeItemConstant(u"FIND_TITLE", FIND_TITLE),
                   treeItemConstant(u"FIND_ID", FIND_ID), treeItemConstant(u"FIND_ALL", FIND_ALL)})},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
            declareProperty(ApiInfo(1), u"title", RW, u"str"),
            declareProperty(ApiInfo(1), u"closeIcon", RW, u"int"),
            declareProperty(ApiInfo(1), u"openIcon", RW, u"int"),
            declareProperty(ApiInfo(1), u"selected", RW, u"bool"),
            declareProperty(ApiInfo(1), u"expanded", RW, u"bool"),
            declareProperty(ApiInfo(1), u"next", Link, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"prev", Link, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"child", Link, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"parent", Link, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"nextVisible", Link, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"prevVisible", Link, u"JEX::Common::UI::TreeItem ?"),
            declareProperty(ApiInfo(1), u"id", R, u"int"),
            declareProperty(ApiInfo(1), u"toolTip", RW, u"str"),
            declareProperty(ApiInfo(1), u"checked", RW, u"bool"),
            declareProperty(ApiInfo(1), u"owner", Link, u"JEX::Common::UI::TreeView ?"),
        },
        {
            declareMethod(ApiInfo(1), u"append", MM::None,
                          {signature(u"JEX::Common::UI::TreeItem ? (string title)"),
                           signature(u"JEX::Common::UI::TreeItem ? (XmlDocument doc)")}),
            declareMethod(ApiInfo(1), u"insert", MM::None,
                          {signature(u"JEX::Common::UI::TreeItem ? (string title)"),
                           signature(u"JEX::Common::UI::TreeItem ? (XmlDocument doc)")}),
            declareMethod(ApiInfo(1), u"delete", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"deleteChild", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"findItem", MM::Constant,
                          signature(u"JEX::Common::UI::TreeItem ? (_prim data[, int option])")),
            declareMethod(ApiInfo(1), u"findItems", MM::Constant,
                          signature(u"JEX::Common::UI::TreeItem[] ([_prim data[, int option]])")),
            declareMethod(ApiInfo(1), u"ensureVisible", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"editLabel", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"expandAll", MM::None, signature(u"void ([bool expand])")),
        },
        {}, sym(u"value"), {{className(u"ide.parent.allow"), std::any(className(u"JEX::Common::UI::TreeView"))}});
    return spec;
}

std::unique_ptr<Class> TreeItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(
                Reference::Local<TreeItemObject>::make(c, k, name, false, static_cast<QTreeWidgetItem*>(nullptr)));
        },
        {});
    bindProperties(*cls);
    const auto bind = [&](const char16_t* name, Variant (TreeItemObject::*member)(Args&&)) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [member](IJEXObject* o, Args&& args) { return (static_cast<TreeItemObject*>(o)->*member)(std::move(args)); },
            NodeType::Normal);
    };
    bind(u"insert", &TreeItemObject::fncInsert);
    bind(u"append", &TreeItemObject::fncAppend);
    bind(u"delete", &TreeItemObject::fncDelete);
    bind(u"deleteChild", &TreeItemObject::fncDeleteChild);
    bind(u"findItem", &TreeItemObject::fncFindItem);
    bind(u"findItems", &TreeItemObject::fncFindItems);
    bind(u"ensureVisible", &TreeItemObject::fncEnsureVisible);
    bind(u"editLabel", &TreeItemObject::fncEditLabel);
    bind(u"expandAll", &TreeItemObject::fncExpandAll);
    return cls;
}

void TreeItemObject::bindProperties(Class& cls) {
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> TreeItemObject& { return *static_cast<TreeItemObject*>(o); };
    const auto text = [](const QString& s) { return Variant(Primitive::String(string_t(s))); };
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    const auto boolean = [](bool b) { return Variant(Primitive::Boolean(b)); };
    // The object of a Qt item found from this item, empty for the root item where it says so.
    const auto link = [&cls, of](const char16_t* name, bool noneForRoot, QTreeWidgetItem* (*step)(QTreeWidgetItem*)) {
        cls.registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, noneForRoot, step](IJEXObject* o) {
                TreeItemObject& t = of(o);
                if ((noneForRoot && t.mIsRootItem) || !t.hasLiveItem())
                    return Variant();
                return treeItemVariant(getJexObjectFromQt(step(t.mItem)));
            },
            {}, TypeInfo::Unspecified(), N);
    };
    cls.registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(of(o).values().value); },
        [of](IJEXObject* o, Variant&& v) { of(o).values().value = v.toPrimitive(); }, TypeInfo::Unspecified(), N);
    cls.registerMemberProperty(
        sym(u"title"), 1, [of, text](IJEXObject* o) { return text(of(o).hasLiveItem() ? of(o).mItem->text(0) : QString()); },
        [of](IJEXObject* o, Variant&& v) {
            if (of(o).hasLiveItem())
                of(o).mItem->setText(0, v.toString().q_str());
        },
        TypeInfo::String(false), N);
    cls.registerMemberProperty(
        sym(u"closeIcon"), 1, [of, integer](IJEXObject* o) { return integer(of(o).values().closeIcon); },
        [of](IJEXObject* o, Variant&& v) {
            TreeItemObject& t = of(o);
            const std::int64_t index = v.toInteger();
            if (index == t.values().closeIcon)
                return;
            t.values().closeIcon = index;
            if (t.hasLiveItem() && !t.mItem->isExpanded())
                t.updateIcon();
        },
        TypeInfo::Integer(false), N);
    cls.registerMemberProperty(
        sym(u"openIcon"), 1, [of, integer](IJEXObject* o) { return integer(of(o).values().openIcon); },
        [of](IJEXObject* o, Variant&& v) {
            TreeItemObject& t = of(o);
            const std::int64_t index = v.toInteger();
            if (index == t.values().openIcon)
                return;
            t.values().openIcon = index;
            if (t.hasLiveItem() && t.mItem->isExpanded())
                t.updateIcon();
        },
        TypeInfo::Integer(false), N);
    cls.registerMemberProperty(
        sym(u"selected"), 1,
        [of, boolean](IJEXObject* o) {
            const Reference::Local<TreeViewObject> view = of(o).getTree();
            return boolean(view && !of(o).mIsRootItem && view->getSelected(of(o).mItem));
        },
        [of](IJEXObject* o, Variant&& v) {
            TreeItemObject& t = of(o);
            const Reference::Local<TreeViewObject> view = t.getTree();
            if (!view || t.mIsRootItem)
                return;
            if (v.toBoolean())
                view->selectItem(t.mItem);
            else
                view->deselectItem(t.mItem);
        },
        TypeInfo::Boolean(false), N);
    cls.registerMemberProperty(
        sym(u"expanded"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).hasLiveItem() && of(o).mItem->isExpanded()); },
        [of](IJEXObject* o, Variant&& v) {
            TreeItemObject& t = of(o);
            const bool expand = v.toBoolean();
            if (!t.hasLiveItem() || expand == t.mItem->isExpanded())
                return;
            t.mItem->setExpanded(expand);
            t.updateIcon();
        },
        TypeInfo::Boolean(false), N);
    link(u"next", true, &TreeItemObject::getNextItemQt);
    link(u"prev", true, &TreeItemObject::getPrevItemQt);
    link(u"child", false, &TreeItemObject::getFirstChildItemQt);
    cls.registerMemberProperty(
        sym(u"parent"), 1,
        [of](IJEXObject* o) {
            TreeItemObject& t = of(o);
            if (t.mIsRootItem)
                return treeItemVariant(Reference::Local<TreeItemObject>(t.handleId()));
            if (QTreeWidgetItem* parent = getParentItemQt(t.mItem))
                return treeItemVariant(getJexObjectFromQt(parent));
            return Variant();
        },
        {}, TypeInfo::Unspecified(), N);
    link(u"nextVisible", true, &TreeItemObject::getNextVisibleItemQt);
    link(u"prevVisible", true, &TreeItemObject::getPrevVisibleItemQt);
    cls.registerMemberProperty(
        sym(u"id"), 1, [of, integer](IJEXObject* o) { return integer(std::int64_t(of(o).getId().id())); }, {},
        TypeInfo::Integer(false), N);
    cls.registerMemberProperty(
        sym(u"toolTip"), 1,
        [of, text](IJEXObject* o) { return text(of(o).hasLiveItem() ? of(o).mItem->toolTip(0) : QString()); },
        [of](IJEXObject* o, Variant&& v) {
            if (of(o).hasLiveItem())
                of(o).mItem->setToolTip(0, v.toString().q_str());
        },
        TypeInfo::String(false), N);
    cls.registerMemberProperty(
        sym(u"checked"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).values().checked); },
        [of](IJEXObject* o, Variant&& v) {
            of(o).values().checked = v.toBoolean();
            of(o).updateCheckBox();
        },
        TypeInfo::Boolean(false), N);
    cls.registerMemberProperty(
        sym(u"owner"), 1,
        [of](IJEXObject* o) {
            const Reference::Local<TreeViewObject> view = of(o).getTree();
            return view ? Variant(LocalReference(view)) : Variant();
        },
        {}, TypeInfo::Unspecified(), N);
}

// --- making items ---

QTreeItem* TreeItemObject::createItemQt(QTreeWidgetItem* parent, const QString& title) const {
    auto* item = new QTreeItem(parent, title);
    item->values.value = variantToSubtype(Variant(Primitive::String(string_t())));
    item->values.id = TreeViewObject::issueItemId();
    return item;
}

Reference::Local<TreeItemObject> TreeItemObject::createItem(QTreeWidgetItem* parent, const string_t& title) {
    QTreeItem* item = createItemQt(parent, title.q_str());
    const Class& cls = Class::getClassFromSpec(context(), spec());
    return Reference::Local<TreeItemObject>::make(context(), cls, symbol_t(), false, static_cast<QTreeWidgetItem*>(item));
}

// The new items of one call: a title, a document, or a copy of a tree item.
TreeItemObject::NewItems TreeItemObject::createItemsFromArgument(Variant&& argument, QTreeWidgetItem* parent) {
    NewItems made;
    if (argument.isString() || argument.isNativeString()) {
        made.made = createItem(parent, argument.toString());
        return made;
    }
    const LocalReference object = Variant(argument).toReference(context(), TypeInfo());
    if (QDomDocument document; documentOfArgument(object, document)) {
        const Reference::Local<TreeViewObject> view = getTree();
        made.document = createItemsFromDocument(document, view.get());
        return made;
    }
    if (auto* item = object ? dynamic_cast<TreeItemObject*>(object.get()) : nullptr) {
        const LocalReference copy = item->clone();
        if (auto* copied = copy ? dynamic_cast<TreeItemObject*>(copy.get()) : nullptr)
            made.made = Reference::Local<TreeItemObject>(copied->handleId());
        return made;
    }
    const Primitive primitive = argument.toPrimitive();
    if (primitive.isString() || primitive.isNativeString())
        made.made = createItem(parent, primitive.toString());
    return made;
}

Variant TreeItemObject::fncAppend(Args&& args) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncAppend()");
    JEX_ASSERT(args.size() == 1);
    const bool title = args[0].isString() || args[0].isNativeString();
    NewItems made = createItemsFromArgument(std::move(args[0]), mItem);
    if (!made.document.isEmpty()) {
        // A root item whose widget is gone takes no items.
        if (!hasLiveItem()) {
            qDeleteAll(made.document);
            return Variant();
        }
        // The document's items took the view's flags and images when they were made.
        mItem->addChildren(made.document);
        return Variant(LocalReference(getJexObjectFromQt(made.document.front())));
    }
    if (!made.made)
        return Variant();
    Log::v(LogType::ClsLib, [&](QTextStream& s) {
        s << "TreeItemObject::fncAppend(): itemId=" << made.made->getId().id() << ", title=" << made.made->mItem->text(0);
    });
    appendChild(LocalReference(made.made), symbol_t(), Handle::Id());
    if (title) {
        made.made->updateCheckBox();
        made.made->updateEditable();
    } else {
        refreshSubtree();
    }
    return Variant(LocalReference(made.made));
}

// The new items stand right before this item among the Qt children and among the parent's
// child objects.
Variant TreeItemObject::fncInsert(Args&& args) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncInsert()");
    JEX_ASSERT(args.size() == 1);
    const Reference::Local<TreeItemObject> parent = parentItem();
    if (!parent)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    QTreeWidgetItem* parentQt = mItem->parent();
    if (!parentQt && mItem->treeWidget())
        parentQt = mItem->treeWidget()->invisibleRootItem();
    if (!parentQt)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const int index = parentQt->indexOfChild(mItem);
    const bool title = args[0].isString() || args[0].isNativeString();
    NewItems made = createItemsFromArgument(std::move(args[0]), nullptr);
    if (!made.document.isEmpty()) {
        parentQt->insertChildren(index, made.document);
        return Variant(LocalReference(getJexObjectFromQt(made.document.front())));
    }
    if (!made.made)
        return Variant();
    Log::v(LogType::ClsLib, [&](QTextStream& s) {
        s << "TreeItemObject::fncInsert(): itemId=" << made.made->getId().id() << ", title=" << made.made->mItem->text(0);
    });
    parentQt->insertChild(index, made.made->mItem);
    parent->appendChild(LocalReference(made.made), symbol_t(), handleId());
    if (title) {
        made.made->updateCheckBox();
        made.made->updateEditable();
    } else {
        parent->refreshSubtree();
    }
    return Variant(LocalReference(made.made));
}

Variant TreeItemObject::fncDelete(Args&&) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncDelete()");
    if (mIsRootItem)
        unlinkAllDescendant();
    else
        unlinkFromParent();
    return Variant();
}

Variant TreeItemObject::fncDeleteChild(Args&&) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncDeleteChild()");
    unlinkAllDescendant();
    return Variant();
}

Variant TreeItemObject::fncFindItem(Args&& args) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncFindItem()");
    JEX_ASSERT(1 <= args.size() && args.size() <= 2);
    const std::int64_t option = args.size() > 1 && !args[1].isVoid() ? args[1].toInteger() : std::int64_t(FIND_VALUE);
    return treeItemVariant(getJexObjectFromQt(findItem(args[0].toPrimitive(), option, 1, 0)));
}

Variant TreeItemObject::fncFindItems(Args&& args) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncFindItems()");
    JEX_ASSERT(args.size() <= 2);
    Primitive data;
    std::int64_t option = FIND_ALL;
    if (!args.empty() && !args[0].isVoid()) {
        data = args[0].toPrimitive();
        option = args.size() > 1 && !args[1].isVoid() ? args[1].toInteger() : std::int64_t(FIND_VALUE);
    }
    std::vector<QTreeWidgetItem*> found;
    findItems(data, option, 1, 0, found);
    LocalReference made = context().makeArrayObject();
    auto* array = dynamic_cast<core::ArrayObject*>(made.get());
    JEX_ASSERT_X(array != nullptr, "# the Array class makes arrays");
    array->reserveArrayElements(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        array->setArrayElement(std::int64_t(i), treeItemVariant(getJexObjectFromQt(found[i])));
    return Variant(std::move(made));
}

// Scrolls the item into view; an item right of the viewport's centre is brought to it.
Variant TreeItemObject::fncEnsureVisible(Args&&) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncEnsureVisible()");
    const Reference::Local<TreeViewObject> view = getTree();
    QTreeWidgetWithDrag* tree = view ? view->treeWidget() : nullptr;
    if (!tree || mIsRootItem)
        return Variant();
    tree->scrollToItem(mItem, QAbstractItemView::EnsureVisible);
    const QRect r = tree->visualItemRect(mItem);
    const QRect v = tree->viewport()->rect();
    if (v.center().x() < r.x())
        tree->horizontalScrollBar()->setValue(std::max(0, r.x() - v.width() / 2));
    return Variant();
}

Variant TreeItemObject::fncEditLabel(Args&&) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncEditLabel()");
    const Reference::Local<TreeViewObject> view = getTree();
    if (QTreeWidgetWithDrag* tree = view ? view->treeWidget() : nullptr; tree && !mIsRootItem)
        tree->editItem(mItem, 0);
    return Variant();
}

Variant TreeItemObject::fncExpandAll(Args&& args) {
    Log::v(LogType::ClsLib, u"TreeItemObject::fncExpandAll()");
    JEX_ASSERT(args.size() <= 1);
    expandAll(args.empty() || args[0].isVoid() ? true : args[0].toBoolean());
    return Variant();
}

} // namespace jex::objects::ui
