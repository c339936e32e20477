// What the project view does on the user's actions in its trees: selections (which also
// decide where a dragged item may be dropped), double clicks, keys, drags, header clicks and
// switching between the trees, and the preview of the selected file.

#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_ide/project/project_templates.h>
#include <jex_ide/widgets/qjex_label_widget.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>

#include <QHeaderView>
#include <QMimeData>
#include <QStackedLayout>

namespace jex::objects::ide {

namespace {

void setDropEnabled(QFilterTreeWidgetItem* item, bool on) {
    const Qt::ItemFlags flags = item->flags();
    const Qt::ItemFlags wanted = on ? flags | Qt::ItemIsDropEnabled : flags & ~Qt::ItemIsDropEnabled;
    if (wanted != flags)
        item->setFlags(wanted);
}

symbol_t entryIdOf(const QFilterTreeWidgetItem* item) {
    return symbol_t(string_t(item->data(0, ItemRole::Id).toString()));
}

bool isFileItem(const QFilterTreeWidgetItem* item) {
    return item && ItemType::isFile(item->data(0, ItemRole::Type).toInt());
}

} // namespace

void QJEXProjectView::performOnCategoryView() {
    mPages->setCurrentIndex(0);
    performOnItemSelectionChanged();
}

void QJEXProjectView::performOnFileView() {
    mPages->setCurrentIndex(1);
    performOnFileItemSelectionChanged();
}

void QJEXProjectView::performOnItemSelectionChanged() {
    const QList<QFilterTreeWidgetItem*> selected = mCategoryTree->selectedItems();
    if (selected.isEmpty())
        return;
    QFilterTreeWidgetItem* item = selected.front();
    QFilterTreeWidgetItem* project = projectItemOf(item);
    for (QFilterTreeWidgetItem* folder : collectItems(project, kAllFolders))
        setDropEnabled(folder, false);
    // A dragged item may land only on another folder of its own category.
    const int type = item->data(0, ItemRole::Type).toInt();
    if (ItemType::isFile(type) || type == ItemType::UserFolder) {
        QFilterTreeWidgetItem* category = categoryFolderOf(item);
        if (category) {
            if (category != item->parent())
                setDropEnabled(category, true);
            for (QFilterTreeWidgetItem* folder : collectItems(category, ItemType::UserFolder))
                if (folder != item->parent() && folder != item)
                    setDropEnabled(folder, true);
        }
    }
    emit selectItem(entryIdOf(item), type, item->data(0, ItemRole::Path).toString(),
                    project->data(0, ItemRole::Path).toString());
    updatePreview(item);
}

void QJEXProjectView::performOnFileItemSelectionChanged() {
    const QList<QFilterTreeWidgetItem*> selected = mFileTree->selectedItems();
    QFilterTreeWidgetItem* shown = nullptr;
    if (!selected.isEmpty() && isFileItem(selected.front())) {
        QFilterTreeWidgetItem* file = selected.front();
        QFilterTreeWidgetItem* project = findProjectItem(projectItemOf(file)->data(0, ItemRole::Path).toString());
        const QList<QFilterTreeWidgetItem*> carriers =
            findItemsByRole(project, ItemRole::Path, file->data(0, ItemRole::Path));
        if (!carriers.isEmpty())
            shown = carriers.front();
    }
    updatePreview(shown);
}

void QJEXProjectView::updatePreview(QFilterTreeWidgetItem* item) {
    if (!mPreview)
        return;
    QString picture;
    if (isFileItem(item)) {
        const QString path = item->data(0, ItemRole::Path).toString();
        const int category = categoryFolderOf(item) ? categoryFolderOf(item)->data(0, ItemRole::Type).toInt() : -1;
        if (category == ItemType::FormFolder || category == ItemType::DialogFolder ||
            category == ItemType::PrintFormFolder) {
            // The designer keeps a picture of each design under the project's image cache.
            const QDir folder = projectFolder(item);
            picture = folder.absolutePath() + QStringLiteral("/.image_cache/") + folder.relativeFilePath(path) +
                      QStringLiteral(".png");
        } else {
            picture = path;
        }
    }
    mPreview->loadPicture(picture);
}

void QJEXProjectView::emitOpenFile(QFilterTreeWidgetItem* file, QFilterTreeWidgetItem* project) {
    emit openFile(entryIdOf(file), file->data(0, ItemRole::Type).toInt(), project->data(0, ItemRole::Path).toString(),
                  file->data(0, ItemRole::Path).toString(), project->text(0), file->data(0, ItemRole::Name).toString(),
                  referenceUrls(project),
                  project->data(0, ItemRole::ProjectInfo).toHash().value(QStringLiteral("targetProduct")).toString());
}

void QJEXProjectView::performOnItemDoubleClicked(QFilterTreeWidgetItem* item, int) {
    if (!isFileItem(item))
        return;
    QFilterTreeWidgetItem* project = projectItemOf(item);
    if (!item->data(0, ItemRole::Path).toString().isEmpty()) {
        emitOpenFile(item, project);
        return;
    }
    // A new file never saved has no file to open: it is handed out with its starting contents.
    const NewFileRequest request = prepareNewFile(*item, referenceUrls(project));
    emit newFile(request.id, request.type, request.projectId, request.projectName, request.name, request.script,
                 request.references, request.targetProduct);
}

void QJEXProjectView::performOnFileItemDoubleClicked(QFilterTreeWidgetItem* item, int) {
    openFromFileTree(item);
}

void QJEXProjectView::openFromFileTree(QFilterTreeWidgetItem* item) {
    if (!isFileItem(item))
        return;
    const QString path = item->data(0, ItemRole::Path).toString();
    QFilterTreeWidgetItem* project = findProjectItem(projectItemOf(item)->data(0, ItemRole::Path).toString());
    const QList<QFilterTreeWidgetItem*> carriers = findItemsByRole(project, ItemRole::Path, path);
    if (carriers.isEmpty()) {
        emit openCommonFile(path);
        return;
    }
    emitOpenFile(carriers.front(), project);
}

void QJEXProjectView::performOnRequestMimeData(QMimeData* data) {
    // Dropped into an editor, the drag inserts the file's path relative to its project.
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (current)
        data->setText(projectFolder(current).relativeFilePath(current->data(0, ItemRole::Path).toString()));
}

void QJEXProjectView::performOnFileRequestMimeData(QMimeData* data) {
    QFilterTreeWidgetItem* current = mFileTree->currentItem();
    if (!current)
        return;
    const QDir folder = QFileInfo(projectItemOf(current)->data(0, ItemRole::Path).toString()).dir();
    data->setText(folder.relativeFilePath(current->data(0, ItemRole::Path).toString()));
}

void QJEXProjectView::performOnInternalMoved(QFilterTreeWidgetItem* item) {
    if (!item)
        return;
    sortSiblings(item->parent());
    saveProject(projectItemOf(item));
}

void QJEXProjectView::performOnSortIndicatorChanged(int column, Qt::SortOrder order) {
    // Projects and their category folders keep their order; what the folders hold is sorted.
    for (int i = 0; i < mCategoryTree->topLevelItemCount(); ++i)
        for (QFilterTreeWidgetItem* category : collectItems(mCategoryTree->topLevelItem(i), kCategoryFolders))
            category->sortChildrenClimb(column, order);
}

void QJEXProjectView::performOnFileSortIndicatorChanged(int column, Qt::SortOrder order) {
    for (int i = 0; i < mFileTree->topLevelItemCount(); ++i)
        mFileTree->topLevelItem(i)->sortChildrenClimb(column, order);
}

void QJEXProjectView::performOnNewFile() {}

void QJEXProjectView::performOnSaveAll() {
    emit saveAll();
}

} // namespace jex::objects::ide
