// The masked edit's editing: a typed character takes the place of the character at the next
// input position, then the next input position is selected; Backspace, Delete and the cursor
// keys move by input positions; cut, copy, paste and committed input-method text obey the
// mask and the input mode. Each operation works on a byte snapshot of the widget and writes
// the whole display text back.

#include <jex_compat/objects/mask_edit_object.h>

#include "objects/edit_support.h"
#include "objects/mask_pattern.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/method.h>

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>

#include <QClipboard>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>

#include <cstring>

namespace jex::objects::compatible {

namespace {

constexpr std::int64_t kExSpace = 0x40000000;

// The input-mode rule of typed keys: the full-width space passes with a half-width class.
bool typedPassesInputMode(std::int64_t mode, std::int64_t code) {
    if (mode == 0 || code < 0x20)
        return true;
    if (code == 0x8140 && Mbcs::codepage() == CodePage::Japanese)
        return (mode & 0x0E) != 0;
    return (characterClass(code, (mode & kExSpace) == 0) & mode) != 0;
}

// The character code of a key's text.
std::int64_t keyCode(const QKeyEvent* event) {
    const QString text = event ? event->text() : QString();
    if (text.isEmpty())
        return 0;
    if (text[0].unicode() < 0x80)
        return text[0].unicode();
    const std::string bytes = toLocal8(text.left(1));
    if (bytes.size() >= 2 && bytes[1] != '\0')
        return std::int64_t(static_cast<unsigned char>(bytes[0])) * 256 + static_cast<unsigned char>(bytes[1]);
    return bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

} // namespace

bool MaskEditObject::performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    const Reference::Local<MaskEditObject> keep = self();
    if (ui::EditObject::performOnKeyDown(event, key, mods))
        return true;
    const Qt::KeyboardModifiers held = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlOnly = held == Qt::ControlModifier;
    const bool none = held == Qt::NoModifier;
    switch (key) {
    case Qt::Key_A:
        if (ctrlOnly) {
            editSelectAll();
            return true;
        }
        break;
    case Qt::Key_C:
        if (ctrlOnly)
            return onCopy();
        break;
    case Qt::Key_V:
        if (ctrlOnly)
            return onPaste();
        break;
    case Qt::Key_X:
        if (ctrlOnly)
            return onCut();
        break;
    case Qt::Key_Z:
        if (ctrlOnly)
            return false;
        break;
    case Qt::Key_Backspace:
        if (none && isEditable())
            return onBackspace();
        break;
    case Qt::Key_Delete:
        if (none && isEditable())
            return onDelete();
        break;
    case Qt::Key_Home:
        if (none)
            return onMoveHome();
        break;
    case Qt::Key_End:
        if (none)
            return onMoveEnd();
        break;
    case Qt::Key_Left:
        if (none)
            return onMoveLeft();
        break;
    case Qt::Key_Right:
        if (none)
            return onMoveRight();
        break;
    default:
        break;
    }
    return enterCharacter(event, key);
}

bool MaskEditObject::enterCharacter(QKeyEvent* event, std::int64_t) {
    if (!isEditable())
        return true;
    const std::int64_t code = keyCode(event);
    if (!typedPassesInputMode(mInputMode, code))
        return true;
    if (!mPattern->hasMask())
        return false;
    MaskEditInfo info = snapshot();
    if (!mPattern->findEditPosition(info))
        return true;
    const std::uint64_t at = info.foundStart;
    const std::int64_t stored = mPattern->validateChar(at, code);
    if (stored == 0)
        return true;
    mPattern->clearRange(info, info.selStart, info.selEnd);
    mPattern->write(info, at, stored);
    writeBack(info);
    info.selStart = at;
    mPattern->findRightPosition(info);
    setSelection(std::int64_t(info.foundStart), std::int64_t(info.foundEnd - info.foundStart));
    if (info.foundStart >= mPattern->length() && autoTab()) {
        decide();
        moveFocusOn();
    }
    return true;
}

void MaskEditObject::moveFocusOn() {
    if (property(core::sym(u"<autoTabFocus>"), -1).get().toBoolean()) {
        if (const Method::Accessor move = method(core::sym(u"moveFocus"), -1))
            move.invoke({}, false);
    } else {
        sendFocusOperation(1, Qt::Key_Tab);
    }
}

void MaskEditObject::writeBack(const MaskEditInfo& info) {
    if (mLineEdit)
        mLineEdit->setText(fromLocal8(mPattern->displayText(info.text.c_str(), true)));
}

void MaskEditObject::selectPosition(const MaskEditInfo& info, std::uint64_t pos) {
    setSelection(std::int64_t(pos), Mbcs::ismbblead(info.at(pos)) ? 2 : 1);
}

void MaskEditObject::selectFirstInputFrom(MaskEditInfo& info, std::uint64_t pos) {
    info.selStart = pos;
    if (mPattern->findEditPosition(info))
        selectPosition(info, info.foundStart);
}

bool MaskEditObject::onBackspace() {
    if (!mPattern->hasMask())
        return false;
    MaskEditInfo info = snapshot();
    std::uint64_t from = info.selStart;
    std::uint64_t to = info.selEnd;
    if (info.selChars <= 1) {
        if (!mPattern->findLeftPosition(info))
            return true;
        from = info.foundStart;
        to = info.foundEnd;
    }
    mPattern->clearRange(info, from, to);
    writeBack(info);
    selectFirstInputFrom(info, from);
    return true;
}

bool MaskEditObject::onDelete() {
    return editOnClear();
}

bool MaskEditObject::editOnClear() {
    if (!mPattern->hasMask())
        return false;
    MaskEditInfo info = snapshot();
    mPattern->clearRange(info, info.selStart, info.selEnd);
    writeBack(info);
    selectFirstInputFrom(info, info.selStart);
    return true;
}

bool MaskEditObject::onClear() {
    return isEditable() ? editOnClear() : true;
}

bool MaskEditObject::onMoveHome() {
    if (!mPattern->hasMask())
        return false;
    MaskEditInfo info = snapshot();
    const std::uint64_t start = info.selStart;
    const std::uint64_t end = info.selEnd;
    info.selStart = 0;
    if (mPattern->findLeftPosition(info) && (info.foundStart != start || info.foundEnd != end))
        selectPosition(info, info.foundStart);
    return true;
}

bool MaskEditObject::onMoveEnd() {
    if (!mPattern->hasMask())
        return false;
    setSelection(std::int64_t(mPattern->length()), 0);
    return true;
}

bool MaskEditObject::onMoveLeft() {
    if (!mPattern->hasMask())
        return false;
    MaskEditInfo info = snapshot();
    const std::uint64_t start = info.selStart;
    const std::uint64_t end = info.selEnd;
    if (mPattern->findLeftPosition(info) && (info.foundStart != start || info.foundEnd != end))
        selectPosition(info, info.foundStart);
    return true;
}

bool MaskEditObject::onMoveRight() {
    if (!mPattern->hasMask())
        return false;
    MaskEditInfo info = snapshot();
    const std::uint64_t start = info.selStart;
    const std::uint64_t end = info.selEnd;
    if (info.selChars > 1)
        info.selStart = info.selEnd;
    mPattern->findRightPosition(info);
    if (info.foundStart != start || info.foundEnd != end)
        setSelection(std::int64_t(info.foundStart), std::int64_t(info.foundEnd - info.foundStart));
    return true;
}

// --- clipboard ---

bool MaskEditObject::onCopy() {
    if (!isCopyable())
        return true;
    std::string copied;
    if (!editOnCopy(copied))
        return false;
    QGuiApplication::clipboard()->setText(fromLocal8(copied));
    return true;
}

bool MaskEditObject::editOnCopy(std::string& copied) {
    if (!mPattern->hasMask())
        return false;
    const MaskEditInfo info = snapshot();
    copied = info.textLength > 0 && info.selChars > 0 ? info.text.substr(info.selStart, info.selEnd - info.selStart)
                                                       : std::string();
    return true;
}

// Without copy permission Cut is disabled: it neither copies nor empties anything.
bool MaskEditObject::onCut() {
    if (!isCopyable() || !isEditable())
        return true;
    std::string cut;
    if (!editOnCut(cut))
        return false;
    QGuiApplication::clipboard()->setText(fromLocal8(cut));
    return true;
}

bool MaskEditObject::editOnCut(std::string& cut) {
    if (!mPattern->hasMask())
        return false;
    MaskEditInfo info = snapshot();
    if (info.textLength == 0 || info.selChars == 0)
        return true;
    cut = info.text.substr(info.selStart, info.selEnd - info.selStart);
    mPattern->clearRange(info, info.selStart, info.selEnd);
    writeBack(info);
    selectFirstInputFrom(info, info.selStart);
    return true;
}

bool MaskEditObject::onPaste() {
    if (!isEditable())
        return true;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return true;
    return editOnPaste(toLocal8(text));
}

bool MaskEditObject::editOnPaste(const std::string& source) {
    if (!mPattern->hasMask() && mInputMode == 0)
        return false;
    MaskEditInfo info = snapshot();
    const auto sourceByte = [&source](std::size_t i) -> unsigned char {
        return i < source.size() ? static_cast<unsigned char>(source[i]) : 0;
    };
    if (!mPattern->hasMask()) {
        std::string accepted;
        for (std::size_t s = 0; sourceByte(s) != 0;) {
            const std::int64_t code = characterCodeAt(source, s);
            const std::size_t width = code > 0xFF ? 2 : 1;
            if (passesInputMode(mInputMode, code))
                accepted.append(source, s, width);
            s += width;
        }
        if (!accepted.empty() && mLineEdit) {
            const std::string before(info.text.c_str(), std::min<std::size_t>(info.selStart, strlen(info.text.c_str())));
            const std::string after = info.text.substr(info.selEnd, info.textLength - std::min(info.selEnd, info.textLength));
            mLineEdit->setText(fromLocal8(before + accepted + after));
            setSelection(std::int64_t(info.selStart + accepted.size()), 0);
        }
        return true;
    }
    mPattern->clearRange(info, info.selStart, info.selEnd);
    std::uint64_t i = info.selStart;
    std::size_t s = 0;
    bool written = false;
    std::uint64_t last = i;
    const std::uint64_t count = mPattern->length();
    while (sourceByte(s) != 0 && i < count) {
        while (sourceByte(s) != 0 && i < count && !mPattern->isInput(i)) {
            if (sourceByte(s) == static_cast<unsigned char>(mPattern->templateByte(i)))
                ++s;
            ++i;
        }
        if (sourceByte(s) == 0 || i >= count)
            break;
        const std::int64_t code = characterCodeAt(source, s);
        s += code > 0xFF ? 2 : 1;
        const std::int64_t stored = mPattern->validateChar(i, code);
        if (stored == 0 || (mInputMode != 0 && !passesInputMode(mInputMode, stored)))
            continue;
        last = i;
        i = mPattern->write(info, i, stored);
        written = true;
    }
    if (written) {
        writeBack(info);
        info.selStart = last;
        mPattern->findRightPosition(info);
        setSelection(std::int64_t(info.foundStart), std::int64_t(info.foundEnd - info.foundStart));
    }
    return true;
}

void MaskEditObject::editSelectAll() {
    setSelection(0, -1);
}

// --- mouse, input method and context menu ---

bool MaskEditObject::performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::EditObject::performOnLButtonDblClick(pos, mods);
    editSelectAll();
    return true;
}

