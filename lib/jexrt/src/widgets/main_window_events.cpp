// What happens to a main window, told to the actors of its tabs: state changes, activation,
// resizes and chosen menu-bar items; resizing that keeps the window's ratio; files dropped
// onto the window.

#include <jexrt/widgets/main_window.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/actor_holder.h>
#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/norvane_v_widget.h>
#include <jexrt/widgets/window_event_filter.h>

#include <jex/types/parcel.h>
#include <jex/types/string.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabWidget>

namespace jex {

namespace {

// a * b / c rounded to the nearest integer, as the window system's own helper computes it.
int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

void MainWindow::tellTabActors(std::uint32_t header, std::any&& value) const {
    ActorManager& actors = mContext.actorManager();
    for (int g = 0; g < 2; ++g) {
        const QTabWidget* group = tabGroup(g);
        for (int i = 0; i < group->count(); ++i) {
            const auto* holder = dynamic_cast<const IActorHolder*>(group->widget(i));
            if (!holder || holder->actorAddress().isNull())
                continue;
            Parcel parcel(header);
            parcel.writeAny(std::any(value));
            actors.unicast(ActorAddress(), holder->actorAddress(), std::move(parcel));
        }
    }
}

void MainWindow::tellTabActors(WindowState state) const {
    tellTabActors(Actor::PH_RT_WindowStateChanged, std::any(state));
}

void MainWindow::onWindowStateChange() {
    tellTabActors(WindowManager::toWindowState(windowState()));
}

void MainWindow::onWindowActivete(bool activated) {
    const QSignalBlocker blocker(mWindowEventFilter.data());
    if (activated)
        mContext.windowManager().updateLastActivatedMainWindow(this);
    tellTabActors(activated ? WindowState::Activated : WindowState::Deactivated);
    if (!activated || !any(mContext.defaultOptions(), ContextOptions::IdeMode))
        return;
    for (int g = 0; g < 2; ++g) {
        const QTabWidget* group = tabGroup(g);
        for (int i = 0; i < group->count(); ++i) {
            if (auto* document = qobject_cast<IdeWidget*>(group->widget(i)))
                document->checkExternalModification();
        }
    }
}

void MainWindow::onResize() {
    tellTabActors(WindowState::Resized);
}

void MainWindow::onWindowMenuTriggered(QAction* action) {
    if (action)
        tellTabActors(Actor::PH_RT_MenuSelected, std::any(string_t(action->data().toString())));
}

void MainWindow::onApplicationStateChanged(Qt::ApplicationState state) {
    if (windowState() & Qt::WindowMinimized)
        return;
    QTabWidget* group = activeTabGroup();
    auto* host = qobject_cast<NorvaneVWidget*>(group ? group->currentWidget() : nullptr);
    if (!host)
        return;
    if (state == Qt::ApplicationActive)
        host->setFocus(Qt::OtherFocusReason);
    else
        host->clearFocus();
}

QSize MainWindow::keepRatio(QSize current, QSize proposed) {
    const int W = current.width();
    const int H = current.height();
    const int w = proposed.width();
    const int h = proposed.height();
    if (H <= 0 || h <= 0 || W <= 0)
        return proposed;
    const int r = W * 10000 / H;
    const int rProposed = w * 10000 / h;
    const int dw = std::abs(w - W);
    const int dh = std::abs(h - H);
    // Both sides changed: a corner was dragged.
    const bool corner = dw > 0 && dh > 0;
    if ((corner && rProposed > r) || (!corner && dw > dh))
        return QSize(w, mulDiv(w, 10000, r));
    return QSize(mulDiv(h, r, 10000), h);
}

void MainWindow::setKeepAspectRatio(bool keep) {
    mKeepAspectRatio = keep;
    mRatioBase = size();
}

// The window system here offers no hook before it applies a size the user drags, so the size is
// corrected afterwards. Only sizes from the window system are fitted, each against the last size
// that had the ratio, so that the correction coming back is taken as it is.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!mKeepAspectRatio || (windowState() & Qt::WindowMinimized))
        return;
    if (!event->spontaneous() || !mRatioBase.isValid()) {
        mRatioBase = event->size();
        return;
    }
    const QSize fitted = keepRatio(mRatioBase, event->size());
    mRatioBase = fitted;
    if (fitted != event->size())
        resize(fitted);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString suffix = QFileInfo(url.fileName(QUrl::FullyDecoded)).suffix();
        switch (AppContext::determinateFileType(suffix)) {
        case SourceFileType::Jex:
            openFile(url.toLocalFile(), false);
            break;
        case SourceFileType::JexCompat:
            openFile(url.toLocalFile(), true);
            break;
        case SourceFileType::NorvaneV:
            loginNorvaneV(url, {});
            break;
        default:
            // Other kinds are the IDE's documents; this window opens none of them.
            break;
        }
    }
}

} // namespace jex
