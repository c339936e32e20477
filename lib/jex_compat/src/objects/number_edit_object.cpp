// The number edit's declaration, value and null state, decision, keys, clipboard, context menu
// and calculator; the typing rules are in number_edit_typing.cpp.

#include <jex_compat/objects/number_edit_object.h>
#include <jex_compat/widgets/small_helpers.h>

#include "objects/edit_support.h"
#include "objects/number_edit_format.h"

#include <jex_core/declaration_text.h>

#include <jex_ui/widgets/calculator_dialog.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/style_manager.h>

#include <jex/types/strings.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>

#include <any>

namespace jex::objects::compatible {

using core::sym;

namespace {

const QString kCalculatorSize = QStringLiteral("settings/compatible/numberedit/calculator/size");

NumberEditObject& numberEditOf(IJEXObject* o) {
    return *static_cast<NumberEditObject*>(o);
}

} // namespace

NumberEditObject::NumberEditObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::EditObject(context, cls, name), mFormat(std::make_unique<NumberEditFormat>(context)) {
    auto* edit = new QJEXLineEdit();
    mLineEdit = edit;
    setWidget(edit);
    setHorizontalAlign(0);
    setVerticalAlign(0);
    setFormat(QString(), 0);
    setImeMode(ui::constants::IME_DISABLE);
    const Handle::Id id = handleId();
    using O = NumberEditObject;
    QObject::connect(edit, &QJEXLineEdit::focusIn, edit,
                     inContext<O>(id, [](O& o, jex::int_t reason) { o.performOnFocusIn(reason); }),
                     Qt::DirectConnection);
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit,
                     inContext<O>(id, [](O& o, int, int) { o.updateCursorWidth(); }),
                     Qt::DirectConnection);
    clear();
}

NumberEditObject::~NumberEditObject() = default;

const ClassSpec& NumberEditObject::spec() {
    const ApiInfo api = ApiInfo::hidden(5);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension3::NumberEdit")),
        ui::EditObject::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::EditObject"))},
        ClassFeature::Cloneable, {}, {}, {},
        {core::declareProperty(api, u"isNull", RW, u"bool"), core::declareProperty(api, u"selectAllOnFocus", RW, u"int"),
         core::declareProperty(api, u"disableHelper", RW, u"bool"), core::declareProperty(api, u"format", RW, u"str")},
        {core::declareMethod(api, u"ShowHelper", MethodModifier::None, core::signature(u"void ([num value])"))}, {},
        symbol_t(), {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> NumberEditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<NumberEditObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"isNull"), 5, [](IJEXObject* o) { return Variant(Primitive::Boolean(numberEditOf(o).isNull())); },
        [](IJEXObject* o, Variant&& v) { numberEditOf(o).setIsNull(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"selectAllOnFocus"), 5,
        [](IJEXObject* o) { return Variant(Primitive::Integer(numberEditOf(o).mSelectAllOnFocus)); },
        [](IJEXObject* o, Variant&& v) { numberEditOf(o).mSelectAllOnFocus = v.toInteger(); }, TypeInfo::Integer(false),
        N);
    cls->registerMemberProperty(
        sym(u"disableHelper"), 5,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(numberEditOf(o).mDisableHelper)); },
        [](IJEXObject* o, Variant&& v) { numberEditOf(o).mDisableHelper = v.toBoolean(); }, TypeInfo::Boolean(false),
        N);
    cls->registerMemberProperty(
        sym(u"format"), 5,
        [](IJEXObject* o) { return Variant(Primitive::String(string_t(numberEditOf(o).mFormatText))); },
        [](IJEXObject* o, Variant&& v) { numberEditOf(o).setFormatText(std::move(v).toQString()); },
        TypeInfo::String(false), N);
    cls->registerMemberMethod(
        sym(u"showHelper"), 5,
        [](IJEXObject* o, std::vector<Variant>&& args) { return numberEditOf(o).fncShowHelper(std::move(args)); }, N);
    return cls;
}

void NumberEditObject::onInstancing() {
    ui::EditObject::onInstancing();
    if (QWidget* own = widget())
        mStyle = installEditStyle(context(), own);
}

void NumberEditObject::onCloning(IJEXObject& clone) const {
    ui::EditObject::onCloning(clone);
    auto& copy = static_cast<NumberEditObject&>(clone);
    copy.mStoredValue = mStoredValue;
    copy.updateValue(false);
}

void NumberEditObject::updateCursorWidth() {
    if (mStyle)
        mStyle->setCursorWidth(isCaretShown() ? -1 : 0);
}

