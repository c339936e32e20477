// The EditBox: its declaration, the value shown at the next sync, the maximum length in
// characters or native bytes, deciding with "Validate" and "Touch", the compatibility line
// ends, selections, alignments and word wrap.

#include <jex_ui/objects/edit_box_object.h>

#include <jex_ui/objects/margin_object.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>

#include <any>

namespace jex::objects::ui {

EditBoxObject::EditBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : EditObject(context, cls, subType) {
    Mbcs::initialize(context.localeManager().locale());
    mValue = stringToSubtype(QString());
    auto* edit = new QJEXTextEdit();
    mTextEdit = edit;
    setWidget(edit);
    edit->setAcceptRichText(false);
    edit->setTabChangesFocus(false);
    edit->setTextInteractionFlags(edit->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    setBgColor(QBrush(QColor(0, 0, 0, 0)));
    setHorizontalAlign(0);
    setVerticalAlign(0);
    setWordWrapMode(true);
    updateValue(false);

    const Handle::Id id = handleId();
    const auto guarded = [id](auto action) { return inContext<EditBoxObject>(id, action); };
    QObject::connect(edit, &QTextEdit::textChanged, edit, guarded([](EditBoxObject& o) { o.performOnTextChanged(); }));
    QObject::connect(edit, &QJEXTextEdit::inputMethod, edit,
                     guarded([](EditBoxObject& o, const QString& preedit, const QString&) { o.mPreeditText = preedit; }));
    QObject::connect(edit, &QJEXTextEdit::overwriteModeChanged, edit,
                     guarded([](EditBoxObject& o) { o.notifyChange(sym(u"overwrite")); }));
}

EditBoxObject::~EditBoxObject() = default;

const ClassSpec& EditBoxObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::EditBox"), className(u"JEX::Common::UI::EditObject"), {},
        ClassFeature::Cloneable, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"wordWrap", RW, u"bool"),
            declareProperty(ApiInfo(1), u"richText", RW, u"bool"),
            declareProperty(ApiInfo(1), u"contentsMargin", RW | PropertyModifier(0x20000), u"Margin"),
        },
        {}, {}, symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.directedit.allow"), std::any(true)},
            {className(u"ide.directedit.property"), std::any(string_t(u"value"))},
            {className(u"ide.directedit.multiline"), std::any(true)},
            {className(u"ide.hassubtype"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> EditBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<EditBoxObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> EditBoxObject& { return *dynamic_cast<EditBoxObject*>(o); };
    cls->registerMemberProperty(
        sym(u"wordWrap"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).mWordWrap)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setWordWrapMode(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"richText"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).acceptRichText())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setAcceptRichText(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    // A Margin sets all four sides; a number sets left and right.
    cls->registerMemberProperty(
        sym(u"contentsMargin"), 1,
        [of](IJEXObject* o) { return Variant(MarginObject::fromQMargins(o->context(), of(o).contentsMargin())); },
        [of](IJEXObject* o, Variant&& v) {
            if (const auto* margin = dynamic_cast<const MarginObject*>(v.object())) {
                of(o).setContentsMargin(margin->getQMargins());
                return;
            }
            const int side = int(v.toPrimitive().toInteger());
            of(o).setContentsMargin(QMargins(side, 0, side, 0));
        },
        TypeInfo::Unspecified(), N);
    return cls;
}

// --- life ---

void EditBoxObject::onInstancing() {
    EditObject::onInstancing();
    if (horizontalAlign() == 0)
        setHorizontalAlign(0);
    if (QEventFilter* filter = eventFilter(); filter && textEdit())
        filter->addFilteringChild(textEdit()->viewport());
}

void EditBoxObject::onCloning(IJEXObject& clone) const {
    EditObject::onCloning(clone);
    auto& target = dynamic_cast<EditBoxObject&>(clone);
    target.setWordWrapMode(mWordWrap);
    if (target.textEdit())
        target.textEdit()->setAcceptRichText(acceptRichText());
    target.updateValue(false);
    target.setContentsMargin(contentsMargin());
    target.updateValue(false);
}

void EditBoxObject::onSyncing(bool& heavy) {
    EditObject::onSyncing(heavy);
    if (mValuePending)
        updateValue(false);
}

void EditBoxObject::setTitle(const QString& title) {
    EditObject::setTitle(title);
    applyTitle();
}

void EditBoxObject::applyTitle() {
    if (QJEXTextEdit* edit = textEdit())
        edit->setPlaceholderText(title());
}

// --- value ---

Primitive EditBoxObject::stringToSubtype(const QString& text) const {
    const Primitive plain = Primitive::String(string_t(text));
    return rawSubType().empty() ? plain : variantToSubtype(Variant(plain));
}

QString EditBoxObject::toCompatLineEnds(const QString& text) {
    static const QRegularExpression lineFeed(QStringLiteral("([^\r])\n"));
    QString converted = text;
    return converted.replace(lineFeed, QStringLiteral("\\1\r\n"));
}

QString EditBoxObject::getPlainTextForValue() const {
    const QJEXTextEdit* edit = textEdit();
    const QString text = edit ? edit->toPlainText() : QString();
    return context().isCompatMode() ? toCompatLineEnds(text) : text;
}

QString EditBoxObject::valueText() const {
    const QJEXTextEdit* edit = textEdit();
    return edit && edit->acceptRichText() ? edit->toHtml() : getPlainTextForValue();
}

std::int64_t EditBoxObject::getTextLengthForMaxLength() const {
    const QString text = getPlainTextForValue();
    if (subType() == Primitive::Type::NativeString)
        return std::int64_t(toLocal8(text).size());
    return text.size();
}

void EditBoxObject::setValue(const Variant& value) {
    Primitive proposed = rawSubType().empty() ? value.toPrimitive() : variantToSubtype(value);
    if (mMaxLength > 0 && proposed.isString() && proposed.getString().size() > std::size_t(mMaxLength))
        proposed = Primitive::String(string_t(cutToMaxLength(proposed.getString().q_str(), mMaxLength, false)));
    if (mMaxLength > 0 && proposed.type() == Primitive::Type::NativeString)
        proposed = Primitive::NativeString(cutNativeText(proposed.getNativeString(), std::size_t(mMaxLength)));
    if (mValue != proposed) {
        mValue = proposed;
        notifyChange(sym(u"value"));
    }
    mValuePending = true;
    regSync();
}

void EditBoxObject::clear() {
    setValue(Variant(Primitive::String(string_t())));
}

void EditBoxObject::updateValue(bool) {
    QJEXTextEdit* edit = textEdit();
    if (!edit)
        return;
    {
        const QSignalBlocker blocker(edit);
        if (edit->acceptRichText())
            edit->setHtml(mValue.toQString());
        else
            edit->setPlainText(mValue.toQString());
    }
    mLastTextLength = getTextLengthForMaxLength();
    mLastTextLengthValid = true;
    mValuePending = false;
}

void EditBoxObject::setMaxLength(std::int64_t length) {
    mMaxLength = length;
    setValue(Variant(mValue));
}

bool EditBoxObject::decideImpl() {
    if (mValuePending)
        updateValue(false);
    const Primitive proposed = stringToSubtype(valueText());
    if (mValue != proposed) {
        if (performOnValidate(mValue, proposed) != constants::VALIDATE_ACCEPT)
            return false;
        mValue = proposed;
        notifyChange(sym(u"value"));
        performOnTouch();
        return true;
    }
    if (mEmptyValidation && getPlainTextForValue().isEmpty())
        return performOnValidate(mValue, Primitive::String(string_t())) == constants::VALIDATE_ACCEPT;
    return true;
}

// --- editing ---

void EditBoxObject::performOnTextChanged() {
    QJEXTextEdit* edit = textEdit();
    if (mInTextChanged || !edit)
        return;
    mInTextChanged = true;
    // No events while an input method composes.
    if (!mPreeditText.isEmpty()) {
        mLastTextLength = getTextLengthForMaxLength();
        mLastTextLengthValid = true;
        mInTextChanged = false;
        return;
    }
    bool reached = false;
    if (mMaxLength >= 1 && getTextLengthForMaxLength() >= mMaxLength) {
        QTextCursor cursor = edit->textCursor();
        while (getTextLengthForMaxLength() > mMaxLength && cursor.position() > 0) {
            cursor.deletePreviousChar();
            edit->setTextCursor(cursor);
        }
        reached = subType() != Primitive::Type::NativeString || getTextLengthForMaxLength() >= mMaxLength;
    }
    const std::int64_t length = getTextLengthForMaxLength();
    const bool changed = !mLastTextLengthValid || length != mLastTextLength;
    mLastTextLength = length;
    mLastTextLengthValid = true;
    mInTextChanged = false;
    const bool due = edit->hadSelection() || changed;
    if (!edit->hadSelection())
        reached = reached && changed;
    const Reference::Local<EditBoxObject> keep = self();
    if (due)
        performOnEditChanged();
    if (reached)
        performOnMaxlengthReached(!context().isCompatMode());
}

bool EditBoxObject::performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) {
    return performOnKeyPressTypingTabs(key, mods);
}

