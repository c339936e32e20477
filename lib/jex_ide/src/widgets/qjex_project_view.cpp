// The project view's pane: its layout, tool bar, trees and search boxes, and the category
// tree's items with the id index and the lookups the view's members use.

#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_ide/project/project_files.h>
#include <jex_ide/project/project_info.h>
#include <jex_ide/widgets/qjex_label_widget.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStackedLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace jex::objects::ide {

namespace {

const char kProjectViewIcons[] = ":/internal/rt/designer/projectview/";

QIcon projectViewIcon(const char* name) {
    return QIcon(QLatin1String(kProjectViewIcons) + QLatin1String(name));
}

const char kTreeStyle[] =
    "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
    "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
    "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
    "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}";

} // namespace

QJEXProjectView::QJEXProjectView(AppContext& app, QWidget* parent) : QSplitter(Qt::Vertical, parent), mApp(app) {
    auto* panel = new QWidget(this);
    panel->setAcceptDrops(true);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    mToolBar = new QToolBar(panel);
    panelLayout->addWidget(mToolBar);
    mPages = new QStackedLayout;
    panelLayout->addLayout(mPages);

    mCategoryTree = new QJEXTreeWidget;
    mFileTree = new QJEXTreeWidget;
    mPages->addWidget(buildPage(mCategoryTree, mCategorySearch));
    mPages->addWidget(buildPage(mFileTree, mFileSearch));
    addWidget(panel);

    auto* preview = new QJEXLabelWidget(this);
    preview->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    preview->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));
    preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    preview->setMinimumSize(100, 100);
    mPreview = preview;
    addWidget(preview);
    // The trees take most of the height, and what the pane gains or loses; the preview keeps its own.
    setStretchFactor(0, 1);
    setSizes({400, 100});

    mCategoryTree->setColumnCount(2);
    mCategoryTree->setHeaderLabels({tr("Name"), tr("Filename")});
    mCategoryTree->setColumnWidth(0, 200);
    mCategoryTree->setDragDropMode(QAbstractItemView::InternalMove);
    mCategoryTree->setDropIndicatorShown(true);
    QFilterTreeWidgetItem* root = mCategoryTree->invisibleRootItem();
    root->setFlags(root->flags() & ~Qt::ItemIsDropEnabled);

    mFileTree->setColumnCount(4);
    mFileTree->setHeaderLabels({tr("Name"), tr("Size"), tr("Date modified"), tr("Type")});
    mFileTree->setColumnWidth(0, 200);
    mFileTree->setColumnWidth(1, 80);
    mFileTree->setDragDropMode(QAbstractItemView::DragOnly);
    setUpTree(mCategoryTree);
    setUpTree(mFileTree);

    buildToolBar();
    connectTrees();
    connectCommands();
    mPages->setCurrentIndex(0);

    mHooks.tree = mCategoryTree;
    mHooks.parent = this;
    mHooks.appContext = &mApp;
    mHooks.fileItemAdded = [this](QFilterTreeWidgetItem* item) {
        mIds[symbol_t(string_t(item->data(0, ItemRole::Id).toString()))] = item;
    };
    mHooks.findFileItem = [this](const symbol_t& id) { return itemById(id); };
    mHooks.refreshFileView = [this](const QString& name, const QString& path) { refreshFileView(name, path); };
    mHooks.projectStructureChanged = [this] { emit projectStructureChanged(); };
    mHooks.projectAdded = [this](const QString& path) { emit addProject(path); };
}

QJEXProjectView::~QJEXProjectView() {
    for (int i = 0; i < mCategoryTree->topLevelItemCount(); ++i)
        deleteProjectExecutor(mCategoryTree->topLevelItem(i));
}

