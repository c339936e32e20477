// The Calendar: its declaration, the calendar widget's page and selection as script events,
// per-date colours, and the focus of its inner controls counted as one.

#include <jex_ui/objects/calendar_object.h>

#include <jex_ui/objects/brush_object.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/widgets/event_filter.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTextCharFormat>

#include <any>

namespace jex::objects::ui {

void QJEXCalendarFrame::keyPressEvent(QKeyEvent* event) {
    QFrame::keyPressEvent(event);
    event->accept();
}

void QJEXCalendarFrame::keyReleaseEvent(QKeyEvent* event) {
    QFrame::keyReleaseEvent(event);
    event->accept();
}

namespace {

QDate calendarDateOf(const Variant& value) {
    const Primitive primitive = value.toPrimitive();
    if (primitive.isDate())
        return (*primitive.getDate()).date();
    return (*date_t::fromString(primitive.toString())).date();
}

Variant calendarDay(const QDate& date) {
    return Variant(Primitive::Date(date_t(QDateTime(date, QTime(0, 0), Qt::LocalTime))));
}

} // namespace

CalendarObject::CalendarObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FocusObject(context, cls, subType) {
    auto* frame = new QJEXCalendarFrame();
    mFrame = frame;
    setWidget(frame);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    frame->setFocusPolicy(Qt::StrongFocus);
    auto* calendar = new QCalendarWidget();
    mCalendar = calendar;
    frame->setFocusProxy(calendar);
    if (auto* grid = calendar->findChild<QTableView*>()) {
        grid->horizontalHeader()->setMinimumSectionSize(0);
        grid->verticalHeader()->setMinimumSectionSize(0);
        grid->viewport()->setAttribute(Qt::WA_NoMousePropagation);
    }
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    layout->addWidget(calendar);
    setBorder(-1);

    const Handle::Id id = handleId();
    const auto guarded = [id](auto action) { return inContext<CalendarObject>(id, action); };
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar,
                     guarded([](CalendarObject& o, int year, int month) { o.performOnCurrentPageChanged(year, month); }));
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar,
                     guarded([](CalendarObject& o) { o.performOnSelectionChanged(); }));
}

CalendarObject::~CalendarObject() = default;

