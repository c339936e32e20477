// The list view: its declaration and bindings, the widgets it builds, the settings and the
// appearance they control (styles, grid sizes, style sheet, standard colours), the display
// text of values, and cloning.

#include <jex_compat/objects/list_view_object.h>

#include <jex_compat/globals.h>
#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/list_view_header_object.h>
#include <jex_compat/objects/list_view_item_object.h>

#include "objects/list_view_declaration.h"

#include <jex_ui/objects/choice_group_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/widgets/event_filter.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>

#include <limits>

namespace jex::objects::compatible {

using core::sym;
namespace lv = list_view;

const QString ListViewObject::cBuiltinIconUrl = QStringLiteral("assets:/internal/compat/images/iconlist.png");

QColor list_view::tableColor(ActorContext& context, std::int64_t number) {
    QColor color;
    color.setRgba(QRgb(colorTableValue(context, number)));
    return color;
}

namespace {

} // namespace

ListViewObject::ListViewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::FocusObject(context, cls, name) {
    auto* frame = new QFrame();
    mFrame = frame;
    frame->setFocusPolicy(Qt::StrongFocus);
    mStack = new QStackedLayout(frame);
    mStack->setContentsMargins(0, 0, 0, 0);
    auto* list = new QCompatListView(frame);
    mListView = list;
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize());
    list->setGridSize(QSize());
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setResizeMode(QListView::Adjust);
    mStack->addWidget(list);
    frame->setFocusProxy(list);
    mModel = new QCompatListModel(list, static_cast<ListItemsSource&>(*this));
    list->setModel(mModel);
    mDelegate = new QCompatListDelegate();
    list->setItemDelegate(mDelegate);
    auto* table = new QCompatTableView(frame);
    mTableView = table;
    mStack->addWidget(table);
    table->setModel(mModel);
    QItemSelectionModel* own = table->selectionModel();
    table->setSelectionModel(list->selectionModel());
    delete own;
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->setStyleSheet(QStringLiteral("QTableView { border: none; } ") + QStringLiteral("QTableView::item { padding: 0;}"));
    connectViews();
    setWidget(frame);
    const QColor clear(0, 0, 0, 0);
    DisplayObject::setFgColor(clear);
    DisplayObject::setBgColor(QBrush(clear));
    DisplayObject::setInactiveFgColor(clear);
    DisplayObject::setInactiveBgColor(QBrush(clear));
    loadBuiltinIcon();
    copyBuiltinIcons(false);
    copyBuiltinIcons(true);
    setCompatBorder(true);
    setCheckBoxes(false);
    setColFixed(false);
    setDragStyle(0);
    setEditable(false);
    setGridLine(false);
    setHorzIconSpacing(46);
    setVertIconSpacing(43);
    setListStyle(0);
    setSingleSel(false);
    setTextBgColor(0);
}

// The frame takes the layout, the views and the model with it; the delegate is the object's.
ListViewObject::~ListViewObject() {
    delete mFrame.data();
    delete mDelegate.data();
}

void ListViewObject::connectViews() {
    const Handle::Id id = handleId();
    using O = ListViewObject;
    const auto connectView = [id](auto* view) {
        using V = std::remove_pointer_t<decltype(view)>;
        QObject::connect(view, &V::viewMouseMoved, view,
                         inContext<O>(id, [](O& o, const QPoint& p, Qt::KeyboardModifiers m, Qt::MouseButtons b) {
                             o.performOnMouseMove(p, m, b);
                         }),
                         Qt::DirectConnection);
        QObject::connect(view, &V::viewPressed, view, inContext<O>(id, [view](O& o, const QModelIndex& index) {
                             o.performOnViewPressed(index, view->heldButtons());
                         }),
                         Qt::DirectConnection);
        QObject::connect(view, &V::viewReleased, view,
                         inContext<O>(id, [](O& o, const QModelIndex& index, Qt::MouseButton button) {
                             o.performOnViewReleased(index, button);
                         }),
                         Qt::DirectConnection);
        QObject::connect(view, &V::viewDoubleClicked, view, inContext<O>(id, [view](O& o, const QModelIndex& index) {
                             o.performOnViewDoubleClicked(index, view->heldButtons());
                         }),
                         Qt::DirectConnection);
    };
    connectView(mListView.data());
    connectView(mTableView.data());
    QObject::connect(mListView->selectionModel(), &QItemSelectionModel::selectionChanged, mListView.data(),
                     inContext<O>(id, [](O& o, const QItemSelection& selected, const QItemSelection&) {
                         o.performOnSelectionChanged(selected);
                     }),
                     Qt::DirectConnection);
    QHeaderView* header = mTableView->horizontalHeader();
    QObject::connect(header, &QHeaderView::sectionResized, header,
                     inContext<O>(id, [](O& o, int section, int oldSize, int newSize) {
                         o.performOnSectionResized(section, oldSize, newSize);
                     }),
                     Qt::DirectConnection);
    QObject::connect(header, &QHeaderView::sectionClicked, header,
                     inContext<O>(id, [](O& o, int section) { o.performOnSectionClicked(section); }), Qt::DirectConnection);
}

