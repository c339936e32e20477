// The item operations of the project view's category tree that the project files share.

#include <jex_ide/project/project_tree.h>

#include <jex_ide/widgets/project_item.h>

#include <jexrt/widgets/filter_tree_widget.h>
#include <jexrt/widgets/message_box.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QUrl>
#include <QUuid>

#include <utility>

namespace jex::objects::ide {

namespace {

// Where an item's children are sorted after a change: the header's column and order.
void sortByHeader(QFilterTreeWidgetItem* parent) {
    QFilterTreeWidget* tree = parent ? parent->treeWidget() : nullptr;
    if (!tree)
        return;
    const int column = tree->header()->sortIndicatorSection();
    parent->sortChildren(column < 0 ? 0 : column, tree->header()->sortIndicatorOrder());
}

QHash<int, QIcon>* sItemIcons = nullptr;

// One icon of each kind for all items: the style makes a new icon on every call, its pixmaps
// of each size loaded (about 70 KB), which every item of a project of thousands would hold.
const QIcon& itemIcon(QStyle::StandardPixmap which) {
    if (!sItemIcons) {
        sItemIcons = new QHash<int, QIcon>;
        // Released with the application, as its other pixmaps are.
        qAddPostRoutine([] { delete std::exchange(sItemIcons, nullptr); });
    }
    auto found = sItemIcons->find(which);
    if (found == sItemIcons->end())
        found = sItemIcons->insert(which, QApplication::style()->standardIcon(which));
    return *found;
}

} // namespace

QString projectViewText(const char* source) {
    return QCoreApplication::translate("jex::objects::ide::QJEXProjectView", source);
}

void showProjectMessage(const ProjectViewHooks& hooks, QMessageBox::Icon icon, const char* text) {
    showProjectMessage(hooks, icon, projectViewText(text));
}

void showProjectMessage(const ProjectViewHooks& hooks, QMessageBox::Icon icon, const QString& shown) {
    if (hooks.message) {
        hooks.message(icon, shown);
        return;
    }
    showMessageBox(hooks.parent, icon, QStringLiteral("Quillon"), shown);
}

QString projectPathKey(const QString& path) {
    return QUrl::fromLocalFile(path).toString().toCaseFolded();
}

bool isSameProjectPath(const QString& a, const QString& b) {
    return projectPathKey(a) == projectPathKey(b);
}

bool isInsideProjectFolder(const QDir& folder, const QString& path) {
    const QString root = QDir::cleanPath(folder.absolutePath());
    const QString file = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return file.startsWith(prefix, Qt::CaseSensitive) && file.size() > prefix.size();
}

QFilterTreeWidgetItem* projectItemOf(QFilterTreeWidgetItem* item) {
    while (item && item->parent())
        item = item->parent();
    return item;
}

QDir projectFolder(const QFilterTreeWidgetItem* item) {
    const QFilterTreeWidgetItem* project = projectItemOf(const_cast<QFilterTreeWidgetItem*>(item));
    const QString path = project ? project->data(0, ItemRole::Path).toString() : QString();
    return QFileInfo(path).absoluteDir();
}

QFilterTreeWidgetItem* findProjectItem(const QFilterTreeWidget& tree, const QString& projectPath) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QFilterTreeWidgetItem* item = tree.topLevelItem(i);
        if (isSameProjectPath(item->data(0, ItemRole::Path).toString(), projectPath))
            return item;
    }
    return nullptr;
}

void showProjectItem(QFilterTreeWidget& tree, QFilterTreeWidgetItem* project) {
    tree.setCurrentItem(project);
    tree.expandItem(project);
    tree.scrollToItem(project, QAbstractItemView::PositionAtTop);
}

QList<QFilterTreeWidgetItem*> findItemsByRole(QFilterTreeWidgetItem* item, int role, const QVariant& value) {
    QList<QFilterTreeWidgetItem*> found;
    if (!item)
        return found;
    const QVariant data = item->data(0, role);
    const bool matches = role == ItemRole::Path ? isSameProjectPath(data.toString(), value.toString()) : data == value;
    if (matches)
        found.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        found.append(findItemsByRole(item->child(i), role, value));
    return found;
}

namespace {

void addPathKeys(QFilterTreeWidgetItem* item, QHash<QString, QFilterTreeWidgetItem*>& index) {
    const QString path = item->data(0, ItemRole::Path).toString();
    if (!path.isEmpty()) {
        const QString key = projectPathKey(path);
        if (!index.contains(key))
            index.insert(key, item);
    }
    for (int i = 0; i < item->childCount(); ++i)
        addPathKeys(item->child(i), index);
}

} // namespace

QHash<QString, QFilterTreeWidgetItem*> itemsByPathKey(QFilterTreeWidgetItem* item) {
    QHash<QString, QFilterTreeWidgetItem*> index;
    if (item)
        addPathKeys(item, index);
    return index;
}

QList<QFilterTreeWidgetItem*> collectItems(QFilterTreeWidgetItem* item, int typeOrMask) {
    QList<QFilterTreeWidgetItem*> found;
    if (!item)
        return found;
    const int type = item->data(0, ItemRole::Type).toInt();
    const bool isMask = typeOrMask == 0xFF || typeOrMask == ItemType::Directory || typeOrMask == ItemType::FileMask;
    if (isMask ? (type & typeOrMask) != 0 : type == typeOrMask)
        found.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        found.append(collectItems(item->child(i), typeOrMask));
    return found;
}

QFilterTreeWidgetItem* addFileItem(const ProjectViewHooks& hooks, QFilterTreeWidgetItem* parent, int type,
                                   const QString& path) {
    auto* item = new QFilterTreeWidgetItem(parent, type);
    item->setIcon(0, itemIcon(QStyle::SP_FileIcon));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    item->setData(0, ItemRole::Type, type);
    item->setData(0, ItemRole::Path, path);
    item->setData(0, ItemRole::Id, QUuid::createUuid().toString());
    if (hooks.fileItemAdded)
        hooks.fileItemAdded(item);
    return item;
}

QFilterTreeWidgetItem* addFolderItem(QFilterTreeWidgetItem* parent, int type, const QString& text, bool draggable) {
    auto* item = new QFilterTreeWidgetItem(parent, type);
    item->setIcon(0, itemIcon(QStyle::SP_DirClosedIcon));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (draggable)
        flags |= Qt::ItemIsDragEnabled;
    item->setFlags(flags);
    item->setText(0, text);
    item->setData(0, ItemRole::Type, type);
    return item;
}

void updateItemText(QFilterTreeWidgetItem* item) {
    setItemTexts(item);
    sortByHeader(item->parent());
}

void setItemTexts(QFilterTreeWidgetItem* item) {
    setItemTexts(item, projectFolder(item));
}

void setItemTexts(QFilterTreeWidgetItem* item, const QDir& folder) {
    const QString path = item->data(0, ItemRole::Path).toString();
    const QString relative = path.isEmpty() ? QString() : folder.relativeFilePath(path);
    const QString name = item->data(0, ItemRole::Name).toString();
    if (ItemType::isDesign(item->data(0, ItemRole::Type).toInt())) {
        item->setText(0, name);
        item->setText(1, relative);
        item->setToolTip(0, relative);
    } else {
        const QString shown = relative.isEmpty() ? name : relative;
        item->setText(0, shown);
        item->setToolTip(0, shown);
    }
}

} // namespace jex::objects::ide
