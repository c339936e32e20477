#pragma once

// The content widget of one main-window tab. A window actor shows its widgets in it; the tab
// is named by its holder id, and knows the actor it hosts once that actor has been made.

#include <jexrt/runtime/actor_address.h>

#include <QPointer>
#include <QSize>
#include <QUuid>
#include <QWidget>

class QMenuBar;

namespace jex {

class RootWidget;

class BaseWidget : public QWidget {
    Q_OBJECT

public:
    // A fresh holder id and no actor yet.
    explicit BaseWidget(QWidget* parent = nullptr);

    // Names this tab to the debugger and the window manager for as long as it exists.
    const QUuid& holderId() const noexcept { return mHolderId; }
    // The null address until the tab's actor is made.
    const ActorAddress& actorAddress() const noexcept { return mActorAddress; }
    void setActorAddress(const ActorAddress& address) noexcept { mActorAddress = address; }

    // Takes the actor's root widget (the one item of the layout) out, hidden and without a
    // parent but alive, and leaves the layout's menu bar hidden, empty and unconnected for the
    // next actor of this tab. Nothing without a layout or root widget.
    void detachRootWidget();

    // Takes the actor's root widget into this tab's layout, filling it; it becomes the root
    // widget's parent.
    void attachRootWidget(RootWidget* root);
    // The menu bar above the root widget, made on first request (a tab without menus shows
    // none).
    QMenuBar* rootMenu();

signals:
    // Asks the tab's owner to resize the tab to this size.
    void requestAdjustSize(QSize size);

private:
    const QUuid mHolderId;
    ActorAddress mActorAddress;
    QPointer<QMenuBar> mRootMenu;
};

} // namespace jex
