// The DateEdit: its declaration, the clamped value and the empty one of a nullable editor,
// deciding after the widget's own focus-out, the helper modes, the script's date format and
// the calendar popup.

#include <jex_ui/objects/date_edit_object.h>

#include <jex_ui/widgets/calendar_dialog.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jex_core/objects/date_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/widgets/event_filter.h>

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <any>

namespace jex::objects::ui {

namespace {

const QDateTime& initialMaximum() {
    static const QDateTime maximum(QDate(2099, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    return maximum;
}

const QDateTime& initialMinimum() {
    static const QDateTime minimum(QDate(1900, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    return minimum;
}

constexpr const char* kInitialDisplayFormat = "yyyy/MM/dd HH:mm:ss";

QDateTime dateOf(const Variant& value) {
    const Primitive primitive = value.toPrimitive();
    if (primitive.isDate())
        return *primitive.getDate();
    return *date_t::fromString(primitive.toString());
}

} // namespace

DateEditObject::DateEditObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : EditObject(context, cls, subType) {
    auto* edit = new QJEXDateTimeEdit();
    mWidget = edit;
    setWidget(edit);
    edit->setMaximumDateTime(initialMaximum());
    edit->setMinimumDateTime(initialMinimum());
    edit->applyDisplayFormat(QString::fromLatin1(kInitialDisplayFormat));
    edit->setLocale(QLocale::c());
    edit->setPopupLocale(context.localeManager().locale());
    edit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    edit->setCalendarPopup(false);
    updateStyleSheet();
    setHorizontalAlign(0);
    setVerticalAlign(0);
    setBgColor(QBrush(QColor(255, 255, 255)));

    const Handle::Id id = handleId();
    const auto guarded = [id](auto action) { return inContext<DateEditObject>(id, action); };
    // The editor decides once the widget has read its text on leaving.
    QObject::connect(edit, &QJEXDateTimeEdit::focusOut, edit,
                     guarded([](DateEditObject& o, Qt::FocusReason reason) { o.EditObject::performOnLostFocus(reason); }));
    QObject::connect(edit, &QJEXDateTimeEdit::overwriteModeChanged, edit,
                     guarded([](DateEditObject& o) { o.notifyChange(sym(u"overwrite")); }));
    QObject::connect(edit->editWidget(), &QLineEdit::textEdited, edit,
                     guarded([](DateEditObject& o, const QString& text) { o.performOnTextChanged(text); }));
    clear();
}

DateEditObject::~DateEditObject() = default;

const ClassSpec& DateEditObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto helper = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(5), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::DateEdit"), className(u"JEX::Common::UI::EditObject"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(5), sym(u"HelperMode"), EnumType::Enum,
                  {helper(u"HELPER_ENABLE", 0), helper(u"HELPER_DISABLE", 1), helper(u"HELPER_HIDE", 2)})},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"minimum", RW, u"dt"),
            declareProperty(ApiInfo(1), u"maximum", RW, u"dt"),
            declareProperty(ApiInfo(5), u"disableHelper", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(2)), u"enum:HelperMode"),
            declareProperty(ApiInfo(1), u"format", RW, u"str"),
            declareProperty(ApiInfo(4), u"nativeLanguage", RW, u"bool"),
            declareProperty(ApiInfo(5), u"nullable", RW, u"bool"),
        },
        {declareMethod(ApiInfo(5), u"showHelper", MethodModifier::None, {signature(u"void ()")})}, {}, symbol_t(),
        {{className(u"ide.placeable"), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> DateEditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<DateEditObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> DateEditObject& { return *dynamic_cast<DateEditObject*>(o); };
    const auto edit = [of](IJEXObject* o) { return of(o).dateEdit(); };
    const auto date = [](const QDateTime& value) { return Variant(Primitive::Date(date_t(value))); };
    cls->registerMemberProperty(
        sym(u"maximum"), 1, [edit, date](IJEXObject* o) { return date(edit(o) ? edit(o)->maximumDateTime() : QDateTime()); },
        [edit](IJEXObject* o, Variant&& v) {
            if (edit(o))
                edit(o)->setMaximumDateTime(dateOf(v));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"minimum"), 1, [edit, date](IJEXObject* o) { return date(edit(o) ? edit(o)->minimumDateTime() : QDateTime()); },
        [edit](IJEXObject* o, Variant&& v) {
            if (edit(o))
                edit(o)->setMinimumDateTime(dateOf(v));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"disableHelper"), 5, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mHelperMode)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setDisableHelper(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"format"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).mFormat)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFormat(v.toString()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"nativeLanguage"), 4, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).mNativeLanguage)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setNativeLanguage(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"nullable"), 5, [edit](IJEXObject* o) { return Variant(Primitive::Boolean(edit(o) && edit(o)->isNullable())); },
        [of, edit](IJEXObject* o, Variant&& v) {
            if (edit(o))
                edit(o)->setNullable(v.toBoolean());
            of(o).clear();
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberMethod(
        sym(u"showHelper"), 5,
        [of](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            of(o).showHelper();
            return Variant();
        },
        N);
    return cls;
}

