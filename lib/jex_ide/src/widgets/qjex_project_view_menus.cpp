// The project view's menus: the context menus of both trees by the kind of item under the
// pointer, the tool bar's new-file menu and "Add to Project", the Delete key, and the commands
// that only read an item (open it, copy its path, show it with the system, list its folder
// again).

#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_ide/project/project_files.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

#include <tuple>

namespace jex::objects::ide {

namespace {

using MenuSlot = void (QJEXProjectView::*)();

int menuItemType(const QFilterTreeWidgetItem* item) {
    return item->data(0, ItemRole::Type).toInt();
}

} // namespace

void QJEXProjectView::connectCommands() {
    connect(mCategoryTree, &QWidget::customContextMenuRequested, this, &QJEXProjectView::performOnContextMenu);
    connect(mFileTree, &QWidget::customContextMenuRequested, this, &QJEXProjectView::performOnFileContextMenu);
    connect(mCategoryTree, &QJEXTreeWidget::keyPressed, this, &QJEXProjectView::performOnKeyPressed);
    // The new-file menu's entries, in the order the tool bar lists them.
    const MenuSlot newFileSlots[] = {&QJEXProjectView::menuNewForm,     &QJEXProjectView::menuNewDialog,
                                     &QJEXProjectView::menuNewClass,    &QJEXProjectView::menuNewJex,
                                     &QJEXProjectView::menuNewTextFile, &QJEXProjectView::menuNewResource};
    const QList<QAction*> entries = mNewFileButton->menu()->actions();
    for (int i = 0; i < entries.size() && i < int(std::size(newFileSlots)); ++i)
        connect(entries.at(i), &QAction::triggered, this, newFileSlots[i]);
    connect(mAddFileAction, &QAction::triggered, this, &QJEXProjectView::menuAddFile);
}

void QJEXProjectView::performOnContextMenu(const QPoint& position) {
    QFilterTreeWidgetItem* item = mCategoryTree->itemAt(position);
    if (!item)
        return;
    QMenu menu(mCategoryTree);
    const auto add = [&](QMenu& to, const char* text, MenuSlot slot) {
        connect(to.addAction(tr(text)), &QAction::triggered, this, slot);
    };
    // The category's new-file entry; the image and archive categories have none.
    const auto addNewFileEntry = [&](QFilterTreeWidgetItem* folder) {
        static const std::tuple<int, const char*, MenuSlot> kEntries[] = {
            {ItemType::FormFolder, QT_TR_NOOP("New form"), &QJEXProjectView::menuNewForm},
            {ItemType::DialogFolder, QT_TR_NOOP("New dialog"), &QJEXProjectView::menuNewDialog},
            {ItemType::ClassFolder, QT_TR_NOOP("New class file"), &QJEXProjectView::menuNewClass},
            {ItemType::JexFolder, QT_TR_NOOP("New JEX file"), &QJEXProjectView::menuNewJex},
            {ItemType::ResourceFolder, QT_TR_NOOP("New resource file"), &QJEXProjectView::menuNewResource},
            {ItemType::FileFolder, QT_TR_NOOP("New text file"), &QJEXProjectView::menuNewTextFile},
            {ItemType::PrintFormFolder, QT_TR_NOOP("New print form"), &QJEXProjectView::menuNewPrintForm},
        };
        const int folderType = folder ? menuItemType(folder) : 0;
        for (const auto& [type, text, slot] : kEntries)
            if (type == folderType) {
                add(menu, text, slot);
                menu.addSeparator();
            }
    };
    const int type = menuItemType(item);
    if (type == ItemType::Project) {
        QMenu* newFile = menu.addMenu(tr("New File"));
        add(*newFile, "Form", &QJEXProjectView::menuNewForm);
        add(*newFile, "Dialog", &QJEXProjectView::menuNewDialog);
        add(*newFile, "Print Form", &QJEXProjectView::menuNewPrintForm);
        add(*newFile, "Class", &QJEXProjectView::menuNewClass);
        add(*newFile, "JEX File", &QJEXProjectView::menuNewJex);
        add(*newFile, "Text File", &QJEXProjectView::menuNewTextFile);
        add(*newFile, "Resource", &QJEXProjectView::menuNewResource);
        menu.addSeparator();
        add(menu, "Add to Project...", &QJEXProjectView::menuAddFile);
        add(menu, "Release Project", &QJEXProjectView::menuReleaseProject);
    } else if (type == ItemType::UserFolder) {
        addNewFileEntry(categoryFolderOf(item));
        add(menu, "Create Folder...", &QJEXProjectView::menuCreateFolder);
        add(menu, "Change Name...", &QJEXProjectView::menuRenameFolder);
        menu.addSeparator();
        add(menu, "Remove", &QJEXProjectView::menuRelease);
    } else if ((type & kCategoryFolders) != 0) {
        addNewFileEntry(item);
        add(menu, "Create Folder...", &QJEXProjectView::menuCreateFolder);
    } else if (ItemType::isFile(type)) {
        if (type != ItemType::Archive)
            add(menu, "Open", &QJEXProjectView::menuOpenFile);
        add(menu, "Copy File Path", &QJEXProjectView::menuCopyPath);
        menu.addSeparator();
        add(menu, "Release", &QJEXProjectView::menuRelease);
    }
    if (!menu.isEmpty())
        menu.exec(mCategoryTree->viewport()->mapToGlobal(position));
}

void QJEXProjectView::performOnFileContextMenu(const QPoint& position) {
    QFilterTreeWidgetItem* item = mFileTree->itemAt(position);
    if (!item)
        return;
    QMenu menu(mFileTree);
    const auto add = [&](const char* text, MenuSlot slot) {
        connect(menu.addAction(tr(text)), &QAction::triggered, this, slot);
    };
    const int type = menuItemType(item);
    if (type == ItemType::Project) {
        add("Refresh", &QJEXProjectView::menuFileReload);
        add("Open in Explorer", &QJEXProjectView::menuFileShellOpen);
    } else if (type == ItemType::Directory) {
        add("Open in Explorer", &QJEXProjectView::menuFileShellOpen);
    } else {
        add("Open", &QJEXProjectView::menuFileOpenFile);
        add("Open with Association...", &QJEXProjectView::menuFileShellOpen);
        add("Copy File Path", &QJEXProjectView::menuFileCopyPath);
    }
    menu.exec(mFileTree->viewport()->mapToGlobal(position));
}

void QJEXProjectView::performOnKeyPressed(int key) {
    if (key == Qt::Key_Delete)
        menuRelease();
}

void QJEXProjectView::menuNewForm() {
    createNewFile(ItemType::Form);
}

void QJEXProjectView::menuNewDialog() {
    createNewFile(ItemType::Dialog);
}

void QJEXProjectView::menuNewPrintForm() {
    createNewFile(ItemType::PrintForm);
}

void QJEXProjectView::menuNewClass() {
    createNewFile(ItemType::Class);
}

void QJEXProjectView::menuNewJex() {
    createNewFile(ItemType::JexFile);
}

void QJEXProjectView::menuNewTextFile() {
    createNewFile(ItemType::File);
}

void QJEXProjectView::menuNewResource() {
    createNewFile(ItemType::Resource);
}

void QJEXProjectView::menuOpenFile() {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (!current)
        return;
    // A file never saved has no path to look up (an empty path would name the first folder):
    // it is handed on as new again, as its double click does.
    if (current->data(0, ItemRole::Path).toString().isEmpty())
        performOnItemDoubleClicked(current, 0);
    else
        openFromFileTree(current);
}

void QJEXProjectView::menuCopyPath() {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (!current)
        return;
    QApplication::clipboard()->setText(projectFolder(current).relativeFilePath(current->data(0, ItemRole::Path).toString()));
}

void QJEXProjectView::menuFileOpenFile() {
    if (QFilterTreeWidgetItem* current = mFileTree->currentItem())
        openFromFileTree(current);
}

void QJEXProjectView::menuFileCopyPath() {
    QFilterTreeWidgetItem* current = mFileTree->currentItem();
    if (!current)
        return;
    const QDir folder = QFileInfo(projectItemOf(current)->data(0, ItemRole::Path).toString()).dir();
    QApplication::clipboard()->setText(folder.relativeFilePath(current->data(0, ItemRole::Path).toString()));
}

void QJEXProjectView::menuFileShellOpen() {
    QFilterTreeWidgetItem* current = mFileTree->currentItem();
    if (!current)
        return;
    QString path = current->data(0, ItemRole::Path).toString();
    // A project root stands for the folder of its designer project file.
    if (menuItemType(current) == ItemType::Project)
        path = QFileInfo(path).absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QJEXProjectView::menuFileReload() {
    if (QFilterTreeWidgetItem* current = mFileTree->currentItem())
        refreshFileView(current->text(0), current->data(0, ItemRole::Path).toString());
}

} // namespace jex::objects::ide
