// How the object view builds its three trees: the live objects of a design-time actor, the
// elements of an XML document and the entries of an archive. Every build starts from an empty
// tree; nothing is updated in place.

#include <jex_ide/widgets/qjex_object_view.h>

#include <jex_ide/objects/virtual_class_object.h>
#include <jex_ide/objects/virtual_constant_object.h>
#include <jex_ide/objects/virtual_function_object.h>
#include <jex_ide/objects/virtual_method_object.h>
#include <jex_ide/objects/virtual_namespace_object.h>
#include <jex_ide/objects/virtual_property_object.h>

#include <jex/archive/archive.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/interfaces/lazy_children_interface.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/types/virtual_path.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QHeaderView>
#include <QSet>
#include <QStyle>

#include <map>
#include <vector>

namespace jex::objects::ide {

namespace {

using Object = Reference::Local<IJEXObject>;

const QColor kNotEditableGrey(128, 128, 128, 255);

// The kinds of the IDE's descriptions of a class document's members, told apart by their types.
enum class MemberKind { Namespace, Class, Function, Method, Property, Constant, Other };

MemberKind memberKind(const IJEXObject* object) {
    if (dynamic_cast<const virtual_classes::NamespaceObject*>(object))
        return MemberKind::Namespace;
    if (dynamic_cast<const virtual_classes::ClassObject*>(object))
        return MemberKind::Class;
    if (dynamic_cast<const virtual_classes::FunctionObject*>(object))
        return MemberKind::Function;
    if (dynamic_cast<const virtual_classes::MethodObject*>(object))
        return MemberKind::Method;
    if (dynamic_cast<const virtual_classes::PropertyObject*>(object))
        return MemberKind::Property;
    if (dynamic_cast<const virtual_classes::ConstantObject*>(object))
        return MemberKind::Constant;
    return MemberKind::Other;
}

void setObjectViewItem(QFilterTreeWidgetItem* item, const QString& name, const QString& classLabel,
                       const QString& hierarchy, const QString& pathName, bool actionable, const QString& dragText) {
    item->setText(0, name);
    item->setText(1, classLabel);
    item->setText(2, hierarchy);
    item->setData(0, QJEXObjectView::PathNameRole, pathName);
    item->setData(0, QJEXObjectView::ActionableRole, actionable);
    item->setData(0, QJEXObjectView::ClassNameRole, classLabel);
    item->setData(0, QJEXObjectView::DragTextRole, dragText);
}

// One rebuild of the live tree: the objects are read directly, the actor runs on this thread.
class LiveTreeBuild {
public:
    LiveTreeBuild(QJEXObjectView& view, bool hierarchical, const QString& remembered)
        : mView(view), mHierarchical(hierarchical), mClassDocument(view.documentType() == QJEXObjectView::ClassDocument),
          mRemembered(remembered) {}

    // A global instance is always top-level, named by its full path and without the class
    // document's naming.
    void addChild(const Object& child, QFilterTreeWidgetItem* parent, const QString& prefix, bool global) {
        bool editable = true;
        bool visible = true;
        long long arraySize = -1;
        if (!mClassDocument) {
            editable = DesignUtils::isObjectEditable(child);
            visible = DesignUtils::isObjectVisible(child);
            arraySize = DesignUtils::arraySize(child);
        }
        const QString ownName = child->name().str().q_str();
        if (ownName.startsWith(QLatin1Char('_')) || !visible)
            return; // with everything below it
        QFilterTreeWidgetItem* item = mHierarchical && parent && !global ? new QFilterTreeWidgetItem(parent)
                                                                          : new QFilterTreeWidgetItem(&mView.tree());
        QString classLabel = child->cls().name().str().q_str();
        QString name = ownName;
        if (arraySize >= 0)
            name += QLatin1Char('[') + QString::number(arraySize) + QLatin1Char(']');
        item->setIcon(0, mView.inheritedClassIcon(classLabel));
        if (classLabel == QLatin1String("__builtin::__FunctionObject"))
            classLabel = QStringLiteral("Function");

        QString pathName = child->makePathName(false).q_str();
        QString hierarchy = pathName;
        // A global instance keeps its full path: it is known by it everywhere.
        if (!global && hierarchy.startsWith(QLatin1String("root.")))
            hierarchy.remove(0, 5);
        QString childPrefix = global ? ownName : prefix + ownName;
        QString separator = QStringLiteral(".");
        if (mClassDocument && !global)
            classDocumentNaming(child, prefix, ownName, name, classLabel, separator, pathName, hierarchy, childPrefix);

        setObjectViewItem(item, name, classLabel, hierarchy, pathName, editable, hierarchy);
        if (!editable)
            for (int column : {1, 2, 0})
                item->setForeground(column, QBrush(kNotEditableGrey));
        if (!mRemembered.isEmpty() && pathName == mRemembered)
            restore = item;
        addChildren(child, item, childPrefix + separator);
    }