// --- life ---

void DateEditObject::onInstancing() {
    EditObject::onInstancing();
    if (QEventFilter* filter = eventFilter(); filter && dateEdit())
        filter->addFilteringChild(dateEdit()->editWidget());
}

void DateEditObject::onDestroying() {
    if (QEventFilter* filter = eventFilter(); filter && dateEdit() && dateEdit()->editWidget())
        dateEdit()->editWidget()->removeEventFilter(filter);
    EditObject::onDestroying();
}

void DateEditObject::onCloning(IJEXObject& clone) const {
    EditObject::onCloning(clone);
    auto& target = dynamic_cast<DateEditObject&>(clone);
    QJEXDateTimeEdit* from = dateEdit();
    QJEXDateTimeEdit* to = target.dateEdit();
    if (!from || !to)
        return;
    to->applyDateTime(from->dateTime());
    to->setMaximumDateTime(from->maximumDateTime());
    to->setMinimumDateTime(from->minimumDateTime());
    to->setCalendarPopup(from->calendarPopup());
    to->applyDisplayFormat(from->displayFormat());
    to->setAlignment(from->alignment());
    to->setLocale(from->locale());
    target.mValue = mValue;
    target.mNativeLanguage = mNativeLanguage;
}

QString DateEditObject::optionalStyle() const {
    const QString id = QLatin1Char('#') + computedStyleSheetIdentifier();
    const QString width = mHelperMode == constants::HELPER_HIDE ? QStringLiteral("0px") : QStringLiteral("18px");
    return EditObject::optionalStyle() + id + QStringLiteral("::up-button { width: %1; } ").arg(width) + id +
           QStringLiteral("::down-button { width: %1; } ").arg(width);
}

// --- value ---

void DateEditObject::setValue(const Variant& value) {
    QJEXDateTimeEdit* edit = dateEdit();
    const std::int64_t before = maxLength();
    QDateTime t = dateOf(value);
    if (t.isValid() && edit) {
        t = std::min(t, edit->maximumDateTime());
        t = std::max(t, edit->minimumDateTime());
    }
    mValue = date_t(t);
    if (edit) {
        const QSignalBlocker blocker(edit);
        edit->applyDateTime(t);
    }
    notifyChange(sym(u"value"));
    if (maxLength() != before)
        notifyChange(sym(u"maxLength"));
}

void DateEditObject::clear() {
    const bool empty = dateEdit() && dateEdit()->isNullable();
    setValue(Variant(Primitive::Date(date_t(empty ? QDateTime() : QDateTime::currentDateTime()))));
}

void DateEditObject::updateValue(bool) {
    if (QJEXDateTimeEdit* edit = dateEdit()) {
        const QSignalBlocker blocker(edit);
        edit->applyDateTime(*mValue);
    }
}

bool DateEditObject::decideImpl() {
    QJEXDateTimeEdit* edit = dateEdit();
    if (!edit)
        return true;
    const QDateTime d = edit->isNullable() && edit->editWidget()->text().isEmpty() ? QDateTime() : edit->dateTime();
    if (d == *mValue || (!d.isValid() && !mValue.valid()))
        return true;
    if (performOnValidate(Primitive::Date(mValue), Primitive::Date(date_t(d))) != constants::VALIDATE_ACCEPT)
        return false;
    mValue = date_t(d);
    notifyChange(sym(u"value"));
    performOnTouch();
    return true;
}

// The widget's focus-out decides instead: see the constructor.
void DateEditObject::performOnLostFocus(std::int64_t) {}

void DateEditObject::performOnTextChanged(const QString& text) {
    QJEXDateTimeEdit* edit = dateEdit();
    if (text.isEmpty() || !edit || edit->currentSectionIndex() + 1 != edit->sectionCount())
        return;
    QString copy = text;
    int at = edit->editWidget()->cursorPosition();
    if (edit->validate(copy, at) == QValidator::Acceptable)
        performOnMaxlengthReached(true);
}

// --- settings ---

std::int64_t DateEditObject::maxLength() const {
    const QJEXDateTimeEdit* edit = dateEdit();
    return edit ? edit->editWidget()->text().size() : 0;
}

