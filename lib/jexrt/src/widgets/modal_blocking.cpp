#include <jexrt/widgets/modal_blocking.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

namespace jex {

namespace {

QWindow* owner(const QWindow* window) { return window->parent() ? window->parent() : window->transientParent(); }

// Whether the modal window keeps the window from input: an application-modal one every window,
// a window-modal one the windows of its own line of owners.
bool keepsFromInput(const QWindow* modal, const QWindow* window) {
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (const QWindow* blocked = window; blocked; blocked = owner(blocked))
        for (const QWindow* line = modal; line; line = owner(line))
            if (line == blocked)
                return true;
    return false;
}

} // namespace

QWidget* blockingModalWindow(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    QWindow* handle = window ? window->windowHandle() : nullptr;
    // Qt's own answer names, for a window-modal window, the blocked window of the modal one's
    // line in place of the modal one: the modal windows are asked one by one, the newest first.
    const QGuiApplicationPrivate* application = QGuiApplicationPrivate::instance();
    if (!handle || !application || !application->isWindowBlocked(handle))
        return nullptr;
    for (const QWindow* modal : application->modalWindowList)
        if (keepsFromInput(modal, handle))
            for (QWidget* candidate : QApplication::topLevelWidgets())
                if (candidate->windowHandle() == modal)
                    return candidate;
    return nullptr;
}

} // namespace jex
