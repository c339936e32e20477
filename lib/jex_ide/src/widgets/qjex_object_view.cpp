// The object view's pane: its tool bar, search box and tree, the two view modes, the class
// icons and what the tree reports of the user's actions.

#include <jex_ide/widgets/qjex_object_view.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

namespace jex::objects::ide {

namespace {

const char kObjectViewStyleSheet[] =
    "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
    "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
    "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
    "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}";

bool objectViewActionable(const QFilterTreeWidgetItem* item) {
    return item->data(0, QJEXObjectView::ActionableRole).toBool();
}

QFilterTreeWidgetItem* findActionableBelow(const QFilterTreeWidgetItem* parent, const QString& pathName) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QFilterTreeWidgetItem* child = parent->child(i);
        if (!objectViewActionable(child))
            continue;
        if (child->data(0, QJEXObjectView::PathNameRole).toString() == pathName)
            return child;
        if (QFilterTreeWidgetItem* found = findActionableBelow(child, pathName))
            return found;
    }
    return nullptr;
}

} // namespace

QJEXObjectView::QJEXObjectView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    mHierarchical = mToolBar.addAction(QIcon(QStringLiteral(":/internal/rt/designer/objectview/object_hierarchy.png")),
                                       tr("Hierarchical"), this, &QJEXObjectView::performOnObjectHierarchyView);
    mAlphabetical =
        mToolBar.addAction(QIcon(QStringLiteral(":/internal/rt/designer/objectview/object_alphabetical.png")),
                           tr("Alphabetical"), this, &QJEXObjectView::performOnObjectAlphabeticalView);
    // No exclusive group: the slots set both check marks.
    mHierarchical->setCheckable(true);
    mAlphabetical->setCheckable(true);

    auto* search = new QComboBox;
    search->setEditable(true);
    search->setInsertPolicy(QComboBox::InsertAtTop);
    search->lineEdit()->setClearButtonEnabled(true);
    search->lineEdit()->setPlaceholderText(tr("Search"));
    connect(search, &QComboBox::editTextChanged, &mTree, &QFilterTreeWidget::setFilter);
    mSearch = search;

    mTree.setAlternatingRowColors(true);
    mTree.setColumnCount(3);
    mTree.setHeaderLabels({tr("Object"), tr("Class"), tr("Hierarchy")});
    mTree.setColumnWidth(0, 200);
    mTree.setExpandsOnDoubleClick(false);
    mTree.setContextMenuPolicy(Qt::CustomContextMenu);
    mTree.setAllColumnsShowFocus(true);
    mTree.setStyleSheet(QString::fromLatin1(kObjectViewStyleSheet));

    layout->addWidget(&mToolBar);
    layout->addWidget(search);
    layout->addWidget(&mTree);

    connect(&mTree, &QFilterTreeWidget::currentItemChanged, this, &QJEXObjectView::currentItemChanged);
    connect(&mTree, &QFilterTreeWidget::itemDoubleClicked, this, &QJEXObjectView::itemDoubleClicked);
    connect(&mTree, &QWidget::customContextMenuRequested, this, &QJEXObjectView::contextMenuRequested);
    connect(&mTree, &QTextDraggableTreeWidget::requestDragText, this, &QJEXObjectView::performOnRequestDragText);
    connect(&mTree, &QJEXObjectTreeWidget::keyPressed, this, &QJEXObjectView::performOnKeyPressed);

    mHierarchical->setChecked(true);
    mAlphabetical->setChecked(false);
    mTree.header()->show();
    mTree.setColumnHidden(1, false);
    mTree.setColumnHidden(2, true);
    mViewMode = Hierarchical;
}

QJEXObjectView::~QJEXObjectView() {
    // The tree's items go before the signals that report on them could reach this half-gone view.
    mTree.disconnect(this);
}

ActorContext* QJEXObjectView::viewContext() const {
    const std::shared_ptr<Actor> actor = mActor.lock();
    return actor && !actor->context().isFinishing() ? &actor->context() : nullptr;
}

