// The TextBox: its declaration, the two presentations of its value, the maximum length in
// characters or native bytes, deciding with "Validate" and "Touch", the input modes and the
// completion from a table of candidates.

#include <jex_ui/objects/textbox_object.h>
#include <jex_ui/widgets/completion_list_keys.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jex_core/objects/regex_pattern_object.h>

#include <jexrt/interfaces/table_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/widgets/line_edit_length.h>

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QStringListModel>

#include <any>

namespace jex::objects::ui {

namespace {

constexpr const char16_t* kTextBoxName = u"JEX::Common::UI::TextBox";

ConstantSpec textBoxConstant(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
}

} // namespace

// What inputMode admits: a pattern object, a pattern text, class bits with the space flag, or
// the mask mode alone.
Validator makeInputModeValidator() {
    return Validator::Or({Validator::InstanceOf(className(u"JEX::Common::Core::RegexPattern")),
                          Validator::TypeOf(Primitive::Type::String), Validator::BitRange(0x4000FFFF),
                          Validator::Equal(std::int64_t(INPUT_MASK))});
}

bool QPopupEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Hide && mFocusBeforePopup) {
        mFocusBeforePopup->update();
        mFocusBeforePopup = nullptr;
    }
    return false;
}

TextBoxObject::TextBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : EditObject(context, cls, subType) {
    Mbcs::initialize(context.localeManager().locale());
    mValue = stringToSubtype(QString());
    auto* box = new QJEXTextBox();
    mWidget = box;
    setWidget(box);
    box->setAutoFillBackground(true);
    box->setAcceptDrops(false);
    mPopupFilter = new QPopupEventFilter(box);
    mCompletionList = new QStringListModel(box);
    mCompleter = new QCompleter(mCompletionList.data(), box);
    mCompleter->popup()->installEventFilter(mPopupFilter);
    watchCompletionListKeys(mCompleter, box);
    setHorizontalAlign(0);
    setVerticalAlign(0);
    setBgColor(QBrush(QColor(0, 0, 0, 0)));
    updateValue(false);

    // Each handler acts only while its object lives and its actor can be entered.
    const Handle::Id id = handleId();
    const auto guarded = [id](auto action) { return inContext<TextBoxObject>(id, action); };
    QObject::connect(box, &QLineEdit::textEdited, box,
                     guarded([](TextBoxObject& o, const QString&) { o.performOnTextChanged(); }));
    QObject::connect(box, &QJEXTextBox::focusIn, box,
                     guarded([](TextBoxObject& o, jex::int_t reason) { o.performOnFocusIn(reason); }));
    QObject::connect(box, &QJEXTextBox::inputMethod, box,
                     guarded([](TextBoxObject& o, const QString& preedit, const QString& commit) {
                         o.performOnInputMethod(preedit, commit);
                     }));
    QObject::connect(box, &QJEXTextBox::overwriteModeChanged, box,
                     guarded([](TextBoxObject& o) { o.notifyChange(sym(u"overwrite")); }));
}

TextBoxObject::~TextBoxObject() = default;

