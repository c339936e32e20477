// The main window's menu: built with the window, opened from the button in the corner of the
// tab bar or by a script (the application's "norvane.application.popupMainMenu").

#include <jexrt/widgets/main_window.h>

#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace jex {

void MainWindow::buildMainMenu() {
    mMainMenu = new QMenu(this);
    connect(mMainMenu->addAction(tr("New Window")), &QAction::triggered, this, &MainWindow::onMenuFileNewWindow);
    mMainMenu->addSeparator();
    connect(mMainMenu->addAction(tr("Exit")), &QAction::triggered, this, &QWidget::close);

    mMenuButton = new QToolButton(mTabs);
    mMenuButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    mMenuButton->setToolTip(tr("Menu"));
    mMenuButton->setAutoRaise(true);
    mTabs->setCornerWidget(mMenuButton, Qt::TopRightCorner);
    connect(mMenuButton, &QToolButton::clicked, this, &MainWindow::popupMainMenu);
}

void MainWindow::popupMainMenu() {
    // Right under the button's left edge, wherever the window is.
    mMainMenu->popup(mTabs->mapToGlobal(mMenuButton->geometry().bottomLeft()));
}

} // namespace jex
