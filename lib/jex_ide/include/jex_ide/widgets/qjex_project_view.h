#pragma once

// The project view's pane: a tool bar over two interchangeable trees of the open projects (the
// category tree groups each project's files by kind, the file tree mirrors each project's
// folder on disk), each under a search box, and the preview of the selected file below. The
// view owns the items and the index from entry id to file item; user actions leave it as
// signals, which its script object turns into events.

#include <jex_ide/project/project_tree.h>
#include <jex_ide/widgets/project_item.h>
#include <jex_ide/widgets/qjex_label_widget.h>

#include <jex/types/symbol.h>

#include <QDir>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSplitter>
#include <QStringList>

#include <unordered_map>

class QAction;
class QComboBox;
class QFilterTreeWidgetItem;
class QMimeData;
class QStackedLayout;
class QToolBar;
class QToolButton;

namespace jex {
class AppContext;
}

namespace jex::objects::ide {

class QJEXTreeWidget;

class QJEXProjectView : public QSplitter {
    Q_OBJECT
public:
    // The masks of collectItems: category folders, every folder, every file.
    static constexpr int kCategoryFolders = 0xFF;
    static constexpr int kAllFolders = 0xFFFF;
    static constexpr int kAllFiles = 0xFF0000;

    explicit QJEXProjectView(AppContext& app, QWidget* parent = nullptr);
    // Deletes the executor of every project still open.
    ~QJEXProjectView() override;

    AppContext& appContext() const { return mApp; }
    // What the project files' readers and writers work on: the category tree, the id index,
    // the file tree and the view's signals.
    const ProjectViewHooks& hooks() const { return mHooks; }
    QJEXTreeWidget* categoryTree() const { return mCategoryTree; }
    QJEXTreeWidget* fileTree() const { return mFileTree; }
    QStackedLayout* pages() const { return mPages; }
    QComboBox* categorySearch() const { return mCategorySearch; }
    QComboBox* fileSearch() const { return mFileSearch; }
    QJEXLabelWidget* previewLabel() const { return mPreview.data(); }
    QToolBar* toolBar() const { return mToolBar; }
    QAction* categoryViewAction() const { return mCategoryAction; }
    QAction* fileViewAction() const { return mFileAction; }
    QToolButton* newFileButton() const { return mNewFileButton; }
    QAction* addFileAction() const { return mAddFileAction; }

    // --- the items of the category tree ---
    // A project entry with its nine category folders in their fixed order, placed among the
    // projects by name; no file tree root yet.
    QFilterTreeWidgetItem* addProjectItem(const QString& name, const QString& designerProjectFile);
    // A file entry under the parent with a fresh id in the index; no text yet (set the name,
    // then updateItemText).
    QFilterTreeWidgetItem* addFileItem(QFilterTreeWidgetItem* parent, int type, const QString& path);
    // A folder of the user's inside a category; one made by the user now cannot be dragged
    // until the project is read again.
    QFilterTreeWidgetItem* addUserFolderItem(QFilterTreeWidgetItem* parent, const QString& name, bool draggable);
    // Takes the item and everything below it out of the tree and the index and deletes it; a
    // project also loses its executor and its file tree root.
    void removeItem(QFilterTreeWidgetItem* item);
    // The file entry of an id; null when no entry carries it.
    QFilterTreeWidgetItem* itemById(const symbol_t& id) const;
    std::size_t idCount() const { return mIds.size(); }

    // Sets the columns and tool tip of a file entry, then sorts its siblings.
    void updateItemText(QFilterTreeWidgetItem* item);
    void updatePreview(QFilterTreeWidgetItem* item);
    // The folder of the item's project's designer project file.
    QDir projectFolder(const QFilterTreeWidgetItem* item) const;
    QFilterTreeWidgetItem* findProjectItem(const QString& designerProjectFile) const;
    // The item and every item below it, parents first, whose data under the role equals the
    // value; paths are compared as local-file URLs without regard to case.
    QList<QFilterTreeWidgetItem*> findItemsByRole(QFilterTreeWidgetItem* item, int role, const QVariant& value) const;
    // The item and every item below it of the type, or sharing a bit with one of the masks.
    QList<QFilterTreeWidgetItem*> collectItems(QFilterTreeWidgetItem* item, int typeOrMask) const;
    static QFilterTreeWidgetItem* categoryFolderOf(QFilterTreeWidgetItem* item);
    static QFilterTreeWidgetItem* childOfType(QFilterTreeWidgetItem* item, int type);
    // The urls of the project's references that are enabled and valid, in their order.
    QStringList referenceUrls(const QFilterTreeWidgetItem* projectItem) const;
    // Builds (or builds again) the project's root in the file tree from its folder on disk.
    void refreshFileView(const QString& projectName, const QString& designerProjectFile);
    // The file tree root of the project, or null.
    QFilterTreeWidgetItem* fileRootOf(const QString& designerProjectFile) const;

    // The file-tree double click: a listed file opens as a project file, any other as a
    // common file.
    void openFromFileTree(QFilterTreeWidgetItem* item);
    // Sorts the parent's direct children by the header's current column and order.
    void sortSiblings(QFilterTreeWidgetItem* parent);
    // Writes the project's designer project file and then its user file; the item must be a
    // project entry.
    void saveProject(QFilterTreeWidgetItem* projectItem);
    // Adds a project of the view's start-up list: read without a dialog, references not yet
    // applied; false when its files cannot be read.
    bool addProjectFile(const QString& designerProjectFile);

