#include <jex_ide/widgets/qjex_class_view.h>

#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/assert.h>

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>

namespace jex::objects::ide {

namespace {

const QColor kClassViewAbstractColour(128, 128, 128);
const QColor kClassViewUnplaceableColour(64, 160, 64);

bool classViewInstantiable(const Class& cls) {
    return !flagged(cls.features() & ClassFeature::KindMask);
}

bool classViewScriptDeclared(const Class& cls) {
    return flagged(cls.features() & ClassFeature::ScriptDefined);
}

// A script class shows the icon of its nearest base that a library declares.
QString classViewIconName(const Class& cls) {
    const Class* shown = &cls;
    while (classViewScriptDeclared(*shown) && shown->hasSuper())
        shown = &shown->super();
    return (classViewScriptDeclared(*shown) ? cls.name() : shown->name()).str().q_str();
}

// The annotation of the class or of its nearest base that has one; empty when none has.
QString classViewAnnotation(const Class& cls, const qname_t& key) {
    for (const Class* walk = &cls;; walk = &walk->super()) {
        const auto found = walk->spec().metadata().find(key);
        if (found != walk->spec().metadata().end())
            return std::any_cast<const string_t&>(found->second).q_str();
        if (!walk->hasSuper())
            return QString();
    }
}

// The description column's header. Translations made while the header was spelt "Descirption"
// key it on that text: one of them still names the column when it has no entry for the mended
// spelling.
QString classViewDescriptionHeader() {
    const QString mended = QJEXClassView::tr("Description");
    if (mended != QLatin1String("Description"))
        return mended;
    const QString earlier = QJEXClassView::tr("Descirption");
    return earlier == QLatin1String("Descirption") ? mended : earlier;
}

} // namespace

QJEXClassView::QJEXClassView(QWidget* parent) : QWidget(parent), mTree(new QTextDraggableTreeWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolBar = new QToolBar;
    layout->addWidget(toolBar);
    layout->addWidget(mTree);

    mSelectModeAction = toolBar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/classview/select.png")),
                                           tr("Selection Mode"), this, &QJEXClassView::performOnSelectMode);
    mSelectModeAction->setCheckable(true);
    toolBar->addSeparator();
    const auto addMode = [this, toolBar](const QString& text, const char* icon, void (QJEXClassView::*slot)()) {
        QAction* action = toolBar->addAction(QIcon(QString::fromLatin1(icon)), text, this, slot);
        action->setCheckable(true);
        return action;
    };
    mPlaceableAction = addMode(tr("Placeable Classes"), ":/internal/rt/designer/classview/editableclasses.png",
                               &QJEXClassView::performOnIdeEditableClassesView);
    mInstantiableAction = addMode(tr("Instantiable Classes"), ":/internal/rt/designer/classview/allclasses.png",
                                  &QJEXClassView::performOnAllClassesView);
    mHierarchyAction = addMode(tr("Class Hierarchy"), ":/internal/rt/designer/classview/classhierarchy.png",
                               &QJEXClassView::performOnClassHierarchyView);

    mTree->setColumnCount(2);
    mTree->setHeaderLabels({tr("Name"), classViewDescriptionHeader()});
    mTree->setColumnWidth(0, 200);
    mTree->setAlternatingRowColors(true);
    mTree->setAllColumnsShowFocus(true);
    connect(mTree, &QFilterTreeWidget::itemSelectionChanged, this, &QJEXClassView::itemSelectionChanged);
    connect(mTree, &QFilterTreeWidget::itemClicked, this, [this] { emit itemClicked(); });
    connect(mTree, &QTextDraggableTreeWidget::requestDragText, this, &QJEXClassView::performOnRequestDragText);
    mTree->setStyleSheet(QStringLiteral(
        "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
        "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
        "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
        "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}"));
}

QJEXClassView::~QJEXClassView() = default;

void QJEXClassView::setClassContext(ActorContext& own) {
    mOwnContext = &own;
}

