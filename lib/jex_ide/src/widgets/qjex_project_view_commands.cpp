// The project view's commands that change a project: new files from the templates, files
// added from disk and filed by what they hold, user folders, releasing files, folders and
// projects, and the new-project flow. Every change that stays is saved into the project files.

#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_ide/objects/jex_executor.h>
#include <jex_ide/project/design_config.h>
#include <jex_ide/project/project_files.h>
#include <jex_ide/project/project_info.h>
#include <jex_ide/project/project_templates.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>
#include <jex_ide/widgets/qnew_project_dialog.h>

#include <jexrt/runtime/detect_char_encode.h>
#include <jexrt/runtime/script_manager.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/project_file_dialog.h>

#include <jex/files/regular_file.h>
#include <jex/files/same_file.h>

#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QInputDialog>
#include <QSet>
#include <QTextCodec>

#include <climits>

namespace jex::objects::ide {

namespace {

// Name base and suffix of a new file of each kind; the name base is the element name of the
// designer project file.
struct NewFileNaming {
    int type;
    const char* base;
    const char* suffix;
};

constexpr NewFileNaming kNewFileNaming[] = {
    {ItemType::Form, "form", ""},          {ItemType::Dialog, "dialog", ""},
    {ItemType::PrintForm, "printform", ""}, {ItemType::Class, "class", ".jex"},
    {ItemType::JexFile, "jexfile", ".jex"}, {ItemType::Resource, "resource", ".xml"},
    {ItemType::File, "file", ".txt"},
};

const NewFileNaming* newFileNamingOf(int type) {
    for (const NewFileNaming& naming : kNewFileNaming)
        if (naming.type == type)
            return &naming;
    return nullptr;
}

int commandItemType(const QFilterTreeWidgetItem* item) {
    return item->data(0, ItemRole::Type).toInt();
}

// The item itself or its nearest ancestor that is a folder (category or user folder).
QFilterTreeWidgetItem* folderAtOrAbove(QFilterTreeWidgetItem* item) {
    for (; item; item = item->parent())
        if ((commandItemType(item) & 0xFFFF) != 0)
            return item;
    return nullptr;
}

// The design kinds a script's top-level object may make it.
int designTypeOf(const QString& kind) {
    if (kind.compare(QLatin1String("Form"), Qt::CaseInsensitive) == 0)
        return ItemType::Form;
    if (kind.compare(QLatin1String("Dialog"), Qt::CaseInsensitive) == 0)
        return ItemType::Dialog;
    if (kind.compare(QLatin1String("PrintForm"), Qt::CaseInsensitive) == 0)
        return ItemType::PrintForm;
    return 0;
}

// Parses the script; a compiler failure counts as not parsed.
bool parseScript(ScriptManager& manager, const QString& text, const QUrl& url) {
    try {
        return manager.parse(text, url);
    } catch (...) {
        return false;
    }
}

bool holdsResourceElement(const QByteArray& bytes) {
    QDomDocument document;
    return document.setContent(bytes) && document.elementsByTagName(QStringLiteral("resource")).count() > 0;
}

QString addFileFilter() {
    QStringList images;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        images << QStringLiteral("*.") + QString::fromLatin1(format);
    return projectViewText("JEX Files") + QStringLiteral(" (*.jex*);;") + projectViewText("Image Files") +
           QStringLiteral(" (") + images.join(QLatin1Char(' ')) + QStringLiteral(");;") +
           projectViewText("JEX Archives") + QStringLiteral(" (*.vesk*);;") + projectViewText("All Files") +
           QStringLiteral(" (*)");
}

} // namespace

struct QJEXProjectView::AddedFileKind {
    bool readable = true;
    int type = ItemType::File;
    QString name;
    // A script that does not parse goes straight into its category, whatever folder is current.
    bool ignoreFolder = false;
};

// --- new files ---

QString QJEXProjectView::uniqueName(QFilterTreeWidgetItem* folder, const QString& base, const QString& suffix) {
    QSet<QString> taken;
    for (int i = 0; i < folder->childCount(); ++i)
        taken.insert(folder->child(i)->data(0, ItemRole::Name).toString().toCaseFolded());
    // The file a design is first saved to is its name with ".jex": neither that name nor that
    // file may be one the project holds already, listed or lying in its folder.
    QFilterTreeWidgetItem* project = projectItemOf(folder);
    QSet<QString> files;
    for (const QFilterTreeWidgetItem* item : ide::collectItems(project, ItemType::FileMask)) {
        taken.insert(item->data(0, ItemRole::Name).toString().toCaseFolded());
        files.insert(QFileInfo(item->data(0, ItemRole::Path).toString()).fileName().toCaseFolded());
    }
    const QDir folderOnDisk = ide::projectFolder(project);
    const auto free = [&](const QString& name) {
        const QString file = suffix.isEmpty() ? name + QStringLiteral(".jex") : name;
        return !taken.contains(name.toCaseFolded()) && !files.contains(file.toCaseFolded()) &&
               !QFileInfo::exists(folderOnDisk.filePath(file));
    };
    // At most as many numbers are tried as the project holds items, and one more.
    for (int n = 1; n < INT_MAX; ++n) {
        const QString name = base + QString::number(n) + suffix;
        if (free(name))
            return name;
    }
    return base + QStringLiteral("_max_") + suffix;
}

QFilterTreeWidgetItem* QJEXProjectView::designNamed(QFilterTreeWidgetItem* project, const QString& name,
                                                    const QFilterTreeWidgetItem* except) {
    for (QFilterTreeWidgetItem* item : ide::collectItems(project, ItemType::FileMask))
        if (item != except && ItemType::isDesign(item->data(0, ItemRole::Type).toInt()) &&
            item->data(0, ItemRole::Name).toString().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

bool QJEXProjectView::renameDesign(QFilterTreeWidgetItem* entry, const QString& name) {
    QFilterTreeWidgetItem* project = projectItemOf(entry);
    const QString id = entry->data(0, ItemRole::Id).toString();
    if (const QFilterTreeWidgetItem* other = designNamed(project, name, entry)) {
        // Said once for each name the script gives it, not at every parse of the same text.
        if (mRefusedDesignNames.value(id) != name) {
            mRefusedDesignNames.insert(id, name);
            const int type = other->data(0, ItemRole::Type).toInt();
            const char* kind = type == ItemType::Dialog      ? "dialog"
                               : type == ItemType::PrintForm ? "print form"
                                                             : "form";
            showProjectMessage(mHooks, QMessageBox::Warning,
                               projectViewText("The project already has a %1 named %2: %3 keeps its name in the "
                                               "project until its script gives it a name of its own.")
                                   .arg(projectViewText(kind), name, entry->data(0, ItemRole::Name).toString()));
        }
        return false;
    }
    mRefusedDesignNames.remove(id);
    entry->setData(0, ItemRole::Name, name);
    updateItemText(entry);
    saveProject(project);
    return true;
}

QFilterTreeWidgetItem* QJEXProjectView::entryOfFile(const QString& path, const QFilterTreeWidgetItem* except) const {
    if (path.isEmpty())
        return nullptr;
    for (int i = 0; i < mCategoryTree->topLevelItemCount(); ++i)
        for (QFilterTreeWidgetItem* item : ide::collectItems(mCategoryTree->topLevelItem(i), ItemType::FileMask)) {
            const QString listed = item->data(0, ItemRole::Path).toString();
            if (item != except && !listed.isEmpty() &&
                (isSameProjectPath(listed, path) || files::isSameFile(listed, path)))
                return item;
        }
    return nullptr;
}

bool QJEXProjectView::repointEntry(QFilterTreeWidgetItem* entry, const QString& path) {
    if (const QFilterTreeWidgetItem* holder = entryOfFile(path, entry)) {
        showProjectMessage(mHooks, QMessageBox::Warning,
                           projectViewText("The project already lists %1 as the file of %2: %3 is not moved onto it.")
                               .arg(QFileInfo(path).fileName(), holder->data(0, ItemRole::Name).toString(),
                                    entry->data(0, ItemRole::Name).toString()));
        return false;
    }
    entry->setData(0, ItemRole::Path, path);
    updateItemText(entry);
    saveProject(projectItemOf(entry));
    return true;
}

QFilterTreeWidgetItem* QJEXProjectView::createNewFile(int type) {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    const NewFileNaming* naming = newFileNamingOf(type);
    if (!current || !naming) {
        showProjectMessage(mHooks, QMessageBox::Warning, "Please specify item");
        return nullptr;
    }
    QFilterTreeWidgetItem* project = projectItemOf(current);
    QFilterTreeWidgetItem* category = childOfType(project, ItemType::categoryFolderOf(type));
    if (!category)
        return nullptr;
    // The current folder takes the file only when it lies in the file's own category.
    QFilterTreeWidgetItem* folder = folderAtOrAbove(current);
    QFilterTreeWidgetItem* target = folder && categoryFolderOf(folder) == category ? folder : category;

    const QString name = uniqueName(target, QLatin1String(naming->base), QLatin1String(naming->suffix));
    QFilterTreeWidgetItem* item = addFileItem(target, type, QString());
    item->setData(0, ItemRole::Name, name);
    buildNewFileTemplate(item);
    updateItemText(item);
    mCategoryTree->setCurrentItem(item);
    saveProject(project);
    return item;
}

void QJEXProjectView::buildNewFileTemplate(QFilterTreeWidgetItem* item) {
    QFilterTreeWidgetItem* project = projectItemOf(item);
    const NewFileRequest request = prepareNewFile(*item, referenceUrls(project));
    emit newFile(request.id, request.type, request.projectId, request.projectName, request.name, request.script,
                 request.references, request.targetProduct);
}

// --- files added from disk ---

QJEXProjectView::AddedFileKind QJEXProjectView::addedFileKind(QFilterTreeWidgetItem* projectItem,
                                                              const QString& path) const {
    AddedFileKind kind;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const bool script = suffix.startsWith(QLatin1String("jex"), Qt::CaseInsensitive) &&
                        suffix.compare(QLatin1String("jexconf"), Qt::CaseInsensitive) != 0;
    if (script) {
        QByteArray bytes;
        if (QString error; !files::readRegularFile(path, bytes, error)) {
            kind.readable = false;
            return kind;
        }
        QTextCodec* codec = QTextCodec::codecForName(DetectCharEncode::detect(bytes).toLatin1());
        const QString text = codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes);
        const QUrl url = QUrl::fromLocalFile(path);
        JEXExecutor* executor = projectExecutor(projectItem);
        ScriptManager manager(executor ? &executor->context() : nullptr);
        kind.type = ItemType::JexFile;
        kind.name = info.fileName();
        if (!parseScript(manager, text, url)) {
            kind.ignoreFolder = true;
            return kind;
        }
        const auto [top, name] = manager.getTopLevelObject();
        const QString topKind = top.str().q_str();
        if (const int design = designTypeOf(topKind)) {
            kind.type = design;
            kind.name = name.str().q_str();
        } else if (manager.hasImport()) {
            // The classes of the imports decide: run the script once in an actor of its own.
            JEXExecutor probe(mApp, url);
            ScriptManager imported(&probe.context());
            if (probe.execute(string_t(text)) && parseScript(imported, text, url)) {
                const auto [importedTop, importedName] = imported.getTopLevelObject();
                if (const int design = designTypeOf(importedTop.str().q_str())) {
                    kind.type = design;
                    kind.name = importedName.str().q_str();
                }
            }
        } else if (topKind == QLatin1String("namespace")) {
            kind.type = ItemType::Class;
        }
        return kind;
    }
    if (suffix.startsWith(QLatin1String("vesk"), Qt::CaseInsensitive)) {
        kind.type = ItemType::Archive;
        return kind;
    }
    QByteArray bytes;
    if (QString error; !files::readRegularFile(path, bytes, error)) {
        kind.readable = false;
        return kind;
    }
    if (!QImage::fromData(bytes).isNull())
        kind.type = ItemType::Image;
    else if (holdsResourceElement(bytes))
        kind.type = ItemType::Resource;
    return kind;
}

QFilterTreeWidgetItem* QJEXProjectView::addFile(QFilterTreeWidgetItem* projectItem, QFilterTreeWidgetItem* current,
                                                const QString& path) {
    if (!findItemsByRole(projectItem, ItemRole::Path, path).isEmpty()) {
        showProjectMessage(mHooks, QMessageBox::Information, "File already added");
        return nullptr;
    }
    QFilterTreeWidgetItem* folder = folderAtOrAbove(current);
    QFilterTreeWidgetItem* selectedCategory = folder ? categoryFolderOf(folder) : projectItem;
    const AddedFileKind kind = addedFileKind(projectItem, path);
    if (!kind.readable)
        return nullptr;
    QFilterTreeWidgetItem* category = childOfType(projectItem, ItemType::categoryFolderOf(kind.type));
    if (!category)
        return nullptr;
    QFilterTreeWidgetItem* parent = !kind.ignoreFolder && category == selectedCategory ? folder : category;
    QFilterTreeWidgetItem* item = addFileItem(parent, kind.type, path);
    if (!kind.name.isEmpty())
        item->setData(0, ItemRole::Name, kind.name);
    if (ItemType::isDesign(kind.type))
        item->setData(0, ItemRole::ProjectInfo, addedDesignSettings());
    updateItemText(item);
    return item;
}

void QJEXProjectView::menuAddFile() {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (!current)
        return;
    QFilterTreeWidgetItem* project = projectItemOf(current);
    const QDir folder = projectFolder(project);
    QProjectFileDialog dialog(this, QString(), folder.absolutePath(), addFileFilter());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const QString& file : dialog.selectedFiles())
        addFile(project, current, QDir::fromNativeSeparators(file));
    saveProject(project);
}

// --- user folders ---

void QJEXProjectView::menuCreateFolder() {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (!current)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Create Folder"), tr("Folder Name"), QLineEdit::Normal,
                                               QString(), &ok, windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (!ok || name.isEmpty())
        return;
    // Made now, the folder cannot be dragged until the project is read again.
    addUserFolderItem(current, name, false);
    saveProject(projectItemOf(current));
}

void QJEXProjectView::menuRenameFolder() {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (!current || commandItemType(current) != ItemType::UserFolder)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Change Folder Name"), tr("Folder Name"), QLineEdit::Normal,
                                               current->text(0), &ok,
                                               windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (!ok || name.isEmpty())
        return;
    current->setText(0, name);
    saveProject(projectItemOf(current));
}

// --- releasing ---

void QJEXProjectView::menuRelease() {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (!current)
        return;
    const int type = commandItemType(current);
    const bool folder = type == ItemType::UserFolder;
    if (!folder && !ItemType::isFile(type))
        return;
    if (folder &&
        showMessageBox(this, QMessageBox::Question, QStringLiteral("Quillon"),
                       tr("Files included in the folder are also released at the same time.\n"
                          "Do you want to release it?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const symbol_t id(string_t(current->data(0, ItemRole::Id).toString()));
    if (!emit releaseFileItem(id))
        return;
    QFilterTreeWidgetItem* project = projectItemOf(current);
    removeItem(current);
    saveProject(project);
}

void QJEXProjectView::menuReleaseProject() {
    QFilterTreeWidgetItem* current = mCategoryTree->currentItem();
    if (!current)
        return;
    const QString path = projectItemOf(current)->data(0, ItemRole::Path).toString();
    for (int i = 0; i < mCategoryTree->topLevelItemCount(); ++i) {
        QFilterTreeWidgetItem* project = mCategoryTree->topLevelItem(i);
        if (QFileInfo(project->data(0, ItemRole::Path).toString()) != QFileInfo(path))
            continue;
        if (!emit releaseProjectItem(path))
            return;
        removeItem(project);
        emit projectStructureChanged();
        return;
    }
}

// --- projects ---

void QJEXProjectView::newProject() {
    QNewProjectDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.opensExisting())
        openProjectFile(mHooks, dialog.projectFile());
    else
        createProjectFile(mHooks, dialog.projectName(), QDir::fromNativeSeparators(dialog.folder()));
}

} // namespace jex::objects::ide