    void addChildren(const Object& object, QFilterTreeWidgetItem* parent, const QString& prefix) {
        // Collected first: building an item must not run inside the object's own enumeration.
        std::vector<Object> children;
        IJEXLazyChildren::makeChildObjectsOf(*object);
        object->enumChildren([&children](Object&& child) { children.push_back(std::move(child)); },
                             IJEXObject::EnumChildrenMode::WithArrayElements);
        for (const Object& child : children)
            if (child)
                addChild(child, parent, prefix, false);
    }

    QFilterTreeWidgetItem* restore = nullptr;

private:
    // Class documents show their members by kind, joined as the script names them: "::" after
    // a namespace, "." before anything else.
    void classDocumentNaming(const Object& child, const QString& prefix, const QString& ownName, QString& name,
                             QString& classLabel, QString& separator, QString& pathName, QString& hierarchy,
                             QString& childPrefix) const {
        childPrefix = prefix;
        const MemberKind kind = memberKind(child.get());
        switch (kind) {
        case MemberKind::Namespace:
            classLabel = static_cast<const virtual_classes::NamespaceObject*>(child.get())->isPackage()
                             ? QStringLiteral("Package")
                             : QStringLiteral("Namespace");
            separator = QStringLiteral("::");
            break;
        case MemberKind::Class:
            classLabel = QStringLiteral("Class");
            break;
        case MemberKind::Function:
            classLabel = QStringLiteral("Function");
            break;
        case MemberKind::Method:
            classLabel = QStringLiteral("Method");
            if (ownName == QLatin1String("<init>"))
                name = QCoreApplication::translate("jex::objects::ide::QJEXObjectView", "<Constructor>");
            break;
        case MemberKind::Property:
            classLabel = QStringLiteral("Property");
            break;
        case MemberKind::Constant:
            classLabel = QStringLiteral("Constant");
            break;
        case MemberKind::Other:
            break;
        }
        const bool joinsByDot =
            kind == MemberKind::Function || kind == MemberKind::Constant || kind == MemberKind::Other;
        if (joinsByDot && childPrefix.endsWith(QLatin1String("::")))
            childPrefix.replace(childPrefix.size() - 2, 2, QStringLiteral("."));
        childPrefix += ownName;
        pathName = childPrefix;
        hierarchy = childPrefix;
    }

