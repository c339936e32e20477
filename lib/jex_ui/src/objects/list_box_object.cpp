// The ListBox: its declaration, its list widget, the rows of its items, the synchronisation of
// the items' selection with the widget, the items' mouse events, and the drag and drop of the
// items.

#include <jex_ui/objects/list_box_object.h>

#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/choice_group_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/list_item_object.h>

#include "base/ui_declaration.h"
#include "objects/list_box_row.h"

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/loader_request.h>

#include <QGuiApplication>
#include <QSignalBlocker>
#include <QListWidgetItem>

#include <algorithm>
#include <cmath>
#include <optional>

namespace jex::objects::ui {

namespace {

// A drop on a list box always counts as a drop on the row under it (DropPosition).
constexpr std::int64_t kListBoxDropOnItem = 2;

} // namespace

ListBoxObject::ListBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FocusObject(context, cls, subType), mWidget(new QListBoxWidget(nullptr, this)) {
    mWidget->setAcceptDrops(true);
    mWidget->setDropIndicatorShown(false);
    mWidget->setDragEnabled(false);
    mWidget->setResizeMode(QListView::Adjust);
    mSelectionFgColor = mWidget->palette().color(QPalette::HighlightedText);
    mSelectionBgColor = mWidget->palette().brush(QPalette::Highlight);
    setWidget(mWidget);
    setUpItemView();
}

namespace {

// One reset instead of a removal per row. The widget's own signals are held back: the rows
// going with their box change no item's selection.
void dropRows(QListBoxWidget* widget) {
    if (widget && widget->count() > 0) {
        const QSignalBlocker quiet(widget);
        widget->clear();
    }
}

} // namespace

// A row reads its title from its item, and when an actor ends its objects go in any order: the
// rows go with their box, before its widget is left to a later deletion that could lay them out.
ListBoxObject::~ListBoxObject() {
    dropRows(mWidget.data());
}

const ClassSpec& ListBoxObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier AsIs = RW | PropertyModifier::DisableSetterTypeCast;
    const auto constant = [](ApiVersion api, const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(api), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const auto enumerated = [](const char16_t* name, Validator validator, ApiVersion api, const char16_t* enumName) {
        return PropertySpec(ApiInfo(api), symbol_t(string_t(name)), PropertyModifier::Readable | PropertyModifier::Writable,
                            TypeInfo::fromStringLiteral(u"int", 3), std::move(validator),
                            {CandidateInfo::Enum(symbol_t(string_t(enumName)))});
    };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::ListBox"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable, {},
        {ChoiceGroupObject::itemChildrenRules(u"JEX::Common::UI::ListItem")},
        {
            EnumSpec(ApiInfo(1), sym(u"SelectionMode"), EnumType::Enum,
                     {constant(ApiVersion(1), u"MODE_SINGLE", 0), constant(ApiVersion(1), u"MODE_MULTI", 4)}),
            EnumSpec(ApiInfo(6), sym(u"ElideMode"), EnumType::Enum,
                     {constant(ApiVersion(6), u"ELIDE_LEFT", Qt::ElideLeft),
                      constant(ApiVersion(6), u"ELIDE_RIGHT", Qt::ElideRight),
                      constant(ApiVersion(6), u"ELIDE_MIDDLE", Qt::ElideMiddle),
                      constant(ApiVersion(6), u"ELIDE_NONE", Qt::ElideNone)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"int"),
            enumerated(u"selectionMode", Validator::Select(std::vector<std::int64_t>{0, 4}), ApiVersion(1),
                       u"SelectionMode"),
            declareProperty(ApiInfo(1), u"selectionFgColor", AsIs, u"Color", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"selectionBgColor", AsIs, u"Brush", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"dragEnabled", RW, u"bool"),
            enumerated(u"textElideMode", Validator::Range(std::int64_t(0), std::int64_t(3)), ApiVersion(6),
                       u"ElideMode"),
        },
        {}, {}, sym(u"value"),
        ChoiceGroupObject::itemGroupDesignerHints(u"JEX::Common::UI::ListItem"));
    return spec;
}

std::unique_ptr<Class> ListBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ListBoxObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ListBoxObject& { return *static_cast<ListBoxObject*>(o); };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [of, integer](IJEXObject* o) { return integer(of(o).value()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"selectionMode"), 1, [of, integer](IJEXObject* o) { return integer(of(o).isMultiSelection() ? 4 : 0); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectionMode(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"selectionFgColor"), 1,
        [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).selectionFgColor())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectionFgColor(ColorObject::convertToQColor(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"selectionBgColor"), 1,
        [of](IJEXObject* o) { return Variant(BrushObject::fromQBrush(o->context(), of(o).selectionBgColor())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectionBgColor(BrushObject::convertToQBrush(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"dragEnabled"), 1,
        [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).mWidget && of(o).mWidget->dragEnabled())); },
        [of](IJEXObject* o, Variant&& v) {
            if (QListBoxWidget* widget = of(o).mWidget)
                widget->setDragEnabled(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"textElideMode"), 6,
        [of, integer](IJEXObject* o) {
            return integer(of(o).mWidget ? std::int64_t(of(o).mWidget->textElideMode()) : std::int64_t(Qt::ElideRight));
        },
        [of](IJEXObject* o, Variant&& v) {
            const std::int64_t mode = v.toPrimitive().toInteger();
            if (QListBoxWidget* widget = of(o).mWidget) {
                widget->setTextElideMode(Qt::TextElideMode(mode));
                widget->update();
            }
        },
        TypeInfo::Integer(false), N);
    return cls;
}

void ListBoxObject::onInstancing() {
    FocusObject::onInstancing();
    QListBoxWidget* widget = mWidget;
    const Handle::Id id = handleId();
    const auto guarded = [id](auto call) { return inContext<ListBoxObject>(id, call); };
    QObject::connect(widget, &QListWidget::itemSelectionChanged, widget,
                     guarded([](ListBoxObject& o) { o.performOnSelectionChanged(); }), Qt::DirectConnection);
    QObject::connect(widget, &QListWidget::itemDoubleClicked, widget,
                     guarded([](ListBoxObject& o, QListWidgetItem* row) { o.performOnItemDoubleClicked(row); }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QListWidget::pressed, widget, guarded([](ListBoxObject& o, const QModelIndex& index) {
                         o.performOnItemPressed(o.mWidget ? o.mWidget->itemFromIndex(index) : nullptr);
                     }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QListBoxWidget::viewMouseMoved, widget,
                     guarded([](ListBoxObject& o, const QPoint& p, Qt::KeyboardModifiers m, Qt::MouseButtons b) {
                         o.performOnMouseMove(p, m, b);
                     }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QListBoxWidget::itemReleased, widget,
                     guarded([](ListBoxObject& o, const QModelIndex& index, Qt::MouseButton button) {
                         o.performOnItemReleased(o.mWidget ? o.mWidget->itemFromIndex(index) : nullptr, button);
                     }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QListBoxWidget::startDragItem, widget,
                     guarded([](ListBoxObject& o, const QModelIndexList& indexes, Qt::DropActions actions) {
                         o.performOnStartDragItem(indexes, actions);
                     }),
                     Qt::DirectConnection);
}

const FrontErasableVector<ListItemObject*>& ListBoxObject::liveItems() {
    if (!mItemsKnown) {
        mItems = FrontErasableVector<ListItemObject*>();
        enumChildren(
            [this](LocalReference&& child) {
                auto* item = dynamic_cast<ListItemObject*>(child.get());
                if (item && !item->isDeleted())
                    mItems.push_back(std::move(item));
            },
            EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
        mItemsKnown = true;
    }
    return mItems;
}

ListItemObject* ListBoxObject::liveItemAt(std::int64_t at) {
    const FrontErasableVector<ListItemObject*>& items = liveItems();
    return at >= 0 && std::size_t(at) < items.size() ? items[std::size_t(at)] : nullptr;
}

// --- rows ---

void ListBoxObject::appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) {
    struct Depth {
        explicit Depth(ListBoxObject& box_, bool atEnd) : box(box_) {
            if (box.mLinkDepth++ == 0)
                box.mLinkingAtEnd = atEnd;
        }
        ~Depth() { --box.mLinkDepth; }
        ListBoxObject& box;
    } depth(*this, before.empty());
    FocusObject::appendChild(child, name, before);
}

// An item appended at the end (or an element of an array appended there) follows the others;
// one linked anywhere else leaves the list to be found again.
void ListBoxObject::itemLinked(ListItemObject& item) {
    if (mItemsKnown) {
        if (mLinkDepth == 1 && mLinkingAtEnd)
            mItems.push_back(&item);
        else
            mItemsKnown = false;
    }
    mRowsPending = true;
    regSync();
}

namespace {

// The position of the item in the list (its size when absent): tried at its number and at
// the number corrected by the removals since, then searched from both ends, where items
// mostly leave.
std::size_t positionOf(const FrontErasableVector<ListItemObject*>& items, const ListItemObject& item,
                       std::int64_t removedSince) {
    const std::size_t size = items.size();
    const std::int64_t numbered = item.numberedRow();
    for (const std::int64_t guess : {numbered, numbered - removedSince})
        if (guess >= 0 && std::size_t(guess) < size && items[std::size_t(guess)] == &item)
            return std::size_t(guess);
    std::size_t front = 0;
    std::size_t back = size;
    while (front < back) {
        if (items[front] == &item)
            return front;
        ++front;
        if (front < back && items[back - 1] == &item)
            return back - 1;
        --back;
    }
    return size;
}

} // namespace

// Items leave in either order (a script's deletions, a collected Form's children), so the
// row is found by its number before the rows are searched; it is taken out by that row, which
// spares the widget a search of its own. The value moves up with its item when a row above it
// goes, and goes with its own row.
void ListBoxObject::itemUnlinking(ListItemObject& item) {
    if (mItemsKnown) {
        const std::size_t at = positionOf(mItems, item, mRemovedSinceNumbering);
        if (at < mItems.size())
            mItems.erase(mItems.begin() + std::ptrdiff_t(at));
    }
    if (!item.hasRow())
        return;
    const int at = rowOf(item);
    item.setHasRow(false);
    mNumbersStale = true;
    regSync();
    if (!mWidget)
        return;
    ++mRemovedSinceNumbering;
    if (at < 0)
        return;
    if (at <= mValue) {
        mValue = at < mValue ? mValue - 1 : -1;
        notifyChange(sym(u"value"));
    }
    delete mWidget->takeItem(at);
}

int ListBoxObject::rowOf(const ListItemObject& item) const {
    if (!item.hasRow() || !mWidget)
        return -1;
    const int count = mWidget->count();
    const std::int64_t numbered = item.numberedRow();
    for (const std::int64_t guess : {numbered, numbered - mRemovedSinceNumbering})
        if (guess >= 0 && guess < count && ListBoxRow::itemOf(mWidget->item(int(guess))) == &item)
            return int(guess);
    for (int at = 0; at < count; ++at)
        if (ListBoxRow::itemOf(mWidget->item(at)) == &item)
            return at;
    return -1;
}

// Rows stay in child order: walking the items in that order, a new item's row goes in at the
// count of the live items before it. The views hear of the new rows once, after the walk, and
// so does the value of its move.
void ListBoxObject::ensureRows() {
    if ((!mRowsPending && !mNumbersStale) || mMakingRows)
        return;
    mMakingRows = true;
    mRowsPending = false;
    mNumbersStale = false;
    mRemovedSinceNumbering = 0;
    ++mNumberings;
    const std::int64_t valueBefore = mValue;
    std::optional<QListBoxWidget::RowInsertion> insertion;
    const FrontErasableVector<ListItemObject*>& items = liveItems();
    const std::int64_t count = std::int64_t(items.size());
    std::int64_t n = 0;
    for (; n < count; ++n) {
        ListItemObject& item = *items[std::size_t(n)];
        if (!item.hasRow() && mWidget) {
            if (!insertion)
                insertion.emplace(*mWidget);
            mWidget->insertItem(int(n), new ListBoxRow(item));
            item.setHasRow(true);
            if (mValue >= n)
                ++mValue;
        }
        item.setItemId(n);
    }
    insertion.reset();
    if (mValue != valueBefore)
        notifyChange(sym(u"value"));
    mCount = n;
    mMakingRows = false;
}

void ListBoxObject::onDestroying() {
    for (ListItemObject* item : liveItems())
        item->boxGone();
    mItems = FrontErasableVector<ListItemObject*>();
    mItemsKnown = false;
    dropRows(mWidget.data());
    mCount = 0;
    mValue = -1;
    FocusObject::onDestroying();
}

std::int64_t ListBoxObject::value() {
    ensureRows();
    return mValue;
}

std::int64_t ListBoxObject::size() {
    ensureRows();
    return mCount;
}

// The look goes first: a style sheet applied to a list of rows lays every row out at once,
// while rows inserted after it are laid out when the list is next drawn.
void ListBoxObject::onSyncing(bool& heavy) {
    FocusObject::onSyncing(heavy);
    ensureRows();
}

// In single selection a selected row replaces the selection.
void ListBoxObject::selectItem(ListItemObject& item) {
    ensureRows();
    const int row = rowOf(item);
    if (row < 0)
        return;
    mWidget->setCurrentRow(row, mMultiSelection ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    mValue = row;
}

void ListBoxObject::deselectItem(ListItemObject& item) {
    ensureRows();
    const int row = rowOf(item);
    if (row >= 0)
        mWidget->item(row)->setSelected(false);
}

bool ListBoxObject::isItemSelected(const ListItemObject& item) {
    ensureRows();
    const int row = rowOf(item);
    return row >= 0 && mWidget->item(row)->isSelected();
}

void ListBoxObject::titleChanged(const ListItemObject& item) {
    const int row = rowOf(item);
    if (row >= 0)
        mWidget->rowChanged(row);
}

std::vector<int> ListBoxObject::getSelectionPos() {
    ensureRows();
    std::vector<int> rows;
    if (!mWidget)
        return rows;
    for (const QModelIndex& index : mWidget->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListBoxObject::clearSelectionPos() {
    if (mWidget)
        mWidget->clearSelection();
    mValue = -1;
}

// --- value and selection ---

void ListBoxObject::setValue(std::int64_t value) {
    const int v = int(value);
    if (v < -1 || v >= size())
        throw exceptions::Core::General_InvalidValue();
    if (!mWidget)
        return;
    if (v < 0) {
        clearSelectionPos();
        return;
    }
    if (mMultiSelection) {
        mWidget->item(v)->setSelected(true);
    } else if (v != mValue) {
        mWidget->setCurrentRow(v, QItemSelectionModel::ClearAndSelect);
    } else {
        return;
    }
    mValue = v;
}

void ListBoxObject::setSelectionMode(std::int64_t mode) {
    const bool multiple = mode != 0;
    if (multiple != mMultiSelection && mWidget) {
        if (multiple) {
            mWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
        } else {
            // The items losing their selection are touched as in multiple selection.
            mWidget->setSelectionMode(QAbstractItemView::SingleSelection);
            mWidget->clearSelection();
            mValue = -1;
        }
    }
    mMultiSelection = multiple;
}

// Rows are matched against the live items: an item being unlinked has lost its row already.
void ListBoxObject::performOnSelectionChanged() {
    std::vector<int> rows = getSelectionPos();
    if (!mMultiSelection && rows.size() > 1)
        rows.resize(1);
    std::size_t k = 0;
    std::int64_t candidate = -1;
    bool selectedSeen = false;
    std::vector<Reference::Local<ListItemObject>> changed;
    // Held apart from the list: a selected flag's change notifies, which may link or unlink.
    std::vector<Reference::Local<ListItemObject>> items;
    items.reserve(liveItems().size());
    for (ListItemObject* item : liveItems())
        items.emplace_back(item->handleId());
    std::int64_t n = 0;
    for (const Reference::Local<ListItemObject>& item : items) {
        if (k < rows.size() && rows[k] == n) {
            ++k;
            selectedSeen = true;
            if (!item->isSelected()) {
                item->setSelected(true);
                candidate = n;
                changed.push_back(item);
            }
        } else if (item->isSelected()) {
            item->setSelected(false);
            if (mMultiSelection)
                changed.push_back(item);
        }
        ++n;
    }
    if (candidate != mValue && !(candidate == -1 && selectedSeen)) {
        mValue = candidate;
        notifyChange(sym(u"value"));
    }
    const Qt::MouseButtons held = mWidget ? mWidget->heldButtons() | QGuiApplication::mouseButtons() : Qt::NoButton;
    if (held & (Qt::RightButton | Qt::MiddleButton))
        return;
    for (Reference::Local<ListItemObject>& item : changed)
        IJEXObject::sendEvent(LocalReference(std::move(item)), sym(u"Touch"), {}, nullptr);
}

// --- item mouse events ---

void ListBoxObject::raiseItemMouseEvent(QListWidgetItem* row, const char16_t* name) {
    if (!row || !mWidget)
        return;
    ensureRows();
    const ListItemObject* item = liveItemAt(mWidget->row(row));
    if (!item)
        return;
    const ScaleFactor scale = totalGeometryScale();
    const QPoint pos = mWidget->lastMousePosition();
    const Qt::KeyboardModifiers mods = mWidget->lastModifiers() | QGuiApplication::keyboardModifiers();
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"xPos"), Variant(Primitive::Integer(std::int64_t(std::trunc(pos.x() / scale.horizontal)))));
    arguments.emplace(sym(u"yPos"), Variant(Primitive::Integer(std::int64_t(std::trunc(pos.y() / scale.vertical)))));
    arguments.emplace(sym(u"shiftKey"), Variant(Primitive::Boolean(mods.testFlag(Qt::ShiftModifier))));
    arguments.emplace(sym(u"ctrlKey"), Variant(Primitive::Boolean(mods.testFlag(Qt::ControlModifier))));
    arguments.emplace(sym(u"altKey"), Variant(Primitive::Boolean(mods.testFlag(Qt::AltModifier))));
    IJEXObject::sendEvent(LocalReference(item->handleId()), symbol_t(string_t(name)), std::move(arguments), nullptr);
}

void ListBoxObject::performOnItemPressed(QListWidgetItem* row) {
    const Qt::MouseButtons held = mWidget ? mWidget->heldButtons() : Qt::NoButton;
    if (held & Qt::LeftButton)
        raiseItemMouseEvent(row, u"Clicked");
    else if (held & Qt::RightButton)
        raiseItemMouseEvent(row, u"RClicked");
}

void ListBoxObject::performOnItemDoubleClicked(QListWidgetItem* row) {
    if (mWidget && (mWidget->heldButtons() & Qt::LeftButton))
        raiseItemMouseEvent(row, u"DoubleClicked");
}

void ListBoxObject::performOnItemReleased(QListWidgetItem* row, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        raiseItemMouseEvent(row, u"LButtonUp");
    else if (button == Qt::RightButton)
        raiseItemMouseEvent(row, u"RButtonUp");
}

// --- drag and drop ---

// Several items of one row (none is expected) all go to that row's element.
Reference::Local<DragSourceObject> ListBoxObject::makeItemDragSource(QModelIndexList indexes) {
    ensureRows();
    std::stable_sort(indexes.begin(), indexes.end());
    const LocalReference array = context().makeArrayObject();
    const Method::Accessor store = array->method(sym(u"[]="), -1);
    for (int i = 0; i < indexes.size(); ++i) {
        if (const ListItemObject* item = liveItemAt(indexes[i].row())) {
            std::vector<Variant> element;
            element.emplace_back(Primitive::Integer(i));
            element.emplace_back(LocalReference(item->handleId()));
            store.invoke(std::move(element), false);
        }
    }
    const Class& cls = context().classManager().get(DragSourceObject::spec());
    const Reference::Local<DragSourceObject> source(cls.instantiation({}, symbol_t(), symbol_t(), true).handleId());
    source->setObject(array);
    if (mWidget)
        source->setImage(mWidget->renderToPixmap(indexes, nullptr));
    return source;
}

// The drag runs to its end here; a drop on this list box is handled within it.
void ListBoxObject::performOnStartDragItem(const QModelIndexList& indexes, Qt::DropActions) {
    const Reference::Local<DragSourceObject> source = makeItemDragSource(indexes);
    source->doDragDrop(constants::DROP_COPYMODE | constants::DROP_MOVEMODE);
}

void ListBoxObject::sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                     Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                                     IJEXObject::EventArguments&& extra) {
    ensureRows();
    const QListWidgetItem* row = mWidget ? mWidget->itemAt(pos) : nullptr;
    const ListItemObject* item = row ? liveItemAt(mWidget->row(row)) : nullptr;
    extra[sym(u"dropitemPosition")] = Variant(Primitive::Integer(kListBoxDropOnItem));
    extra[sym(u"dropitem")] = item ? Variant(LocalReference(item->handleId())) : Variant(Primitive::Null());
    FocusObject::sendDroppedEvent(type, std::move(data), action, mods, buttons, pos, std::move(extra));
}

QPoint ListBoxObject::scrolledContentOffset() const {
    return mWidget ? mWidget->contentOffset() : QPoint();
}

void ListBoxObject::setScroll(constants::ScrollBarType type) {
    FocusObject::setScroll(type);
    if (mWidget && context().isCompatMode())
        mWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// --- selection colours ---

void ListBoxObject::setSelectionFgColor(const QColor& color) {
    mSelectionFgColor = color.rgba() == 0 ? standardFgColor() : color;
    if (mWidget) {
        QPalette palette = mWidget->palette();
        palette.setColor(QPalette::HighlightedText, mSelectionFgColor);
        mWidget->setPalette(palette);
    }
    mSelectionFgStyle = QStringLiteral("color: ") + mSelectionFgColor.name(QColor::HexArgb) + QStringLiteral("; ");
    updateStyleSheet();
}

void ListBoxObject::setSelectionBgColor(const QBrush& brush) {
    mSelectionBgColor = brush.color().rgba() == 0 ? standardBgColor() : brush;
    if (mWidget) {
        QPalette palette = mWidget->palette();
        palette.setBrush(QPalette::Highlight, mSelectionBgColor);
        mWidget->setPalette(palette);
    }
    std::tie(mSelectionBgStyle, mSelectionBgImageFile) = brushToStyleSheet(mSelectionBgColor);
    updateStyleSheet();
}

QString ListBoxObject::optionalStyle() const {
    QString style = FocusObject::optionalStyle();
    if (!mSelectionFgStyle.isEmpty() || !mSelectionBgStyle.isEmpty())
        style += QStringLiteral("QListView#") + computedStyleSheetIdentifier() + QStringLiteral("::item:selected { ") +
                 mSelectionFgStyle + mSelectionBgStyle + QStringLiteral("} ");
    return style;
}

bool ListBoxObject::addRequestParameterCompatV(loader::Request& request, const symbol_t& name) {
    if (!mMultiSelection)
        return FocusObject::addRequestParameterCompatV(request, name);
    for (const ListItemObject* item : liveItems())
        if (item->isSolidNode())
            request.addParam(this->name(), binary_t::fromString(item->isSelected() ? u"1" : u"0"));
    return true;
}

void ListBoxObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& box = dynamic_cast<ListBoxObject&>(clone);
    box.mMultiSelection = mMultiSelection;
    box.mSelectionFgStyle = mSelectionFgStyle;
    box.mSelectionBgStyle = mSelectionBgStyle;
    box.updateStyleSheet();
}

} // namespace jex::objects::ui
