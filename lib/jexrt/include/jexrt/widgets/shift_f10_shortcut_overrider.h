#pragma once

// Keeps Shift+F10 from triggering a shortcut while a watched widget has the focus, so that the
// key reaches the widget itself (which opens its context menu with it).

#include <QObject>

namespace jex {

class ShiftF10ShortcutOverrider : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit ShiftF10ShortcutOverrider(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace jex