    QJEXObjectView& mView;
    const bool mHierarchical;
    const bool mClassDocument;
    const QString mRemembered;
};

} // namespace

void QJEXObjectView::rebuildLiveTree(bool hierarchical) {
    const QFilterTreeWidgetItem* current = mTree.currentItem();
    const QString remembered = current ? current->data(0, PathNameRole).toString() : QString();
    // The items the person opened stay open when the tree is built again (after each undo, say).
    QSet<QString> opened;
    for (QFilterTreeWidgetItemIterator it(&mTree); *it; ++it)
        if ((*it)->isExpanded())
            opened.insert((*it)->data(0, PathNameRole).toString());
    mTree.clear();
    ActorContext* context = viewContext();
    if (!context)
        return;

    LiveTreeBuild build(*this, hierarchical, remembered);
    const Reference::Local<IJEXObject> root = context->rootObject();
    QFilterTreeWidgetItem* rootItem = nullptr;
    if (hierarchical && mDocumentType != ClassDocument) {
        rootItem = new QFilterTreeWidgetItem(&mTree);
        rootItem->setIcon(0, classIcon(QStringLiteral("JEX::Common::UI::Root"), true));
        const QString rootPath = root->makePathName(false).q_str();
        const QString rootClass = root->cls().name().str().q_str();
        rootItem->setText(0, QStringLiteral("//"));
        rootItem->setText(1, rootClass);
        rootItem->setData(0, PathNameRole, rootPath);
        rootItem->setData(0, ActionableRole, true);
        rootItem->setData(0, ClassNameRole, rootClass);
        rootItem->setData(0, DragTextRole, rootPath);
        if (rootPath == remembered)
            build.restore = rootItem;
    }
    build.addChildren(root, rootItem, QString());

    std::vector<Reference::Local<IJEXObject>> globals;
    for (const auto& entry : context->objectManager().getAllGlobalInstances())
        if (Reference::Local<IJEXObject> instance = entry.second.toLocal())
            globals.push_back(std::move(instance));
    for (const Reference::Local<IJEXObject>& instance : globals)
        build.addChild(instance, nullptr, QString(), true);

    if (hierarchical) {
        bool reopened = false;
        for (QFilterTreeWidgetItemIterator it(&mTree); *it; ++it)
            if (opened.contains((*it)->data(0, PathNameRole).toString())) {
                mTree.expandItem(*it);
                reopened = true;
            }
        // A tree met for the first time opens its first item alone.
        if (!reopened)
            if (QFilterTreeWidgetItem* first = mTree.topLevelItem(0))
                mTree.expandItem(first);
    } else {
        mTree.expandAll();
        mTree.sortItems(0, Qt::AscendingOrder);
    }
    if (build.restore)
        setCurrentItemQuietly(build.restore);
}

QIcon QJEXObjectView::inheritedClassIcon(const QString& className) {
    ActorContext* context = viewContext();
    for (const Class* cls = context ? context->classManager().find(qname_t::fromString(string_t(className))) : nullptr;
         cls;) {
        const QIcon icon = classIcon(cls->name().str().q_str(), false);
        if (!icon.isNull())
            return icon;
        const qname_t& base = cls->spec().super();
        cls = base.str().empty() ? nullptr : context->classManager().find(base);
    }
    // Every row shows an icon, as the class view does: a row without one would stand its name
    // an icon's width left of its siblings'.
    return classIcon(className, true);
}

// --- XML documents ---

namespace {

void addXmlElement(QJEXObjectView& view, const QDomElement& element, QFilterTreeWidgetItem* parent,
                   const QString& prefix) {
    auto* item = parent ? new QFilterTreeWidgetItem(parent) : new QFilterTreeWidgetItem(&view.tree());
    const QString tag = element.tagName();
    const QString pathName = element.attribute(QStringLiteral("line")) + QLatin1Char(',') +
                             element.attribute(QStringLiteral("column"));
    const QString hierarchy = prefix.isEmpty() ? tag : prefix + QStringLiteral("::") + tag;
    setObjectViewItem(item, tag, QString(), hierarchy, pathName, true, hierarchy);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        addXmlElement(view, child, item, hierarchy);
}

} // namespace

void QJEXObjectView::showXmlTree(const std::shared_ptr<Actor>& actor, std::int32_t documentType,
                                 const QDomDocument& document) {
    mActor = actor;
    mDocumentType = documentType;
    showNamesOnly();
    mTree.clear();
    const QDomElement root = document.documentElement();
    if (!root.isNull())
        addXmlElement(*this, root, nullptr, QString());
    mTree.expandAll();
}

// --- archives ---

void QJEXObjectView::showArchiveTree(const archive::Archive& archive, const QString& archivePath) {
    mActor.reset();
    mDocumentType = ArchiveDocument;
    showNamesOnly();
    mTree.clear();

    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    // Folders are made once, the first time an entry lies below them.
    std::map<VirtualPath, QFilterTreeWidgetItem*> folders;
    const std::function<QFilterTreeWidgetItem*(const VirtualPath&)> folderItem =
        [&](const VirtualPath& path) -> QFilterTreeWidgetItem* {
        if (path.count() == 0)
            return nullptr;
        const auto found = folders.find(path);
        if (found != folders.end())
            return found->second;
        QFilterTreeWidgetItem* parent = folderItem(path.makeSubpath(0, path.count() - 1));
        auto* item = parent ? new QFilterTreeWidgetItem(parent) : new QFilterTreeWidgetItem(&mTree);
        item->setIcon(0, folderIcon);
        setObjectViewItem(item, path.last().q_str(), QString(), QString(), QString(), false,
                          archivePath + path.toString().q_str());
        folders.emplace(path, item);
        return item;
    };
    for (const archive::Archive::EntryPtr& entry : archive.getEntryList()) {
        const VirtualPath path = entry->entryName();
        if (path.count() == 0)
            continue;
        const QString entryPath = path.toString().q_str();
        QFilterTreeWidgetItem* parent = folderItem(path.makeSubpath(0, path.count() - 1));
        auto* item = parent ? new QFilterTreeWidgetItem(parent) : new QFilterTreeWidgetItem(&mTree);
        item->setIcon(0, fileIcon);
        setObjectViewItem(item, path.last().q_str(), QString(), QString(), entryPath, true, archivePath + entryPath);
    }
    if (QFilterTreeWidgetItem* first = mTree.topLevelItem(0))
        mTree.expandItem(first);
}

} // namespace jex::objects::ide
