// The project view's pane: its layout, tool bar, trees and search boxes, and the category
// tree's items with the id index and the lookups the view's members use.

#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_ide/objects/jex_executor.h>
#include <jex_ide/widgets/qjex_label_widget.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStackedLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUuid>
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

// The nine category folders of a project in their fixed order.
struct CategoryFolderRow {
    int type;
    const char* text;
};

const CategoryFolderRow kProjectCategoryRows[] = {
    {ItemType::FormFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "Form")},
    {ItemType::DialogFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "Dialog")},
    {ItemType::PrintFormFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "PrintForm")},
    {ItemType::ClassFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "Class")},
    {ItemType::JexFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "JEX File")},
    {ItemType::ImageFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "Image")},
    {ItemType::ResourceFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "Resource")},
    {ItemType::ArchiveFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "JEX Archive")},
    {ItemType::FileFolder, QT_TRANSLATE_NOOP("jex::objects::ide::QJEXProjectView", "Others")},
};

bool isDesignType(int type) {
    return type == ItemType::Form || type == ItemType::Dialog || type == ItemType::PrintForm;
}

QString localUrlText(const QString& path) {
    return QUrl::fromLocalFile(path).toString();
}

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
    mPages->setCurrentIndex(0);
}

QJEXProjectView::~QJEXProjectView() {
    for (int i = 0; i < mCategoryTree->topLevelItemCount(); ++i)
        delete static_cast<JEXExecutor*>(mCategoryTree->topLevelItem(i)->data(0, ItemRole::Executor).value<void*>());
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
    auto* project = new QFilterTreeWidgetItem(mCategoryTree, ItemType::Project);
    project->setIcon(0, projectViewIcon("qdp.png"));
    project->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    project->setText(0, name);
    project->setData(0, ItemRole::Type, int(ItemType::Project));
    project->setData(0, ItemRole::Path, designerProjectFile);
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const CategoryFolderRow& row : kProjectCategoryRows) {
        auto* folder = new QFilterTreeWidgetItem(project, row.type);
        folder->setIcon(0, folderIcon);
        folder->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        folder->setText(0, tr(row.text));
        folder->setData(0, ItemRole::Type, row.type);
    }
    mCategoryTree->invisibleRootItem()->sortChildren(0, Qt::AscendingOrder);
    return project;
}

QFilterTreeWidgetItem* QJEXProjectView::addFileItem(QFilterTreeWidgetItem* parent, int type, const QString& path) {
    auto* item = new QFilterTreeWidgetItem(parent, type);
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    item->setData(0, ItemRole::Type, type);
    item->setData(0, ItemRole::Path, path);
    const QString id = QUuid::createUuid().toString();
    item->setData(0, ItemRole::Id, id);
    mIds[symbol_t(string_t(id))] = item;
    return item;
}

QFilterTreeWidgetItem* QJEXProjectView::addUserFolderItem(QFilterTreeWidgetItem* parent, const QString& name,
                                                          bool draggable) {
    auto* folder = new QFilterTreeWidgetItem(parent, ItemType::UserFolder);
    folder->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (draggable)
        flags |= Qt::ItemIsDragEnabled;
    folder->setFlags(flags);
    folder->setText(0, name);
    folder->setData(0, ItemRole::Type, int(ItemType::UserFolder));
    sortSiblings(parent);
    return folder;
}

void QJEXProjectView::forgetIds(QFilterTreeWidgetItem* item) {
    for (QFilterTreeWidgetItem* file : collectItems(item, kAllFiles))
        mIds.erase(symbol_t(string_t(file->data(0, ItemRole::Id).toString())));
}