void NumberEditObject::performOnFocusIn(std::int64_t reason) {
    if (reason == Qt::PopupFocusReason)
        return;
    if (mSelectAllOnFocus == 0)
        editSelectAll();
    else
        setSelection(-1, 0);
    updateCursorWidth();
}

// --- value and null state ---

Variant NumberEditObject::value() const {
    return Variant(Primitive::Number(mStoredValue));
}

void NumberEditObject::setValue(const Variant& value) {
    const Primitive given = value.toPrimitive();
    const bool text = given.isString() || given.isNativeString();
    mStoredValue = text && given.toString().q_str().trimmed().isEmpty() ? 0.0 : given.toNumber();
    mNullState = mPendingNull = false;
    notifyChange(sym(u"value"));
    notifyChange(sym(u"isNull"));
    updateValue(false);
}

void NumberEditObject::updateValue(bool) {
    setTextJEX(mStoredValue);
}

void NumberEditObject::clear() {
    setValue(Variant(Primitive::String(string_t())));
}

void NumberEditObject::setIsNull(bool null) {
    mNullState = mPendingNull = null;
    notifyChange(sym(u"isNull"));
    if (null) {
        mStoredValue = 0;
        notifyChange(sym(u"value"));
        updateValue(false);
    }
}

bool NumberEditObject::decideImpl() {
    const double typed = mFormat->strip(mLineEdit ? mLineEdit->text() : QString()).toDouble();
    setTextJEX(typed);
    bool changed = false;
    if (typed != mStoredValue) {
        const Primitive before = Primitive::Number(mStoredValue);
        if (performOnValidate(before, Primitive::Number(typed)) != ui::constants::VALIDATE_ACCEPT)
            return false;
        mStoredValue = typed;
        notifyChange(sym(u"value"));
        changed = true;
    }
    if (mPendingNull != mNullState) {
        mNullState = mPendingNull;
        notifyChange(sym(u"isNull"));
        changed = true;
    }
    if (changed)
        performOnTouch();
    return true;
}

void NumberEditObject::setFormatText(const QString& format) {
    mFormatText = format;
    setFormat(mFormatText, maxLength());
    updateValue(false);
}

void NumberEditObject::setMaxLength(std::int64_t length) {
    mMaxLength = length;
    setFormat(mFormatText, length);
    updateValue(false);
}

bool NumberEditObject::isEditable() const {
    return mLineEdit && !mLineEdit->isReadOnly();
}

void NumberEditObject::setEditable(bool editable) {
    if (mLineEdit)
        mLineEdit->setReadOnly(!editable);
    ui::EditObject::setEditable(editable);
    updateStyleSheet();
}

std::int64_t NumberEditObject::selection(bool lengthMode) const {
    return mLineEdit ? mLineEdit->scriptSelection(lengthMode) : 0;
}

void NumberEditObject::setSelection(std::int64_t start, std::int64_t length) {
    if (mLineEdit)
        mLineEdit->setScriptSelection(start, length);
}

void NumberEditObject::setHorizontalAlign(std::int64_t align) {
    ui::EditObject::setHorizontalAlign(align);
    if (mLineEdit)
        mLineEdit->setAlignment((mLineEdit->alignment() & Qt::AlignVertical_Mask) |
                                horizontalQtAlignment(align, Primitive::Type::Number));
}

void NumberEditObject::setVerticalAlign(std::int64_t align) {
    ui::EditObject::setVerticalAlign(align);
    if (mLineEdit)
        mLineEdit->setAlignment((mLineEdit->alignment() & Qt::AlignHorizontal_Mask) | verticalQtAlignment(align));
}

QString NumberEditObject::optionalStyle() const {
    auto& self = const_cast<NumberEditObject&>(*this);
    const std::int64_t number = self.property(sym(u"bgColor"), -1).get().toInteger();
    return ui::EditObject::optionalStyle() + QLatin1Char(' ') +
           readOnlyBackgroundRule(context(), self.styleSheetIdentifier(), number);
}

// --- mouse and keys ---

bool NumberEditObject::performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::EditObject::performOnLButtonRelease(pos, mods);
    updateCursorPos();
    return true;
}

bool NumberEditObject::performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::EditObject::performOnLButtonDblClick(pos, mods);
    editSelectAll();
    return true;
}