bool MaskEditObject::performOnInputMethod(const QString& preedit, const QString& commit) {
    if (!mPattern->hasMask() && mInputMode == 0)
        return false;
    if (!preedit.isEmpty()) {
        mImeSelLength = selection(true);
        setSelection(selection(false), 0);
    } else {
        setSelection(selection(false), mImeSelLength);
        mImeSelLength = 0;
    }
    if (!commit.isEmpty())
        editOnPaste(toLocal8(commit));
    return true;
}

bool MaskEditObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    const bool result = ui::EditObject::performOnContextMenu(pos, mods, reason);
    if (!isContextMenuEnable())
        return result;
    if (result || !mLineEdit)
        return true;
    const Reference::Local<MaskEditObject> keep = self();
    const QString chosen = execEditMenu(mLineEdit, pos, isCopyable(), [this](QAction* action) {
        const auto named = [action](const char* entry) { return isEditMenuEntry(action->text(), entry); };
        if (named("&Redo"))
            for (QWidget* menu : action->associatedWidgets())
                menu->removeAction(action);
        // Without a mask these entries would do nothing: they are shown greyed.
        const bool dead = named("Cu&t") || named("&Copy") || named("Delete") || (named("&Paste") && mInputMode == 0);
        if (!mPattern->hasMask() && dead)
            action->setEnabled(false);
    });
    if (chosen.isEmpty() || !mLineEdit)
        return true;
    const auto is = [&chosen](const char* entry) { return isEditMenuEntry(chosen, entry); };
    if (is("&Undo"))
        mLineEdit->undo();
    else if (is("Cu&t"))
        onCut();
    else if (is("&Copy"))
        onCopy();
    else if (is("&Paste"))
        onPaste();
    else if (is("Delete"))
        onClear();
    else if (is("Select All"))
        editSelectAll();
    return true;
}

} // namespace jex::objects::compatible