ActorContext* QJEXClassView::classContext() const {
    if (!mOwnContext || mClassActor.isNull())
        return mOwnContext;
    const std::shared_ptr<Actor> actor = mOwnContext->actorManager().findSameThreadActor(mClassActor);
    return actor && !actor->context().isFinishing() ? &actor->context() : nullptr;
}

// --- modes ---

void QJEXClassView::setViewMode(ClassViewMode mode, bool force) {
    mPlaceableAction->setChecked(mode == ClassViewMode::PlaceableClasses);
    mInstantiableAction->setChecked(mode == ClassViewMode::InstantiableClasses);
    mHierarchyAction->setChecked(mode == ClassViewMode::ClassHierarchy);
    if (!force && mode == mViewMode)
        return;
    mViewMode = mode;
    rebuildTree();
}

void QJEXClassView::performOnIdeEditableClassesView() {
    setViewMode(ClassViewMode::PlaceableClasses, false);
}

void QJEXClassView::performOnAllClassesView() {
    setViewMode(ClassViewMode::InstantiableClasses, false);
}

void QJEXClassView::performOnClassHierarchyView() {
    setViewMode(ClassViewMode::ClassHierarchy, false);
}

void QJEXClassView::performOnSelectMode() {
    mSelectModeAction->setChecked(true);
    emit selectModeClicked();
}

bool QJEXClassView::isSelectMode() const {
    return mSelectModeAction->isChecked();
}

void QJEXClassView::setSelectMode(bool on) {
    mSelectModeAction->setChecked(on);
}

// --- rows ---

void QJEXClassView::clearTree() {
    mTree->clear();
}

void QJEXClassView::rebuildTree() {
    mTree->clear();
    ActorContext* classes = classContext();
    if (!classes)
        return;
    // Sorted by qualified name, so that rows of one parent keep one order from run to run.
    const std::map<qname_t, const Class*> all = classes->classManager().exportSortedAllClasses();
    if (mViewMode != ClassViewMode::ClassHierarchy) {
        for (const auto& [name, cls] : all) {
            const bool wanted = mViewMode == ClassViewMode::PlaceableClasses ? cls->spec().isIdePlaceable()
                                                                             : classViewInstantiable(*cls);
            if (!wanted || cls->spec().apiInfo().isHidden() || (mHideBuiltins && !classViewScriptDeclared(*cls)))
                continue;
            addClassItem(*classes, *cls);
        }
        mTree->sortItems(0, Qt::AscendingOrder);
    } else {
        ChildLists children;
        std::set<qname_t> parents;
        for (const auto& [name, cls] : all) {
            if (!DesignUtils::isAppendable(*cls))
                continue;
            const qname_t parent = cls->hasSuper() ? cls->super().name() : qname_t();
            children[parent].push_back(name);
            parents.insert(parent);
        }
        for (const auto& [parent, names] : children)
            for (const qname_t& name : names)
                parents.erase(name);
        // What is left are the roots without a row: no base at all, or a hidden one.
        for (const qname_t& root : parents) {
            const auto found = children.find(root);
            if (found == children.end())
                continue;
            const std::vector<qname_t> names = std::move(found->second);
            children.erase(found);
            addHierarchyItems(*classes, nullptr, names, children);
        }
    }
    mTree->expandAll();
}

void QJEXClassView::addClassItem(ActorContext& classes, const Class& cls) {
    const QString ns = cls.name().ns().str().q_str();
    QFilterTreeWidgetItem* nsItem = nullptr;
    for (QFilterTreeWidgetItem* item : mTree->findItems(ns, Qt::MatchExactly, 0))
        if (item->text(0) == ns)
            nsItem = item;
    if (!nsItem) {
        nsItem = new QFilterTreeWidgetItem(mTree, 0);
        nsItem->setText(0, ns);
    }
    auto* item = new QFilterTreeWidgetItem(nsItem, 0);
    fillClassItem(classes, *item, cls);
    if (!cls.spec().isIdePlaceable())
        item->setForeground(0, kClassViewUnplaceableColour);
    nsItem->sortChildren(0, Qt::AscendingOrder);
}

