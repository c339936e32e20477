// Typing on a pane starts editing its current cell. The runtime's keyboard hook sees each key
// before any widget and marks a typing key; when that key press reaches the pane, the editor
// opens and the key goes on to it. The editor opens outside the hook, because opening raises
// script events, and scripts may make or close sheets, whose panes add and remove hooks.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <QApplication>
#include <QKeyEvent>

#include <utility>

namespace jex::objects::spread {

// Space, the digits, the letters, the keypad's digits and operators, and the punctuation and
// input-method keys, as virtual-key codes.
bool JEXSpreadViewBase::startsTyping(std::int32_t vk) {
    return vk == 0x20 || (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x6F) ||
           (vk >= 0xBA && vk <= 0xE5);
}

void JEXSpreadViewBase::installTypingHook() {
    mKeyboardHookId = InputHook::addKeyboardHook([this](const InputHook::KeyboardHookStruct& key) {
        if (key.type == 6)
            mTypingKeyPending = !(key.modifiers & Qt::ControlModifier) && startsTyping(key.key) &&
                                QApplication::focusWidget() == this;
        return false;
    });
}

void JEXSpreadViewBase::removeTypingHook() {
    if (!mKeyboardHookId.empty()) {
        InputHook::remove(mKeyboardHookId);
        mKeyboardHookId = InputHook::hook_id_t();
    }
}

// Only the press the hook saw comes from the window system; keys posted to the pane do not edit.
bool JEXSpreadViewBase::editByTyping(QKeyEvent* event) {
    if (!std::exchange(mTypingKeyPending, false) || !event->spontaneous())
        return false;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !mModel || mModel->sheet().isLocked(current.row(), current.column(), true))
        return false;
    auto* delegate = qobject_cast<JEXSpreadDelegate*>(itemDelegate());
    if (!delegate || !edit(current, AnyKeyPressed, nullptr) || !delegate->openEditor())
        return false;
    QWidget* editor = delegate->openEditor();
    QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
    event->accept();
    return true;
}

} // namespace jex::objects::spread
