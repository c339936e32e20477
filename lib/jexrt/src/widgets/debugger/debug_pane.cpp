// The debug pane's widgets, actions and stored lists, and its connection operations.

#include <jexrt/widgets/debug_pane.h>

#include "debug_pane_roles.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/debug_tree_widgets.h>
#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/script_pane.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace jex {

namespace {

// How long the program has to answer a request before the status line says it does not.
constexpr int kAnswerWaitMs = 3000;

const char kItemStyleSheet[] =
    "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
    "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
    "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
    "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}";

std::unique_ptr<QSettings> designerProfileStore() {
    return AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
}

QWidget* columnWidget(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

void expandingIgnored(QWidget& widget) {
    widget.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

} // namespace

DebugPane::DebugPane(AppContext& context, const QString& title, QWidget* parent)
    : QDockWidget(title, parent),
      mContext(context),
      mObjectIcon(QStringLiteral(":/internal/rt/codeeditor/object.png")),
      mMemberPropertyIcon(QStringLiteral(":/internal/rt/codeeditor/member-prop.png")),
      mConstantIcon(QStringLiteral(":/internal/rt/codeeditor/constant.png")),
      mUndefinedIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      mStaticPropertyIcon(QStringLiteral(":/internal/rt/codeeditor/static-prop.png")) {
    mAnswerWait = new QTimer(this);
    mAnswerWait->setSingleShot(true);
    mAnswerWait->setInterval(kAnswerWaitMs);
    connect(mAnswerWait.data(), &QTimer::timeout, this, [this] {
        // A program busy in a call that does not come back (a blocking read, say) cannot take
        // the request until the call returns.
        if (MainWindow* window = IdeWidget::findMainWindow(this)) {
            window->showStatusMessage(noAnswerText());
            mNoAnswerSaid = true;
        }
    });
    buildViews();
    connect(&mContext.debugConnection(), &DebugConnection::fireEvent, this, &DebugPane::onDebugEvent);
    connect(&mContext.debugConnection(), &DebugConnection::connectEnded, this, &DebugPane::onConnectEnded);
}

DebugPane::~DebugPane() {
    saveWatchList();
}

void DebugPane::buildViews() {
    mMainSplitter = new QSplitter(Qt::Vertical, this);
    mMainSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    setWidget(mMainSplitter);

    mSourceWidget = columnWidget(mMainSplitter);
    mUrlBox = new QComboBox(mSourceWidget);
    mSourceWidget->layout()->addWidget(mUrlBox);
    // Read-only: it shows a reported source with its breakpoints and the line the debuggee
    // stands on; its breakpoint keys and margin report to this pane.
    mScriptPane = new ScriptPane(mContext, nullptr, this, mSourceWidget);
    mScriptPane->editorView()->setReadOnly(true);
    mScriptPane->prepareEditors();
    mSourceWidget->layout()->addWidget(mScriptPane);
    mMainSplitter->addWidget(mSourceWidget);
    connect(mUrlBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { sourceUrlChanged(mUrlBox->itemText(index)); });

    QWidget* lower = columnWidget(mMainSplitter);
    auto* tools = new QToolBar(lower);
    lower->layout()->addWidget(tools);
    auto* tabs = new QTabWidget(lower);
    tabs->setTabPosition(QTabWidget::South);
    tabs->setMovable(true);
    tabs->setStyleSheet(QLatin1String(kItemStyleSheet));
    lower->layout()->addWidget(tabs);
    mMainSplitter->addWidget(lower);
    buildActions(*tools);

    auto* stackTab = new QSplitter(Qt::Horizontal, tabs);
    mStackList = new QTreeWidget(stackTab);
    mStackList->setColumnCount(3);
    mStackList->setHeaderLabels({tr("Name"), QStringLiteral("URL"), tr("Line")});
    mStackList->setColumnWidth(0, 160);
    mStackList->setColumnWidth(1, 320);
    mStackList->setColumnWidth(2, 60);
    mStackList->setContextMenuPolicy(Qt::CustomContextMenu);
    mStackList->setIndentation(0);
    mStackList->setAllColumnsShowFocus(true);
    expandingIgnored(*mStackList);
    mVariableView = makePropertyView(stackTab);
    mVariableState = new QTreeStateHolder(mVariableView);
    tabs->addTab(stackTab, tr("Call Stack"));

    auto* objectTab = new QSplitter(Qt::Horizontal, tabs);
    mObjectTree = new QPropertyTreeWidget(objectTab);
    mObjectTree->setColumnCount(2);
    mObjectTree->setHeaderLabels({tr("Object"), tr("Class")});
    mObjectTree->setColumnWidth(0, 200);
    mObjectTree->setAlternatingRowColors(true);
    mObjectTree->setContextMenuPolicy(Qt::CustomContextMenu);
    mObjectTree->setDragDropMode(QAbstractItemView::DragOnly);
    mObjectTree->setAllColumnsShowFocus(true);
    expandingIgnored(*mObjectTree);
    mPropertyView = makePropertyView(objectTab);
    mPropertyState = new QTreeStateHolder(mPropertyView);
    tabs->addTab(objectTab, tr("Object Tree"));

    mWatchList = new QPropertyTreeWidget(tabs);
    mWatchList->setColumnCount(3);
    mWatchList->setHeaderLabels({tr("Name"), tr("Value"), tr("Type")});
    mWatchList->setColumnWidth(0, 200);
    mWatchList->setColumnWidth(1, 400);
    mWatchList->setContextMenuPolicy(Qt::CustomContextMenu);
    mWatchList->setAlternatingRowColors(true);
    mWatchList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    mWatchList->setDragEnabled(true);
    mWatchState = new QTreeStateHolder(mWatchList);
    mWatchList->viewport()->setAcceptDrops(true);
    mWatchList->setDragDropMode(QAbstractItemView::DragDrop);
    mWatchList->setDropIndicatorShown(false);
    mWatchList->setDefaultDropAction(Qt::CopyAction);
    mWatchList->setItemDelegate(new QJEXItemDelegate(mWatchList));
    mWatchList->setAllColumnsShowFocus(true);
    expandingIgnored(*mWatchList);
    tabs->addTab(mWatchList, tr("Watch"));
    loadWatchList();
    appendEmptyWatch();

    mMainSplitter->setSizes({0, 1});
    for (QAction* action : {mPauseAction, mStepOverAction, mStepInAction, mStepOutAction, mStopAction})
        action->setEnabled(false);
    mWatchList->setEnabled(false);

    connect(mStackList, &QTreeWidget::itemDoubleClicked, this, &DebugPane::stackItemDoubleClicked);
    connect(mStackList, &QWidget::customContextMenuRequested, this, &DebugPane::stackContextMenuRequested);
    for (QPropertyTreeWidget* view : {mVariableView.data(), mPropertyView.data()}) {
        connect(view, &QTreeWidget::itemExpanded, this, &DebugPane::propertyItemExpanded);
        connect(view, &QTreeWidget::itemChanged, this, &DebugPane::propertyItemChanged);
        connect(view, &QWidget::customContextMenuRequested, this, &DebugPane::propertyContextMenuRequested);
    }
    connect(mObjectTree, &QTreeWidget::itemExpanded, this, &DebugPane::objectItemExpanded);
    connect(mObjectTree, &QTreeWidget::currentItemChanged, this, &DebugPane::objectCurrentItemChanged);
    connect(mObjectTree, &QWidget::customContextMenuRequested, this, &DebugPane::objectContextMenuRequested);
    connect(mWatchList, &QWidget::customContextMenuRequested, this, &DebugPane::propertyContextMenuRequested);
    connect(mWatchList, &QTreeWidget::itemExpanded, this, &DebugPane::propertyItemExpanded);
    connect(mWatchList, &QTreeWidget::itemChanged, this, &DebugPane::watchItemChanged);
}

void DebugPane::buildActions(QToolBar& tools) {
    QToolBar* bar = &tools;
    auto action = [this, bar](const char* icon, const QString& text, void (DebugPane::*slot)()) {
        QAction* made =
            bar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/debugview/") + QLatin1String(icon)), text);
        connect(made, &QAction::triggered, this, slot);
        return made;
    };
    mPauseAction = action("pause.png", tr("Pause"), &DebugPane::pause);
    mPauseAction->setShortcut(QKeySequence(Qt::Key_F5));
    mPauseAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mStepOverAction = action("stepover.png", tr("Step Over"), &DebugPane::stepOver);
    mStepOverAction->setShortcut(QKeySequence(Qt::Key_F10));
    mStepInAction = action("stepin.png", tr("Step In"), &DebugPane::stepIn);
    mStepInAction->setShortcut(QKeySequence(Qt::Key_F11));
    mStepOutAction = action("stepout.png", tr("Step Out"), &DebugPane::stepOut);
    mStepOutAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F11));
    bar->addSeparator();
    mStopAction = action("stop.png", tr("Stop"), &DebugPane::stopAsked);
    bar->addSeparator();
    mRemoteAction = action("remote.png", tr("Remote Debug"), &DebugPane::remoteDebug);
    bar->addSeparator();
    mTraceAction = bar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/debugview/trace.png")),
                                  tr("Trace External Resource"));
    mTraceAction->setCheckable(true);
    connect(mTraceAction, &QAction::toggled, this, &DebugPane::traceExternal);
}

