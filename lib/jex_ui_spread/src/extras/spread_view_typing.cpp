// Typing on a pane starts editing its current cell, and so does an input method's composition.
// The runtime's keyboard hook sees each key before any widget and marks a typing key; when that
// key press reaches the pane, the editor opens and the key goes on to it. The editor opens
// outside the hook, because opening raises script events, and scripts may make or close sheets,
// whose panes add and remove hooks.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex_ui/widgets/typed_text.h>

#include <QApplication>
#include <QInputMethodEvent>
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
        if (key.type == 6) {
            const bool typing = !(key.modifiers & Qt::ControlModifier) && QApplication::focusWidget() == this;
            mHookedKey = !typing ? HookedKey::None
                         : startsTyping(key.key) ? HookedKey::Typing
                         : key.key == 0          ? HookedKey::Unnamed
                                                 : HookedKey::None;
        }
        return false;
    });
}

void JEXSpreadViewBase::removeTypingHook() {
    if (!mKeyboardHookId.empty()) {
        InputHook::remove(mKeyboardHookId);
        mKeyboardHookId = InputHook::hook_id_t();
    }
}

QWidget* JEXSpreadViewBase::openEditorForTyping() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !mModel || mModel->sheet().isLocked(current.row(), current.column(), true))
        return nullptr;
    auto* delegate = qobject_cast<JEXSpreadDelegate*>(itemDelegate());
    if (!delegate || !edit(current, AnyKeyPressed, nullptr))
        return nullptr;
    QWidget* editor = delegate->openEditor();
    return editor && editor->focusProxy() ? editor->focusProxy() : editor;
}

// Only the press the hook saw comes from the window system; keys posted to the pane do not edit.
// The hook knows the keys by their virtual-key codes, which a letter of another script typed on
// its keyboard layout lacks: its text tells that it types.
bool JEXSpreadViewBase::editByTyping(QKeyEvent* event) {
    const HookedKey hooked = std::exchange(mHookedKey, HookedKey::None);
    if (!event->spontaneous() ||
        !(hooked == HookedKey::Typing || (hooked == HookedKey::Unnamed && objects::ui::typesText(*event))))
        return false;
    QWidget* editor = openEditorForTyping();
    if (!editor)
        return false;
    QCoreApplication::sendEvent(editor, event);
    event->accept();
    return true;
}

namespace {

// While an editor opens for a composition, the widget of the pane that shows takes the keyboard
// as it shows, as one that a pop-up opens: Qt commits the input method's composition on every
// other change of focus, and the input method, reset, would pass the key that was to pick a
// character (Space) on as typed. The item view's own focusing then finds it done.
class ComposingFocus final : public QObject {
public:
    explicit ComposingFocus(QWidget* pane) : mPane(pane) { qApp->installEventFilter(this); }
    ~ComposingFocus() override { qApp->removeEventFilter(this); }
    ComposingFocus(const ComposingFocus&) = delete;
    ComposingFocus& operator=(const ComposingFocus&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* shown = static_cast<QWidget*>(watched);
            if (mPane->isAncestorOf(shown) && shown->focusPolicy() != Qt::NoFocus && !shown->isWindow())
                shown->setFocus(Qt::PopupFocusReason);
        }
        return false;
    }

private:
    QWidget* mPane;
};

} // namespace

// The composition goes on in the editor, and the input method's next news reach it there.
bool JEXSpreadViewBase::editByComposing(QInputMethodEvent* event) {
    if (event->preeditString().isEmpty() && event->commitString().isEmpty())
        return false;
    QWidget* editor = nullptr;
    {
        const ComposingFocus keep(this);
        editor = openEditorForTyping();
    }
    if (!editor)
        return false;
    QCoreApplication::sendEvent(editor, event);
    event->accept();
    return true;
}

void JEXSpreadViewBase::inputMethodEvent(QInputMethodEvent* event) {
    if (!editByComposing(event))
        QTableView::inputMethodEvent(event);
}

} // namespace jex::objects::spread