std::int64_t DateEditObject::selection(bool lengthMode) const {
    const QJEXDateTimeEdit* edit = dateEdit();
    if (lengthMode)
        return 1;
    return edit ? edit->currentSectionIndex() : 0;
}

void DateEditObject::setSelection(std::int64_t pos, std::int64_t) {
    QJEXDateTimeEdit* edit = dateEdit();
    if (!edit)
        return;
    if (pos == -1) {
        edit->editWidget()->deselect();
        return;
    }
    if (pos >= 0 && pos < edit->sectionCount()) {
        edit->setCurrentSectionIndex(int(pos));
        edit->setSelectedSection(edit->currentSection());
    }
}

bool DateEditObject::isOverwrite() const {
    return dateEdit() && dateEdit()->overwrite();
}

void DateEditObject::setOverwrite(bool overwrite) {
    if (QJEXDateTimeEdit* edit = dateEdit())
        edit->setOverwrite(overwrite);
    clear();
}

bool DateEditObject::isEditable() const {
    return dateEdit() && !dateEdit()->isReadOnly();
}

void DateEditObject::setEditable(bool editable) {
    if (QJEXDateTimeEdit* edit = dateEdit())
        edit->setReadOnly(!editable);
    EditObject::setEditable(editable);
}

void DateEditObject::setHorizontalAlign(std::int64_t align) {
    EditObject::setHorizontalAlign(align);
    if (QJEXDateTimeEdit* edit = dateEdit())
        edit->setAlignment((edit->alignment() & Qt::AlignVertical_Mask) |
                           horizontalQtAlignment(align, Primitive::Type::String));
}

void DateEditObject::setVerticalAlign(std::int64_t align) {
    EditObject::setVerticalAlign(align);
    if (QJEXDateTimeEdit* edit = dateEdit())
        edit->setAlignment((edit->alignment() & Qt::AlignHorizontal_Mask) |
                           (align == 0 ? Qt::AlignVCenter : verticalQtAlignment(align)));
}

void DateEditObject::setDisableHelper(std::int64_t mode) {
    mHelperMode = mode;
    QJEXDateTimeEdit* edit = dateEdit();
    if (edit && mode == constants::HELPER_ENABLE) {
        edit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        edit->setCalendarPopup(true);
        if (QCalendarWidget* calendar = edit->calendarWidget())
            calendar->setLocale(context().localeManager().locale());
    } else if (edit && mode == constants::HELPER_DISABLE) {
        edit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        edit->setCalendarPopup(false);
    } else if (edit && mode == constants::HELPER_HIDE) {
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        edit->setCalendarPopup(false);
    }
    updateStyleSheet();
}

void DateEditObject::setFormat(const string_t& format) {
    const std::int64_t before = maxLength();
    mFormat = format;
    if (QJEXDateTimeEdit* edit = dateEdit())
        edit->applyDisplayFormat(core::DateObject::jexFormatToQtFormat(format));
    if (maxLength() != before)
        notifyChange(sym(u"maxLength"));
}

void DateEditObject::setNativeLanguage(bool native) {
    mNativeLanguage = native;
    if (QJEXDateTimeEdit* edit = dateEdit())
        edit->setLocale(native ? context().localeManager().locale() : QLocale::c());
}

// The shared calendar popup below the editor, kept on the screen; the day picked keeps the
// editor's time of day.
void DateEditObject::showHelper() {
    QJEXDateTimeEdit* edit = dateEdit();
    if (!edit || !(edit->displayedSections() & QDateTimeEdit::DateSections_Mask))
        return;
    auto* popup = new CalendarDialog(edit);
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->calendarWidget()->setLocale(edit->popupLocale());
    popup->setDateRange(edit->minimumDate(), edit->maximumDate());
    popup->setDate(edit->date().isValid() ? edit->date() : QDate::currentDate());
    const QPointer<QJEXDateTimeEdit> guarded = edit;
    QObject::connect(popup, &CalendarDialog::activated, popup, [guarded, popup](QDate day) {
        if (guarded)
            guarded->setDate(day);
        popup->close();
    });
    const QSize size = popup->sizeHint();
    const QRect screen = (edit->screen() ? edit->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    QPoint at = edit->mapToGlobal(QPoint(0, edit->height()));
    if (at.x() + size.width() > screen.right())
        at.setX(screen.right() - size.width());
    at.setX(std::max(at.x(), screen.left()));
    if (at.y() + size.height() > screen.bottom())
        at.setY(edit->mapToGlobal(QPoint(0, 0)).y() - size.height());
    at.setY(std::max(at.y(), screen.top()));
    popup->move(at);
    popup->show();
}

} // namespace jex::objects::ui