QPropertyTreeWidget* DebugPane::makePropertyView(QWidget* parent) {
    auto* view = new QPropertyTreeWidget(parent);
    view->setColumnCount(3);
    view->setHeaderLabels({tr("Name"), tr("Value"), tr("Type")});
    view->setColumnWidth(0, 120);
    view->setColumnWidth(1, 120);
    view->setAlternatingRowColors(true);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setItemDelegate(new QJEXItemDelegate(view));
    view->setAllColumnsShowFocus(true);
    expandingIgnored(*view);
    return view;
}

void DebugPane::loadWatchList() {
    const std::unique_ptr<QSettings> store = designerProfileStore();
    if (!store)
        return;
    const int count = store->beginReadArray(QStringLiteral("debug_view.watch_list"));
    for (int i = 0; i < count; ++i) {
        store->setArrayIndex(i);
        auto* item = new QTreeWidgetItem(mWatchList);
        item->setText(0, store->value(QStringLiteral("name")).toString());
        item->setFlags((item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
        item->setData(0, kEditableRole, true);
    }
    store->endArray();
}

void DebugPane::saveWatchList() const {
    const std::unique_ptr<QSettings> store = designerProfileStore();
    if (!store || !mWatchList)
        return;
    store->beginWriteArray(QStringLiteral("debug_view.watch_list"));
    int written = 0;
    for (int i = 0; i < mWatchList->topLevelItemCount(); ++i) {
        const QString name = mWatchList->topLevelItem(i)->text(0);
        if (name.isEmpty())
            continue;
        store->setArrayIndex(written++);
        store->setValue(QStringLiteral("name"), name);
    }
    store->endArray();
}

void DebugPane::appendEmptyWatch() {
    auto* item = new QTreeWidgetItem(mWatchList);
    item->setFlags((item->flags() | Qt::ItemIsEditable) & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    item->setData(0, kEditableRole, true);
}

QJsonObject DebugPane::breakPointsObject(const QMap<symbol_t, QList<int>>& breakPoints) {
    QJsonArray entries;
    for (auto it = breakPoints.cbegin(); it != breakPoints.cend(); ++it) {
        QJsonArray lines;
        for (int line : it.value())
            lines.append(line);
        entries.append(QJsonObject{{QStringLiteral("resourceId"), it.key().str().q_str()}, {QStringLiteral("lines"), lines}});
    }
    return {{QStringLiteral("breakPoints"), entries}};
}

QMap<symbol_t, QList<int>> DebugPane::withPendingBreakPoints(const QMap<symbol_t, QList<int>>& breakPoints) const {
    // What was set on an open document's resource came from its editor, whose breakpoints have
    // moved with their lines since (a line typed above, the designer's rewrite): the editor's
    // lines stand, the old ones would stop the program on other statements.
    QMap<symbol_t, QList<int>> all = breakPoints;
    for (auto it = mPendingBreakPoints.cbegin(); it != mPendingBreakPoints.cend(); ++it)
        if (!breakPoints.contains(it.key()))
            all.insert(it.key(), it.value());
    for (auto it = all.begin(); it != all.end();)
        it = it->isEmpty() ? all.erase(it) : std::next(it);
    return all;
}

bool DebugPane::debugConnect(const QUrl& url, const QMap<symbol_t, QList<int>>& breakPoints) {
    mLastOutcome = DebugConnection::ConnectOutcome::Failed;
    if (mContext.debugConnection().connect(url, breakPointsObject(withPendingBreakPoints(breakPoints)))) {
        mPendingBreakPoints.clear();
        return true;
    }
    // Given up (the application quits, or the session was ended meanwhile): nothing to say.
    if (mLastOutcome != DebugConnection::ConnectOutcome::GivenUp)
        showMessageBox(this, QMessageBox::Critical, QStringLiteral("Quillon"), tr("Failed to establish a debug session"));
    return false;
}

void DebugPane::beginDebugConnect(const QUrl& url, const QMap<symbol_t, QList<int>>& breakPoints) {
    DebugConnection& client = mContext.debugConnection();
    // One connection at a time (the local debugger's, a remote one, another start's): the
    // program that waits for this one would wait for ever.
    if (client.isConnecting() || client.isConnected()) {
        sendDownStreamMessage(QStringLiteral("debugConnectFailed"),
                              {{symbol_t(string_t(u"reason")), std::any(string_t(u"the debugger is in use"))}});
        return;
    }
    mStartBreakPoints = withPendingBreakPoints(breakPoints);
    mBeginning = true;
    client.open(url, breakPointsObject(mStartBreakPoints), DebugConnection::Patience::UntilClosed);
}

void DebugPane::onConnectEnded(DebugConnection::ConnectOutcome outcome, const QString& failure) {
    mLastOutcome = outcome;
    if (!std::exchange(mBeginning, false))
        return;
    mStartBreakPoints.clear();
    if (outcome == DebugConnection::ConnectOutcome::Connected) {
        mPendingBreakPoints.clear();
        sendDownStreamMessage(QStringLiteral("debugConnected"), {});
    } else if (outcome == DebugConnection::ConnectOutcome::Failed) {
        sendDownStreamMessage(QStringLiteral("debugConnectFailed"),
                              {{symbol_t(string_t(u"reason")), std::any(string_t(failure))}});
    }
}

void DebugPane::changeStartBreakPoint(const symbol_t& resourceId, int line, bool set) {
    if (!mBeginning)
        return;
    QList<int>& lines = mStartBreakPoints[resourceId];
    if (set && !lines.contains(line))
        lines.append(line);
    else if (!set)
        lines.removeAll(line);
    if (lines.isEmpty())
        mStartBreakPoints.remove(resourceId);
    mContext.debugConnection().setStartBreakPoints(breakPointsObject(mStartBreakPoints));
}

bool DebugPane::enableLocalDebugger() {
    const DebugReceiver* own = mContext.debugReceiver();
    const int port = own ? own->serverPort() : 0;
    // The own receiver's token, never a remote host's left from before.
    mContext.debugConnection().setLoginKey(string_t());
    if (!debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)), {}))
        return false;
    mLocalDebugger = true;
    return true;
}

