// The compatibility date edit's script class, widget, value, decision and highlighting.

#include <jex_compat/objects/date_edit_object.h>

#include "base/member_declarations.h"
#include "objects/date_edit_eras.h"
#include "objects/date_edit_field.h"
#include "objects/stream_errors.h"

#include <jex_compat/globals.h>
#include <jex_compat/widgets/qjex_line_edit.h>
#include <jex_compat/widgets/small_helpers.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/style_manager.h>

#include <QColor>

namespace jex::objects::compatible {

using core::signature;
using core::sym;

namespace {

constexpr const char16_t* kDefaultFormat = u"YYYY/MM/DD";

DateEditObject& dateEditOf(IJEXObject* object) { return *static_cast<DateEditObject*>(object); }

QColor highlightColor(ActorContext& context) {
    return QColor::fromRgb(static_cast<QRgb>(colorTableValue(context, 6)) | 0xFF000000u);
}

} // namespace

DateEditObject::DateEditObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::EditObject(context, cls, name) {
    ensureEraTable(context);
    auto* edit = new QJEXLineEdit();
    mLineEdit = edit;
    setWidget(edit);
    setVerticalAlign(0);
    setImeMode(ui::constants::IME_DISABLE);
    setDefaultDate(date_t());
    mFormat = QString::fromUtf16(kDefaultFormat);
    mKindMask = dateEditKindMask(context, mFormat);
    const Handle::Id id = handleId();
    using O = DateEditObject;
    QObject::connect(edit, &QJEXLineEdit::focusIn, edit,
                     inContext<O>(id, [](O& o, jex::int_t reason) { o.performOnFocusIn(reason); }));
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit,
                     inContext<O>(id, [](O& o, int, int) { o.refreshCaret(); }));
}

DateEditObject::~DateEditObject() = default;