void QJEXObjectView::performOnObjectHierarchyView() {
    switchMode(Hierarchical);
}

void QJEXObjectView::performOnObjectAlphabeticalView() {
    switchMode(Alphabetical);
}

void QJEXObjectView::switchMode(int mode) {
    mTree.setFilter(QString());
    const int previous = mViewMode;
    mViewMode = mode;
    applyModeActions();
    // Only the alphabetical list needs the hierarchy text beside the flat names.
    if (mode != previous)
        mTree.setColumnHidden(2, mode == Hierarchical);
    rebuildLiveTree(mode == Hierarchical);
    mTree.setFilter(mSearch ? mSearch->currentText() : QString());
}

void QJEXObjectView::applyModeActions() {
    mHierarchical->setChecked(mViewMode == Hierarchical);
    mAlphabetical->setChecked(mViewMode == Alphabetical);
    mTree.header()->show();
    mTree.setColumnHidden(1, false);
}

void QJEXObjectView::showLiveTree(const std::shared_ptr<Actor>& actor, std::int32_t documentType) {
    mActor = actor;
    mDocumentType = documentType;
    mToolBar.show();
    applyModeActions();
    rebuildLiveTree(mViewMode == Hierarchical);
}

void QJEXObjectView::showNamesOnly() {
    mToolBar.hide();
    mTree.header()->hide();
    mTree.setColumnHidden(1, true);
    mTree.setColumnHidden(2, true);
}

void QJEXObjectView::clearTree() {
    mTree.clear();
    mActor.reset();
}

QFilterTreeWidgetItem* QJEXObjectView::findItem(const QString& pathName) const {
    return findActionableBelow(mTree.invisibleRootItem(), pathName);
}

void QJEXObjectView::setCurrentItemQuietly(QFilterTreeWidgetItem* item) {
    mSuppressSelection = true;
    mTree.setCurrentItem(item);
    mSuppressSelection = false;
}

QIcon QJEXObjectView::classIcon(const QString& className, bool fallback) {
    const auto cached = mClassIcons.constFind(className);
    if (cached != mClassIcons.constEnd())
        return *cached;
    // No suffix: the image reader tries the suffixes it knows.
    const QPixmap pixmap(QStringLiteral(":/internal/rt/designer/classes/") +
                         QString(className).replace(QStringLiteral("::"), QStringLiteral("_")));
    if (!pixmap.isNull())
        return *mClassIcons.insert(className, QIcon(pixmap));
    if (!fallback)
        return QIcon();
    return *mClassIcons.insert(className, style()->standardIcon(QStyle::SP_FileDialogListView));
}

// --- what the user does in the tree ---

void QJEXObjectView::currentItemChanged(QFilterTreeWidgetItem* current, QFilterTreeWidgetItem*) {
    if (current && !mSuppressSelection && objectViewActionable(current))
        emit selectObject(current->data(0, PathNameRole).toString());
}

void QJEXObjectView::itemDoubleClicked(QFilterTreeWidgetItem* current, int) {
    if (current && objectViewActionable(current))
        emit doubleClickObject(current->data(0, PathNameRole).toString());
}

void QJEXObjectView::contextMenuRequested(QPoint pos) {
    QFilterTreeWidgetItem* item = mTree.itemAt(pos);
    if (item && objectViewActionable(item))
        emit contextMenuRequestedObject(item->data(0, PathNameRole).toString(), item->data(0, ClassNameRole).toString(),
                                        item->data(0, DragTextRole).toString());
}

// The Delete key asks the scripts to delete the current item, whether it is actionable or not.
void QJEXObjectView::performOnKeyPressed(int key) {
    if (key != Qt::Key_Delete)
        return;
    if (QFilterTreeWidgetItem* current = mTree.currentItem())
        emit deleteObject(current->data(0, PathNameRole).toString(), current->data(0, ClassNameRole).toString());
}

QString QJEXObjectView::performOnRequestDragText() {
    const QFilterTreeWidgetItem* current = mTree.currentItem();
    return current ? current->data(0, DragTextRole).toString() : QString();
}

} // namespace jex::objects::ide
