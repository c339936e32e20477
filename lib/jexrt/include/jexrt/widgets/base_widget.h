#pragma once

// The content widget of one main-window tab. A window actor shows its widgets in it; the tab
// is named by its holder id, and knows the actor it hosts once that actor has been made.

#include <jexrt/runtime/actor_address.h>
#include <jexrt/widgets/actor_holder.h>

#include <QPointer>
#include <QSize>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QMenuBar;

namespace jex {

class MainWindow;
class RootWidget;

class BaseWidget : public QWidget, public IActorHolder {
    Q_OBJECT

public:
    // A fresh holder id, no actor yet, and the hidden indicator label over the content.
    explicit BaseWidget(QWidget* parent = nullptr);
    // Takes the root widget out first: the actor's shell owns it, not this tab.
    ~BaseWidget() override;

    // The null address until the tab's actor is made.
    ActorAddress actorAddress() const override { return mActorAddress; }
    void setActorAddress(const ActorAddress& address) noexcept { mActorAddress = address; }

    // The attached root widget; null while none is.
    RootWidget* rootWidget() const;
    // Where the actor's shell shows an animated picture of the actor's state; null once gone.
    QLabel* indicatorWidget() const;
    // Set while the widget is the design area of a form in the IDE.
    bool isDesignMode() const noexcept { return mDesignMode; }
    void setDesignMode(bool on) noexcept { mDesignMode = on; }
    // The main window that holds this widget, however deep; null outside of one.
    MainWindow* mainWindow() const;

    // Takes the actor's root widget (the one item of the layout) out, hidden and without a
    // parent but alive, and leaves the layout's menu bar hidden, empty and unconnected for the
    // next actor of this tab. Nothing without a layout or root widget.
    void detachRootWidget();

    // A key typed while the tab said "Opening ...": a character (a blank too), Backspace or a
    // paste; or the text an input method composed (`composed`, with no key).
    struct TypedKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool composed;
    };
    // What the tab's actor shows while a login starts the next actor in this tab: taken out by
    // lendRootWidget, given back by returnRootWidget when that start fails, or let go by
    // releaseRootWidget once it succeeded.
    struct Loan {
        QPointer<QWidget> root;
        QPointer<QMenuBar> menu;
        bool menuShown = false;
        ActorAddress actor;
        // The root widget's child that had the window's keyboard focus, and where Qt moved the
        // focus when the root widget was hidden.
        QPointer<QWidget> focus;
        QPointer<QWidget> focusMovedTo;
        // What the user typed while the tab said "Opening ...", in the order typed: the field
        // that had the keyboard gets it when the loan comes back.
        std::shared_ptr<std::vector<TypedKey>> typed;
    };
    // The root widget and the menu bar out of the tab, hidden but alive and untouched; the next
    // actor gets a menu bar of its own.
    Loan lendRootWidget();
    // The next actor's widgets out, the lent ones in again as they were, the keyboard focus
    // with them: a user who typed into a field that failed to open something types on there.
    // The focus stays where the user put it meanwhile outside this tab, and in a tab not shown.
    void returnRootWidget(Loan&& loan);
    // The lent menu bar goes, emptied; the root widget stays with the actor that owns it.
    static void releaseRootWidget(Loan&& loan);

    // Takes the actor's root widget into this tab's layout, filling it; it becomes the root
    // widget's parent.
    void attachRootWidget(RootWidget* root);
    // The menu bar above the root widget, made on first request (a tab without menus shows
    // none).
    QMenuBar* rootMenu();

    // While the tab's actor waits for its start script: the tab says "Opening ADDRESS ..." over
    // whatever it holds, with a Cancel button that calls `cancel`. Shown again, it names the
    // new address and calls the new handler. The panel takes the keyboard, not its button, so
    // that a blank or Return typed on presses Cancel only once Tab or a click put the keyboard
    // there; Escape presses it at once. The characters typed (and pasted, and composed) go to
    // the field the lent page had the keyboard in, when the page comes back (the start failed
    // or was cancelled); nothing, when the keyboard was on no field.
    void showOpening(const QString& address, std::function<void()> cancel);
    // The tab shows what it holds again; nothing when it says nothing.
    void hideOpening();
    // The panel that says so; null while none shows.
    QWidget* openingPanel() const { return mOpening.data(); }

signals:
    // Asks the tab's owner to resize the tab to this size.
    void requestAdjustSize(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restoreFocus(const Loan& loan);
    // The keys typed while the panel showed, typed into the field that has the keyboard again.
    void replayTyped(const Loan& loan);
    void keepTyped(TypedKey&& typed);

    ActorAddress mActorAddress;
    QPointer<QMenuBar> mRootMenu;
    QPointer<QLabel> mIndicator;
    QPointer<QWidget> mOpening;
    // The list of the loan outstanding, while one is.
    std::weak_ptr<std::vector<TypedKey>> mTyped;
    bool mDesignMode = false;
};

} // namespace jex