const ClassSpec& ListViewObject::spec() {
    using core::declareMethod;
    using core::signature;
    const ApiInfo api(lv::kApi);
    constexpr MethodModifier N = MethodModifier::None;
    static const ClassSpec spec(
        ApiInfo::hidden(lv::kApi), lv::className(u"JEX::Compatible::V51::Extension4::ListView"),
        lv::className(u"JEX::Common::UI::FocusObject"),
        {lv::className(u"JEX::Compatible::V51::Standard::FocusObject"),
         lv::className(u"JEX::Compatible::V51::System::GenericEventHookDropped")},
        ClassFeature::Cloneable, {}, {ui::ChoiceGroupObject::itemChildrenRules(u"JEX::Compatible::V51::Extension4::ListViewItem")},
        {}, {}, {},
        {lv::property(u"border", u"bool"), lv::property(u"checkBoxes", u"bool"), lv::property(u"colFixed", u"bool"),
         lv::property(u"colHeader", u"int", lv::range(0, 4)), lv::property(u"dragStyle", u"int", lv::range(0, 1)),
         lv::property(u"editable", u"bool"), lv::property(u"gridLine", u"bool"),
         lv::property(u"horzIconSpacing", u"int", lv::range(0, 32767)), lv::property(u"listStyle", u"int", lv::range(0, 3)),
         lv::property(u"singleSel", u"bool"), lv::property(u"textBgColor", u"int", lv::range(0, 116)),
         lv::property(u"value", u"int", lv::range(-1, std::numeric_limits<std::int64_t>::max())),
         lv::property(u"vertIconSpacing", u"int", lv::range(0, 32767))},
        {declareMethod(api, u"GetCell", N, signature(u"_prim (int RowIndex, int ColumnIndex)")),
         declareMethod(api, u"GetHeader", N,
                       signature(u"JEX::Compatible::V51::Extension4::ListViewHeader? (int num)")),
         declareMethod(api, u"ResetImage", N, signature(u"void ()")),
         declareMethod(api, u"ResetLargeImage", N, signature(u"void ()")),
         declareMethod(api, u"SetCell", N, signature(u"void (int RowIndex, int ColumnIndex, _prim data)")),
         declareMethod(api, u"SetImage", N, signature(u"void (JEX::Compatible::V51::Extension4::ImageList img)")),
         declareMethod(api, u"SetLargeImage", N,
                       signature(u"void (JEX::Compatible::V51::Extension4::ImageList img)"))},
        {lv::event(u"Dropped")}, sym(u"value"), {});
    return spec;
}

struct ListViewBinding {
    static ListViewObject& of(IJEXObject* o) { return *static_cast<ListViewObject*>(o); }
    using Member = Variant (ListViewObject::*)(std::vector<Variant>&&);
    static constexpr std::pair<const char16_t*, Member> kMethods[] = {
        {u"GetCell", &ListViewObject::fncGetCell},
        {u"GetHeader", &ListViewObject::fncGetHeader},
        {u"ResetImage", &ListViewObject::fncResetImage},
        {u"ResetLargeImage", &ListViewObject::fncResetLargeImage},
        {u"SetCell", &ListViewObject::fncSetCell},
        {u"SetImage", &ListViewObject::fncSetImage},
        {u"SetLargeImage", &ListViewObject::fncSetLargeImage},
    };
};