const ClassSpec& TextBoxObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto c = textBoxConstant;
    static const ClassSpec spec(
        ApiInfo(1), className(kTextBoxName), className(u"JEX::Common::UI::EditObject"), {}, ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"SelectMode"), EnumType::Enum, {c(u"SELECT_STD", 0), c(u"SELECT_NONE", 1)}),
            EnumSpec(ApiInfo(1), sym(u"InputMode"), EnumType::Flag,
                     {c(u"INPUT_STD", INPUT_STD), c(u"INPUT_NUMERIC", INPUT_NUMERIC), c(u"INPUT_ALPHA", INPUT_ALPHA),
                      c(u"INPUT_SYMBOL", INPUT_SYMBOL), c(u"INPUT_KANA", INPUT_KANA),
                      c(u"INPUT_DNUMERIC", INPUT_DNUMERIC), c(u"INPUT_DALPHA", INPUT_DALPHA),
                      c(u"INPUT_DSYMBOL", INPUT_DSYMBOL), c(u"INPUT_DKANA", INPUT_DKANA),
                      c(u"INPUT_DHIRA", INPUT_DHIRA), c(u"INPUT_DKANJI", INPUT_DKANJI),
                      c(u"INPUT_HANKAKU", INPUT_HANKAKU), c(u"INPUT_ZENKAKU", INPUT_ZENKAKU),
                      c(u"INPUT_KANJI", INPUT_KANJI), c(u"INPUT_MASK", INPUT_MASK),
                      c(u"INPUT_EXSPACE", INPUT_EXSPACE)}),
            EnumSpec(ApiInfo(1), sym(u"AutoCompleteMode"), EnumType::Mixed,
                     {c(u"AUTOCOMP_NONE", 0), c(u"AUTOCOMP_POPUP", 1), c(u"AUTOCOMP_INLINE", 2),
                      c(u"AUTOCOMP_UNFILTERED_POPUP", 3), c(u"AUTOCOMP_IGNORECASE", 16),
                      c(u"AUTOCOMP_AUTOINSERT", 32)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"password", RW, u"bool"),
            declareProperty(ApiInfo(1), u"format", RW, u"str"),
            declareProperty(ApiInfo(1), u"selectAllOnFocus", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(1)),
                            u"enum:SelectMode"),
            declareProperty(ApiInfo(1), u"clearButton", RW, u"bool"),
            declareProperty(ApiInfo(1), u"autoComplete", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(63)),
                            u"enum:AutoCompleteMode"),
            declareProperty(ApiInfo(1), u"inputMode", RW, u"_any", makeInputModeValidator(), u"enum:InputMode"),
        },
        {
            declareMethod(ApiInfo(1), u"setImeCompObject", MM::None,
                          {signature(u"void (_any obj[, int mode[, RegexPattern pattern]])"),
                           signature(u"void (_any obj[, int mode[, str regex]])")}),
            declareMethod(ApiInfo(1), u"setCandidates", MM::None, {signature(u"void (table? doc)")}),
            declareMethod(ApiInfo(1), u"complete", MM::None, {signature(u"void ()")}),
        },
        {}, symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.directedit.allow"), std::any(true)},
            {className(u"ide.directedit.property"), std::any(string_t(u"value"))},
            {className(u"ide.directedit.multiline"), std::any(false)},
            {className(u"ide.hassubtype"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> TextBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<TextBoxObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> TextBoxObject& { return *dynamic_cast<TextBoxObject*>(o); };
    cls->registerMemberProperty(
        sym(u"password"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).password())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setPassword(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"format"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).mFormat)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFormat(v.toString()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"selectAllOnFocus"), 1,
        [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mSelectAllOnFocus)); },
        [of](IJEXObject* o, Variant&& v) { of(o).mSelectAllOnFocus = v.toPrimitive().toInteger(); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"clearButton"), 1,
        [of](IJEXObject* o) {
            const QJEXTextBox* box = of(o).textBox();
            return Variant(Primitive::Boolean(box && box->isClearButtonEnabled()));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QJEXTextBox* box = of(o).textBox())
                box->setClearButtonEnabled(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"autoComplete"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mAutoComplete)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setAutoComplete(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    // A pattern object or a text sets a regular expression; anything else is a mode number.
    cls->registerMemberProperty(
        sym(u"inputMode"), 1, [of](IJEXObject* o) { return of(o).inputMode(); },
        [of](IJEXObject* o, Variant&& v) {
            if (const auto* pattern = dynamic_cast<const core::RegexPatternObject*>(v.object()))
                of(o).setInputMode(pattern->getQRegExp());
            else if (v.isString())
                of(o).setInputMode(QRegularExpression(v.toQString()));
            else
                of(o).setInputMode(InputMode(v.toPrimitive().toInteger()));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"setCandidates"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetCandidates(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"complete"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncComplete(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"setImeCompObject"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncImeCompObject(std::move(args)); }, N);
    return cls;
}

// --- style, cloning, sync ---

// The caret style of the widget takes the place of the focus object's proxy: one style that
// the widget owns and frees.
void TextBoxObject::onInstancing() {
    EditObject::onInstancing();
    QJEXTextBox* box = textBox();
    if (!box)
        return;
    // The focus object's proxy stays a child of the widget until it goes: style-sheet wrappers
    // of the widget and its children may still refer to it.
    box->setStyle(box->caretStyle());
    // The sub-type is known only now and decides the standard alignment.
    if (horizontalAlign() == 0)
        setHorizontalAlign(0);
}

void TextBoxObject::onCloning(IJEXObject& clone) const {
    EditObject::onCloning(clone);
    auto& target = dynamic_cast<TextBoxObject&>(clone);
    target.setPassword(password());
    target.setFormat(mFormat);
    target.mSelectAllOnFocus = mSelectAllOnFocus;
    if (target.textBox() && textBox())
        target.textBox()->setClearButtonEnabled(textBox()->isClearButtonEnabled());
    target.setAutoComplete(mAutoComplete);
    if (mInputMode == kRegexMode)
        target.setInputMode(mRegexValidator.regularExpression());
    else
        target.setInputMode(InputMode(mInputMode));
    target.updateValue(false);
}

void TextBoxObject::onSyncing(bool& heavy) {
    EditObject::onSyncing(heavy);
    if (!mMaskSyncPending)
        return;
    mMaskSyncPending = false;
    const Primitive proposed = widgetValue();
    if (mValue != proposed) {
        mValue = proposed;
        notifyChange(sym(u"value"));
    }
}

void TextBoxObject::requestMaskSync() {
    if (QJEXTextBox* box = textBox()) {
        box->setInputMask(mFormat.q_str());
        box->clear();
    }
    mMaskSyncPending = true;
    regSync();
}

// The title is the hint the empty box shows.
void TextBoxObject::setTitle(const QString& title) {
    EditObject::setTitle(title);
    applyTitle();
}

void TextBoxObject::applyTitle() {
    if (QJEXTextBox* box = textBox())
        box->setPlaceholderText(title());
}

// --- value and presentation ---

Primitive TextBoxObject::stringToSubtype(const QString& text) const {
    const Primitive plain = Primitive::String(string_t(text));
    return rawSubType().empty() ? plain : variantToSubtype(Variant(plain));
}

Primitive TextBoxObject::widgetValue() const {
    const QJEXTextBox* box = textBox();
    if (!box || (mInputMode == INPUT_MASK && !box->hasAcceptableInput()))
        return stringToSubtype(QString());
    return stringToSubtype(box->text());
}

std::int64_t TextBoxObject::countedLength(const QString& text) const {
    if (subType() == Primitive::Type::NativeString)
        return std::int64_t(toLocal8(text).size());
    return text.size();
}

std::int64_t TextBoxObject::getTextLengthForMaxLength() const {
    const QJEXTextBox* box = textBox();
    return box ? countedLength(box->text()) : 0;
}

void TextBoxObject::activateValidator() {
    QJEXTextBox* box = textBox();
    if (!box || box->validator())
        return;
    if (mInputMode == kRegexMode)
        box->setValidator(&mRegexValidator);
    else if (mInputMode != INPUT_STD && mInputMode != INPUT_MASK)
        box->setValidator(new QInputModeValidator(box, InputMode(mInputMode)));
}

QString TextBoxObject::editingPresentation() {
    activateValidator();
    QString text;
    if (mValue.isDate()) {
        const date_t& date = mValue.getDate();
        const QTime time = (*date).time();
        if (!date.valid())
            text.clear();
        else if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
            text = date.toString(u"yyyy/MM/dd").q_str();
        else if (time.second() == 0)
            text = date.toString(u"yyyy/MM/dd HH:mm").q_str();
        else
            text = date.toString().q_str();
    } else {
        text = mValue.toQString();
    }
    if (const QValidator* validator = textBox()->validator()) {
        validator->fixup(text);
        int pos = 0;
        if (mInputMode == kRegexMode && validator->validate(text, pos) == QValidator::Invalid)
            text.clear();
    }
    return cutToMaxLength(text, mMaxLength, subType() == Primitive::Type::NativeString);
}

void TextBoxObject::updateValue(bool force) {
    QJEXTextBox* box = textBox();
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    mShowsRefusedText = false;
    if (mInputMode == INPUT_MASK) {
        box->setText(mValue.toQString());
    } else if (box->hasFocus() || force) {
        box->setText(editingPresentation());
    } else {
        // The display presentation is never judged by a validator.
        QValidator* previous = const_cast<QValidator*>(box->validator());
        box->setValidator(nullptr);
        if (previous && previous != &mRegexValidator)
            delete previous;
        box->setText(mFormat.empty() ? mValue.toQString()
                                     : formatValue(mValue, mFormat, constants::FORMAT_VALUE_NONE).q_str());
    }
    mLastTextLength = getTextLengthForMaxLength();
    mLastTextLengthValid = true;
}

void TextBoxObject::setValue(const Variant& value) {
    const Primitive proposed = rawSubType().empty() ? value.toPrimitive() : variantToSubtype(value);
    if (mValue != proposed) {
        mValue = proposed;
        notifyChange(sym(u"value"));
    }
    updateValue(false);
    if (mInputMode == INPUT_MASK)
        mValue = widgetValue();
    if (QJEXTextBox* box = textBox())
        box->setCursorPosition(0);
}

void TextBoxObject::clear() {
    setValue(Variant(Primitive::String(string_t())));
}

void TextBoxObject::setMaxLength(std::int64_t length) {
    if (length > kMaxLengthLimit)
        throw exceptions::SYS::PropertyAccess_OutOfRange(spec().name(), sym(u"maxLength"));
    mMaxLength = length;
    if (QJEXTextBox* box = textBox())
        box->setMaxLength(lineEditLengthLimit(length, kWidgetLengthMargin));
    setValue(Variant(mValue));
}

// --- editing ---

void TextBoxObject::performOnTextChanged() {
    QJEXTextBox* box = textBox();
    if (mInTextChanged || !box)
        return;
    mInTextChanged = true;
    bool reached = false;
    if (mMaxLength > 0 && getTextLengthForMaxLength() >= mMaxLength) {
        while (getTextLengthForMaxLength() > mMaxLength && box->cursorPosition() > 0)
            box->backspace();
        // Removing a double-byte character can leave one byte free.
        reached = subType() != Primitive::Type::NativeString || getTextLengthForMaxLength() >= mMaxLength;
    }
    const std::int64_t length = getTextLengthForMaxLength();
    const bool changed = !mLastTextLengthValid || length != mLastTextLength;
    const bool replacing = box->isTextSelectedDuringKeyEvent();
    mInTextChanged = false;
    mLastTextLength = length;
    mLastTextLengthValid = true;
    const bool raise = replacing || changed;
    if (!replacing)
        reached = reached && changed;
    const Reference::Local<TextBoxObject> keep = self();
    if (raise)
        performOnEditChanged();
    if (!reached)
        return;
    const bool allowAutoTab = !(context().isCompatMode() && box->isPastingDuringKeyEvent());
    if (allowAutoTab && box->completer() && box->completer()->popup() && box->completer()->popup()->isVisible())
        box->completer()->popup()->hide();
    performOnMaxlengthReached(allowAutoTab);
}

bool TextBoxObject::decideImpl() {
    QJEXTextBox* box = textBox();
    if (!box)
        return true;
    const Primitive proposed = widgetValue();
    const Reference::Local<TextBoxObject> reading = readingBox();
    if (reading && box->text().isEmpty())
        reading->setValue(Variant(Primitive::String(string_t())));
    if (mValue == proposed) {
        if (mEmptyValidation && box->text().isEmpty())
            return performOnValidate(mValue, Primitive::String(string_t())) == constants::VALIDATE_ACCEPT;
        return true;
    }
    if (performOnValidate(mValue, proposed) != constants::VALIDATE_ACCEPT)
        return false;
    mValue = proposed;
    mShowsRefusedText = false;
    notifyChange(sym(u"value"));
    performOnTouch();
    if (QApplication::focusWidget() != box && mInputMode != INPUT_MASK)
        updateValue(false);
    if (reading && reading->isActive())
        reading->performOnTouch();
    autoInsert();
    return true;
}

void TextBoxObject::performOnGetFocus(std::int64_t reason) {
    if (reason == kRefocusReason || focusChangeIgnored(reason))
        return;
    EditObject::performOnGetFocus(reason);
    if (mInputMode != INPUT_MASK && !mShowsRefusedText)
        updateValue(false);
    mLastTextLength = getTextLengthForMaxLength();
    mLastTextLengthValid = true;
}

void TextBoxObject::performOnFocusIn(std::int64_t reason) {
    if (reason == Qt::PopupFocusReason)
        return;
    if (mSelectAllOnFocus == constants::SELECT_STD)
        setSelection(0, -1);
    else if (mSelectAllOnFocus == constants::SELECT_NONE)
        setSelection(-1, 0);
}

void TextBoxObject::performOnLostFocus(std::int64_t reason) {
    if (focusChangeIgnored(reason))
        return;
    const Reference::Local<TextBoxObject> keep = self();
    if (decide()) {
        FocusObject::performOnLostFocus(reason);
        restoreSelection();
        if (mInputMode != INPUT_MASK)
            updateValue(false);
    } else {
        mShowsRefusedText = true;
        delaySetFocus();
    }
    if (QJEXTextBox* box = textBox())
        box->setCursorPosition(0);
    mLastTextLengthValid = false;
}

string_t TextBoxObject::editingText() const {
    const QJEXTextBox* box = textBox();
    return box && QApplication::focusWidget() == box ? string_t(box->text()) : string_t();
}

void TextBoxObject::setEditingText(const string_t& text) {
    QJEXTextBox* box = textBox();
    if (!box || QApplication::focusWidget() != box)
        return;
    const QSignalBlocker blocker(box);
    box->setText(text.q_str());
    mLastTextLength = getTextLengthForMaxLength();
    mLastTextLengthValid = true;
}

std::int64_t TextBoxObject::selection(bool lengthMode) const {
    const QJEXTextBox* box = textBox();
    if (!box)
        return 0;
    const bool native = subType() == Primitive::Type::NativeString;
    if (lengthMode)
        return native ? std::int64_t(toLocal8(box->selectedText()).size()) : box->selectedText().size();
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    return native ? unicodePosToNativePos(string_t(box->text()), start) : start;
}

void TextBoxObject::setSelection(std::int64_t pos, std::int64_t len) {
    QJEXTextBox* box = textBox();
    if (!box)
        return;
    if (pos == 0 && len == -1) {
        box->selectAll();
        return;
    }
    if (pos == -1) {
        box->setSelection(0, 0);
        return;
    }
    if (subType() == Primitive::Type::NativeString && pos >= 0) {
        const std::string bytes = toLocal8(box->text());
        const std::int64_t start = nativePosToUnicodePos(bytes, pos);
        len = nativePosToUnicodePos(bytes, pos + len) - start;
        pos = start;
    }
    if (pos >= 0 && pos < box->text().size())
        box->setSelection(int(pos), int(len));
    else
        box->setCursorPosition(box->text().size());
}

bool TextBoxObject::isOverwrite() const {
    const QJEXTextBox* box = textBox();
    return box && box->isOverwrite();
}

void TextBoxObject::setOverwrite(bool overwrite) {
    if (QJEXTextBox* box = textBox())
        box->setOverwrite(overwrite);
}

void TextBoxObject::setShowCaret(bool shown) {
    EditObject::setShowCaret(shown);
    if (QJEXTextBox* box = textBox())
        box->setHideCaret(!shown);
}

bool TextBoxObject::isEditable() const {
    const QJEXTextBox* box = textBox();
    return box && !box->isReadOnly();
}

void TextBoxObject::setEditable(bool editable) {
    if (QJEXTextBox* box = textBox())
        box->setReadOnly(!editable);
    EditObject::setEditable(editable);
}

bool TextBoxObject::password() const {
    const QJEXTextBox* box = textBox();
    return box && box->echoMode() == QLineEdit::Password;
}

// A password box takes no input method until it is a plain box again.
void TextBoxObject::setPassword(bool on) {
    if (QJEXTextBox* box = textBox())
        box->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    EditObject::setImeMode(on ? constants::IME_DISABLE : constants::IME_STD);
}

void TextBoxObject::setImeMode(constants::ImeMode mode) {
    if (!password())
        EditObject::setImeMode(mode);
}

// Numbers stand right unless told otherwise; each axis keeps the other's bits.
void TextBoxObject::setHorizontalAlign(std::int64_t align) {
    EditObject::setHorizontalAlign(align);
    QJEXTextBox* box = textBox();
    if (!box)
        return;
    box->setAlignment((box->alignment() & Qt::AlignVertical_Mask) | horizontalQtAlignment(align, subType()));
}

void TextBoxObject::setVerticalAlign(std::int64_t align) {
    EditObject::setVerticalAlign(align);
    QJEXTextBox* box = textBox();
    if (!box)
        return;
    box->setAlignment((box->alignment() & Qt::AlignHorizontal_Mask) | verticalQtAlignment(align));
}

// Without copying the standard menu shows neither Cut nor Copy.
bool TextBoxObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    const bool result = EditObject::performOnContextMenu(pos, mods, reason);
    QJEXTextBox* box = textBox();
    if (isCopyable() || !isContextMenuEnable() || !box)
        return result;
    QMenu* menu = box->createStandardContextMenu();
    if (!menu)
        return true;
    customizeMenu(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(box->mapToGlobal(pos));
    return true;
}

// --- input modes and format ---

Variant TextBoxObject::inputMode() const {
    if (mInputMode == kRegexMode && textBox())
        return Variant(core::RegexPatternObject::fromQRegExp(context(), mRegexValidator.regularExpression()));
    return Variant(Primitive::Integer(mInputMode));
}

void TextBoxObject::setInputMode(InputMode mode) {
    if (!isBeforeFirstSync())
        clear();
    QJEXTextBox* box = textBox();
    if (mode == INPUT_STD && box) {
        box->setValidator(nullptr);
    } else if (mode == INPUT_MASK) {
        requestMaskSync();
    } else if (box && box->hasFocus()) {
        box->setValidator(new QInputModeValidator(box, mode));
    }
    mInputMode = mode;
}

void TextBoxObject::setInputMode(const QRegularExpression& expression) {
    if (!expression.isValid())
        throw exceptions::SYS::PropertyAccess_InvalidValue(spec().name(), sym(u"inputMode"));
    if (!isBeforeFirstSync())
        clear();
    mInputMode = kRegexMode;
    mRegexValidator.setRegularExpression(expression);
    if (QJEXTextBox* box = textBox(); box && box->hasFocus())
        box->setValidator(&mRegexValidator);
}

void TextBoxObject::setFormat(const string_t& format) {
    mFormat = format;
    if (mInputMode == INPUT_MASK)
        requestMaskSync();
    updateValue(false);
    if (QJEXTextBox* box = textBox())
        box->setCursorPosition(0);
}

// --- completion ---

QStringList TextBoxObject::candidateTexts() const {
    QStringList texts;
    const Reference::Local<IJEXObject> table = mCandidates.toLocal();
    const auto* rows = table ? dynamic_cast<const IJEXTableObject*>(table.get()) : nullptr;
    if (!rows)
        return texts;
    for (std::int64_t row = 0, count = rows->getRows(); row < count; ++row) {
        string_t text;
        rows->getCell(row, 0, text);
        if (!text.empty())
            texts.append(text.q_str());
    }
    return texts;
}

// The box keeps one completer and only refills its list.
void TextBoxObject::setAutoComplete(std::int64_t mode) {
    mAutoComplete = mode;
    QJEXTextBox* box = textBox();
    if (!box)
        return;
    const std::int64_t choice = mode & 0xF;
    const Reference::Local<IJEXObject> table = mCandidates.toLocal();
    if (choice == constants::AUTOCOMP_NONE || !table) {
        box->setCompleter(nullptr);
        return;
    }
    mCompletionList->setStringList(candidateTexts());
    mCompleter->popup()->setFont(box->font());
    if (choice == constants::AUTOCOMP_POPUP)
        mCompleter->setCompletionMode(QCompleter::PopupCompletion);
    else if (choice == constants::AUTOCOMP_INLINE)
        mCompleter->setCompletionMode(QCompleter::InlineCompletion);
    else if (choice == constants::AUTOCOMP_UNFILTERED_POPUP)
        mCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    else
        mCompleter->setCompletionMode(QCompleter::PopupCompletion);
    mCompleter->setCaseSensitivity((mode & constants::AUTOCOMP_IGNORECASE) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (box->completer() != mCompleter)
        box->setCompleter(mCompleter);
}

Variant TextBoxObject::fncSetCandidates(std::vector<Variant>&& args) {
    const Variant& doc = args.empty() ? Variant() : args[0];
    if (doc.isNull() || doc.isNullReference()) {
        mCandidates.reset();
    } else {
        IJEXObject* object = doc.object();
        if (!object || !dynamic_cast<IJEXTableObject*>(object))
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        mCandidates.assign(object->handleId());
    }
    setAutoComplete(mAutoComplete);
    return Variant();
}

Variant TextBoxObject::fncComplete(std::vector<Variant>&&) {
    QJEXTextBox* box = textBox();
    if (!box || !box->completer())
        return Variant();
    if (QApplication::focusWidget() != box) {
        mPopupFilter->setFocusBeforePopup(QApplication::focusWidget());
        box->setFocus();
    }
    box->completer()->setCompletionPrefix(box->text());
    box->completer()->complete(QRect());
    return Variant();
}

// A committed value the table lacks becomes its new last row.
void TextBoxObject::autoInsert() {
    if (!(mAutoComplete & constants::AUTOCOMP_AUTOINSERT))
        return;
    const Reference::Local<IJEXObject> table = mCandidates.toLocal();
    auto* rows = table ? dynamic_cast<IJEXTableObject*>(table.get()) : nullptr;
    const QString text = mValue.toQString();
    if (!rows || text.isEmpty())
        return;
    const Qt::CaseSensitivity cs = (mAutoComplete & constants::AUTOCOMP_IGNORECASE) ? Qt::CaseInsensitive
                                                                                    : Qt::CaseSensitive;
    for (std::int64_t row = 0, count = rows->getRows(); row < count; ++row) {
        string_t cell;
        rows->getCell(row, 0, cell);
        if (!cell.empty() && QString::compare(cell.q_str(), text, cs) == 0)
            return;
    }
    const std::int64_t row = rows->appendRow();
    if (row < 0)
        return;
    rows->setCell(row, 0, mValue.toString());
    setAutoComplete(mAutoComplete);
}

} // namespace jex::objects::ui
