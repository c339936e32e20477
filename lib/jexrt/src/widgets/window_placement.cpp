#include <jexrt/widgets/window_placement.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/main_window.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace jex {

QRect cascadedFrame(const QRect& from, const QSize& frame, const QRect& room, int step) {
    QRect placed(from.topLeft() + QPoint(step, step), frame.boundedTo(room.size()));
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() - placed.height() + 1));
    if (placed.topLeft() == from.topLeft())
        placed.moveTopLeft(room.topLeft());
    return placed;
}

MainWindow* showNewWindow(AppContext& context, const QWidget* from) {
    // Placed from the newest window of the run, not from the one it is opened from: windows
    // opened one after another from the same window each stand a step on from the one before.
    if (const QWidget* newest = context.windowManager().newestShownMainWindow())
        from = newest;
    MainWindow* window = MainWindow::make(context, MainWindow::WindowMode::Normal);
    const bool kept = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (from != nullptr && from->isVisible() && !kept) {
        const QScreen* screen = from->screen() ? from->screen() : QGuiApplication::primaryScreen();
        // The frame of the window it comes from, as the window manager drew it (none without
        // one); the new window's is alike.
        const QRect outer = from->frameGeometry(), client = from->geometry();
        const QMargins frame(client.left() - outer.left(), client.top() - outer.top(),
                             outer.right() - client.right(), outer.bottom() - client.bottom());
        const int step = std::max(frame.top(), QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
        const QRect placed = cascadedFrame(outer, window->size().grownBy(frame),
                                           screen ? screen->availableGeometry() : outer, step);
        window->setGeometry(placed.marginsRemoved(frame));
    }
    window->bringToFront();
    return window;
}

} // namespace jex