bool EditBoxObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    const bool result = EditObject::performOnContextMenu(pos, mods, reason);
    QJEXTextEdit* edit = textEdit();
    if (isCopyable() || !isContextMenuEnable() || !edit)
        return result;
    QMenu* menu = edit->createStandardContextMenu();
    if (!menu)
        return true;
    customizeMenu(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(edit->mapToGlobal(pos));
    return true;
}

void EditBoxObject::performOnGetFocus(std::int64_t reason) {
    if (reason == kRefocusReason || focusChangeIgnored(reason))
        return;
    if (QJEXTextEdit* edit = textEdit())
        edit->updateCaretWidth();
    EditObject::performOnGetFocus(reason);
    mLastTextLength = getTextLengthForMaxLength();
    mLastTextLengthValid = true;
}

void EditBoxObject::performOnLostFocus(std::int64_t reason) {
    if (reason == kRefocusReason || focusChangeIgnored(reason))
        return;
    const Reference::Local<EditBoxObject> keep = self();
    EditObject::performOnLostFocus(reason);
    mLastTextLengthValid = false;
}

string_t EditBoxObject::editingText() const {
    const QJEXTextEdit* edit = textEdit();
    return edit && QApplication::focusWidget() == edit ? string_t(valueText()) : string_t();
}

