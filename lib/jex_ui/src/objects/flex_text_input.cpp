// How the text box's in-cell editor comes to be opened and with which text: keys on the cell,
// keys from the keyboard hook, input-method composition and the double click; what Delete and
// the clipboard keys do on a cell without an editor; and the typing in the open editor,
// held to the maximum length and reported by "EditChanged".

#include <jex_ui/objects/flex_data_items.h>

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/input_mode.h>
#include <jex_ui/widgets/qjex_text_box.h>
#include <jex_ui/widgets/typed_text.h>

#include "flex_declaration.h"

#include <jex/types/assert.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <string>

namespace jex::objects::ui {

namespace {

void flexToClipboard(const Primitive& value) {
    QGuiApplication::clipboard()->setText(value.toString().q_str(), QClipboard::Clipboard);
}

} // namespace

bool FlexTextBoxObject::isEditStartKeyQt(std::int64_t key) noexcept {
    return (key >= 0x20 && key <= 0xFF) || key == Qt::Key_F2 || (key >= Qt::Key_Multi_key && key <= Qt::Key_Eisu_toggle);
}

bool FlexTextBoxObject::isEditStartKeyWin32VK(std::int64_t vk) noexcept {
    return (vk >= 0x15 && vk <= 0x19) || (vk >= 0x1C && vk <= 0x20) || (vk >= 0x30 && vk <= 0x39) ||
           (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x6F) || (vk >= 0xBA && vk <= 0xF5);
}

bool FlexTextBoxObject::isNativeString() const {
    return subType() == Primitive::Type::NativeString;
}

std::optional<QNumberTextValidator::Kind> FlexTextBoxObject::numberKind() const {
    switch (subType()) {
    case Primitive::Type::Number:
        return QNumberTextValidator::Kind::Number;
    case Primitive::Type::Fixed:
        return QNumberTextValidator::Kind::Fixed;
    default:
        return std::nullopt;
    }
}

bool FlexTextBoxObject::refusesAsNumber(const QString& text) const {
    const std::optional<QNumberTextValidator::Kind> kind = numberKind();
    return mInputMode == 0 && kind && QNumberTextValidator::validate(text, *kind) == QValidator::Invalid;
}

QString FlexTextBoxObject::applyInputMode(QString text) {
    if ((mInputMode & 0xFFFF) != 0)
        QInputModeValidator(nullptr, InputMode(mInputMode)).fixup(text);
    if (mInputMode == PatternMode) {
        int at = 0;
        if (inputValidator().validate(text, at) == QValidator::Invalid)
            text.clear();
    }
    return text;
}

string_t FlexTextBoxObject::getEditString(const FlexCellPtr& cell) const {
    QString text;
    if (subType() == Primitive::Type::Date) {
        const date_t d = cell.cell->value.toDate();
        if (d.valid()) {
            const QTime t = d->time();
            if (t == QTime(0, 0))
                text = d.toString(u"yyyy/MM/dd").q_str();
            else if (t.second() != 0)
                text = d.toString().q_str();
            else
                text = d.toString(u"yyyy/MM/dd HH:mm").q_str();
        }
    } else {
        text = cell.cell->value.toString().q_str();
    }
    text = const_cast<FlexTextBoxObject*>(this)->applyInputMode(std::move(text));
    if (refusesAsNumber(text))
        text.clear();
    return string_t(EditObject::cutToMaxLength(text, mMaxLength, isNativeString()));
}

void FlexTextBoxObject::sendBeginEdit(const FlexCellPtr& cell) {
    const Reference::Local<FlexViewObject> view = findView();
    JEX_ASSERT_X(view, "a text box editor without its view");
    FlexCellPtr c = cell;
    view->postRowEvent(self(), sym(u"BeginEdit"), c.row, &c);
}

QJEXTextBox* FlexTextBoxObject::openEditor(FlexCellPtr& cell, const string_t& text) {
    const Reference::Local<FlexViewObject> view = findView();
    JEX_ASSERT_X(view, "a text box editor without its view");
    QJEXTextBox* editor = createWindow(cell);
    mEditWindow = editor;
    view->cellEditStart(cell, editor, mImeOpenGuard);
    performSetText(text);
    mOpenedEmpty = text.empty();
    return editor;
}

bool FlexTextBoxObject::onKeyDown(FlexCellPtr& cell, QKeyEvent* event, std::int64_t key,
                                  Qt::KeyboardModifiers modifiers) {
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return false;
    auto* textCell = static_cast<FlexTextCell*>(cell.cell);
    if (key == Qt::Key_Delete && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
        if (!textCell->editable)
            return false;
        const Primitive empty = Primitive::Empty(textCell->value.type());
        if (textCell->value != empty) {
            textCell->value = empty;
            postRowEvent(sym(u"TextChanged"), cell.row, &cell);
            view->invalidate();
        }
        return true;
    }
    if (mEditWindow)
        return false;
    if (event->matches(QKeySequence::Copy)) {
        if (mCopyable) {
            flexToClipboard(textCell->value);
            view->invalidate();
        }
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        // Cutting empties the value, so a cell that may not be edited keeps it (and the
        // clipboard keeps what it held, as a read-only line edit does).
        if (mCopyable && textCell->editable) {
            flexToClipboard(textCell->value);
            textCell->value = Primitive::String(string_t());
            view->invalidate();
        }
        return true;
    }
    // The table holds the Latin-1 range; a letter of another script typed on its keyboard
    // layout opens the editor with itself as well.
    if (key == Qt::Key_Control || !(isEditStartKeyQt(key) || typesText(*event)))
        return false;
    if (!textCell->editable)
        return true;
    bool result = false;
    if (key == Qt::Key_F2) {
        openEditor(cell, getEditString(cell))->selectAll();
    } else if (event->matches(QKeySequence::Paste)) {
        QString text = applyInputMode(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        if (qEnvironmentVariableIntValue("QT_PASTE_REPLACE_CRLF") > 0) {
            text.remove(QRegularExpression(QStringLiteral("[\\r\\n]+\\z")));
            text.replace(QRegularExpression(QStringLiteral("\\n|\\r\\n|\\r")), QStringLiteral(" "));
        }
        if (refusesAsNumber(text))
            text.clear();
        openEditor(cell, string_t(text));
        mLastTextLength = 0;
        onEditTextChanged();
        result = true;
    } else {
        QJEXTextBox* editor = openEditor(cell, string_t());
        editor->selectAll();
        // At once: keys typed after this one may be waiting already, and they follow it.
        QKeyEvent typed(QEvent::KeyPress, int(key), Qt::NoModifier, event->text(), false, 1);
        QCoreApplication::sendEvent(editor, &typed);
    }
    sendBeginEdit(cell);
    return result;
}

bool FlexTextBoxObject::onWin32KeyHook(FlexCellPtr& cell, const InputHook::KeyboardHookStruct& hook) {
    if (hook.type != 6 || mEditWindow)
        return false;
    if ((hook.modifiers & Qt::ControlModifier) && (hook.key == 0x43 || hook.key == 0x56 || hook.key == 0x58))
        return false;
    if (!isEditStartKeyWin32VK(hook.key))
        return false;
    if (!static_cast<FlexTextCell*>(cell.cell)->editable)
        return true;
    openEditor(cell, string_t())->selectAll();
    sendBeginEdit(cell);
    return false;
}

bool FlexTextBoxObject::onInputMethod(FlexCellPtr& cell, QInputMethodEvent* event) {
    // An event with neither preedit nor commit text composes nothing: the input method says so
    // when it takes the focus, is reset or is switched, and an editor opened for it would store
    // its empty text over the cell's value at the next click.
    if (mEditWindow || mImeOpenGuard || (event->preeditString().isEmpty() && event->commitString().isEmpty()))
        return false;
    if (!static_cast<FlexTextCell*>(cell.cell)->editable)
        return true;
    mImeOpenGuard = true;
    QJEXTextBox* editor = openEditor(cell, string_t());
    QCoreApplication::postEvent(editor, new QInputMethodEvent(*event));
    sendBeginEdit(cell);
    mImeOpenGuard = false;
    return false;
}

bool FlexTextBoxObject::onLButtonDoubleClick(FlexCellPtr& cell, QPoint) {
    if (mEditWindow || !static_cast<FlexTextCell*>(cell.cell)->editable)
        return true;
    openEditor(cell, getEditString(cell));
    sendBeginEdit(cell);
    return true;
}

std::int64_t FlexTextBoxObject::getTextLengthForMaxLength() const {
    if (!mEditWindow)
        return 0;
    if (isNativeString())
        return std::int64_t(string_t(mEditWindow->text()).toStdString().size());
    return mEditWindow->text().size();
}

void FlexTextBoxObject::onEditTextChanged() {
    if (!mEditWindow || mTextChangeGuard)
        return;
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return;
    const FlexCellPtr edited = view->cellEditPtr();
    if (edited.kind == 0)
        return;
    mTextChangeGuard = true;
    bool reached = false;
    if (mMaxLength > 0 && getTextLengthForMaxLength() >= mMaxLength) {
        // Bounded: a caret at the start (or a mask) removes nothing, and then the end is cut.
        for (std::int64_t tries = 2 * getTextLengthForMaxLength() + 2;
             getTextLengthForMaxLength() > mMaxLength && tries > 0; --tries) {
            const std::int64_t was = getTextLengthForMaxLength();
            mEditWindow->backspace();
            if (getTextLengthForMaxLength() >= was)
                mEditWindow->end(false);
        }
        // Removing one double-byte character can take a native string below the limit.
        reached = !isNativeString() || getTextLengthForMaxLength() >= mMaxLength;
    }
    const std::int64_t len = getTextLengthForMaxLength();
    const bool changed = !(mLastTextLength && *mLastTextLength == len);
    const bool selected = mEditWindow->isTextSelectedDuringKeyEvent();
    mTextChangeGuard = false;
    mLastTextLength = len;
    if ((changed || selected) && mUseEditChanged)
        view->postRowEvent2(self(), sym(u"EditChanged"), edited.row);
    if (reached && (changed || selected))
        onEditMaxLengthReached();
}

void FlexTextBoxObject::onEditMaxLengthReached() {
    const Reference::Local<FlexViewObject> view = findView();
    if (!view || !(mAutoCursorMove & MoveMaxLength))
        return;
    commitInput(view);
    view->cellEditEnd();
    view->cursorNext();
}

} // namespace jex::objects::ui
