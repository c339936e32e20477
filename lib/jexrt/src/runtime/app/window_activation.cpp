#include <jexrt/runtime/window_activation.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace jex {

namespace {

// A window that may take the keyboard: a top-level one that is no pop-up, tool tip or splash
// screen and does not refuse the focus.
bool takesKeyboard(const QWindow& window) {
    if (!window.isTopLevel() || !window.isVisible() || window.flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return false;
    switch (window.type()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

class WindowActivation final : public QObject {
public:
    explicit WindowActivation(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            // Input reaches a window only while no modal window blocks it; the window the user
            // types or clicks into takes the keyboard.
            if (auto* window = qobject_cast<QWindow*>(watched))
                activateIfInactive(window);
            break;
        case QEvent::Hide:
            if (auto* window = qobject_cast<QWindow*>(watched); window && window == QGuiApplication::focusWindow())
                handBackAfter(window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window is made active before the input reaches it, as the focus event of the window
    // system would have made it, so that the key lands where the application says the keyboard
    // is (a text box taking the focus may select its text, which the key then replaces, as after
    // a window manager's activation); the window system is then asked to give it the keyboard.
    static void activateIfInactive(QWindow* window) {
        if (window == QGuiApplication::focusWindow() || QApplication::activePopupWidget() || !takesKeyboard(*window))
            return;
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window, Qt::ActiveWindowFocusReason);
        window->requestActivate();
    }

    // Once the window that had the keyboard is gone, the modal window still open takes it back,
    // else the window the hidden one stood for (a dialog's parent), unless another of the
    // application's windows took it meanwhile.
    static void handBackAfter(QWindow* hidden) {
        QPointer<QWindow> parent = hidden->transientParent();
        QTimer::singleShot(0, QCoreApplication::instance(), [parent] {
            if (QGuiApplication::focusWindow())
                return;
            QWindow* next = QGuiApplication::modalWindow();
            if (!next)
                next = parent;
            if (next && takesKeyboard(*next))
                next->requestActivate();
        });
    }
};

} // namespace

void activateWindowsOnInput() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app)
        app->installEventFilter(new WindowActivation(app));
}

} // namespace jex