bool NumberEditObject::performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    const Reference::Local<NumberEditObject> keep = self();
    if (ui::EditObject::performOnKeyDown(event, key, mods))
        return true;
    const Qt::KeyboardModifiers held = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlOnly = held == Qt::ControlModifier;
    const bool typed = key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Period || key == Qt::Key_Slash ||
                       (key >= Qt::Key_0 && key <= Qt::Key_9);
    if (typed) {
        if (held == Qt::NoModifier && isEditable())
            appendChar(QChar(char16_t(key)), false);
        return true;
    }
    switch (key) {
    case Qt::Key_Space:
        if (!held.testFlag(Qt::ControlModifier) && !held.testFlag(Qt::AltModifier) && !mDisableHelper) {
            double start = 0;
            if (held.testFlag(Qt::ShiftModifier)) {
                start = getWindowTextForChar().toDouble();
                if (mNegative && start >= 0)
                    start = -start;
            }
            showHelper(start);
        }
        return true;
    case Qt::Key_A:
        if (ctrlOnly)
            editSelectAll();
        return true;
    case Qt::Key_C:
        return ctrlOnly ? !isCopyable() : true;
    case Qt::Key_V:
        return ctrlOnly ? onPaste() : true;
    case Qt::Key_X:
        return ctrlOnly ? onCut() : true;
    case Qt::Key_Y:
    case Qt::Key_Z:
        return !ctrlOnly;
    case Qt::Key_Backspace:
        if (held == Qt::NoModifier && isEditable())
            deleteChar();
        return true;
    case Qt::Key_Delete:
        if (held == Qt::NoModifier && isEditable())
            clearField();
        return true;
    case Qt::Key_Left:
        if (held == Qt::NoModifier)
            moveLeft();
        return true;
    case Qt::Key_Right:
        if (held == Qt::NoModifier)
            moveRight();
        return true;
    default:
        return true;
    }
}

// --- clipboard ---

// Without copy permission Cut is disabled: it neither copies nor empties the field.
bool NumberEditObject::onCut() {
    if (!isEditable() || !isCopyable())
        return true;
    QString cut;
    const bool done = editOnCut(cut);
    if (done)
        QGuiApplication::clipboard()->setText(cut);
    return done;
}

bool NumberEditObject::editOnCut(QString& cut) {
    const std::int64_t start = selection(false);
    const std::int64_t length = selection(true);
    if (length <= 0 || start < 0)
        return false;
    const QString shown = mLineEdit ? mLineEdit->text() : QString();
    if (start + length <= shown.size())
        cut = shown.mid(int(start), int(length));
    clearField();
    return true;
}

bool NumberEditObject::onPaste() {
    if (isEditable()) {
        const QString text = QGuiApplication::clipboard()->text();
        if (!text.isEmpty())
            editOnPaste(text);
    }
    return true;
}

bool NumberEditObject::editOnPaste(const QString& text) {
    for (const QChar c : text)
        appendChar(c, true);
    return true;
}

// --- context menu ---

bool NumberEditObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    const bool result = ui::EditObject::performOnContextMenu(pos, mods, reason);
    if (!isContextMenuEnable())
        return result;
    if (result || !mLineEdit)
        return true;
    const Reference::Local<NumberEditObject> keep = self();
    const QString chosen = execEditMenu(mLineEdit, pos, isCopyable(), {});
    if (chosen.isEmpty() || !mLineEdit)
        return true;
    const auto is = [&chosen](const char* entry) { return isEditMenuEntry(chosen, entry); };
    if (is("&Undo"))
        mLineEdit->undo();
    else if (is("&Redo"))
        mLineEdit->redo();
    else if (is("Cu&t"))
        onCut();
    else if (is("&Paste"))
        onPaste();
    else if (is("Delete"))
        clearField();
    else if (is("Select All"))
        editSelectAll();
    return true;
}

// --- calculator ---

Variant NumberEditObject::fncShowHelper(std::vector<Variant>&& args) {
    showHelper(args.empty() ? 0.0 : args[0].toNumber());
    return Variant();
}

bool NumberEditObject::showHelper(double x) {
    QWidget* own = widget();
    if (!own || !isEditable() || !isActive() || !isVisible() || mHelperOpen)
        return false;
    const Reference::Local<NumberEditObject> keep = self();
    CalculatorDialog dialog(own, x);
    mHelperOpen = true;
    const QWidget* parent = own->parentWidget();
    const QPoint corner = own->frameGeometry().bottomLeft();
    dialog.move(parent ? parent->mapToGlobal(corner) : corner);
    const QSize stored = AppSettings().value(kCalculatorSize).toSize();
    dialog.resize(stored.isEmpty() ? QSize(300, 300) : stored);
    int answer;
    {
        const QSignalBlocker blocked(own);
        answer = dialog.exec();
    }
    if (answer == QDialog::Accepted) {
        mTypedIntegerDigits = 0;
        mPendingNull = mFormat->nullFormat;
        mTypedDecimals.reset();
        mNegative = false;
        editOnPaste(strings::from(dialog.getValue()).q_str());
        AppSettings().setValue(kCalculatorSize, dialog.size());
    }
    mHelperOpen = false;
    return true;
}

} // namespace jex::objects::compatible