const ClassSpec& DateEditObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension3::DateEdit")),
        qname_t::fromString(string_t(u"JEX::Common::UI::EditObject")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::EditObject"))}, ClassFeature::Cloneable, {},
        {},
        // Rebuilds the era table; not offered to scripts' authors.
        {MethodSpec(ApiInfo::hidden(5), sym(u"_initializeWareki"), MM::Constant,
                    std::vector<SignatureText>{signature(u"void ()")}, {})},
        {
            core::declareProperty(ApiInfo(5), u"undecidedStyle", RW, u"int"),
            core::declareProperty(ApiInfo(5), u"invalidDate", PropertyModifier::Readable, u"bool"),
            core::declareProperty(ApiInfo(5), u"showFormat", RW, u"bool"),
            core::declareProperty(ApiInfo(5), u"disableToday", RW, u"bool"),
            core::declareProperty(ApiInfo(5), u"editText", PropertyModifier::Readable, u"str"),
            core::declareProperty(ApiInfo(5), u"selectAllOnFocus", RW, u"int"),
            core::declareProperty(ApiInfo(5), u"disableHelper", RW, u"bool"),
            core::declareProperty(ApiInfo(5), u"format", RW, u"str"),
        },
        {declaredMethod(5, u"showHelper", MM::None, {signature(u"void ([num value])")})}, {}, symbol_t(),
        {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> DateEditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DateEditObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    using Get = Variant (*)(IJEXObject*);
    using Set = void (*)(IJEXObject*, Variant&&);
    const struct {
        const char16_t* name;
        Get get;
        Set set;
        TypeInfo type;
    } properties[] = {
        {u"undecidedStyle", [](IJEXObject* o) { return Variant(Primitive::Integer(dateEditOf(o).mUndecidedStyle)); },
         [](IJEXObject* o, Variant&& v) { dateEditOf(o).mUndecidedStyle = v.toInteger(); }, TypeInfo::Integer(false)},
        {u"invalidDate", [](IJEXObject* o) { return Variant(Primitive::Boolean(dateEditOf(o).mInvalidDate)); }, nullptr,
         TypeInfo::Boolean(false)},
        {u"showFormat", [](IJEXObject* o) { return Variant(Primitive::Boolean(dateEditOf(o).mShowFormat)); },
         [](IJEXObject* o, Variant&& v) { dateEditOf(o).setShowFormat(v.toBoolean()); }, TypeInfo::Boolean(false)},
        {u"disableToday", [](IJEXObject* o) { return Variant(Primitive::Boolean(dateEditOf(o).mDisableToday)); },
         [](IJEXObject* o, Variant&& v) { dateEditOf(o).mDisableToday = v.toBoolean(); }, TypeInfo::Boolean(false)},
        {u"editText", [](IJEXObject* o) { return Variant(Primitive::String(string_t(dateEditOf(o).mEditText))); },
         nullptr, TypeInfo::String(false)},
        {u"selectAllOnFocus",
         [](IJEXObject* o) { return Variant(Primitive::Integer(dateEditOf(o).mSelectAllOnFocus)); },
         [](IJEXObject* o, Variant&& v) { dateEditOf(o).mSelectAllOnFocus = v.toInteger(); }, TypeInfo::Integer(false)},
        {u"disableHelper", [](IJEXObject* o) { return Variant(Primitive::Boolean(dateEditOf(o).mDisableHelper)); },
         [](IJEXObject* o, Variant&& v) { dateEditOf(o).mDisableHelper = v.toBoolean(); }, TypeInfo::Boolean(false)},
        {u"format", [](IJEXObject* o) { return Variant(Primitive::String(string_t(dateEditOf(o).mFormat))); },
         [](IJEXObject* o, Variant&& v) { dateEditOf(o).setFormat(v.toString()); }, TypeInfo::String(false)},
    };
    for (const auto& p : properties) {
        const Get get = p.get;
        const Set set = p.set;
        Property::Setter setter;
        if (set)
            setter = [set](IJEXObject* o, Variant&& v) { set(o, std::move(v)); };
        cls->registerMemberProperty(
            symbol_t(string_t(p.name)), 5, [get](IJEXObject* o) { return get(o); }, std::move(setter), p.type, N, -1);
    }
    cls->registerMemberMethod(
        sym(u"showHelper"), 5,
        [](IJEXObject* o, std::vector<Variant>&& a) { return dateEditOf(o).fncShowHelper(std::move(a)); }, N, -1);
    cls->registerStaticMethod(sym(u"_initializeWareki"), 5, &DateEditObject::fncInitializeWareki, -1);
    return cls;
}

void DateEditObject::onInstancing() {
    ui::EditObject::onInstancing();
    if (!mLineEdit)
        return;
    mLineEdit->setStyle(nullptr);
    delete mEditStyle.data();
    auto* style = new QEditStyle(QString(context().appContext().styleManager().styleKey().str()));
    style->setParent(mLineEdit);
    mLineEdit->setStyle(style);
    mEditStyle = style;
}

void DateEditObject::onCloning(IJEXObject& clone) const {
    ui::EditObject::onCloning(clone);
    static_cast<DateEditObject&>(clone).mCommittedDate = mCommittedDate;
}

Variant DateEditObject::value() const { return Variant(Primitive::Date(mCommittedDate)); }

std::unique_ptr<DateEditField> DateEditObject::newField() const {
    return std::make_unique<DateEditField>(context(), mFormat, mKindMask, mShowFormat);
}

std::unique_ptr<DateEditField> DateEditObject::editedField() {
    std::unique_ptr<DateEditField> field = newField();
    getWindowText(*field);
    mLastFieldKind = field->caretKind;
    return field;
}

void DateEditObject::getWindowText(DateEditField& field) const {
    if (!mLineEdit)
        return;
    field.splitText(mLineEdit->text());
    const int start = static_cast<int>(selection(false));
    field.locateElement(start, start + static_cast<int>(selection(true)));
}

void DateEditObject::setWindowText(const DateEditField& field) {
    if (!mLineEdit)
        return;
    const QString text = field.composeText(mDefaultDate);
    mLineEdit->setText(text);
    const int start = std::min(field.selectionStart, text.size());
    mLineEdit->setSelection(start, std::min(field.selectionEnd, text.size()) - start);
}

void DateEditObject::setDefaultDate(const date_t& date) {
    mDefaultDate = date;
    if (!date.valid()) {
        const QDate today = QDate::currentDate();
        mDefaultDate = date_t(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
    }
}

void DateEditObject::setValue(const Variant& value) {
    date_t date = value.toDate();
    mLastFieldKind = 0;
    setDefaultDate(date);
    if (date.valid() && !mFormat.isEmpty()) {
        // What the format cannot show is dropped: the date is what its element texts read back.
        const std::unique_ptr<DateEditField> field = newField();
        field->writeParts(datePartsWithEra(date));
        date_t back;
        if (field->readDate(back, mDefaultDate) && back != date) {
            date = back;
            setDefaultDate(date);
        }
    }
    if (date.valid() ? date != mCommittedDate : mCommittedDate.valid()) {
        mCommittedDate = date.valid() ? date : date_t();
        notifyChange(sym(u"value"));
    }
    mUndecidedState = 0;
    updateValue(false);
}

void DateEditObject::updateValue(bool) {
    const std::unique_ptr<DateEditField> field = newField();
    if (mCommittedDate.valid())
        field->writeParts(datePartsWithEra(mCommittedDate));
    setWindowText(*field);
}

void DateEditObject::clear() {
    setValue(Variant(Primitive::String(string_t())));
    invalidateRect();
}

bool DateEditObject::decideImpl() {
    date_t date;
    if (!editGetWindowData(date))
        return true;
    if (date == mCommittedDate)
        return true;
    if (performOnValidate(Primitive::Date(mCommittedDate), Primitive::Date(date)) != ui::constants::VALIDATE_ACCEPT)
        return false;
    mCommittedDate = date;
    notifyChange(sym(u"value"));
    performOnTouch();
    return true;
}

bool DateEditObject::editGetWindowData(date_t& date) {
    const std::unique_ptr<DateEditField> field = newField();
    getWindowText(*field);
    DateParts parts;
    const bool accepted = field->readParts(parts, mDefaultDate, mLastFieldKind);
    date = accepted && partsAreSet(parts) ? dateOfParts(parts) : date_t();
    const bool valid = accepted && (!partsAreSet(parts) || date.valid());
    if (valid) {
        if (mUndecidedState != 0 || mInvalidDate) {
            mUndecidedState = 0;
            mInvalidDate = false;
            invalidateRect();
        }
        field->writeParts(parts);
        setWindowText(*field);
        mUndoText.clear();
        DateEditField shown(context(), mFormat, mKindMask, mShowFormat);
        shown.splitText(mLineEdit ? mLineEdit->text() : QString());
        mEditText = shown.composeText(mDefaultDate);
        notifyChange(sym(u"editText"));
        return true;
    }
    if (mUndecidedState != mUndecidedStyle) {
        mUndecidedState = mUndecidedStyle;
        invalidateRect();
    }
    mInvalidDate = true;
    if (mUndecidedState == 4) {
        field->clearTexts();
        setWindowText(*field);
    }
    mEditText.clear();
    notifyChange(sym(u"editText"));
    return false;
}

void DateEditObject::invalidateRect() {
    // The highlight comes after the colours the script set in the object's rule, so it wins
    // while it lasts and the script's colours return with it gone.
    const auto background = [](const QColor& color) { return DisplayObject::brushToStyleSheet(QBrush(color)).first; };
    switch (mUndecidedState) {
    case 1: mHighlightStyle = background(highlightColor(context())); break;
    case 2: mHighlightStyle = QStringLiteral("color: ") + highlightColor(context()).name(QColor::HexArgb) + QStringLiteral("; "); break;
    case 3:
        mHighlightStyle = QStringLiteral("color: ") + bgBrush().color().name(QColor::HexArgb) + QStringLiteral("; ") +
                          background(fgColor());
        break;
    default: mHighlightStyle.clear(); break;
    }
    updateStyleSheet();
}

QString DateEditObject::additionalStyle() const { return ui::EditObject::additionalStyle() + mHighlightStyle; }

void DateEditObject::setFgColor(const QColor& color) {
    ui::EditObject::setFgColor(color);
    invalidateRect();
}

void DateEditObject::setBgColor(const QBrush& brush) {
    ui::EditObject::setBgColor(brush);
    invalidateRect();
}

QString DateEditObject::optionalStyle() const {
    QString style = ui::EditObject::optionalStyle();
    const Property::Accessor bg = const_cast<DateEditObject*>(this)->property(sym(u"bgColor"), -1);
    const std::int64_t number = bg ? bg.get().toInteger() : 0;
    // A number without a colour in the table keeps the standard grey rather than black.
    const std::int64_t value = number != 0 ? colorTableValue(context(), number) : 0;
    const QString colour = value != 0 ? QColor::fromRgb(static_cast<QRgb>(value) | 0xFF000000u).name(QColor::HexRgb)
                                      : QStringLiteral("#f0f0f0");
    return style + QStringLiteral(" #") + const_cast<DateEditObject*>(this)->styleSheetIdentifier() +
           QStringLiteral(":read-only { background-color: ") + colour + QStringLiteral("; }");
}

bool DateEditObject::isEditable() const { return mLineEdit && !mLineEdit->isReadOnly(); }

void DateEditObject::setEditable(bool editable) {
    if (mLineEdit)
        mLineEdit->setReadOnly(!editable);
    ui::EditObject::setEditable(editable);
    invalidateRect();
}

void DateEditObject::setHorizontalAlign(std::int64_t align) {
    ui::EditObject::setHorizontalAlign(align);
    if (mLineEdit)
        mLineEdit->setAlignment((mLineEdit->alignment() & Qt::AlignVertical_Mask) |
                                horizontalQtAlignment(align, Primitive::Type::String));
}

void DateEditObject::setVerticalAlign(std::int64_t align) {
    ui::EditObject::setVerticalAlign(align);
    if (mLineEdit)
        mLineEdit->setAlignment((mLineEdit->alignment() & Qt::AlignHorizontal_Mask) | verticalQtAlignment(align));
}

std::int64_t DateEditObject::maxLength() const { return mFormat.isEmpty() ? 10 : mFormat.size(); }

std::int64_t DateEditObject::selection(bool lengthMode) const {
    return mLineEdit ? mLineEdit->scriptSelection(lengthMode) : 0;
}

void DateEditObject::setSelection(std::int64_t start, std::int64_t length) {
    if (mLineEdit)
        mLineEdit->setScriptSelection(start, length);
}

void DateEditObject::refreshCaret() {
    if (mEditStyle)
        mEditStyle->setCursorWidth(isCaretShown() ? -1 : 0);
}

void DateEditObject::performOnFocusIn(std::int64_t reason) {
    if (reason != Qt::PopupFocusReason)
        setSelection(context().isCompatMode() && mSelectAllOnFocus == 0 ? 0 : -1, -1);
    if (!isCaretShown() && mEditStyle)
        mEditStyle->setCursorWidth(0);
}

void DateEditObject::editFocusOperation() {
    decide();
    if (!autoTab())
        return;
    if (!autoTabFocus())
        sendFocusOperation(1, 0x1000001);
    else if (const Method::Accessor move = method(sym(u"moveFocus"), -1))
        move.invoke({}, false);
}

void DateEditObject::setFormat(const string_t& format) {
    const std::unique_ptr<DateEditField> old = newField();
    getWindowText(*old);
    const QString mask = dateEditKindMask(context(), format.q_str());
    if (mask.isEmpty())
        raiseCompatError(context(), u"PKG", 37);
    mFormat = format.q_str();
    mKindMask = mask;
    const std::unique_ptr<DateEditField> field = newField();
    for (const char16_t kind : {u'Y', u'M', u'D', u'h', u'm', u's', u'S', u'W'})
        if (field->textOf(kind) && old->textOf(kind) && (field->has(kind) || (kind == u'M' && field->hasMonth()) ||
                                                          (kind == u'S' && field->hasEraSymbol())))
            *field->textOf(kind) = *old->textOf(kind);
    field->selectionStart = old->selectionStart;
    field->selectionEnd = old->selectionEnd;
    setWindowText(*field);
}

void DateEditObject::setShowFormat(bool show) {
    const std::unique_ptr<DateEditField> field = newField();
    getWindowText(*field);
    mShowFormat = show;
    field->showFormat = show;
    setWindowText(*field);
}

Variant DateEditObject::fncShowHelper(std::vector<Variant>&& args) {
    onCalendar(args.empty() ? date_t() : args[0].toDate());
    return Variant();
}

Variant DateEditObject::fncInitializeWareki(ActorContext& context, std::vector<Variant>&&) {
    rebuildEraTable(context);
    return Variant();
}

} // namespace jex::objects::compatible