QWidget* QJEXProjectView::buildPage(QJEXTreeWidget* tree, QComboBox*& search) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    search = new QComboBox(page);
    search->setEditable(true);
    search->setInsertPolicy(QComboBox::InsertAtTop);
    search->lineEdit()->setClearButtonEnabled(true);
    search->lineEdit()->setPlaceholderText(tr("Search"));
    connect(search, &QComboBox::editTextChanged, tree, &QFilterTreeWidget::setFilter);
    layout->addWidget(search);
    tree->setParent(page);
    layout->addWidget(tree);
    return page;
}

void QJEXProjectView::setUpTree(QJEXTreeWidget* tree) {
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->setDefaultDropAction(Qt::CopyAction);
    tree->setAlternatingRowColors(true);
    tree->setAllColumnsShowFocus(true);
    tree->setStyleSheet(QLatin1String(kTreeStyle));
    // The view re-orders the items themselves on a header click, never the view's rows.
    QHeaderView* header = tree->header();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSectionsClickable(true);
}

void QJEXProjectView::buildToolBar() {
    mCategoryAction = mToolBar->addAction(projectViewIcon("category.png"), tr("Category"));
    mCategoryAction->setCheckable(true);
    mCategoryAction->setChecked(true);
    mFileAction = mToolBar->addAction(projectViewIcon("file.png"), tr("File"));
    mFileAction->setCheckable(true);
    auto* group = new QActionGroup(mToolBar);
    group->setExclusive(true);
    group->addAction(mCategoryAction);
    group->addAction(mFileAction);
    connect(mCategoryAction, &QAction::triggered, this, &QJEXProjectView::performOnCategoryView);
    connect(mFileAction, &QAction::triggered, this, &QJEXProjectView::performOnFileView);
    mToolBar->addSeparator();

    // The commands behind the new-file menu and "Add to Project" are joined to them where
    // they are built.
    mNewFileButton = new QToolButton(mToolBar);
    mNewFileButton->setIcon(projectViewIcon("newfile.png"));
    mNewFileButton->setText(tr("New File"));
    mNewFileButton->setToolTip(tr("New File"));
    mNewFileButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(mNewFileButton);
    for (const char* text : {QT_TR_NOOP("Form"), QT_TR_NOOP("Dialog"), QT_TR_NOOP("Class"), QT_TR_NOOP("JEX File"),
                             QT_TR_NOOP("Text File"), QT_TR_NOOP("Resource File")})
        menu->addAction(tr(text));
    mNewFileButton->setMenu(menu);
    mToolBar->addWidget(mNewFileButton);
    mAddFileAction = mToolBar->addAction(projectViewIcon("addfile.png"), tr("Add to Project"));
}

void QJEXProjectView::connectTrees() {
    connect(mCategoryTree, &QFilterTreeWidget::itemDoubleClicked, this, &QJEXProjectView::performOnItemDoubleClicked);
    connect(mFileTree, &QFilterTreeWidget::itemDoubleClicked, this, &QJEXProjectView::performOnFileItemDoubleClicked);
    connect(mCategoryTree, &QFilterTreeWidget::itemSelectionChanged, this,
            &QJEXProjectView::performOnItemSelectionChanged);
    connect(mFileTree, &QFilterTreeWidget::itemSelectionChanged, this,
            &QJEXProjectView::performOnFileItemSelectionChanged);
    connect(mCategoryTree, &QJEXTreeWidget::internalMoved, this, &QJEXProjectView::performOnInternalMoved);
    connect(mCategoryTree, &QJEXTreeWidget::requestMimeData, this, &QJEXProjectView::performOnRequestMimeData);
    connect(mFileTree, &QJEXTreeWidget::requestMimeData, this, &QJEXProjectView::performOnFileRequestMimeData);
    connect(mCategoryTree->header(), &QHeaderView::sortIndicatorChanged, this,
            &QJEXProjectView::performOnSortIndicatorChanged);
    connect(mFileTree->header(), &QHeaderView::sortIndicatorChanged, this,
            &QJEXProjectView::performOnFileSortIndicatorChanged);
}

// --- items ---