std::unique_ptr<Class> ListViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ListViewObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    using L = ListViewObject;
    using B = ListViewBinding;
    const auto flag = [&cls](const char16_t* name, bool (L::*get)() const, void (L::*set)(bool)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), lv::kApi, [get](IJEXObject* o) { return lv::boolean((B::of(o).*get)()); },
            [set](IJEXObject* o, Variant&& v) { (B::of(o).*set)(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    };
    const auto number = [&cls](const char16_t* name, std::int64_t (L::*get)() const, void (L::*set)(std::int64_t)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), lv::kApi, [get](IJEXObject* o) { return lv::integer((B::of(o).*get)()); },
            [set](IJEXObject* o, Variant&& v) { (B::of(o).*set)(v.toPrimitive().toInteger()); },
            TypeInfo::Integer(false), N);
    };
    flag(u"border", &L::compatBorder, &L::setCompatBorder);
    flag(u"checkBoxes", &L::checkBoxes, &L::setCheckBoxes);
    flag(u"colFixed", &L::colFixed, &L::setColFixed);
    number(u"colHeader", &L::colHeader, &L::setColHeader);
    number(u"dragStyle", &L::dragStyle, &L::setDragStyle);
    flag(u"editable", &L::editable, &L::setEditable);
    flag(u"gridLine", &L::gridLine, &L::setGridLine);
    number(u"horzIconSpacing", &L::horzIconSpacing, &L::setHorzIconSpacing);
    number(u"listStyle", &L::listStyle, &L::setListStyle);
    flag(u"singleSel", &L::singleSel, &L::setSingleSel);
    number(u"textBgColor", &L::textBgColor, &L::setTextBgColor);
    // A read between a change of the rows and the sync pass sees the rows as they are.
    cls->registerMemberProperty(
        sym(u"value"), lv::kApi,
        [](IJEXObject* o) {
            B::of(o).updateItemsIfNeeded();
            return lv::integer(B::of(o).value());
        },
        [](IJEXObject* o, Variant&& v) { B::of(o).setValueChecked(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    number(u"vertIconSpacing", &L::vertIconSpacing, &L::setVertIconSpacing);
    for (const auto& [name, member] : B::kMethods)
        cls->registerMemberMethod(
            symbol_t(string_t(name)), lv::kApi,
            [member = member](IJEXObject* o, std::vector<Variant>&& args) { return (B::of(o).*member)(std::move(args)); },
            N);
    return cls;
}

// --- settings ---

void ListViewObject::repaint() {
    if (mFrame)
        mFrame->update();
}

void ListViewObject::setCompatBorder(bool border) {
    mCompatBorder = border;
    DisplayObject::setBorder(std::int64_t(border ? 8 : -1));
}

void ListViewObject::setCheckBoxes(bool checkBoxes) {
    mCheckBoxes = checkBoxes;
    repaint();
    updateGridSize();
}

void ListViewObject::setColFixed(bool fixed) {
    mColFixed = fixed;
    if (mTableView)
        mTableView->horizontalHeader()->setSectionResizeMode(fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
}

void ListViewObject::setColHeader(constants::CLVColHeader mode) {
    mColHeader = mode;
    if (mTableView) {
        QHeaderView* header = mTableView->horizontalHeader();
        header->setVisible(mode != 4);
        if (mode != 4) {
            header->setSectionsClickable(mode == 0 || mode == 1);
            header->setSectionsMovable(mode == 1 || mode == 3);
        }
        header->setSortIndicatorShown(false);
    }
    updateSortOrder();
}

void ListViewObject::setDragStyle(constants::CLVDragStyle style) {
    mDragStyle = style;
    if (!mListView)
        return;
    if (isIconMovable()) {
        mListView->setDragDropMode(QAbstractItemView::InternalMove);
        mListView->setMovement(QListView::Free);
    } else {
        mListView->setDragDropMode(QAbstractItemView::NoDragDrop);
        mListView->setMovement(QListView::Static);
    }
}

void ListViewObject::setEditable(bool editable) {
    mEditable = editable;
    const QAbstractItemView::EditTriggers triggers =
        editable ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                 : QAbstractItemView::NoEditTriggers;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(mListView.data()),
                                    static_cast<QAbstractItemView*>(mTableView.data())})
        if (view)
            view->setEditTriggers(triggers);
}

void ListViewObject::setGridLine(bool gridLine) {
    mGridLine = gridLine;
    if (mTableView)
        mTableView->setShowGrid(gridLine);
}

void ListViewObject::setHorzIconSpacing(std::int64_t spacing) {
    mHorzIconSpacing = spacing;
    updateGridSize();
}

void ListViewObject::setVertIconSpacing(std::int64_t spacing) {
    mVertIconSpacing = spacing;
    updateGridSize();
}

void ListViewObject::setListStyle(constants::CLVListStyle style) {
    mListStyle = style;
    QWidget* target = nullptr;
    if (mListView && style >= 0 && style <= 3 && style != 2) {
        mListView->setViewMode(style == 0 ? QListView::IconMode : QListView::ListMode);
        mListView->setWrapping(style != 3);
        mListView->setWordWrap(style == 0);
        target = mListView;
    } else if (style == 2) {
        target = mTableView;
    }
    if (target && mStack && mFrame && mStack->currentWidget() != target) {
        QWidget* shown = mStack->currentWidget();
        QWidget* focused = QApplication::focusWidget();
        const bool hadFocus = focused && (focused == shown || focused == mFrame.data());
        mStack->setCurrentWidget(target);
        mFrame->setFocusProxy(target);
        if (hadFocus)
            mFrame->setFocus(Qt::OtherFocusReason);
    }
    mRowCacheStale = true;
    updateSortOrder();
    setDragStyle(mDragStyle);
    updateGridSize();
}

void ListViewObject::setSingleSel(bool single) {
    mSingleSel = single;
    const auto mode = single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
    if (mListView)
        mListView->setSelectionMode(mode);
    if (mTableView)
        mTableView->setSelectionMode(mode);
}

void ListViewObject::setTextBgColor(std::int64_t color) {
    mTextBgColor = color;
    updateListViewStyleSheet();
}

void ListViewObject::setValue(std::int64_t value) {
    mValue = value;
    applyValueChange();
}

void ListViewObject::setValueChecked(std::int64_t value) {
    if (value >= getRowCountDirect())
        ExceptionObject::throwException(context(), string_t(u"PKG"), 33, string_t(), string_t(), string_t(),
                                        string_t());
    setValue(value);
}

void ListViewObject::updateGridSize() {
    if (!mListView || !mTableView)
        return;
    mListView->update();
    const QStyle* style = mListView->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mListView);
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, mListView);
    const int fontHeight = QFontMetrics(mListView->font()).height();
    if (isReportStyle()) {
        const int check = mCheckBoxes ? indicator + 2 * margin : 0;
        mTableView->verticalHeader()->setDefaultSectionSize(
            std::max(fontHeight, std::max(check, int(mSmallIconHeight))));
    }
    if (!isLargeIconStyle()) {
        mListView->setGridSize(QSize());
        return;
    }
    const int check = mCheckBoxes ? indicator + 4 * (margin + 1) : 0;
    mListView->setGridSize(QSize(int(mHorzIconSpacing + mLargeIconWidth + check),
                                 int(mVertIconSpacing + mLargeIconHeight)));
}

