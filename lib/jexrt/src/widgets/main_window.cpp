// A main window's life: construction with its tab groups, status bar, event filter and keys;
// the switch into the IDE; closing with every tab's consent; the kept geometry.

#include <jexrt/widgets/main_window.h>

#include <jexrt/widgets/actor_holder.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/style_manager.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/tab_area.h>
#include <jexrt/widgets/window_event_filter.h>
#include <jexrt/widgets/output_pane.h>

#include <jex/logging/log.h>

#include <Qsci/qsciprinter.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QWindow>

namespace jex {

namespace {

// Where the window's geometry is kept between runs; the IDE's window has a place of its own.
QString geometryKey(MainWindow::WindowMode mode) {
    return mode == MainWindow::WindowMode::Ide ? QStringLiteral("settings/mainwindow/geometry/ide")
                                               : QStringLiteral("settings/mainwindow/geometry/normal");
}

// Where the IDE's panes are kept between runs: Qt's form of the dock layout.
const QString kLayoutKey = QStringLiteral("settings/mainwindow/layout/ide");

const char kTabStyleSheet[] = "QTabBar#Norvane_MainTabBar::tab { height: 30px; }"
                              "QTabBar#Norvane_MainTabBar::close-button {"
                              " image: url(:/qt-project.org/styles/commonstyle/images/standardbutton-closetab-16.png); }"
                              "QTabBar#Norvane_MainTabBar::close-button:hover {"
                              " image: url(:/qt-project.org/styles/commonstyle/images/standardbutton-closetab-hover-16.png); }"
                              "QTabBar#Norvane_MainTabBar::close-button:pressed {"
                              " image: url(:/qt-project.org/styles/commonstyle/images/standardbutton-closetab-down-16.png); }";

// Puts a window that was restored where it was left wholly on the screen that shows most of it.
// The saved geometry holds the frame's corner, which the restoring takes for the client's: without
// a window manager each start would place the window a title bar's height lower, until its foot
// leaves the screen.
void fitOnScreen(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect client = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                         outer.bottom() - client.bottom());
    QRect fitted = outer;
    fitted.setSize(outer.size().boundedTo(room.size()));
    fitted.moveLeft(qBound(room.left(), fitted.left(), room.right() - fitted.width() + 1));
    fitted.moveTop(qBound(room.top(), fitted.top(), room.bottom() - fitted.height() + 1));
    if (fitted != outer)
        window.setGeometry(fitted.marginsRemoved(frame));
}

} // namespace

MainWindow::MainWindow(AppContext& context, WindowMode mode) : mContext(context), mMode(mode) {
    logLifeStep(u"<ctor>");
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks | GroupedDragging);
    setWindowTitle(AppInfo::appName().longName.q_str() + QLatin1Char(' ') + AppInfo::appVersion().q_str());
    // Without a kept place the IDE's window opens at the size its views are laid out for; both
    // kinds fit the screen they open on.
    const QByteArray geometry = AppSettings().value(geometryKey(mode)).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(mode == WindowMode::Ide ? QSize(1280, 800) : QSize(800, 600));
    fitOnScreen(*this);
    setContextMenuPolicy(Qt::NoContextMenu);
    buildMainMenu();

    mSplitter = new QJEXSplitter(this);
    for (int i = 0; i < 2; ++i)
        mSplitter->addWidget(makeTabGroup());
    // Group 0 first among the splitter's children too: a search for the window's tab widget
    // finds it.
    mSplitter->widget(0)->stackUnder(mSplitter->widget(1));
    mSplitter->widget(1)->hide();
    mActiveGroup = mSplitter->widget(0);

    mStatusBar = new QStatusBar(this);
    mStatusIcon = new QLabel;
    mStatusIcon->setPixmap(QPixmap(QStringLiteral(":/internal/rt/images/indicator_nop.png")));
    mStatusBar->addWidget(mStatusIcon, 0);
    mStatusBar->showMessage(QString());
    setStatusBar(mStatusBar);
    setCentralWidget(mSplitter);
    setAcceptDrops(true);

    mWindowEventFilter = new QWindowEventFilter;
    installEventFilter(mWindowEventFilter);
    connect(mWindowEventFilter, &QWindowEventFilter::close, this, &MainWindow::onClose);
    connect(mWindowEventFilter, &QWindowEventFilter::windowStateChange, this, &MainWindow::onWindowStateChange);
    connect(mWindowEventFilter, &QWindowEventFilter::windowActivate, this, &MainWindow::onWindowActivete);
    connect(mWindowEventFilter, &QWindowEventFilter::resize, this, &MainWindow::onResize);

    auto shortcut = [this](const QKeySequence& keys, void (MainWindow::*slot)()) {
        auto* made = new QShortcut(keys, this);
        made->setContext(Qt::WindowShortcut);
        connect(made, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL + Qt::Key_PageUp), &MainWindow::onCtrlPageUpPress);
    shortcut(QKeySequence(Qt::CTRL + Qt::Key_PageDown), &MainWindow::onCtrlPageDownPress);
    mShiftF10Shortcut = new QShortcut(QKeySequence(Qt::SHIFT + Qt::Key_F10), this, this, &MainWindow::onShiftF10Press,
                                      Qt::WindowShortcut);
    connect(qApp, &QGuiApplication::focusObjectChanged, this, &MainWindow::onFocusObjectChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainWindow::onApplicationStateChanged);

    menuBar()->setObjectName(QStringLiteral("jex-frame-menubar"));
    connect(menuBar(), &QMenuBar::triggered, this, &MainWindow::onWindowMenuTriggered);
    if (mode == WindowMode::Hidden)
        hide();
    else if (mode == WindowMode::Ide) {
        prepareDebugPanes(false);
        // The panes not made yet wait in the layout for their place (see placeKeptPane).
        const QByteArray layout = AppSettings().value(kLayoutKey).toByteArray();
        mLayoutKept = !layout.isEmpty() && restoreState(layout, 0);
    }
    else if (any(context.defaultOptions(), ContextOptions::DebuggingEnabled))
        prepareDebugPanes(true);
    logLifeStep(u"<ctor> OK");
}

