#include <jexrt/widgets/main_window.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QApplication>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace jex {

namespace {

// Where the window's geometry is kept between runs; the IDE's window has a place of its own.
QString geometryKey(MainWindow::WindowMode mode) {
    return mode == MainWindow::WindowMode::Ide ? QStringLiteral("settings/mainwindow/geometry/ide")
                                               : QStringLiteral("settings/mainwindow/geometry/normal");
}

// Never restored as full screen: such a window is kept as maximised.
void saveWindowGeometry(MainWindow& window, MainWindow::WindowMode mode) {
    if (window.windowState() & Qt::WindowFullScreen)
        window.setWindowState((window.windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    AppSettings().setValue(geometryKey(mode), window.saveGeometry());
}

} // namespace

MainWindow::MainWindow(AppContext& context, WindowMode mode)
    : mContext(context), mMode(mode), mTabs(new QTabWidget(this)) {
    logLifeStep(u"<ctor>");
    const QByteArray geometry = AppSettings().value(geometryKey(mode)).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(800, 600);
    setCentralWidget(mTabs);
    buildMainMenu();
    if (mode == WindowMode::Hidden)
        hide();
    logLifeStep(u"<ctor> OK");
}

void MainWindow::logLifeStep(const char16_t* step) const {
    Log::d(LogType::Runtime, [this, step](QTextStream& s) {
        s << "MainWindow : [" << static_cast<const void*>(this) << "] " << QString::fromUtf16(step);
    });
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
    logLifeStep(u"<dtor>");
}

void MainWindow::setTabMulti(bool multi) {
    if (!multi && mTabs->count() >= 2)
        return;
    mTabMulti = multi;
}

bool MainWindow::isTabAutoHide() const {
    return mTabs->tabBarAutoHide();
}

void MainWindow::setTabAutoHide(bool autoHide) {
    mTabs->setTabBarAutoHide(autoHide);
}

void MainWindow::setFocusWithReason(QWidget* widget, int reason) {
    if (widget)
        widget->setFocus(Qt::FocusReason(reason));
}

int MainWindow::tabCount() const {
    return mTabs->count();
}

BaseWidget* MainWindow::addTab(const QString& title, const QIcon& icon, int index) {
    JEX_ASSERT(AppContext::isMainThread());
    auto* page = new BaseWidget;
    mTabs->setCurrentIndex(mTabs->insertTab(index, page, icon, title));
    return page;
}

bool MainWindow::removeTab(QWidget* page) {
    JEX_ASSERT(AppContext::isMainThread());
    JEX_ASSERT(page);
    const int index = mTabs->indexOf(page);
    if (index < 0)
        return false;
    mTabs->removeTab(index);
    return true;
}

bool MainWindow::setCurrentTab(const ActorAddress& address) {
    for (int i = 0; i < mTabs->count(); ++i) {
        const auto* page = qobject_cast<const BaseWidget*>(mTabs->widget(i));
        if (page && page->actorAddress() == address) {
            mTabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

ActorAddress MainWindow::currentActorAddress() const {
    const auto* page = qobject_cast<const BaseWidget*>(mTabs->currentWidget());
    return page ? page->actorAddress() : ActorAddress();
}

ActorAddress MainWindow::findActorAddress(const QUuid& holderId) const {
    for (int i = 0; i < mTabs->count(); ++i) {
        const auto* page = qobject_cast<const BaseWidget*>(mTabs->widget(i));
        if (page && page->holderId() == holderId)
            return page->actorAddress();
    }
    return ActorAddress();
}

void MainWindow::setTabFgColor(const ActorAddress& address, const QColor& color) {
    JEX_ASSERT(AppContext::isMainThread());
    for (int i = 0; i < mTabs->count(); ++i) {
        const auto* page = qobject_cast<const BaseWidget*>(mTabs->widget(i));
        if (page && page->actorAddress() == address) {
            mTabs->tabBar()->setTabTextColor(i, color);
            return;
        }
    }
}

QWidget* MainWindow::findIdeActorWidget(const ActorAddress&) const {
    return nullptr;
}

void MainWindow::loginNorvaneV(const QUrl& url, const std::unordered_map<qname_t, Primitive>&) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(
        QStringLiteral("MainWindow : the previous generation's runtime is not part of this system (") +
        url.toString() + QLatin1Char(')')));
}

void MainWindow::onMenuFileNewWindow() {
    make(mContext, WindowMode::Browser)->show();
}

void MainWindow::onWindowActivete() {
    mContext.windowManager().updateLastActivatedMainWindow(this);
}

void MainWindow::enableInputMask(bool on) {
    if (!on) {
        if (!isInputMasked())
            return;
        mInputMask->hide();
        if (mFocusBeforeMask)
            mFocusBeforeMask->setFocus(Qt::OtherFocusReason);
        mFocusBeforeMask = nullptr;
        return;
    }
    if (!mInputMask) {
        // A plain widget on top: the clicks and keys it is given go no further.
        mInputMask = new QWidget(this);
        mInputMask->setObjectName(QStringLiteral("inputMask"));
        mInputMask->setFocusPolicy(Qt::StrongFocus);
        mInputMask->hide();
    }
    if (!mInputMask->isVisible()) {
        QWidget* focused = QApplication::focusWidget();
        mFocusBeforeMask = focused && isAncestorOf(focused) ? focused : nullptr;
    }
    mInputMask->setGeometry(centralWidget()->geometry());
    mInputMask->raise();
    mInputMask->show();
    mInputMask->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::isInputMasked() const {
    return mInputMask && !mInputMask->isHidden();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && mMode != WindowMode::Hidden)
        onWindowActivete();
    // The mask keeps covering the content as the window changes size (the layout has placed
    // the content by now).
    if (event->type() == QEvent::Resize && isInputMasked())
        mInputMask->setGeometry(centralWidget()->geometry());
    if (event->type() == QEvent::Close) {
        stopTabActors();
        // The hidden window keeps nothing: it never replaces what a visible window left.
        if (mMode != WindowMode::Hidden)
            saveWindowGeometry(*this, mMode);
    }
    return QMainWindow::event(event);
}


// A closed window ends the actors it shows; the application ends when its last actor has.
void MainWindow::stopTabActors() {
    std::vector<ActorAddress> actors;
    for (int i = 0; i < mTabs->count(); ++i) {
        const auto* page = qobject_cast<const BaseWidget*>(mTabs->widget(i));
        if (page && !page->actorAddress().isNull())
            actors.push_back(page->actorAddress());
    }
    mContext.actorManager().multicast(ActorAddress(), actors, Parcel(Actor::PH_Actor_Stop));
}

} // namespace jex
