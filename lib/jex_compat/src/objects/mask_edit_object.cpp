// The masked edit's declaration, value and text, deciding and marking, byte selections, focus
// and caret; its editing keys, clipboard and input method are in mask_edit_editing.cpp.

#include <jex_compat/objects/mask_edit_object.h>
#include <jex_compat/globals.h>
#include <jex_compat/widgets/small_helpers.h>

#include "objects/edit_support.h"
#include "objects/mask_pattern.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>

#include <QColor>

#include <any>

namespace jex::objects::compatible {

using core::sym;

namespace {

MaskEditObject& maskEditOf(IJEXObject* o) {
    return *static_cast<MaskEditObject*>(o);
}

// The marking of a text that does not fit: a red background, red text, or swapped colours.
enum MarkMode : std::int64_t { kUnmarked = 0, kRedBackground = 1, kRedText = 2, kSwapped = 3 };

} // namespace

MaskEditObject::MaskEditObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::EditObject(context, cls, name), mPattern(std::make_unique<MaskPattern>()) {
    Mbcs::initialize(context.localeManager().locale());
    auto* edit = new QJEXLineEdit();
    mLineEdit = edit;
    setWidget(edit);
    setHorizontalAlign(0);
    setVerticalAlign(0);
    const Handle::Id id = handleId();
    QObject::connect(
        edit, &QJEXLineEdit::inputMethod, edit,
        answerInContext<MaskEditObject>(id, false, [](MaskEditObject& o, const QString& preedit, const QString& commit) {
            return o.performOnInputMethod(preedit, commit);
        }),
        Qt::DirectConnection);
    QObject::connect(edit, &QJEXLineEdit::focusIn, edit,
                     inContext<MaskEditObject>(id, [](MaskEditObject& o, jex::int_t r) { o.performOnFocusIn(r); }),
                     Qt::DirectConnection);
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit,
                     inContext<MaskEditObject>(id, [](MaskEditObject& o, int, int) { o.updateCaretWidth(false); }),
                     Qt::DirectConnection);
}

MaskEditObject::~MaskEditObject() = default;

const ClassSpec& MaskEditObject::spec() {
    const ApiInfo api = ApiInfo::hidden(5);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::MaskEdit")),
        ui::EditObject::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::EditObject"))},
        ClassFeature::Cloneable, {}, {}, {},
        {core::declareProperty(api, u"undecidedColor", RW, u"int"), core::declareProperty(api, u"invalidText", R, u"bool"),
         core::declareProperty(api, u"editText", R, u"native_str"),
         core::declareProperty(api, u"selectAllOnFocus", RW, u"int"), core::declareProperty(api, u"inputMode", RW, u"int"),
         core::declareProperty(api, u"mask", RW, u"native_str")},
        {}, {}, symbol_t(), {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> MaskEditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<MaskEditObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto integer = [](std::int64_t n) { return Variant(Primitive::Integer(n)); };
    const auto native = [](const std::string& s) { return Variant(Primitive::NativeString(s)); };
    cls->registerMemberProperty(
        sym(u"undecidedColor"), 5, [integer](IJEXObject* o) { return integer(maskEditOf(o).mUndecidedColor); },
        [](IJEXObject* o, Variant&& v) { maskEditOf(o).mUndecidedColor = v.toInteger(); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"invalidText"), 5, [](IJEXObject* o) { return Variant(Primitive::Boolean(maskEditOf(o).mInvalidText)); },
        {}, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"editText"), 5, [native](IJEXObject* o) { return native(maskEditOf(o).mEditText); }, {},
        TypeInfo::NativeString(false), N);
    cls->registerMemberProperty(
        sym(u"selectAllOnFocus"), 5, [integer](IJEXObject* o) { return integer(maskEditOf(o).mSelectAllOnFocus); },
        [](IJEXObject* o, Variant&& v) { maskEditOf(o).mSelectAllOnFocus = v.toInteger(); }, TypeInfo::Integer(false),
        N);
    cls->registerMemberProperty(
        sym(u"inputMode"), 5, [integer](IJEXObject* o) { return integer(maskEditOf(o).mInputMode); },
        [](IJEXObject* o, Variant&& v) { maskEditOf(o).mInputMode = v.toInteger(); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"mask"), 5, [native](IJEXObject* o) { return native(maskEditOf(o).mMask); },
        [](IJEXObject* o, Variant&& v) { maskEditOf(o).setMask(std::move(v).toNativeString()); },
        TypeInfo::NativeString(false), N);
    return cls;
}