QTabWidget* MainWindow::makeTabGroup() {
    auto* group = new QJEXTabWidget(this);
    auto* bar = new QJEXTabBar;
    group->setTabBar(bar);
    group->setDocumentMode(true);
    group->setMovable(true);
    group->setTabsClosable(true);
    group->setStyleSheet(QString::fromLatin1(kTabStyleSheet));
    auto* style = new QJEXTabProxyStyle(mContext.styleManager().styleKey().str().q_str());
    style->setParent(group);
    group->setStyle(style);
    bar->setObjectName(QStringLiteral("Norvane_MainTabBar"));
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QTabBar::customContextMenuRequested, this, &MainWindow::onTabContextMenuRequested);
    connect(group, &QTabWidget::tabCloseRequested, this, &MainWindow::onTabCloseRequested);
    connect(bar, &QJEXTabBar::addButtonClicked, this, &MainWindow::onTabAdderButtonClicked);
    connect(group, &QTabWidget::currentChanged, this, &MainWindow::onTabCurrentChanged);
    connect(bar, &QTabBar::tabBarClicked, this, &MainWindow::onTabBarClicked);

    QToolButton* menuButton =
        makeTabAreaButton(group, QStringLiteral(":/internal/rt/home/icons/Browser_setting_vert.png"), tr("Menu"));
    connect(menuButton, &QToolButton::clicked, this, &MainWindow::popupMainMenu);
    group->setCornerWidget(menuButton, Qt::TopRightCorner);
    return group;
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
    disconnect(qApp, &QGuiApplication::focusObjectChanged, this, &MainWindow::onFocusObjectChanged);
    // The groups go with the window's children, after this window is no more a MainWindow.
    for (int i = 0; i < 2; ++i) {
        if (QTabWidget* group = tabGroup(i)) {
            disconnect(group, nullptr, this, nullptr);
            disconnect(group->tabBar(), nullptr, this, nullptr);
        }
    }
    if (mMode != WindowMode::Hidden)
        mContext.windowManager().unregisterMainWindow(this);
    if (mOutputPane)
        Log::removeLogger(mOutputPane);
    if (mWindowEventFilter) {
        removeEventFilter(mWindowEventFilter);
        delete mWindowEventFilter.data();
    }
    logLifeStep(u"<dtor>");
}

