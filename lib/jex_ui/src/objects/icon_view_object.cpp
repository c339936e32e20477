// The IconView: its declaration, its list, model and delegate, the rows of its items, its
// selection, check boxes, icon and grid sizes, and cloning. The events of the list are in
// icon_view_events.cpp.

#include <jex_ui/objects/icon_view_object.h>

#include <jex_ui/objects/choice_group_object.h>
#include <jex_ui/objects/icon_view_item_object.h>
#include <jex_ui/widgets/item_view_support.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace jex::objects::ui {

using namespace constants;

IconViewObject::IconViewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FocusObject(context, cls, name) {
    mListView = new QIconListView(nullptr);
    QIconListView* view = mListView;
    view->setViewMode(QListView::IconMode);
    view->setIconSize(QSize());
    view->setGridSize(QSize());
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setMovement(QListView::Static);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragDropOverwriteMode(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mItemModel = std::make_unique<QIconListModel>(nullptr, this);
    view->setModel(mItemModel.get());
    mItemDelegate = new QIconItemDelegate(view);
    view->setItemDelegate(mItemDelegate);
    setWidget(view);
    setUpItemView();
}

// The list goes first, and with it the connections to this object's handlers, so that the
// model handing its items back to their objects raises nothing here.
IconViewObject::~IconViewObject() {
    delete mListView.data();
    mItemModel.reset();
}

const ClassSpec& IconViewObject::spec() {
    const auto enumerated = [](const char16_t* name, Validator validator, const char16_t* enumName) {
        return PropertySpec(ApiInfo(1), symbol_t(string_t(name)), RW, TypeInfo::fromStringLiteral(u"int", 3),
                            std::move(validator), {CandidateInfo::Enum(symbol_t(string_t(enumName)))});
    };
    const Validator notNegative = Validator::Range(std::int64_t(0), std::numeric_limits<std::int64_t>::max());
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::IconView"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable, {}, {ChoiceGroupObject::itemChildrenRules(u"JEX::Common::UI::IconViewItem")},
        {
            EnumSpec(ApiInfo(1), sym(u"DragStyle"), EnumType::Enum,
                     {constant(u"DRAG_STD", DRAG_STD), constant(u"DRAG_MOVE", DRAG_MOVE)}),
            EnumSpec(ApiInfo(1), sym(u"SelectionMode"), EnumType::Enum,
                     {constant(u"MODE_SINGLE", MODE_SINGLE),
                      constant(u"MODE_MULTI", MODE_MULTI)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"int",
                            Validator::Range(std::int64_t(-1), std::numeric_limits<std::int64_t>::max())),
            enumerated(u"dragStyle", Validator::Range(std::int64_t(0), std::int64_t(1)), u"DragStyle"),
            declareProperty(ApiInfo(1), u"editable", RW, u"bool"),
            declareProperty(ApiInfo(1), u"checkBoxes", RW, u"bool"),
            enumerated(u"selectionMode", Validator::Select(std::vector<std::int64_t>{0, 4}), u"SelectionMode"),
            declareProperty(ApiInfo(1), u"horzIconSpacing", RW, u"int", notNegative),
            declareProperty(ApiInfo(1), u"vertIconSpacing", RW, u"int", notNegative),
        },
        {}, {EventSpec(ApiInfo(1), sym(u"Dropped"), EventModel::Send)}, symbol_t(),
        ChoiceGroupObject::itemGroupDesignerHints(u"JEX::Common::UI::IconViewItem"));
    return spec;
}

std::unique_ptr<Class> IconViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<IconViewObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> IconViewObject& { return *static_cast<IconViewObject*>(o); };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    const auto boolean = [](bool value) { return Variant(Primitive::Boolean(value)); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [of, integer](IJEXObject* o) { return integer(of(o).value()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"dragStyle"), 1,
        [of, integer](IJEXObject* o) {
            const QIconListView* view = of(o).mListView;
            return integer(view && view->movement() == QListView::Free ? DRAG_MOVE : DRAG_STD);
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QIconListView* view = of(o).mListView) {
                view->setMovement(v.toInteger() == DRAG_MOVE ? QListView::Free : QListView::Static);
                // Qt's movement also switches the viewport's drops: the object decides them.
                of(o).setAcceptDrop(of(o).acceptDrop());
            }
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"editable"), 1,
        [of, boolean](IJEXObject* o) {
            const QIconListView* view = of(o).mListView;
            return boolean(view && view->editTriggers() != QAbstractItemView::NoEditTriggers);
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QIconListView* view = of(o).mListView)
                view->setEditTriggers(v.toBoolean()
                                          ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"checkBoxes"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mCheckBoxes); },
        [of](IJEXObject* o, Variant&& v) { of(o).setCheckBoxes(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"selectionMode"), 1,
        [of, integer](IJEXObject* o) {
            const QIconListView* view = of(o).mListView;
            return integer(view && view->selectionMode() == QAbstractItemView::ExtendedSelection ? MODE_MULTI
                                                                                                   : MODE_SINGLE);
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QIconListView* view = of(o).mListView)
                view->setSelectionMode(v.toInteger() == MODE_MULTI ? QAbstractItemView::ExtendedSelection
                                                                   : QAbstractItemView::SingleSelection);
        },
        TypeInfo::Integer(false), N);
    for (const bool horizontal : {true, false})
        cls->registerMemberProperty(
            horizontal ? sym(u"horzIconSpacing") : sym(u"vertIconSpacing"), 1,
            [of, integer, horizontal](IJEXObject* o) { return integer(of(o).spacing(horizontal)); },
            [of, horizontal](IJEXObject* o, Variant&& v) { of(o).setSpacing(horizontal, v.toInteger()); },
            TypeInfo::Integer(false), N);
    return cls;
}

