// The main window's debugger panes, what it asks of the debugger through them, and its local
// debugger switch.

#include <jexrt/widgets/main_window.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/pane_font_config.h>

#include <QAction>
#include <QDockWidget>
#include <QHash>
#include <QMap>
#include <QMessageBox>
#include <QTabWidget>

namespace jex {

void MainWindow::prepareDebugPanes(bool outputOnly) {
    if (outputOnly || mDebugPane)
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

bool MainWindow::debugConnect(const QUrl& url) {
    if (!mDebugPane)
        return false;
    QMap<symbol_t, QList<int>> breakPoints;
    for (int g = 0; g < 2; ++g) {
        QTabWidget* group = tabGroup(g);
        for (int i = 0; group && i < group->count(); ++i) {
            const auto* document = qobject_cast<IdeEditWidget*>(group->widget(i));
            const QList<int> lines = document ? document->editPane()->editorView()->getBreakPointList() : QList<int>();
            if (!lines.isEmpty())
                breakPoints.insert(document->getId(), lines);
        }
    }
    return mDebugPane->debugConnect(url, breakPoints);
}

void MainWindow::debugDisconnect() {
    if (mDebugPane)
        mDebugPane->debugDisconnect();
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
    if (!on) {
        AppSettings().setValue(layoutKey, saveState(0));
        if (mDebugPane) {
            mDebugPane->hide();
            mDebugPane->debugDisconnect();
        }
        setContextMenuPolicy(Qt::NoContextMenu);
        mContext.setLocalDebugging(false);
        return;
    }
    prepareDebugPanes(false);
    auto refuse = [this](const QString& text) {
        if (mLocalDebuggerAction)
            mLocalDebuggerAction->setChecked(false);
        QMessageBox::critical(this, QString(), text, QMessageBox::Ok);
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
    if (layout.isEmpty() || !restoreState(layout, 0) || mDebugPane->isHidden())
        mDebugPane->show();
    // The window's own menu of its dock panes.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void MainWindow::onF5Press() {
    resumeOrSend(u"debugStart");
}

void MainWindow::onCtrlF5Press() {
    resumeOrSend(u"debugFile");
}

void MainWindow::resumeOrSend(const char16_t* command) {
    if (mDebugPane && mDebugPane->isPaused())
        mDebugPane->resumeIfPaused();
    else
        sendDesignerMessage({{symbol_t(string_t(u"command")), std::any(string_t(command))}});
}

} // namespace jex
