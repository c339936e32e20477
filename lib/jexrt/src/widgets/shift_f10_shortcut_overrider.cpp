#include <jexrt/widgets/shift_f10_shortcut_overrider.h>

#include <QKeyEvent>

namespace jex {

ShiftF10ShortcutOverrider::ShiftF10ShortcutOverrider(QObject* parent) : QObject(parent) {}

// Accepting the override turns the shortcut into an ordinary key press of the watched widget.
bool ShiftF10ShortcutOverrider::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
        return false;
    key->accept();
    return true;
}

} // namespace jex
