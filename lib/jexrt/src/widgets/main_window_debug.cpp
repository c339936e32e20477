// The main window's debugger panes and its local debugger switch.

#include <jexrt/widgets/main_window.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/pane_font_config.h>

#include <QAction>
#include <QMessageBox>

namespace jex {

void MainWindow::prepareDebugPanes(bool hide) {
    if (hide || mDebugPane)
        return;
    mDebugPane = new DebugPane(mContext, tr("Debug"));
    mDebugPane->setObjectName(QStringLiteral("Norvane_DebugView"));
    mDebugPane->setStyleSheet(paneDockStyleSheet());
    addDockWidget(Qt::BottomDockWidgetArea, mDebugPane);
    const bool shown = mMode == WindowMode::Ide && !any(mContext.defaultOptions(), ContextOptions::DebuggingEnabled);
    mDebugPane->setVisible(shown);
}

DebugPane* MainWindow::debugPane() const {
    return mDebugPane;
}

void MainWindow::onMenuEnableLocalDebugger(bool on) {
    if (!on) {
        if (mDebugPane)
            mDebugPane->debugDisconnect();
        mContext.setLocalDebugging(false);
        return;
    }
    prepareDebugPanes(false);
    auto untick = [this] {
        if (mLocalDebuggerAction)
            mLocalDebuggerAction->setChecked(false);
    };
    const DebugReceiver* receiver = mContext.debugReceiver();
    if (receiver && receiver->isAvailable()) {
        untick();
        QMessageBox::critical(this, QStringLiteral("Quillon"), tr("Debug session already in use"), QMessageBox::Ok);
        return;
    }
    if (!mDebugPane->enableLocalDebugger()) {
        untick();
        QMessageBox::critical(this, QStringLiteral("Quillon"), tr("Debug session cannot be established"),
                              QMessageBox::Ok);
        return;
    }
    mContext.setLocalDebugging(true);
    mDebugPane->show();
}

} // namespace jex
