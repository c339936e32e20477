// The main window's debugger panes, what it asks of the debugger through them, its local
// debugger switch and the IDE's key commands.

#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/help_source.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/eval_pane.h>
#include <jexrt/widgets/event_pane.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/network_pane.h>
#include <jexrt/widgets/output_pane.h>
#include <jexrt/widgets/pane_font_config.h>
#include <jexrt/widgets/profiling_pane.h>

#include <jex/logging/log.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMap>
#include <QMessageBox>
#include <QShortcut>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>

namespace jex {

void MainWindow::prepareDebugPanes(bool outputOnly) {
    const bool debuggee = any(mContext.defaultOptions(), ContextOptions::DebuggingEnabled);
    const bool shown = mMode == WindowMode::Ide && !debuggee;
    bool made = false;
    auto place = [this, shown, &made](QDockWidget* pane, const char* objectName, QDockWidget* beside) {
        pane->setObjectName(QLatin1String(objectName));
        pane->setStyleSheet(paneDockStyleSheet());
        if (beside)
            tabifyDockWidget(beside, pane);
        else
            addDockWidget(Qt::BottomDockWidgetArea, pane);
        pane->setVisible(shown);
        made = true;
    };
    if (!mOutputPane) {
        mOutputPane = new OutputPane(mContext, tr("Output"), debuggee);
        place(mOutputPane, "Norvane_OutputView", nullptr);
        Log::addLogger(mOutputPane);
    }
    if (outputOnly)
        return;
    if (!mDebugPane) {
        mDebugPane = new DebugPane(mContext, tr("Debug"));
        place(mDebugPane, "Norvane_DebugView", nullptr);
    }
    if (!mEventPane) {
        mEventPane = new EventPane(mContext, tr("Event"));
        place(mEventPane, "Norvane_EventView", mOutputPane);
    }
    if (!mNetworkPane) {
        mNetworkPane = new NetworkPane(mContext, tr("Network Logs"));
        place(mNetworkPane, "Norvane_NetworkView", mOutputPane);
    }
    if (!mEvalPane) {
        mEvalPane = new EvalPane(mContext, QStringLiteral("Eval"));
        place(mEvalPane, "Norvane_EvalView", mDebugPane);
    }
    if (!mProfilingPane) {
        mProfilingPane = new ProfilingPane(mContext, tr("Profiling"));
        place(mProfilingPane, "Norvane_ProfilingView", mDebugPane);
    }
    if (!made)
        return;
    resizeDocks({mOutputPane.data(), mDebugPane.data()}, {800, 10}, Qt::Horizontal);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (mShownOnce)
        return;
    mShownOnce = true;
    // Each group of tabs opens on its first pane, not on the last one placed beside it; the tabs
    // exist once the window is laid out for its first show. A kept layout has its own.
    if (mLayoutKept)
        return;
    for (QDockWidget* first : std::initializer_list<QDockWidget*>{mOutputPane, mDebugPane})
        if (first)
            first->raise();
}

std::vector<QDockWidget*> MainWindow::debugPanes() const {
    std::vector<QDockWidget*> panes;
    for (QDockWidget* pane : std::initializer_list<QDockWidget*>{mOutputPane, mDebugPane, mEventPane, mNetworkPane,
                                                                  mEvalPane, mProfilingPane})
        if (pane)
            panes.push_back(pane);
    return panes;
}

void MainWindow::markDebugLineOnScript(const symbol_t& resourceId, int line) {
    auto* document = qobject_cast<IdeScriptWidget*>(findIdeManagedWidget(resourceId));
    if (!document)
        return;
    makeTabCurrent(document);
    document->markDebugLine(line);
}

void MainWindow::unmarkDebugLineOnScript(const symbol_t& resourceId) {
    if (auto* document = qobject_cast<IdeScriptWidget*>(findIdeManagedWidget(resourceId)))
        document->unmarkDebugLine();
}

void MainWindow::setMaxStackDepth(std::uint64_t depth) {
    for (IdeScriptWidget* document : documents<IdeScriptWidget>())
        document->setMaxStackDepth(depth);
}

DebugPane* MainWindow::debugPane() const {
    return mDebugPane;
}

void MainWindow::updatePaneFontConfig(const QString& paneName) {
    static const QHash<QString, QString> objectNames{
        {QStringLiteral("output_pane"), QStringLiteral("Norvane_OutputView")},
        {QStringLiteral("debug_pane"), QStringLiteral("Norvane_DebugView")},
        {QStringLiteral("eval_pane"), QStringLiteral("Norvane_EvalView")},
        {QStringLiteral("event_pane"), QStringLiteral("Norvane_EventView")},
        {QStringLiteral("network_pane"), QStringLiteral("Norvane_NetworkView")},
        {QStringLiteral("profiling_pane"), QStringLiteral("Norvane_ProfilingView")}};
    const auto name = objectNames.constFind(paneName);
    if (name == objectNames.constEnd())
        return;
    auto* pane = qobject_cast<IPaneFontConfig*>(findChild<QDockWidget*>(name.value(), Qt::FindDirectChildrenOnly));
    if (pane)
        pane->setPaneFont(ViewPaneFontConfigUtils::getViewPaneFont(paneName));
}

void MainWindow::updateEditorColorConfig() {
    for (IdeEditWidget* document : documents<IdeEditWidget>())
        if (EditPane* pane = document->editPane())
            pane->updateEditorColorConfig();
}

void MainWindow::updateEditorFontConfig() {
    for (IdeEditWidget* document : documents<IdeEditWidget>())
        if (EditPane* pane = document->editPane())
            pane->updateEditorFontConfig();
}

QMap<symbol_t, QList<int>> MainWindow::documentBreakPoints() const {
    // The program under debug names a project file's source by the file's URL, as the breakpoints
    // set while it runs do; a document never saved has only its id. A document without any is
    // listed too: it has none, whatever was set on it before.
    QMap<symbol_t, QList<int>> breakPoints;
    for (const IdeScriptWidget* document : documents<IdeScriptWidget>()) {
        const QList<int> lines = document->breakPoints();
        const QString path = document->filePath();
        breakPoints.insert(path.isEmpty() ? document->getId() : symbol_t(string_t(QUrl::fromLocalFile(path).toString())),
                           lines);
    }
    return breakPoints;
}

bool MainWindow::debugConnect(const QUrl& url) {
    return mDebugPane && mDebugPane->debugConnect(url, documentBreakPoints());
}

bool MainWindow::beginDebugConnect(const QUrl& url) {
    if (!mDebugPane)
        return false;
    mDebugPane->beginDebugConnect(url, documentBreakPoints());
    return true;
}

void MainWindow::debugDisconnect() {
    if (mDebugPane)
        mDebugPane->debugDisconnect();
}

void MainWindow::debugStop() {
    if (mDebugPane)
        mDebugPane->stop();
}

void MainWindow::addBreakPoint(const symbol_t& resourceId, int line) {
    if (mDebugPane)
        mDebugPane->addBreakPoint(resourceId, line);
}

void MainWindow::removeBreakPoint(const symbol_t& resourceId, int line) {
    if (mDebugPane)
        mDebugPane->removeBreakPoint(resourceId, line);
}

void MainWindow::clearBreakPoints(const symbol_t& resourceId) {
    if (mDebugPane)
        mDebugPane->clearBreakPoints(resourceId);
}

symbol_t MainWindow::getCurrentDebuggerScope() const {
    return mDebugPane ? mDebugPane->getCurrentDebuggerScope() : symbol_t();
}

QString MainWindow::getValueFromDebugger(const symbol_t& name) const {
    return mDebugPane ? mDebugPane->getValueFromDebugger(name) : QString();
}

void MainWindow::setClassDescriptions(const QString& locale, const QHash<QString, QString>& descriptions) {
    if (mDebugPane)
        mDebugPane->setClassDescriptions(locale, descriptions);
}

void MainWindow::onMenuEnableLocalDebugger(bool on) {
    static const QString layoutKey = QStringLiteral("localdebugger/state");
    // A window without the output pane is neither the IDE's nor a debugged process's.
    if (!mOutputPane)
        return;
    if (!on) {
        AppSettings().setValue(layoutKey, saveState(0));
        for (QDockWidget* pane : debugPanes())
            pane->hide();
        if (mDebugPane)
            mDebugPane->debugDisconnect();
        setContextMenuPolicy(Qt::NoContextMenu);
        mContext.setLocalDebugging(false);
        return;
    }
    prepareDebugPanes(false);
    auto refuse = [this](const QString& text) {
        if (mLocalDebuggerAction)
            mLocalDebuggerAction->setChecked(false);
        showMessageBox(this, QMessageBox::Critical, QString(), text, QMessageBox::Ok);
    };
    const DebugReceiver* receiver = mContext.debugReceiver();
    if (receiver && receiver->isAvailable()) {
        refuse(tr("Debug session already in use"));
        return;
    }
    if (!mDebugPane->enableLocalDebugger()) {
        refuse(tr("Debug session cannot be established"));
        return;
    }
    mContext.setLocalDebugging(true);
    // The panes as the user left them the last time, but never all of them hidden.
    const QByteArray layout = AppSettings().value(layoutKey).toByteArray();
    const std::vector<QDockWidget*> panes = debugPanes();
    if (layout.isEmpty() || !restoreState(layout, 0)) {
        for (QDockWidget* pane : panes)
            pane->show();
    } else if (std::all_of(panes.begin(), panes.end(), [](const QDockWidget* pane) { return pane->isHidden(); })) {
        mDebugPane->show();
    }
    // The window's own menu of its dock panes.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void MainWindow::onF5Press() {
    resumeOrSend(u"debugStart");
}

void MainWindow::onCtrlF5Press() {
    resumeOrSend(u"debugFile");
}

void MainWindow::onCtrlSPress() {
    sendDownStreamMessage(string_t(u"save"), {});
}

void MainWindow::onF8Press() {
    sendDownStreamMessage(string_t(u"toggleMaximizeEditor"), {});
}

void MainWindow::onHelpPress() {
    std::unordered_map<symbol_t, std::any> params;
    const auto asked = [&params](const QString& text) {
        params.emplace(symbol_t(string_t(u"helpText")), std::any(string_t(text)));
    };
    // A view with the focus answers for its current row; else the active document.
    const IHelpSource* view = nullptr;
    for (const QWidget* w = QApplication::focusWidget(); w && !view && isAncestorOf(w); w = w->parentWidget())
        view = dynamic_cast<const IHelpSource*>(w);
    QTabWidget* group = activeTabGroup();
    if (view)
        asked(view->helpKey());
    else if (const auto* document = qobject_cast<const IdeWidget*>(group ? group->currentWidget() : nullptr))
        asked(document->getHelpText());
    sendDownStreamMessage(string_t(u"showHelp"), params);
}

void MainWindow::onShiftF10Press() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !mShiftF10Shortcut)
        return;
    // The shortcut would take the key again; it gets its state back even when handling throws.
    struct Restore {
        QPointer<QShortcut> shortcut;
        bool enabled;
        ~Restore() {
            if (shortcut)
                shortcut->setEnabled(enabled);
        }
    } restore{mShiftF10Shortcut, mShiftF10Shortcut->isEnabled()};
    mShiftF10Shortcut->setEnabled(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier, QString(), false, 1);
    QCoreApplication::sendEvent(focused, &press);
}

void MainWindow::resumeOrSend(const char16_t* command) {
    if (mDebugPane && mDebugPane->isPaused())
        mDebugPane->resumeIfPaused();
    else
        sendDesignerMessage({{symbol_t(string_t(u"command")), std::any(string_t(command))}});
}

} // namespace jex