void MaskEditObject::onInstancing() {
    ui::EditObject::onInstancing();
    if (QWidget* own = widget())
        mStyle = installEditStyle(context(), own);
}

void MaskEditObject::onCloning(IJEXObject& clone) const {
    ui::EditObject::onCloning(clone);
    static_cast<MaskEditObject&>(clone).mValue = mValue;
}

// --- value and text ---

Variant MaskEditObject::value() const {
    return Variant(Primitive::NativeString(mValue));
}

void MaskEditObject::setValue(const Variant& value) {
    mValue = value.toNativeString();
    mCleared = false;
    notifyChange(sym(u"value"));
    updateValue(false);
}

void MaskEditObject::clear() {
    mValue.clear();
    mCleared = true;
    notifyChange(sym(u"value"));
    updateValue(false);
}

void MaskEditObject::setMask(const std::string& mask) {
    mMask = mask;
    mPattern->compile(mask);
    updateValue(false);
}

std::int64_t MaskEditObject::maxLength() const {
    return std::int64_t(mMask.size());
}

void MaskEditObject::updateValue(bool) {
    // A cleared field shows its empty template unmarked, even with required positions.
    const bool test = !(mCleared && mValue.empty());
    mCleared = false;
    const std::string display = mPattern->displayText(mValue, false);
    if (mLineEdit && toLocal8(mLineEdit->text()) != display)
        mLineEdit->setText(fromLocal8(display));
    setMarkMode(test && !mPattern->validateText(display) ? mUndecidedColor : kUnmarked);
}

std::string MaskEditObject::editGetWindowData() {
    const MaskEditInfo info = snapshot();
    const std::string shown = info.text.substr(0, info.textLength);
    const bool fits = mPattern->validateText(shown);
    setMarkMode(fits ? kUnmarked : mUndecidedColor);
    mEditText = shown;
    mInvalidText = !fits;
    return fits ? mPattern->valueText(shown) : std::string();
}

bool MaskEditObject::decideImpl() {
    const std::string decided = editGetWindowData();
    if (decided == mValue)
        return true;
    if (performOnValidate(Primitive::NativeString(mValue), Primitive::NativeString(decided)) !=
        ui::constants::VALIDATE_ACCEPT)
        return false;
    mValue = decided;
    notifyChange(sym(u"value"));
    performOnTouch();
    return true;
}

// --- marking and styles ---

void MaskEditObject::setMarkMode(std::int64_t mode) {
    if (mode == mMarkMode)
        return;
    mMarkMode = mode;
    updateStyleSheet();
}

QString MaskEditObject::additionalStyle() const {
    const QColor red = QColor::fromRgb(QRgb(colorTableValue(context(), 6)));
    switch (mMarkMode) {
    case kRedBackground:
        return QStringLiteral("background-color: ") + red.name(QColor::HexArgb) + QStringLiteral("; ");
    case kRedText:
        return QStringLiteral("color: ") + red.name(QColor::HexArgb) + QStringLiteral("; ");
    case kSwapped:
        return QStringLiteral("color: ") + bgBrush().color().name(QColor::HexArgb) +
               QStringLiteral("; background-color: ") + fgColor().name(QColor::HexArgb) + QStringLiteral("; ");
    default:
        return QString();
    }
}

