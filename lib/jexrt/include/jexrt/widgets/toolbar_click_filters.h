#pragma once

// Two event filters that watch mouse buttons on tool-bar buttons and menus without consuming
// anything: one reports each release with the keyboard modifiers held at that moment, the
// other each left-button press.

#include <QObject>
#include <QPoint>

namespace jex {

class ModifierCheckerOnMouseRelease : public QObject {
    Q_OBJECT

public:
    explicit ModifierCheckerOnMouseRelease(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void lButtonRelease(QPoint pos, Qt::KeyboardModifiers mods);
    void rButtonRelease(QPoint pos, Qt::KeyboardModifiers mods);
};

class ToolBarExtensionEventFilter : public QObject {
    Q_OBJECT

public:
    explicit ToolBarExtensionEventFilter(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void lButtonPressed();
};

} // namespace jex