void DebugPane::debugDisconnect() {
    mLocalDebugger = false;
    // Attempts under way are given up without a word: the caller ended them.
    mBeginning = false;
    mStartBreakPoints.clear();
    DebugConnection& client = mContext.debugConnection();
    if (client.isConnected())
        client.clearBreakPoints(symbol_t());
    if (isPaused())
        client.pauseOrResume();
    client.close();
}

void DebugPane::remoteDebug() {
    const std::unique_ptr<QSettings> store = designerProfileStore();
    QStringList hosts;
    if (store) {
        const int count = store->beginReadArray(QStringLiteral("debug_view.remote_host"));
        for (int i = 0; i < count; ++i) {
            store->setArrayIndex(i);
            hosts << store->value(QStringLiteral("host")).toString();
        }
        store->endArray();
    }
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Remote Debugging"));
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setMinimumWidth(400);
    dialog.setLabelText(tr("Connecting Host"));
    dialog.setComboBoxEditable(true);
    dialog.setComboBoxItems(hosts);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString host = dialog.textValue();
    // Another machine's receiver keeps its token to itself: the user gives it. Nothing given
    // lets the client read the token file of a receiver on this machine.
    QInputDialog token(this);
    token.setWindowTitle(tr("Remote Debugging"));
    token.setWindowFlags(token.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    token.setMinimumWidth(400);
    token.setLabelText(tr("Login Token"));
    token.setTextEchoMode(QLineEdit::Password);
    if (token.exec() != QDialog::Accepted)
        return;
    mContext.debugConnection().setLoginKey(string_t(token.textValue()));

    if (!debugConnect(QUrl(QStringLiteral("ws://") + host), {}))
        return;
    sendDownStreamMessage(QStringLiteral("startRemoteDebugging"), {});
    if (store && !hosts.contains(host, Qt::CaseInsensitive)) {
        hosts << host;
        store->beginWriteArray(QStringLiteral("debug_view.remote_host"));
        for (int i = 0; i < hosts.size(); ++i) {
            store->setArrayIndex(i);
            store->setValue(QStringLiteral("host"), hosts.at(i));
        }
        store->endArray();
    }
}

void DebugPane::pause() {
    mContext.debugConnection().pauseOrResume();
    awaitAnswer();
}

void DebugPane::stop() {
    DebugConnection& client = mContext.debugConnection();
    if (client.isConnected())
        client.clearBreakPoints(symbol_t());
    client.terminate();
    awaitAnswer();
}

void DebugPane::stopAsked() {
    // At once, also while the shell is busy: then the shell's own part follows when it can.
    stop();
    sendDownStreamMessage(QStringLiteral("debugStopAsked"), {});
}

void DebugPane::stepOver() {
    mContext.debugConnection().stepOver();
    awaitAnswer();
}

void DebugPane::stepIn() {
    mContext.debugConnection().stepIn();
    awaitAnswer();
}

void DebugPane::stepOut() {
    mContext.debugConnection().stepOut();
    awaitAnswer();
}

QString DebugPane::noAnswerText() {
    return tr("The program does not answer the debugger; the tool bar's Stop ends it");
}

void DebugPane::setAnswerTimeout(std::chrono::milliseconds timeout) {
    mAnswerWait->setInterval(int(timeout.count()));
}

void DebugPane::awaitAnswer() {
    // An earlier request's wait goes on: the program owes that answer first.
    if (mContext.debugConnection().isConnected() && !mAnswerWait->isActive())
        mAnswerWait->start();
}

void DebugPane::answered() {
    mAnswerWait->stop();
    if (!mNoAnswerSaid)
        return;
    mNoAnswerSaid = false;
    MainWindow* window = IdeWidget::findMainWindow(this);
    if (window && window->statusMessage() == noAnswerText())
        window->showStatusMessage(QString());
}

void DebugPane::traceExternal(bool on) {
    mContext.debugConnection().enableTraceExternal(on);
}

void DebugPane::addBreakPoint(const symbol_t& resourceId, int line) {
    if (mContext.debugConnection().isConnected()) {
        mContext.debugConnection().addBreakPoint(resourceId, line);
        return;
    }
    if (QList<int>& lines = mPendingBreakPoints[resourceId]; !lines.contains(line))
        lines.append(line);
    changeStartBreakPoint(resourceId, line, true);
}

void DebugPane::removeBreakPoint(const symbol_t& resourceId, int line) {
    if (mContext.debugConnection().isConnected()) {
        mContext.debugConnection().removeBreakPoint(resourceId, line);
        return;
    }
    if (auto found = mPendingBreakPoints.find(resourceId); found != mPendingBreakPoints.end()) {
        found->removeAll(line);
        if (found->isEmpty())
            mPendingBreakPoints.erase(found);
    }
    changeStartBreakPoint(resourceId, line, false);
}

// The empty id names every resource.
void DebugPane::clearBreakPoints(const symbol_t& resourceId) {
    if (mContext.debugConnection().isConnected()) {
        mContext.debugConnection().clearBreakPoints(resourceId);
        return;
    }
    if (resourceId.empty())
        mPendingBreakPoints.clear();
    else
        mPendingBreakPoints.remove(resourceId);
    if (!mBeginning)
        return;
    if (resourceId.empty())
        mStartBreakPoints.clear();
    else
        mStartBreakPoints.remove(resourceId);
    mContext.debugConnection().setStartBreakPoints(breakPointsObject(mStartBreakPoints));
}

void DebugPane::setBreakPoint(int line, bool set) {
    const symbol_t resourceId(string_t(mCurrentSource.toString()));
    if (set)
        addBreakPoint(resourceId, line);
    else
        removeBreakPoint(resourceId, line);
}

void DebugPane::clearBreakPoints() {
    clearBreakPoints(symbol_t(string_t(mCurrentSource.toString())));
}

bool DebugPane::isPaused() const {
    return mStepOverAction && mStepOverAction->isEnabled();
}

void DebugPane::resumeIfPaused() {
    if (isPaused())
        mContext.debugConnection().pauseOrResume();
}

symbol_t DebugPane::getCurrentDebuggerScope() {
    for (int i = 0; i < mStackList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* frame = mStackList->topLevelItem(i);
        if (frame->data(0, debug_roles::kMark).toBool())
            return symbol_t(string_t(frame->text(0)));
    }
    return symbol_t();
}

QString DebugPane::getValueFromDebugger(const symbol_t& name) {
    const QList<QTreeWidgetItem*> found =
        mVariableView->findItems(name.str().q_str(), Qt::MatchFixedString, 0);
    for (const QTreeWidgetItem* item : found) {
        if (!item->parent())
            return item->text(1) + QStringLiteral(" (") + item->text(2) + QLatin1Char(')');
    }
    return QString();
}

void DebugPane::setClassDescriptions(const QString& locale, const QHash<QString, QString>& descriptions) {
    if (locale == QLatin1String("ja"))
        mScriptPane->setClassDescriptions(descriptions);
}

void DebugPane::setPaneStyleSheet(const QString& styleSheet) {
    for (QWidget* view : std::initializer_list<QWidget*>{mScriptPane, mStackList, mVariableView, mObjectTree,
                                                         mPropertyView, mWatchList})
        view->setStyleSheet(styleSheet);
    setStyleSheet(paneDockStyleSheet());
}

void DebugPane::setPaneFont(const QFont& font) {
    for (QWidget* widget : findChildren<QWidget*>())
        widget->setFont(font);
}

void DebugPane::sourceUrlChanged(const QString& text) {
    if (!mCurrentSource.isEmpty())
        mSources[mCurrentSource].lines = mScriptPane->getBreakPointList();
    mCurrentSource = QUrl(text);
    const SourceEntry& entry = mSources[mCurrentSource];
    mScriptPane->editorView()->setPlainText(entry.code);
    mScriptPane->setBreakPoints(entry.lines);
}

} // namespace jex
