#include <jexrt/widgets/main_window.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/window_manager.h>

#include <QEvent>
#include <QTabWidget>

namespace jex {

MainWindow::MainWindow(AppContext& context, WindowMode mode)
    : mContext(context), mMode(mode), mTabs(new QTabWidget(this)) {
    setCentralWidget(mTabs);
    if (mode == WindowMode::Hidden)
        hide();
}

MainWindow* MainWindow::make(AppContext& context, WindowMode mode) {
    auto* window = new MainWindow(context, mode);
    if (mode != WindowMode::Hidden)
        context.windowManager().registerMainWindow(window);
    return window;
}

MainWindow::~MainWindow() {
    if (mMode != WindowMode::Hidden)
        mContext.windowManager().unregisterMainWindow(this);
}

int MainWindow::tabCount() const {
    return mTabs->count();
}

ActorAddress MainWindow::findActorAddress(const QUuid& holderId) const {
    if (mTabs->count() == 0)
        return ActorAddress();
    throw exceptions::SYS::Internal_NotImplemented(string_t(
        QStringLiteral("MainWindow : actor tabs are not implemented (holder ") + holderId.toString() +
        QLatin1Char(')')));
}

void MainWindow::onMenuFileNewWindow() {
    make(mContext, WindowMode::Browser)->show();
}

void MainWindow::onWindowActivete() {
    mContext.windowManager().updateLastActivatedMainWindow(this);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && mMode != WindowMode::Hidden)
        onWindowActivete();
    return QMainWindow::event(event);
}

} // namespace jex