void QJEXClassView::addHierarchyItems(ActorContext& classes, QFilterTreeWidgetItem* parent,
                                      const std::vector<qname_t>& names, ChildLists& children) {
    const ClassManager& manager = classes.classManager();
    for (const qname_t& name : names) {
        const Class* cls = manager.find(name);
        if (!cls)
            continue;
        auto* item = parent ? new QFilterTreeWidgetItem(parent, 0) : new QFilterTreeWidgetItem(mTree, 0);
        fillClassItem(classes, *item, *cls);
        if (!classViewInstantiable(*cls))
            item->setForeground(0, kClassViewAbstractColour);
        else if (!cls->spec().isIdePlaceable())
            item->setForeground(0, kClassViewUnplaceableColour);
        // Each list is taken out before it is built, so no subtree is built twice.
        if (const auto found = children.find(name); found != children.end()) {
            const std::vector<qname_t> below = std::move(found->second);
            children.erase(found);
            addHierarchyItems(classes, item, below, children);
        }
    }
    if (parent)
        parent->sortChildren(0, Qt::AscendingOrder);
}

void QJEXClassView::fillClassItem(ActorContext& classes, QFilterTreeWidgetItem& item, const Class& cls) {
    const QString qualified = cls.name().str().q_str();
    item.setIcon(0, classIcon(classViewIconName(cls)));
    item.setText(0, cls.simpleName().str().q_str());
    item.setData(0, QualifiedNameRole, qualified);
    item.setData(0, PlaceableRole, cls.spec().isIdePlaceable());
    item.setData(0, DragTextRole, qualified);
    item.setText(1, description(classes, cls));
}

// An annotation of the class chain, the locale's first, wins over the descriptions Map.
QString QJEXClassView::description(ActorContext& classes, const Class& cls) const {
    QString text;
    if (const auto* map = dynamic_cast<const core::MapObject*>(mDescriptions)) {
        const Variant element = map->getMapElement(cls.name().str());
        if (!element.isVoid() && !element.isNull())
            text = element.toQString();
    }
    const QString locale = classes.localeManager().locale().name();
    QString annotated = classViewAnnotation(
        cls, qname_t::fromString(string_t(QStringLiteral("ide.description.") + locale)));
    if (annotated.isEmpty())
        annotated = classViewAnnotation(cls, qname_t::fromString(string_t(QStringLiteral("ide.description"))));
    return annotated.isEmpty() ? text : annotated;
}

// Loaded once per name; the resources hold one picture per class, named without suffix here.
QIcon QJEXClassView::classIcon(const QString& name) {
    if (const auto found = mIconCache.constFind(name); found != mIconCache.constEnd())
        return *found;
    const QPixmap pixmap(QStringLiteral(":/internal/rt/designer/classes/") +
                         QString(name).replace(QStringLiteral("::"), QStringLiteral("_")));
    const QIcon icon = pixmap.isNull() ? style()->standardIcon(QStyle::SP_FileDialogListView) : QIcon(pixmap);
    mIconCache.insert(name, icon);
    return icon;
}

// --- selection and drags ---

qname_t QJEXClassView::selectedClassName() const {
    const QList<QFilterTreeWidgetItem*> selected = mTree->selectedItems();
    JEX_ASSERT_X(selected.size() <= 1, "selectedItems.size() <= 1");
    if (selected.isEmpty() || !selected.front()->data(0, PlaceableRole).toBool())
        return qname_t();
    return qname_t::fromString(string_t(selected.front()->data(0, QualifiedNameRole).toString()));
}

QString QJEXClassView::helpKey() const {
    const QFilterTreeWidgetItem* current = mTree->currentItem();
    return current ? current->data(0, QualifiedNameRole).toString() : QString();
}

QString QJEXClassView::performOnRequestDragText() {
    const QFilterTreeWidgetItem* current = mTree->currentItem();
    return current ? current->data(0, DragTextRole).toString() : QString();
}

} // namespace jex::objects::ide