QString MaskEditObject::optionalStyle() const {
    auto& self = const_cast<MaskEditObject&>(*this);
    const std::int64_t number = self.property(sym(u"bgColor"), -1).get().toInteger();
    return ui::EditObject::optionalStyle() + QLatin1Char(' ') +
           readOnlyBackgroundRule(context(), self.styleSheetIdentifier(), number);
}

bool MaskEditObject::isEditable() const {
    return mLineEdit && !mLineEdit->isReadOnly();
}

void MaskEditObject::setEditable(bool editable) {
    if (mLineEdit)
        mLineEdit->setReadOnly(!editable);
    ui::EditObject::setEditable(editable);
    updateStyleSheet();
}

void MaskEditObject::setHorizontalAlign(std::int64_t align) {
    ui::EditObject::setHorizontalAlign(align);
    if (mLineEdit)
        mLineEdit->setAlignment((mLineEdit->alignment() & Qt::AlignVertical_Mask) |
                                horizontalQtAlignment(align, Primitive::Type::NativeString));
}

void MaskEditObject::setVerticalAlign(std::int64_t align) {
    ui::EditObject::setVerticalAlign(align);
    if (mLineEdit)
        mLineEdit->setAlignment((mLineEdit->alignment() & Qt::AlignHorizontal_Mask) | verticalQtAlignment(align));
}

// --- byte selections ---

std::int64_t MaskEditObject::selection(bool lengthMode) const {
    if (!mLineEdit)
        return 0;
    if (lengthMode)
        return std::int64_t(toLocal8(mLineEdit->selectedText()).size());
    const int start = mLineEdit->hasSelectedText() ? mLineEdit->selectionStart() : mLineEdit->cursorPosition();
    return std::int64_t(toLocal8(mLineEdit->text().left(start)).size());
}

void MaskEditObject::setSelection(std::int64_t start, std::int64_t length) {
    if (!mLineEdit)
        return;
    if (start == 0 && length == -1) {
        mLineEdit->selectAll();
        return;
    }
    if (start == -1) {
        mLineEdit->deselect();
        return;
    }
    const std::string bytes = toLocal8(mLineEdit->text());
    const std::size_t from = std::min(std::size_t(std::max<std::int64_t>(start, 0)), bytes.size());
    const int unicodeStart = fromLocal8(bytes.substr(0, from)).size();
    const int unicodeLength = length < 0 ? mLineEdit->text().size() - unicodeStart
                                         : fromLocal8(bytes.substr(from, std::size_t(length))).size();
    if (unicodeLength == 0)
        mLineEdit->setCursorPosition(unicodeStart);
    else
        mLineEdit->setSelection(unicodeStart, unicodeLength);
}

MaskEditInfo MaskEditObject::snapshot() const {
    MaskEditInfo info;
    info.selStart = std::uint64_t(selection(false));
    info.selEnd = info.selStart + std::uint64_t(selection(true));
    info.text = mLineEdit ? toLocal8(mLineEdit->text()) : std::string();
    info.textLength = info.text.size();
    info.text.append(8, '\0');
    for (std::uint64_t at = info.selStart; at < info.selEnd; at += Mbcs::ismbblead(info.at(at)) ? 2 : 1)
        ++info.selChars;
    return info;
}

// --- focus and caret ---

void MaskEditObject::performOnFocusIn(std::int64_t reason) {
    if (reason != Qt::PopupFocusReason && context().isCompatMode() && mSelectAllOnFocus == 0)
        setSelection(0, -1);
    else
        setSelection(-1, 0);
    updateCaretWidth(true);
}

void MaskEditObject::updateCaretWidth(bool focusIn) {
    if (!mStyle)
        return;
    if (focusIn && isCaretShown())
        return;
    mStyle->setCursorWidth(isCaretShown() ? -1 : 0);
}

} // namespace jex::objects::compatible