void IconViewObject::onInstancing() {
    FocusObject::onInstancing();
    QIconListView* view = mListView;
    const Handle::Id id = handleId();
    using V = QIconListView;
    using O = IconViewObject;
    QObject::connect(view, &V::viewMouseMoved, view,
                     inContext<O>(id, [](O& o, const QPoint& p, Qt::KeyboardModifiers m, Qt::MouseButtons b) {
                         o.performOnMouseMove(p, m, b);
                     }),
                     Qt::DirectConnection);
    QObject::connect(view, &V::viewPressed, view,
                     inContext<O>(id, [](O& o, const QModelIndex& index) { o.performOnViewPressed(index); }),
                     Qt::DirectConnection);
    QObject::connect(view, &V::viewReleased, view,
                     inContext<O>(id, [](O& o, const QModelIndex& index, Qt::MouseButton button) {
                         o.performOnViewReleased(index, button);
                     }),
                     Qt::DirectConnection);
    QObject::connect(view, &V::viewDoubleClicked, view,
                     inContext<O>(id, [](O& o, const QModelIndex& index) { o.performOnViewDoubleClicked(index); }),
                     Qt::DirectConnection);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     inContext<O>(id, [](O& o, const QItemSelection&, const QItemSelection&) {
                         o.performOnSelectionChanged();
                     }),
                     Qt::DirectConnection);
    QObject::connect(view, &V::startDragItem, view,
                     inContext<O>(id, [](O& o, const QModelIndexList& indexes, Qt::DropActions) {
                         o.performOnStartDragItem(indexes);
                     }),
                     Qt::DirectConnection);
    QObject::connect(view, &V::closeItemEditor, view,
                     inContext<O>(id, [](O& o, const QModelIndex& index, QAbstractItemDelegate::EndEditHint hint) {
                         o.performOnEditingFinished(index, hint == QAbstractItemDelegate::RevertModelCache);
                     }),
                     Qt::DirectConnection);
    QObject::connect(mItemModel.get(), &QStandardItemModel::itemChanged, view,
                     inContext<O>(id, [](O& o, QStandardItem* item) { o.performOnItemChanged(item); }),
                     Qt::DirectConnection);
}

// --- the rows ---