void EditBoxObject::setEditingText(const string_t& text) {
    QJEXTextEdit* edit = textEdit();
    if (!edit || QApplication::focusWidget() != edit)
        return;
    {
        const QSignalBlocker blocker(edit);
        if (edit->acceptRichText())
            edit->setHtml(text.q_str());
        else
            edit->setPlainText(text.q_str());
    }
    mLastTextLength = getTextLengthForMaxLength();
    mLastTextLengthValid = true;
    edit->moveCursor(QTextCursor::End);
}

std::int64_t EditBoxObject::selection(bool lengthMode) const {
    const QJEXTextEdit* edit = textEdit();
    if (!edit)
        return 0;
    const QTextCursor cursor = edit->textCursor();
    const QString selected = cursor.selection().toPlainText();
    if (subType() == Primitive::Type::NativeString) {
        if (lengthMode)
            return std::int64_t(toLocal8(selected).size());
        return unicodePosToNativePos(string_t(edit->toPlainText()), cursor.selectionStart());
    }
    return lengthMode ? selected.size() : cursor.selectionStart();
}

void EditBoxObject::setSelection(std::int64_t pos, std::int64_t len) {
    QJEXTextEdit* edit = textEdit();
    if (!edit)
        return;
    if (pos == 0 && len == -1) {
        edit->selectAll();
        return;
    }
    QTextCursor cursor = edit->textCursor();
    if (pos == -1) {
        cursor.movePosition(QTextCursor::Start);
        edit->setTextCursor(cursor);
        return;
    }
    const QString text = edit->toPlainText();
    if (subType() == Primitive::Type::NativeString) {
        const std::string bytes = toLocal8(text);
        const std::int64_t end = nativePosToUnicodePos(bytes, pos + len);
        pos = nativePosToUnicodePos(bytes, pos);
        len = end - pos;
    }
    const std::int64_t n = text.size();
    const std::int64_t start = std::min(std::max<std::int64_t>(pos, 0), n);
    const std::int64_t end = start + len;
    cursor.setPosition(int(start));
    cursor.setPosition(int(end < 0 ? 0 : end < n ? end : n), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

bool EditBoxObject::isOverwrite() const {
    const QJEXTextEdit* edit = textEdit();
    return edit && edit->overwriteMode();
}

void EditBoxObject::setOverwrite(bool overwrite) {
    if (QJEXTextEdit* edit = textEdit())
        edit->setOverwriteMode(overwrite);
}

void EditBoxObject::setShowCaret(bool shown) {
    EditObject::setShowCaret(shown);
    if (QJEXTextEdit* edit = textEdit())
        edit->setCaretHidden(!shown);
}

bool EditBoxObject::isEditable() const {
    const QJEXTextEdit* edit = textEdit();
    return edit && !edit->isReadOnly();
}

void EditBoxObject::setEditable(bool editable) {
    if (QJEXTextEdit* edit = textEdit())
        edit->setReadOnly(!editable);
    EditObject::setEditable(editable);
}

// --- layout of the text ---

void EditBoxObject::setHorizontalAlign(std::int64_t align) {
    EditObject::setHorizontalAlign(align);
    QJEXTextEdit* edit = textEdit();
    if (!edit)
        return;
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment((option.alignment() & Qt::AlignVertical_Mask) | horizontalQtAlignment(align, subType()));
    edit->document()->setDefaultTextOption(option);
}

void EditBoxObject::setVerticalAlign(std::int64_t align) {
    EditObject::setVerticalAlign(align);
    QJEXTextEdit* edit = textEdit();
    if (!edit)
        return;
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment((option.alignment() & Qt::AlignHorizontal_Mask) | verticalQtAlignment(align));
    edit->document()->setDefaultTextOption(option);
}

void EditBoxObject::setContentsMargin(const QMargins& margin) {
    mContentsMargin = margin;
    if (QJEXTextEdit* edit = textEdit())
        edit->setTextMargins(margin);
}

bool EditBoxObject::acceptRichText() const {
    const QJEXTextEdit* edit = textEdit();
    return edit && edit->acceptRichText();
}

void EditBoxObject::setAcceptRichText(bool on) {
    if (QJEXTextEdit* edit = textEdit())
        edit->setAcceptRichText(on);
    updateValue(false);
}

// The box has no scroll setting of its own yet: it scrolls as SCROLL_NONE does, vertically as
// needed, so the word wrap alone decides how lines break.
void EditBoxObject::setWordWrapMode(bool on) {
    mWordWrap = on;
    if (QJEXTextEdit* edit = textEdit())
        edit->setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
}

} // namespace jex::objects::ui