QFilterTreeWidgetItem* QJEXProjectView::addProjectItem(const QString& name, const QString& designerProjectFile) {
    QFilterTreeWidgetItem* project = ide::addProjectItem(mCategoryTree, name, designerProjectFile);
    mCategoryTree->invisibleRootItem()->sortChildren(0, Qt::AscendingOrder);
    return project;
}

QFilterTreeWidgetItem* QJEXProjectView::addFileItem(QFilterTreeWidgetItem* parent, int type, const QString& path) {
    return ide::addFileItem(mHooks, parent, type, path);
}

QFilterTreeWidgetItem* QJEXProjectView::addUserFolderItem(QFilterTreeWidgetItem* parent, const QString& name,
                                                          bool draggable) {
    QFilterTreeWidgetItem* folder = addFolderItem(parent, ItemType::UserFolder, name, draggable);
    sortSiblings(parent);
    return folder;
}

void QJEXProjectView::removeItem(QFilterTreeWidgetItem* item) {
    if (!item)
        return;
    for (QFilterTreeWidgetItem* file : collectItems(item, kAllFiles))
        mIds.erase(symbol_t(string_t(file->data(0, ItemRole::Id).toString())));
    if (!item->parent()) {
        deleteProjectExecutor(item);
        delete fileRootOf(item->data(0, ItemRole::Path).toString());
        delete mCategoryTree->takeTopLevelItem(mCategoryTree->indexOfTopLevelItem(item));
        return;
    }
    delete item;
}

QFilterTreeWidgetItem* QJEXProjectView::itemById(const symbol_t& id) const {
    const auto found = mIds.find(id);
    return found == mIds.end() ? nullptr : found->second;
}

void QJEXProjectView::updateItemText(QFilterTreeWidgetItem* item) {
    if (item)
        ide::updateItemText(item);
}

void QJEXProjectView::sortSiblings(QFilterTreeWidgetItem* parent) {
    // Projects and category folders keep their places.
    if (!parent || !parent->parent())
        return;
    const QHeaderView* header = mCategoryTree->header();
    parent->sortChildren(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void QJEXProjectView::saveProject(QFilterTreeWidgetItem* projectItem) {
    ide::saveProject(mHooks, projectItem);
}

QDir QJEXProjectView::projectFolder(const QFilterTreeWidgetItem* item) const {
    return ide::projectFolder(item);
}

QFilterTreeWidgetItem* QJEXProjectView::findProjectItem(const QString& designerProjectFile) const {
    return ide::findProjectItem(*mCategoryTree, designerProjectFile);
}

QList<QFilterTreeWidgetItem*> QJEXProjectView::findItemsByRole(QFilterTreeWidgetItem* item, int role,
                                                               const QVariant& value) const {
    return ide::findItemsByRole(item, role, value);
}

QList<QFilterTreeWidgetItem*> QJEXProjectView::collectItems(QFilterTreeWidgetItem* item, int typeOrMask) const {
    return ide::collectItems(item, typeOrMask);
}

QFilterTreeWidgetItem* QJEXProjectView::categoryFolderOf(QFilterTreeWidgetItem* item) {
    for (; item; item = item->parent())
        if ((item->data(0, ItemRole::Type).toInt() & kCategoryFolders) != 0)
            return item;
    return nullptr;
}

QFilterTreeWidgetItem* QJEXProjectView::childOfType(QFilterTreeWidgetItem* item, int type) {
    if (!item)
        return nullptr;
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->data(0, ItemRole::Type).toInt() == type)
            return item->child(i);
    return nullptr;
}

QStringList QJEXProjectView::referenceUrls(const QFilterTreeWidgetItem* projectItem) const {
    return ide::referenceUrls(projectItem);
}

// --- projects ---

void QJEXProjectView::openProject(const QString& path) {
    ide::openProject(mHooks, path);
}

bool QJEXProjectView::addProjectFile(const QString& path) {
    return addProjectFromFile(mHooks, path, false);
}

} // namespace jex::objects::ide