    // --- the user's commands on the trees ---
    // A new file of the type in the current item's category (or its folder there), named after
    // its kind with the first free number, handed to the scripts with its template and saved
    // into the project; without a current item only "Please specify item" is shown.
    QFilterTreeWidgetItem* createNewFile(int type);
    // "base1suffix", "base2suffix", ...: the first name, ignoring case, that no direct child of
    // the folder and no file item of its project carries, and whose file (the name, or the
    // name and ".jex" for a design) the project neither lists nor holds in its folder.
    static QString uniqueName(QFilterTreeWidgetItem* folder, const QString& base, const QString& suffix);
    // A form, dialog or print form of the project other than `except` with the name, ignoring
    // case as script names do; null when there is none.
    static QFilterTreeWidgetItem* designNamed(QFilterTreeWidgetItem* project, const QString& name,
                                              const QFilterTreeWidgetItem* except);
    // Gives the design entry the name its script declares and saves the project; a name that
    // another design of the project has is refused, said once for each such name, and the
    // entry keeps its own.
    bool renameDesign(QFilterTreeWidgetItem* entry, const QString& name);
    // Hands a new (or never saved) file item to the scripts with the template of its kind.
    void buildNewFileTemplate(QFilterTreeWidgetItem* item);
    // Adds a file of disk to the project, filed by what it holds under the current item's
    // folder where that folder belongs to the file's category; null when it is in the project
    // already ("File already added") or a script cannot be read.
    QFilterTreeWidgetItem* addFile(QFilterTreeWidgetItem* projectItem, QFilterTreeWidgetItem* current,
                                   const QString& path);

public slots:
    // Opens the designer project file (start-up cleared, references applied); a project open
    // already is not read again.
    void openProject(const QString& designerProjectFile);
    // Asks for a new project's name and folder and creates it there.
    void newProject();

signals:
    void openFile(const jex::symbol_t& id, int type, const QString& projectId, const QString& path,
                  const QString& projectName, const QString& name, const QStringList& references,
                  const QString& targetProduct);
    void openCommonFile(const QString& path);
    void newFile(const jex::symbol_t& id, int type, const QString& projectId, const QString& projectName,
                 const QString& name, const QString& script, const QStringList& references,
                 const QString& targetProduct);
    void selectItem(const jex::symbol_t& id, int type, const QString& path, const QString& projectId);
    void projectStructureChanged();
    void saveAll();
    bool releaseFileItem(const jex::symbol_t& id);
    bool releaseProjectItem(const QString& projectId);
    void addProject(const QString& projectId);

private slots:
    void performOnCategoryView();
    void performOnFileView();
    void performOnItemDoubleClicked(QFilterTreeWidgetItem* item, int column);
    void performOnFileItemDoubleClicked(QFilterTreeWidgetItem* item, int column);
    void performOnItemSelectionChanged();
    void performOnFileItemSelectionChanged();
    void performOnInternalMoved(QFilterTreeWidgetItem* item);
    void performOnRequestMimeData(QMimeData* data);
    void performOnFileRequestMimeData(QMimeData* data);
    void performOnSortIndicatorChanged(int column, Qt::SortOrder order);
    void performOnFileSortIndicatorChanged(int column, Qt::SortOrder order);
    void performOnNewFile();
    void performOnSaveAll();
    void performOnContextMenu(const QPoint& position);
    void performOnFileContextMenu(const QPoint& position);
    void performOnKeyPressed(int key);
    void menuNewForm();
    void menuNewDialog();
    void menuNewPrintForm();
    void menuNewClass();
    void menuNewJex();
    void menuNewTextFile();
    void menuNewResource();
    void menuAddFile();
    void menuCreateFolder();
    void menuRenameFolder();
    void menuRelease();
    void menuReleaseProject();
    void menuOpenFile();
    void menuCopyPath();
    void menuFileOpenFile();
    void menuFileCopyPath();
    void menuFileShellOpen();
    void menuFileReload();

private:
    void buildToolBar();
    QWidget* buildPage(QJEXTreeWidget* tree, QComboBox*& search);
    void setUpTree(QJEXTreeWidget* tree);
    void connectTrees();
    // Fills the file tree item from the folder, subfolders first, the designer project file
    // left out.
    void listFolder(const QDir& folder, QFilterTreeWidgetItem* parent) const;
    // The project's data of the open-file signal.
    void emitOpenFile(QFilterTreeWidgetItem* file, QFilterTreeWidgetItem* project);
    // Joins the tool bar's commands, the trees' context menus and the Delete key to the slots.
    void connectCommands();
    // The category folder, type and name of a file added from disk.
    struct AddedFileKind;
    AddedFileKind addedFileKind(QFilterTreeWidgetItem* projectItem, const QString& path) const;

    AppContext& mApp;
    QJEXTreeWidget* mCategoryTree = nullptr;
    QJEXTreeWidget* mFileTree = nullptr;
    QStackedLayout* mPages = nullptr;
    QPointer<QJEXLabelWidget> mPreview;
    std::unordered_map<symbol_t, QFilterTreeWidgetItem*> mIds;
    ProjectViewHooks mHooks;
    // By entry id, the name last refused for it.
    QHash<QString, QString> mRefusedDesignNames;

    QToolBar* mToolBar = nullptr;
    QAction* mCategoryAction = nullptr;
    QAction* mFileAction = nullptr;
    QToolButton* mNewFileButton = nullptr;
    QAction* mAddFileAction = nullptr;
    QComboBox* mCategorySearch = nullptr;
    QComboBox* mFileSearch = nullptr;
};

} // namespace jex::objects::ide