void QJEXProjectView::removeItem(QFilterTreeWidgetItem* item) {
    if (!item)
        return;
    forgetIds(item);
    if (!item->parent()) {
        const QString path = item->data(0, ItemRole::Path).toString();
        delete static_cast<JEXExecutor*>(item->data(0, ItemRole::Executor).value<void*>());
        delete fileRootOf(path);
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
    if (!item)
        return;
    const int type = item->data(0, ItemRole::Type).toInt();
    const QString name = item->data(0, ItemRole::Name).toString();
    const QString relative = projectFolder(item).relativeFilePath(item->data(0, ItemRole::Path).toString());
    if (isDesignType(type)) {
        item->setText(0, name);
        item->setText(1, relative);
        item->setToolTip(0, relative);
    } else {
        const QString shown = relative.isEmpty() ? name : relative;
        item->setText(0, shown);
        item->setToolTip(0, shown);
    }
    sortSiblings(item->parent());
}

void QJEXProjectView::sortSiblings(QFilterTreeWidgetItem* parent) {
    // Projects and category folders keep their places.
    if (!parent || !parent->parent())
        return;
    const QHeaderView* header = mCategoryTree->header();
    parent->sortChildren(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

QFilterTreeWidgetItem* QJEXProjectView::topLevelOf(QFilterTreeWidgetItem* item) {
    while (item && item->parent())
        item = item->parent();
    return item;
}

QDir QJEXProjectView::projectFolder(const QFilterTreeWidgetItem* item) const {
    const QFilterTreeWidgetItem* top = topLevelOf(const_cast<QFilterTreeWidgetItem*>(item));
    return QFileInfo(top ? top->data(0, ItemRole::Path).toString() : QString()).dir();
}

QFilterTreeWidgetItem* QJEXProjectView::findProjectItem(const QString& designerProjectFile) const {
    for (int i = 0; i < mCategoryTree->topLevelItemCount(); ++i) {
        const QList<QFilterTreeWidgetItem*> found =
            findItemsByRole(mCategoryTree->topLevelItem(i), ItemRole::Path, designerProjectFile);
        if (!found.isEmpty())
            return found.front();
    }
    return nullptr;
}

QList<QFilterTreeWidgetItem*> QJEXProjectView::findItemsByRole(QFilterTreeWidgetItem* item, int role,
                                                               const QVariant& value) const {
    QList<QFilterTreeWidgetItem*> found;
    if (!item)
        return found;
    const bool byPath = role == ItemRole::Path;
    const QString wanted = byPath ? localUrlText(value.toString()) : QString();
    const auto visit = [&](QFilterTreeWidgetItem* at, const auto& self) -> void {
        const QVariant data = at->data(0, role);
        const bool match = byPath ? localUrlText(data.toString()).compare(wanted, Qt::CaseInsensitive) == 0
                                  : data == value;
        if (match)
            found << at;
        for (int i = 0; i < at->childCount(); ++i)
            self(at->child(i), self);
    };
    visit(item, visit);
    return found;
}

QList<QFilterTreeWidgetItem*> QJEXProjectView::collectItems(QFilterTreeWidgetItem* item, int typeOrMask) const {
    QList<QFilterTreeWidgetItem*> found;
    if (!item)
        return found;
    const bool mask = typeOrMask == kCategoryFolders || typeOrMask == kAllFolders || typeOrMask == kAllFiles;
    const auto visit = [&](QFilterTreeWidgetItem* at, const auto& self) -> void {
        const int type = at->data(0, ItemRole::Type).toInt();
        if (mask ? (type & typeOrMask) != 0 : type == typeOrMask)
            found << at;
        for (int i = 0; i < at->childCount(); ++i)
            self(at->child(i), self);
    };
    visit(item, visit);
    return found;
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
    QStringList urls;
    if (!projectItem)
        return urls;
    for (const QVariant& reference : projectItem->data(0, ItemRole::References).toList()) {
        const QVariantMap entry = reference.toMap();
        if (entry.value(QStringLiteral("enable")).toBool() && entry.value(QStringLiteral("valid")).toBool())
            urls << entry.value(QStringLiteral("url")).toString();
    }
    return urls;
}

} // namespace jex::objects::ide
