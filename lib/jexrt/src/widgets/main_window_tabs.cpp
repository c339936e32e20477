// The tabs of a main window: adding, finding, labelling and removing them, the tab bar flags,
// and the two tab groups of a split tab area. A tab is bound to an actor only through its
// page's actor-holder interface.

#include <jexrt/widgets/main_window.h>

#include <jexrt/widgets/ide_widget.h>

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/widgets/actor_holder.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/norvane_v_widget.h>
#include <jexrt/widgets/tab_area.h>

#include <jex/types/assert.h>

#include <QLabel>
#include <QMovie>
#include <QTabBar>
#include <QTabWidget>

namespace jex {

namespace {

QString productName() {
    return AppInfo::appName().shortName.q_str();
}

QLabel* iconLabel(const QTabWidget* group, int index) {
    return qobject_cast<QLabel*>(group->tabBar()->tabButton(index, QTabBar::LeftSide));
}

// What a moved tab takes along: its text, its still icon and the movie it may show.
struct TabLook {
    QString text;
    QIcon icon;
    QMovie* movie = nullptr;
};

TabLook tabLook(const QTabWidget* group, int index) {
    TabLook look{group->tabText(index), QIcon(), nullptr};
    if (const QLabel* label = iconLabel(group, index)) {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (!pixmap.isNull())
            look.icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
        look.movie = label->movie();
    }
    return look;
}

} // namespace

QTabWidget* MainWindow::tabGroup(int index) const {
    return mSplitter ? qobject_cast<QTabWidget*>(mSplitter->widget(index)) : nullptr;
}

bool MainWindow::tabGroupsExists() const {
    const QTabWidget* second = tabGroup(1);
    return second && second->isVisibleTo(const_cast<MainWindow*>(this));
}

QTabWidget* MainWindow::activeTabGroup() const {
    if (tabGroupsExists()) {
        if (auto* active = qobject_cast<QTabWidget*>(mActiveGroup.data()))
            return active;
    }
    return tabGroup(0);
}

void MainWindow::activateTabGroup(QWidget* inside) {
    if (!tabGroupsExists())
        return;
    for (int g = 0; g < 2; ++g) {
        QTabWidget* group = tabGroup(g);
        if (group->isAncestorOf(inside)) {
            mActiveGroup = group;
            return;
        }
    }
}

BaseWidget* MainWindow::addTab(const QString& title, const QIcon& icon, int index) {
    JEX_ASSERT(AppContext::isMainThread());
    auto* page = new BaseWidget;
    addTab(page, title, icon, index, -1);
    return page;
}

void MainWindow::addTab(QWidget* page, const QString& title, const QIcon& icon, int index, int group) {
    JEX_ASSERT(AppContext::isMainThread());
    QTabWidget* tabFrame = group >= 0 ? tabGroup(group) : activeTabGroup();
    JEX_ASSERT(tabFrame != nullptr);
    if (auto* host = qobject_cast<NorvaneVWidget*>(page))
        mContext.actorManager().registerAdditionalActor(host->actorAddress());
    placeTab(*tabFrame, page, title, icon, index);
}

void MainWindow::placeTab(QTabWidget& tabFrame, QWidget* page, const QString& title, const QIcon& icon, int index) {
    const int at = index < 0 ? tabFrame.addTab(page, title.isEmpty() ? productName() : title)
                             : tabFrame.insertTab(index, page, title);
    auto* label = new QLabel;
    label->setGeometry(0, 0, 16, 16);
    label->setPixmap(icon.pixmap(16, QIcon::Normal, QIcon::Off));
    tabFrame.tabBar()->setTabButton(at, QTabBar::LeftSide, label);
    tabFrame.setTabToolTip(at, tabFrame.tabText(at));
    tabFrame.setCurrentIndex(at);
}

bool MainWindow::removeTab(QWidget* page) {
    JEX_ASSERT(AppContext::isMainThread());
    JEX_ASSERT(page);
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    if (index.first == nullptr)
        return false;
    const int tabs = index.first->count();
    index.first->removeTab(index.second);
    JEX_ASSERT(index.first->count() == tabs - 1);
    if (auto* host = qobject_cast<NorvaneVWidget*>(page))
        mContext.actorManager().unregisterAdditionalActor(host->actorAddress());
    return true;
}

int MainWindow::tabCount() const {
    JEX_ASSERT(AppContext::isMainThread());
    return tabGroup(0)->count() + tabGroup(1)->count();
}

bool MainWindow::hostsNothing() const {
    return tabCount() == 0 && !mIdeCorePage;
}

bool MainWindow::containsTab(QWidget* page) const {
    return page && tabIndexOf(page).first != nullptr;
}

std::pair<QTabWidget*, int> MainWindow::tabIndexOf(QWidget* page) const {
    JEX_ASSERT(AppContext::isMainThread());
    JEX_ASSERT(page);
    for (int g = 0; g < 2; ++g) {
        QTabWidget* group = tabGroup(g);
        const int index = group->indexOf(page);
        if (index >= 0)
            return {group, index};
    }
    return {nullptr, -1};
}

ActorAddress MainWindow::tabIndex2ActorAddr(QTabWidget* group, int index) const {
    const auto* holder = dynamic_cast<const IActorHolder*>(group ? group->widget(index) : nullptr);
    return holder ? holder->actorAddress() : ActorAddress();
}

QWidget* MainWindow::actorAddressToPage(const ActorAddress& address) const {
    for (int g = 0; g < 2; ++g) {
        const QTabWidget* group = tabGroup(g);
        for (int i = 0; i < group->count(); ++i) {
            const auto* holder = dynamic_cast<const IActorHolder*>(group->widget(i));
            if (holder && holder->actorAddress() == address)
                return group->widget(i);
        }
    }
    return nullptr;
}

QString MainWindow::tabText(QWidget* page) const {
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    JEX_ASSERT(index.second >= 0);
    return index.first->tabText(index.second);
}

bool MainWindow::setTabText(QWidget* page, const QString& text, const QString& toolTip) {
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    JEX_ASSERT(index.second >= 0);
    index.first->setTabText(index.second, text.isEmpty() ? productName() : text);
    index.first->setTabToolTip(index.second, toolTip.isEmpty() ? index.first->tabText(index.second) : toolTip);
    return true;
}

bool MainWindow::setTabIcon(QWidget* page, const QIcon& icon) {
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    JEX_ASSERT(index.second >= 0);
    if (QLabel* label = iconLabel(index.first, index.second))
        label->setPixmap(icon.pixmap(16, QIcon::Normal, QIcon::Off));
    return true;
}

bool MainWindow::setTabIcon(QWidget* page, QMovie& movie) {
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    JEX_ASSERT(index.second >= 0);
    if (QLabel* label = iconLabel(index.first, index.second)) {
        label->setMovie(&movie);
        movie.start();
    }
    return true;
}

bool MainWindow::setTabIcon(const ActorAddress& address, const QIcon& icon) {
    QWidget* page = actorAddressToPage(address);
    return page && setTabIcon(page, icon);
}

bool MainWindow::setTabIcon(const ActorAddress& address, QMovie& movie) {
    QWidget* page = actorAddressToPage(address);
    return page && setTabIcon(page, movie);
}

void MainWindow::setTabFgColor(const ActorAddress& address, const QColor& color) {
    JEX_ASSERT(AppContext::isMainThread());
    QWidget* page = actorAddressToPage(address);
    if (!page)
        return;
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    JEX_ASSERT(index.second >= 0);
    index.first->tabBar()->setTabTextColor(index.second, color);
}

bool MainWindow::tabCloseButtonVisible(QWidget* page) const {
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    JEX_ASSERT(index.second >= 0);
    const QWidget* button = index.first->tabBar()->tabButton(index.second, QTabBar::RightSide);
    return button && button->isVisibleTo(index.first->tabBar());
}

bool MainWindow::setTabCloseButtonVisible(QWidget* page, bool visible) {
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    JEX_ASSERT(index.second >= 0);
    if (QWidget* button = index.first->tabBar()->tabButton(index.second, QTabBar::RightSide))
        button->setVisible(visible);
    return false;
}

bool MainWindow::setCurrentTab(const ActorAddress& address) {
    QWidget* page = actorAddressToPage(address);
    if (!page)
        return false;
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    index.first->setCurrentIndex(index.second);
    return true;
}

ActorAddress MainWindow::currentActorAddress() const {
    JEX_ASSERT(AppContext::isMainThread());
    QTabWidget* group = activeTabGroup();
    return tabIndex2ActorAddr(group, group->currentIndex());
}

ActorAddress MainWindow::findActorAddress(const QUuid& holderId) const {
    for (int g = 0; g < 2; ++g) {
        const QTabWidget* group = tabGroup(g);
        for (int i = 0; i < group->count(); ++i) {
            const auto* holder = dynamic_cast<const IActorHolder*>(group->widget(i));
            if (holder && holder->holderId() == holderId)
                return holder->actorAddress();
        }
    }
    return ActorAddress();
}

QWidget* MainWindow::findIdeActorWidget(const ActorAddress& address) const {
    if (address.isNull())
        return nullptr;
    QWidget* page = actorAddressToPage(address);
    return qobject_cast<IdeWidget*>(page);
}

void MainWindow::setTabMulti(bool multi) {
    if (tabGroupsExists())
        return;
    QTabWidget* group = tabGroup(0);
    const int n = group->count();
    if (!multi && n >= 2) {
        mTabMulti = true;
        return;
    }
    mTabMulti = multi;
    group->tabBar()->setVisible(mTabAutoHide && n == 1 ? false : multi);
}

void MainWindow::setTabAutoHide(bool autoHide) {
    if (tabGroupsExists())
        return;
    mTabAutoHide = autoHide;
    tabGroup(0)->tabBar()->setAutoHide(autoHide);
    if (!mTabMulti)
        setTabMulti(false);
}

void MainWindow::createTabGroups(bool sideBySide) {
    const Qt::Orientation orientation = sideBySide ? Qt::Horizontal : Qt::Vertical;
    if (tabGroupsExists()) {
        if (mSplitter->orientation() != orientation)
            mSplitter->setOrientation(orientation);
        return;
    }
    QTabWidget* first = tabGroup(0);
    if (first->count() < 2)
        return;
    setTabMulti(true);
    setTabAutoHide(false);
    const int current = first->currentIndex();
    QWidget* page = first->widget(current);
    const TabLook look = tabLook(first, current);
    first->removeTab(current);
    mSplitter->setOrientation(orientation);
    placeTab(*tabGroup(1), page, look.text, look.icon, -1);
    tabGroup(1)->show();
    mSplitter->setSizes({1, 1});
    if (look.movie)
        setTabIcon(page, *look.movie);
}

void MainWindow::removeTabGroups() {
    if (!tabGroupsExists())
        return;
    QTabWidget* second = tabGroup(1);
    second->hide();
    while (second->count() > 0) {
        QWidget* page = second->widget(0);
        const TabLook look = tabLook(second, 0);
        second->removeTab(0);
        placeTab(*tabGroup(0), page, look.text, look.icon, -1);
        if (look.movie)
            setTabIcon(page, *look.movie);
    }
    mActiveGroup = tabGroup(0);
    sendDesignerMessage({{symbol_t(u"command"), std::any(string_t(u"tabGroupsRemoved"))}});
}

} // namespace jex
