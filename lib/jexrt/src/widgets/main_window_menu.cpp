// The main window's menu and what opens applications in it: a new tab or window on the start
// page, the home page, a chosen or dropped script file, the settings application, the
// previous generation's runtime and the version dialog.

#include <jexrt/widgets/main_window.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/start_page.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/norvane_v_widget.h>
#include <jexrt/widgets/version_info_dialog.h>
#include <jexrt/widgets/window_placement.h>

#include <jex/types/assert.h>

#include <QFileDialog>
#include <QTabWidget>
#include <QToolButton>

namespace jex {

namespace {

// The actor of the parameters in a new tab at the end of the window's active group.
void startInNewTab(MainWindow& window, Actor::InitParams&& params) {
    JEX_ASSERT(AppContext::isMainThread());
    auto* page = new BaseWidget;
    window.addTab(page, QString(), QIcon(), -1, -1);
    window.appContext().actorManager().makeWindowActor(ActorAddress(), page, std::move(params));
}

// The user's start page in a new tab at the end of the window's active group.
void startStartPageInNewTab(MainWindow& window) {
    JEX_ASSERT(AppContext::isMainThread());
    auto* page = new BaseWidget;
    window.addTab(page, QString(), QIcon(), -1, -1);
    start_page::start(window.appContext(), start_page::entry(AppContext::defaultLoginJEX()), page);
}

bool waitsForTheIde() {
    const auto* app = dynamic_cast<const JEXApplication*>(QCoreApplication::instance());
    return app && app->optionWaitIDE();
}

} // namespace

void MainWindow::buildMainMenu() {
    connect(&mMainMenu, &QMenu::aboutToShow, this, &MainWindow::onMenuOpen);
    auto item = [this](const QString& text, void (MainWindow::*slot)()) {
        QAction* action = mMainMenu.addAction(text);
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item(tr("New Tab"), &MainWindow::onMenuFileNewTab);
    item(tr("New Window"), &MainWindow::onMenuFileNewWindow);
    mMainMenu.addSeparator();
    if (!waitsForTheIde() && any(mContext.defaultOptions(), ContextOptions::DebuggingEnabled)) {
        mLocalDebuggerAction = mMainMenu.addAction(tr("Enable Local Debugger"));
        mLocalDebuggerAction->setCheckable(true);
        mLocalDebuggerAction->setShortcut(QKeySequence());
        connect(mLocalDebuggerAction, &QAction::triggered, this, &MainWindow::onMenuEnableLocalDebugger);
        mMainMenu.addSeparator();
    }
    item(tr("Settings..."), &MainWindow::onMenuToolOptionSettings);
    item(tr("About"), &MainWindow::onMenuHelpVersion);
    mMainMenu.addSeparator();
    item(tr("Exit"), &MainWindow::onMenuFileQuit);
}

QToolButton* MainWindow::menuButton() const {
    QTabWidget* first = tabGroup(0);
    return first ? qobject_cast<QToolButton*>(first->cornerWidget(Qt::TopRightCorner)) : nullptr;
}

void MainWindow::popupMainMenu() {
    QTabWidget* first = tabGroup(0);
    const QWidget* corner = first ? first->cornerWidget(Qt::TopRightCorner) : nullptr;
    if (corner)
        mMainMenu.popup(first->mapToGlobal(corner->geometry().bottomLeft()));
}

void MainWindow::onMenuOpen() {
    if (mLocalDebuggerAction) {
        mLocalDebuggerAction->setEnabled(
            GlobalSettings::get(qname_t::fromString(string_t(u"app.local_debugger.enabled")), Primitive()).toBoolean());
    }
}

void MainWindow::onMenuFileNewTab() {
    startStartPageInNewTab(*this);
}

void MainWindow::onMenuFileNewWindow() {
    startStartPageInNewTab(*showNewWindow(mContext, this));
}

void MainWindow::onMenuFileBrowse() {
    startInNewTab(*this, Actor::InitParams(QUrl(QStringLiteral("assets:/internal/rt/home/home.jex")),
                                           AppInfo::maxApiVersion()));
}

void MainWindow::onMenuFileOpen() {
    const QUrl url = urlFromFileDialog();
    if (!url.isEmpty())
        openFile(url.toLocalFile(), false);
}

QUrl MainWindow::urlFromFileDialog() {
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setNameFilter(tr("JEX File (*.jex* *.vesk*)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(dialog.selectedFiles().first());
}

void MainWindow::openFile(const QString& path, bool compatMode) {
    Actor::InitParams params(QUrl::fromLocalFile(path));
    if (compatMode)
        params.properties.emplace(qname_t::fromString(string_t(u"enableCompatMode")), Primitive::Boolean(true));
    startInNewTab(*this, std::move(params));
}

void MainWindow::onMenuFileNorvaneV() {
    loginNorvaneV(QUrl(), {});
}

void MainWindow::loginNorvaneV(const QUrl& url, const std::unordered_map<qname_t, Primitive>& properties) {
    const auto messaging = properties.find(qname_t::fromString(string_t(u"messagingid")));
    const string_t messagingId = messaging != properties.end() ? messaging->second.toString() : string_t();
    auto* page = new NorvaneVWidget(this, url, messagingId);
    addTab(page, QStringLiteral("Norvane V"), QIcon(QStringLiteral(":/internal/rt/images/norvanev.png")), -1, -1);
}

void MainWindow::addSettingsTab() {
    // The settings application registers itself under this pair.
    static const symbol_t service(string_t(u"com.norvane.runtime.core"));
    static const symbol_t port(string_t(u"settings"));
    ActorManager& actors = mContext.actorManager();
    const std::vector<ActorAddress> running = actors.findActorsFromServiceId(service, port);
    if (!running.empty()) {
        const QByteArray awaken = QByteArrayLiteral("awaken");
        if (actors.postMessage(ActorAddress(), running,
                               {{symbol_t(string_t(u"command")), binary_t(awaken)}}) > 0) {
            // "awaken" makes the settings' tab current; the window that holds it, maybe another
            // one behind this, comes to the front with it.
            for (const QPointer<MainWindow>& window : mContext.windowManager().mainWindows())
                if (window && window->actorAddressToPage(running.front()))
                    window->bringToFront();
            return;
        }
    }
    Actor::InitParams params(QUrl(QStringLiteral("assets:/internal/rt/home/settings.jex")), AppInfo::maxApiVersion());
    params.classLibraries.emplace(std::unordered_set<string_t>{string_t(u"jex_core"), string_t(u"jex_ui"),
                                                               string_t(u"jex_ui_extra")});
    startInNewTab(*this, std::move(params));
}

void MainWindow::onMenuToolOptionSettings() {
    addSettingsTab();
}

void MainWindow::onMenuHelpVersion() {
    auto* dialog = new VersionInfoDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

void MainWindow::onMenuFileQuit() {
    close();
}

} // namespace jex