void MainWindow::switchToIdeMode() {
    // Every Designer the IDE's scripts make switches again: a second set of keys would make
    // each of them ambiguous.
    if (mIdeModeSwitched)
        return;
    mIdeModeSwitched = true;
    for (int i = 0; i < 2; ++i) {
        if (auto* bar = qobject_cast<QJEXTabBar*>(tabGroup(i)->tabBar()))
            bar->adderButton()->hide();
    }
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // F5 also when the debug pane's Pause key matches it at the same time.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, this, &MainWindow::onF5Press, Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activatedAmbiguously, this, &MainWindow::onF5Press);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5), this, this, &MainWindow::onCtrlF5Press, Qt::WindowShortcut);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, this, &MainWindow::onCtrlSPress, Qt::WindowShortcut);
    new QShortcut(QKeySequence(Qt::Key_F8), this, this, &MainWindow::onF8Press, Qt::WindowShortcut);
    new QShortcut(QKeySequence::HelpContents, this, this, &MainWindow::onHelpPress, Qt::WindowShortcut);
    if (QWindow* handle = window()->windowHandle())
        handle->setIcon(QIcon(QStringLiteral(":/internal/rt/designer/iconDesigner.png")));
}

void MainWindow::bringToFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool MainWindow::setStatusBarIcon(const QIcon& icon) {
    if (mStatusIcon)
        mStatusIcon->setPixmap(icon.pixmap(16, QIcon::Normal, QIcon::Off));
    return true;
}

void MainWindow::showStatusMessage(const QString& text) {
    if (mStatusBar)
        mStatusBar->showMessage(text);
}

QString MainWindow::statusMessage() const {
    return mStatusBar ? mStatusBar->currentMessage() : QString();
}

void MainWindow::paintStatusLine() {
    if (mStatusBar && mStatusBar->isVisible())
        mStatusBar->repaint();
}

void MainWindow::showPassingMessage(const QString& text) {
    if (!text.isEmpty()) {
        mPassingMessage = text;
        showStatusMessage(text);
        return;
    }
    if (!mPassingMessage.isEmpty() && statusMessage() == mPassingMessage)
        showStatusMessage(QString());
    mPassingMessage.clear();
}

bool MainWindow::setStatusBarIcon(QMovie& movie) {
    if (mStatusIcon) {
        mStatusIcon->setMovie(&movie);
        movie.start();
    }
    return true;
}

void MainWindow::setFocusWithReason(QWidget* widget, int reason) {
    if (widget)
        widget->setFocus(Qt::FocusReason(reason));
}

void MainWindow::onFocusObjectChanged(QObject*) {}

void MainWindow::onClose() {
    for (int g = 0; g < 2; ++g) {
        QTabWidget* group = tabGroup(g);
        for (int i = 0; i < group->count(); ++i) {
            if (!onTabCloseConfirming(group, i, true))
                return;
        }
    }
    // The panes as the user sees them, before the tabs and the IDE's scripts with their panes go
    // (a second close, as the application quits, finds them gone).
    if (mMode == WindowMode::Ide && !mClosing)
        AppSettings().setValue(kLayoutKey, saveState(0));
    mClosing = true;
    for (int g = 0; g < 2; ++g) {
        QTabWidget* group = tabGroup(g);
        for (int i = group->count() - 1; i >= 0; --i)
            onTabCloseRequestedImpl(group, i, false);
    }
    // The IDE's core whose tab was closed goes with the window.
    if (mIdeCorePage && !containsTab(mIdeCorePage)) {
        const auto* holder = dynamic_cast<const IActorHolder*>(mIdeCorePage.data());
        endPage(mIdeCorePage, holder ? holder->actorAddress() : ActorAddress());
    }
    // Never restored as full screen: such a window is kept as maximised.
    if (windowState() & Qt::WindowFullScreen)
        setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    AppSettings().setValue(geometryKey(mMode), saveGeometry());
}

bool MainWindow::placeKeptPane(QDockWidget* pane) {
    return mLayoutKept && restoreDockWidget(pane);
}

void MainWindow::enableInputMask(bool on) {
    QWidget* mask = mSplitter ? mSplitter->maskWidget() : nullptr;
    if (!mask)
        return;
    if (!on) {
        if (mask->isHidden())
            return;
        mask->hide();
        if (mFocusBeforeMask)
            mFocusBeforeMask->setFocus(Qt::OtherFocusReason);
        mFocusBeforeMask = nullptr;
        return;
    }
    if (mask->isHidden()) {
        QWidget* focused = QApplication::focusWidget();
        mFocusBeforeMask = focused && isAncestorOf(focused) ? focused : nullptr;
    }
    mask->show();
    mask->raise();
    mask->setGeometry(mSplitter->geometry());
    mask->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::isInputMasked() const {
    return mSplitter && mSplitter->maskWidget() && !mSplitter->maskWidget()->isHidden();
}

} // namespace jex
