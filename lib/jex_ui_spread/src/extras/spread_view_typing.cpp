// Typing on a pane starts editing its current cell: the runtime's keyboard hook sees the key
// before any widget does, opens the editor, and the key then lands in the editor (an input
// method's composition too). The hook never takes the key itself.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_sheet.h>

#include <QApplication>

namespace jex::objects::spread {

// Space, the digits, the letters, the keypad's digits and operators, and the punctuation and
// input-method keys, as virtual-key codes.
bool JEXSpreadViewBase::startsTyping(std::int32_t vk) {
    return vk == 0x20 || (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x6F) ||
           (vk >= 0xBA && vk <= 0xE5);
}

void JEXSpreadViewBase::installTypingHook() {
    mKeyboardHookId = InputHook::addKeyboardHook([this](const InputHook::KeyboardHookStruct& key) {
        if (key.type == 6 && !(key.modifiers & Qt::ControlModifier) && startsTyping(key.key) &&
            QApplication::focusWidget() == this)
            editByTyping();
        return false;
    });
}

void JEXSpreadViewBase::removeTypingHook() {
    if (!mKeyboardHookId.empty()) {
        InputHook::remove(mKeyboardHookId);
        mKeyboardHookId = InputHook::hook_id_t();
    }
}

void JEXSpreadViewBase::editByTyping() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !mModel || mModel->sheet().isLocked(current.row(), current.column(), true))
        return;
    edit(current, AnyKeyPressed, nullptr);
}

} // namespace jex::objects::spread