std::vector<Reference::Local<IconViewItemObject>> IconViewObject::itemChildren() const {
    std::vector<Reference::Local<IconViewItemObject>> found;
    enumChildren(
        [&found](LocalReference&& child) {
            if (auto* item = dynamic_cast<IconViewItemObject*>(child.get()))
                found.emplace_back(item->handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return found;
}

void IconViewObject::itemLinked() {
    mRowsPending = true;
    regSync();
}

// Rows stay in child order: walking the items in that order, an item without its row gets it
// at the count of the items before it.
void IconViewObject::ensureRows() {
    if (!mRowsPending || mMakingRows || !mItemModel)
        return;
    mMakingRows = true;
    mRowsPending = false;
    int n = 0;
    for (const Reference::Local<IconViewItemObject>& item : itemChildren()) {
        QStandardItem* row = item->itemQt();
        if (row->model() != mItemModel.get())
            insertItem(n, row);
        ++n;
    }
    mMakingRows = false;
    updateGridSize();
}

void IconViewObject::insertItem(int indexItem, QStandardItem* item) {
    JEX_ASSERT(mItemModel && item);
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "insert item: indexItem=" << indexItem; });
    const int numItems = mItemModel->rowCount();
    JEX_ASSERT(0 <= indexItem && indexItem <= numItems);
    shiftRememberedRows(indexItem, 1);
    if (indexItem < numItems)
        mItemModel->insertRow(indexItem, item);
    else
        mItemModel->appendRow(item);
    updateIconSize(IconViewItemObject::getSizeLargest(item->icon().availableSizes()));
}

void IconViewObject::appendItem(QStandardItem* item) {
    JEX_ASSERT(mItemModel && item);
    insertItem(mItemModel->rowCount(), item);
}

// An item whose row is still to come has none to take.
void IconViewObject::detatchItem(QStandardItem* item) {
    JEX_ASSERT(mItemModel && item);
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "detach item: item=" << item->text(); });
    const int row = getIndexItem(item);
    if (row < 0)
        return;
    mItemModel->takeRow(row);
    JEX_ASSERT(getIndexItem(item) < 0);
    mSelectedRows.erase(row);
    shiftRememberedRows(row + 1, -1);
    // Only the largest icon leaving can shrink the size.
    const QSize gone = IconViewItemObject::getSizeLargest(item->icon().availableSizes());
    const QSize now = mListView ? mListView->iconSize() : QSize();
    if (gone.width() * gone.height() >= now.width() * now.height())
        recomputeIconSize(item);
    else
        updateGridSize();
}

// Qt moves the selection with the rows silently: the remembered rows move the same way, so
// that the next comparison names the items that really lost or gained the selection.
void IconViewObject::shiftRememberedRows(int from, int by) {
    std::set<int> moved;
    for (const int row : mSelectedRows)
        moved.insert(row >= from ? row + by : row);
    mSelectedRows = std::move(moved);
}

int IconViewObject::getIndexItem(QStandardItem* item) const {
    return item && mItemModel && item->model() == mItemModel.get() ? item->row() : -1;
}

// --- selection ---

void IconViewObject::selectItem(QStandardItem* item) {
    JEX_ASSERT(mItemModel && item);
    ensureRows();
    if (!mListView || getIndexItem(item) < 0)
        return;
    const bool single = mListView->selectionMode() != QAbstractItemView::ExtendedSelection;
    mListView->selectionModel()->select(item->index(), single ? QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Current
                                                              : QItemSelectionModel::Select);
    if (single)
        mListView->selectionModel()->setCurrentIndex(item->index(), QItemSelectionModel::NoUpdate);
}

void IconViewObject::deselectItem(QStandardItem* item) {
    JEX_ASSERT(mItemModel && item);
    ensureRows();
    if (mListView && getIndexItem(item) >= 0)
        mListView->selectionModel()->select(item->index(), QItemSelectionModel::Deselect);
}

bool IconViewObject::getSelected(QStandardItem* item) {
    JEX_ASSERT(mItemModel && item);
    ensureRows();
    return mListView && getIndexItem(item) >= 0 && mListView->selectionModel()->isRowSelected(item->row(), QModelIndex());
}