const ClassSpec& CalendarObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto day = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Calendar"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"DayOfWeek"), EnumType::Enum,
                  {day(u"MONDAY", 1), day(u"TUESDAY", 2), day(u"WEDNESDAY", 3), day(u"THURSDAY", 4), day(u"FRIDAY", 5),
                   day(u"SATURDAY", 6), day(u"SUNDAY", 7)})},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"firstDayOfWeek", RW, u"int", Validator::Range(std::int64_t(1), std::int64_t(7)),
                            u"enum:DayOfWeek"),
            declareProperty(ApiInfo(1), u"maximum", RW, u"dt"),
            declareProperty(ApiInfo(1), u"minimum", RW, u"dt"),
            declareProperty(ApiInfo(1), u"selected", RW, u"dt"),
            declareProperty(ApiInfo(1), u"weekNumbers", RW, u"bool"),
            declareProperty(ApiInfo(1), u"grid", RW, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"setCurrentPage", MethodModifier::None, {signature(u"void (int year, int month)")}),
            declareMethod(ApiInfo(1), u"setBgColor", MethodModifier::None, {signature(u"void (dt date, Color col)")}),
            declareMethod(ApiInfo(1), u"setFgColor", MethodModifier::None, {signature(u"void (dt date, Color col)")}),
        },
        {
            EventSpec(ApiInfo(1), sym(u"CurrentPageChanged"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"SelectionChanged"), EventModel::Send),
        },
        sym(u"selected"), {{className(u"ide.placeable"), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> CalendarObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<CalendarObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> CalendarObject& { return *dynamic_cast<CalendarObject*>(o); };
    const auto calendar = [of](IJEXObject* o) { return of(o).calendar(); };
    const auto dateProperty = [&](const char16_t* name, QDate (QCalendarWidget::*get)() const,
                                  void (QCalendarWidget::*set)(const QDate&)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [calendar, get](IJEXObject* o) { return calendar(o) ? calendarDay((calendar(o)->*get)()) : Variant(); },
            [calendar, set](IJEXObject* o, Variant&& v) {
                if (calendar(o))
                    (calendar(o)->*set)(calendarDateOf(v));
            },
            TypeInfo::Unspecified(), N);
    };
    dateProperty(u"selected", &QCalendarWidget::selectedDate, &QCalendarWidget::setSelectedDate);
    cls->registerMemberProperty(
        sym(u"firstDayOfWeek"), 1,
        [calendar](IJEXObject* o) { return Variant(Primitive::Integer(calendar(o) ? calendar(o)->firstDayOfWeek() : 7)); },
        [calendar](IJEXObject* o, Variant&& v) {
            if (calendar(o))
                calendar(o)->setFirstDayOfWeek(Qt::DayOfWeek(v.toInteger()));
        },
        TypeInfo::Integer(false), N);
    dateProperty(u"maximum", &QCalendarWidget::maximumDate, &QCalendarWidget::setMaximumDate);
    dateProperty(u"minimum", &QCalendarWidget::minimumDate, &QCalendarWidget::setMinimumDate);
    cls->registerMemberProperty(
        sym(u"weekNumbers"), 1,
        [calendar](IJEXObject* o) {
            return Variant(Primitive::Boolean(calendar(o) &&
                                              calendar(o)->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers));
        },
        [calendar](IJEXObject* o, Variant&& v) {
            if (calendar(o))
                calendar(o)->setVerticalHeaderFormat(v.toBoolean() ? QCalendarWidget::ISOWeekNumbers
                                                                   : QCalendarWidget::NoVerticalHeader);
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"grid"), 1, [calendar](IJEXObject* o) { return Variant(Primitive::Boolean(calendar(o) && calendar(o)->isGridVisible())); },
        [calendar](IJEXObject* o, Variant&& v) {
            if (calendar(o))
                calendar(o)->setGridVisible(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberMethod(
        sym(u"setCurrentPage"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetCurrentPage(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"setBgColor"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetCellColor(std::move(args), true); }, N);
    cls->registerMemberMethod(
        sym(u"setFgColor"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetCellColor(std::move(args), false); }, N);
    return cls;
}

// --- life ---

std::vector<QWidget*> CalendarObject::innerFocusChain() const {
    std::vector<QWidget*> inner;
    QWidget* frame = mFrame.data();
    if (!frame)
        return inner;
    for (QWidget* w = frame->nextInFocusChain(); w && w != frame && frame->isAncestorOf(w); w = w->nextInFocusChain())
        inner.push_back(w);
    return inner;
}

// The grid, the navigation bar and every inner control report to the object.
void CalendarObject::onInstancing() {
    FocusObject::onInstancing();
    QCalendarWidget* cal = calendar();
    if (!cal)
        return;
    QEventFilter* filter = eventFilter();
    QObject* focusFilter = focusEventFilter();
    if (auto* grid = cal->findChild<QTableView*>()) {
        if (filter) {
            filter->addFilteringChild(grid);
            filter->addFilteringChild(grid->viewport());
        }
        if (focusFilter)
            grid->installEventFilter(focusFilter);
    }
    if (auto* bar = cal->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar")); bar && filter)
        filter->addFilteringChild(bar);
    if (focusFilter)
        for (QWidget* w : innerFocusChain())
            w->installEventFilter(focusFilter);
}

void CalendarObject::onDestroying() {
    QCalendarWidget* cal = calendar();
    if (QEventFilter* filter = eventFilter(); cal && filter)
        if (auto* grid = cal->findChild<QTableView*>()) {
            grid->removeEventFilter(filter);
            grid->viewport()->removeEventFilter(filter);
        }
    if (QObject* focusFilter = focusEventFilter())
        for (QWidget* w : innerFocusChain())
            w->removeEventFilter(focusFilter);
    FocusObject::onDestroying();
}

// --- focus counted once for the whole calendar ---

void CalendarObject::performOnGetFocus(std::int64_t reason) {
    if (mFocusInside)
        return;
    if (reason != Qt::PopupFocusReason)
        mFocusInside = true;
    FocusObject::performOnGetFocus(reason);
}

void CalendarObject::performOnLostFocus(std::int64_t reason) {
    QWidget* focused = QApplication::focusWidget();
    if (!mFocusInside || (focused && mFrame && (focused == mFrame || mFrame->isAncestorOf(focused))))
        return;
    if (reason != Qt::PopupFocusReason)
        mFocusInside = false;
    FocusObject::performOnLostFocus(reason);
}

// --- events and methods ---

void CalendarObject::performOnCurrentPageChanged(std::int64_t year, std::int64_t month) {
    IJEXObject::sendEvent(LocalReference(self()), sym(u"CurrentPageChanged"),
                          {{sym(u"year"), Variant(Primitive::Integer(year))},
                           {sym(u"month"), Variant(Primitive::Integer(month - 1))}},
                          nullptr);
}

void CalendarObject::performOnSelectionChanged() {
    IJEXObject::sendEvent(LocalReference(self()), sym(u"SelectionChanged"), {}, nullptr);
}

Variant CalendarObject::fncSetCurrentPage(std::vector<Variant>&& args) {
    const std::int64_t year = args.size() > 0 ? args[0].toInteger() : 0;
    const std::int64_t month = args.size() > 1 ? args[1].toInteger() : -1;
    if (month < 0 || month > 11 || !QDate(int(year), int(month + 1), 1).isValid())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (QCalendarWidget* cal = calendar())
        cal->setCurrentPage(int(year), int(month + 1));
    return Variant();
}

// Only the one brush changes; the day keeps its other colour.
Variant CalendarObject::fncSetCellColor(std::vector<Variant>&& args, bool background) {
    QCalendarWidget* cal = calendar();
    if (!cal || args.size() < 2)
        return Variant();
    const QDate day = calendarDateOf(args[0]);
    QTextCharFormat format = cal->dateTextFormat(day);
    const QBrush brush = BrushObject::convertToQBrush(args[1]);
    if (background)
        format.setBackground(brush);
    else
        format.setForeground(brush);
    cal->setDateTextFormat(day, format);
    return Variant();
}

} // namespace jex::objects::ui