void ListViewObject::updateListViewStyleSheet() {
    if (!mListView)
        return;
    QColor color = lv::tableColor(context(), mTextBgColor);
    if (color.alpha() == 0)
        color = QColor(255, 255, 255, 255);
    mListView->setStyleSheet(QStringLiteral("QListView { border: none; ") + brushToStyleSheet(QBrush(color)).first +
                             QStringLiteral("}") +
                             QStringLiteral(" QListView::item:focus:!selected { border: 1px dotted #808080; }"));
}

// A transparent brush means the standard one; the views paint with the palette's window brush.
void ListViewObject::setBgColor(const QBrush& brush) {
    const QColor c = brush.color();
    const QBrush used = c.red() == 0 && c.green() == 0 && c.blue() == 0 && c.alpha() == 0 ? standardBgColor() : brush;
    mBackground = used;
    mRowCacheStale = true;
    if (mFrame) {
        QPalette palette = mFrame->palette();
        palette.setBrush(QPalette::Active, QPalette::Window, used);
        mFrame->setPalette(palette);
    }
    repaint();
}

void ListViewObject::setFont(const QFont& font) {
    FocusObject::setFont(font);
    updateGridSize();
}

void ListViewObject::setSkipTabFocus(bool skip) {
    FocusObject::setSkipTabFocus(skip);
    for (QWidget* view : {static_cast<QWidget*>(mListView.data()), static_cast<QWidget*>(mTableView.data())})
        if (view)
            view->setFocusPolicy(skip ? Qt::FocusPolicy(view->focusPolicy() & ~Qt::TabFocus)
                                      : Qt::FocusPolicy(view->focusPolicy() | Qt::TabFocus));
}