std::vector<int> IconViewObject::getSelectionPos() const {
    std::vector<int> rows;
    if (!mListView)
        return rows;
    for (const QModelIndex& index : mListView->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void IconViewObject::clearSelectionPos() {
    if (mListView)
        mListView->selectionModel()->clearSelection();
}

std::int64_t IconViewObject::value() {
    ensureRows();
    if (!mListView)
        return -1;
    const QModelIndex current = mListView->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// -1 clears the current index and the selection; a row becomes the only selected one and the
// current one, in either selection mode.
void IconViewObject::setValue(std::int64_t value) {
    ensureRows();
    if (!mItemModel || value >= mItemModel->rowCount())
        throw exceptions::SYS::PropertyAccess_OutOfRange(spec().name(), sym(u"value"));
    if (!mListView)
        return;
    const QModelIndex index = mItemModel->index(int(value), 0);
    QItemSelectionModel* selection = mListView->selectionModel();
    selection->setCurrentIndex(index, QItemSelectionModel::Current);
    selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
}

// --- check boxes, icon and grid ---

void IconViewObject::setCheckBoxes(bool checkBoxes) {
    mCheckBoxes = checkBoxes;
    updateCheckboxes();
}

void IconViewObject::updateCheckboxes() {
    ensureRows();
    if (!mItemModel)
        return;
    for (int row = 0; row < mItemModel->rowCount(); ++row) {
        QStandardItem* item = mItemModel->item(row, 0);
        item->setCheckable(mCheckBoxes);
        if (!mCheckBoxes)
            item->setData(QVariant(), Qt::CheckStateRole);
    }
    updateGridSize();
}

void IconViewObject::setSpacing(bool horizontal, std::int64_t spacing) {
    (horizontal ? mHorzIconSpacing : mVertIconSpacing) = spacing;
    updateGridSize();
}

void IconViewObject::setFont(const QFont& font) {
    FocusObject::setFont(font);
    updateGridSize();
}

void IconViewObject::setAcceptDrop(std::int64_t flags) {
    FocusObject::setAcceptDrop(flags);
    if (mListView && mListView->movement() != QListView::Static)
        mListView->viewport()->setAcceptDrops(true);
}

// A cell holds the icon and, below it, the widest title with the style's text margins, up to
// sixteen average characters: a longer title is elided.
void IconViewObject::updateGridSize() {
    mGridPending = false;
    if (!mListView || !mItemModel)
        return;
    const int rows = mItemModel->rowCount();
    if (rows == 0) {
        mListView->setGridSize(QSize(64, 64));
        return;
    }
    const QSize icon = mListView->iconSize();
    const QFontMetrics metrics(font());
    const QStyle* style = mListView->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, nullptr);
    const int checkBox = mCheckBoxes ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, nullptr) + 4 * (margin + 1) : 0;
    const int longest = 16 * metrics.averageCharWidth();
    int title = 0;
    for (int row = 0; row < rows && title < longest; ++row)
        title = std::max(title, metrics.horizontalAdvance(mItemModel->item(row)->text()) + 2 * (margin + 1));
    mListView->setGridSize(QSize(int(checkBox + std::max(icon.width(), std::min(title, longest)) + mHorzIconSpacing),
                                 int(metrics.height() + icon.height() + mVertIconSpacing)));
}

// The size is the largest of the items' already, so a size not larger leaves it.
void IconViewObject::updateIconSize(const QSize& size) {
    if (!mListView)
        return;
    const QSize now = mListView->iconSize();
    if (now.width() * now.height() < size.width() * size.height()) {
        mListView->setIconSize(size);
        updateGridSize();
    }
}

void IconViewObject::updateIconSize() {
    recomputeIconSize(nullptr);
}

void IconViewObject::recomputeIconSize(const QStandardItem* leaving) {
    if (!mListView)
        return;
    QSize largest(0, 0);
    for (const Reference::Local<IconViewItemObject>& item : itemChildren()) {
        if (item->itemQt() == leaving)
            continue;
        const QSize size = item->getIconSize();
        if (largest.width() * largest.height() < size.width() * size.height())
            largest = size;
    }
    mListView->setIconSize(largest);
    updateGridSize();
}

// --- life cycle ---

void IconViewObject::onSyncing(bool& heavy) {
    ensureRows();
    if (mGridPending)
        updateGridSize();
    FocusObject::onSyncing(heavy);
}

bool IconViewObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    FocusObject::performOnContextMenu(pos, mods, reason);
    return true;
}

void IconViewObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& target = dynamic_cast<IconViewObject&>(clone);
    if (mListView && target.mListView) {
        QIconListView* to = target.mListView;
        to->setViewMode(mListView->viewMode());
        to->setMovement(mListView->movement());
        copyItemViewSettings(*mListView, *to);
        to->setGridSize(mListView->gridSize());
        target.setAcceptDrop(target.acceptDrop());
    }
    target.mCheckBoxes = mCheckBoxes;
    target.mHorzIconSpacing = mHorzIconSpacing;
    target.mVertIconSpacing = mVertIconSpacing;
    target.mSelectedRows = mSelectedRows;
}

} // namespace jex::objects::ui
