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

namespace {

// Where a cascade goes on along one axis of the room [low, high): a step on, or back to the
// room's start where the window would leave it.
int cascaded(int from, int size, int low, int high, int step) {
    const int next = from + step;
    return next >= low && next + size <= high ? next : low;
}

} // namespace

QRect cascadedFrame(const QRect& from, const QSize& frame, const QRect& room, int step) {
    const QSize size = frame.boundedTo(room.size());
    return QRect(QPoint(cascaded(from.left(), size.width(), room.left(), room.left() + room.width(), step),
                        cascaded(from.top(), size.height(), room.top(), room.top() + room.height(), step)),
                 size);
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