QString ListViewObject::formatText(ActorContext& context, Primitive::Type type, const Primitive& value,
                                   const std::string& format) {
    if (!format.empty())
        return ui::DisplayObject::formatValue(context, type, value, Primitive::NativeString(format).toString(),
                                              ui::constants::FORMAT_VALUE_NONE)
            .q_str();
    if (type != Primitive::Type::Date)
        return value.toQString();
    const date_t date = value.toDate();
    if (!date->isValid())
        return QString();
    const QTime time = date->time();
    if (time == QTime(0, 0))
        return date->toString(QStringLiteral("yyyy/MM/dd"));
    if (time.second() == 0 && time.msec() == 0)
        return date->toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    return date.toString().q_str();
}

// --- life cycle ---

void ListViewObject::onInstancing() {
    FocusObject::onInstancing();
    for (QWidget* view : {static_cast<QWidget*>(mListView.data()), static_cast<QWidget*>(mTableView.data())}) {
        if (!view)
            continue;
        if (QEventFilter* filter = eventFilter())
            filter->addFilteringChild(view);
        if (QObject* focus = focusEventFilter())
            view->installEventFilter(focus);
    }
}

void ListViewObject::onDestroying() {
    for (QWidget* view : {static_cast<QWidget*>(mListView.data()), static_cast<QWidget*>(mTableView.data())}) {
        if (!view)
            continue;
        if (QEventFilter* filter = eventFilter())
            filter->removeFilteringChild(view);
        if (QObject* focus = focusEventFilter())
            view->removeEventFilter(focus);
    }
    FocusObject::onDestroying();
}

void ListViewObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& target = static_cast<ListViewObject&>(clone);
    target.setCompatBorder(mCompatBorder);
    target.setCheckBoxes(mCheckBoxes);
    target.setColFixed(mColFixed);
    target.setColHeader(mColHeader);
    target.setDragStyle(mDragStyle);
    target.setEditable(mEditable);
    target.setGridLine(mGridLine);
    target.setHorzIconSpacing(mHorzIconSpacing);
    target.setListStyle(mListStyle);
    target.setSingleSel(mSingleSel);
    target.setTextBgColor(mTextBgColor);
    target.setValue(mValue);
    target.setVertIconSpacing(mVertIconSpacing);
    target.mSmallIcons = mSmallIcons;
    target.mSmallIconWidth = mSmallIconWidth;
    target.mSmallIconHeight = mSmallIconHeight;
    target.mLargeIcons = mLargeIcons;
    target.mLargeIconWidth = mLargeIconWidth;
    target.mLargeIconHeight = mLargeIconHeight;
    target.updateGridSize();
}

bool ListViewObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    FocusObject::performOnContextMenu(pos, mods, reason);
    return true;
}

} // namespace jex::objects::compatible
